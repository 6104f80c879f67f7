/*
 * Exercises the font batches: uninstalling, cutting, pasting and dropping fonts between the
 * Permanently and Temporarily Installed panes. The checks run against the fixture's disk image,
 * registry and recorded message boxes. Each test builds fonts with the fixture's TrueType or Type1
 * helpers and installs them, so that the app's lists, the pane rows and the activation counts
 * agree. It then runs one batch and checks the boxes shown, the lists, the registrations and the
 * files left behind. Answers queued with ui.Answer are given to the question boxes the batch
 * raises, so they are queued before the call. NoticeSequence is read before a batch to count the
 * change notices it sends.
 */
#include "install/batches.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/registry.h"
#include "tests/support/InstallFixture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Helpers that put a font into the state a real install leaves: installed first, then owned by the
// app's list, then shown as a row that points at the list-held item.
class Batches : public InstallFixture {
protected:
    // A font installed permanently from `path`, in m_permList with a row in the pane.
    FontItem* InstalledPermanently(const std::string& name, const std::string& path,
                                   const std::string& original = "") {
        auto font = TrueType(name, path);
        // Set before installing, so a font with an original counts as a copy the engine placed, as
        // the relocation tests expect.
        font->m_strOriginalPath = original;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; the helper still hands back the item.
        EXPECT_EQ(InstallPermanent(*font), 1);
        // Add takes ownership; `font` is moved from, so only the returned pointer is used after
        // this.
        FontItem* held = Add(*app->m_permList, std::move(font));
        permPane.AddRow(held);
        return held;
    }
    // A font installed temporarily with copying from `path`, in m_tempList with a row in the pane.
    FontItem* InstalledTemporarily(const std::string& name, const std::string& path) {
        auto font = TrueType(name, path);
        EXPECT_EQ(InstallTemporary(*font, 1), 1);
        // Records where the temporary install came from, so a later drop onto the Permanent pane
        // installs from that origin; without the record the font names only its TempFont copy, as
        // after a restart.
        app->RecordTempInstall(*font);
        FontItem* held = Add(*app->m_tempList, std::move(font));
        tempPane.AddRow(held);
        return held;
    }
    // Builds a drag already in progress from `source`; the drop functions return 0 and do nothing
    // while m_bDragging is 0.
    DragState Drag(DRAG_SOURCE source, std::vector<FontItem*> fonts) {
        DragState drag;
        drag.m_bDragging = 1;
        drag.m_nSource = source;
        drag.m_dragList = std::move(fonts);
        return drag;
    }
    // Checks the i-th recorded box; the ASSERT ends the check before indexing past the boxes
    // shown.
    void ExpectBox(size_t i, const std::string& text, const std::string& caption, unsigned flags) {
        ASSERT_LT(i, ui.boxes.size());
        EXPECT_EQ(ui.boxes[i].text, text);
        EXPECT_EQ(ui.boxes[i].caption, caption);
        EXPECT_EQ(ui.boxes[i].flags, flags);
    }
};

// Box flags for a Yes/No question, and for an OK-only information notice.
const unsigned kQuestion = kMbYesNo | kMbIconQuestion;
const unsigned kNotice = kMbOk | kMbIconInformation;

// The Fonts folder test compares whole folder names, ignoring case, and counts only files directly
// inside it, not those in subfolders or sibling folders with a longer name.
TEST_F(Batches, FontsFolderIsMatchedAsAWholeFolder) {
    const std::string fonts = FontsDir(); // C:\WINDOWS\Fonts
    struct Case {
        std::string path;
        int inFonts;
    } cases[] = {
        {fonts + "\\a.ttf", 1},
        {"c:\\windows\\fonts\\a.ttf", 1},
        // Agreeing in the first 14 characters is not enough: such a folder is the user's own.
        {fonts + " Backup\\a.ttf", 0},
        {"C:\\WINDOWS\\Fonty\\a.ttf", 0},
        {fonts + "\\Sub\\a.ttf", 0},
        {"C:\\WINDOWS\\a.ttf", 0},
        {"a.ttf", 0},
        {"", 0},
    };
    // Each path is checked both on its own and through the batch check over a one-font list, which
    // must agree.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsInFontsFolder(c.path), c.inFonts);
        auto font = TrueType("A", c.path);
        EXPECT_EQ(AnyInFontsFolder({font.get()}), c.inFonts);
    }
    // A file in a folder that only begins like the Fonts folder stays where it is after an uninstall.
    const std::string backup = fonts + " Backup\\a.ttf";
    PutTrueType(backup);
    FontItem* font = InstalledPermanently("DejaVu Sans", backup);
    permPane.Select(font);
    // With warnings off the uninstall asks nothing, so no answer is queued.
    app->m_bShowWarnings = 0;
    DeletePermanent(permPane);
    EXPECT_TRUE(app->m_permList->IsEmpty());
    EXPECT_TRUE(image.Exists(backup));
    // The file was not in the Fonts folder, so nothing is relocated into TempFont.
    EXPECT_FALSE(image.Exists(TempFontDir() + "\\a.ttf"));
}

TEST_F(Batches, DeletePermanentRelocatesFilesOutOfTheFontsFolder) {
    struct Case {
        const char* name;
        bool copiedByEngine;
    } cases[] = {{"put there by the user: moved into TempFont", false},
                 {"copied there by the engine: the copy is deleted", true}};
    // Both kinds of file in the Fonts folder must leave it on uninstall; they differ only in where
    // they go.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.boxes.clear();
        const std::string inFonts = FontsDir() + "\\sans.ttf";
        PutTrueType(inFonts);
        // The engine copy's original must exist on D: for the relocation to return to it.
        if (c.copiedByEngine) PutTrueType("D:\\FONTS\\sans.ttf");
        FontItem* font =
            InstalledPermanently("DejaVu Sans", inFonts, c.copiedByEngine ? "D:\\FONTS\\sans.ttf" : "");
        permPane.Select(font);
        const uint64_t before = NoticeSequence();
        // Queued before the batch, since DeletePermanent asks first and reads the answer then.
        ui.Answer(kIdYes);
        DeletePermanent(permPane);

        ExpectBox(0, "Are you sure you want to uninstall the selected font(s)?", "Uninstall Permanently",
                  kQuestion);
        EXPECT_EQ(ui.boxes[0].owner, &permPane);
        EXPECT_EQ(ui.boxes.size(), 1u);
        EXPECT_TRUE(app->m_permList->IsEmpty());
        EXPECT_TRUE(permPane.rows.empty());
        EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), "<none>");
        EXPECT_EQ(ActiveCount(inFonts), 0);
        EXPECT_FALSE(image.Exists(inFonts));
        // Only the user's own file is moved into TempFont; an engine copy is deleted because its
        // original on D: remains.
        EXPECT_EQ(image.Exists(TempFontDir() + "\\sans.ttf"), !c.copiedByEngine);
        if (c.copiedByEngine) {
            EXPECT_TRUE(image.Exists("D:\\FONTS\\sans.ttf"));
        }
        // One notice for the whole batch, however many fonts it uninstalled.
        EXPECT_EQ(NoticeSequence(), before + 1);
        // The batch's waits are balanced and end at depth 0.
        EXPECT_EQ(ui.m_waitDepth, 0);
        // Clears the relocated file so the next case starts with an empty TempFont.
        DeleteFile(TempFontDir() + "\\sans.ttf");
    }
}

// RelocateFromFontsFolder returns 1 and rewrites m_strFilePath when it moved the file, and returns
// 0 and leaves the font alone for a file outside the Fonts folder.
TEST_F(Batches, RelocationKeepsTheFontNamingItsFile) {
    const std::string inFonts = FontsDir() + "\\sans.ttf";
    PutTrueType(inFonts);
    auto mine = TrueType("A", inFonts);
    EXPECT_EQ(RelocateFromFontsFolder(*mine), 1);
    EXPECT_EQ(mine->m_strFilePath, TempFontDir() + "\\sans.ttf");
    EXPECT_TRUE(image.Exists(mine->m_strFilePath));

    // The first relocation moved the file away, so it is put back for the second font.
    PutTrueType(inFonts);
    auto copy = TrueType("A", inFonts);
    copy->m_strOriginalPath = "D:\\FONTS\\sans.ttf";
    // An engine copy goes back to its original path, and the original is cleared because the font
    // now names it directly.
    EXPECT_EQ(RelocateFromFontsFolder(*copy), 1);
    EXPECT_EQ(copy->m_strFilePath, "D:\\FONTS\\sans.ttf");
    EXPECT_EQ(copy->m_strOriginalPath, "");

    auto elsewhere = TrueType("A", "C:\\SRC\\sans.ttf");
    EXPECT_EQ(RelocateFromFontsFolder(*elsewhere), 0);
    EXPECT_EQ(elsewhere->m_strFilePath, "C:\\SRC\\sans.ttf");
}

// Answering No stops the batch before any uninstall, so the list, the pane, the activation and the
// notice count are all unchanged.
TEST_F(Batches, DeletePermanentAnsweredNoChangesNothing) {
    PutTrueType("C:\\SRC\\sans.ttf");
    FontItem* font = InstalledPermanently("DejaVu Sans", "C:\\SRC\\sans.ttf");
    permPane.Select(font);
    const uint64_t before = NoticeSequence();
    ui.Answer(kIdNo);
    DeletePermanent(permPane);
    EXPECT_EQ(app->m_permList->GetCount(), 1u);
    EXPECT_EQ(permPane.rows.size(), 1u);
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 1);
    EXPECT_EQ(NoticeSequence(), before) << "stopped before anything was done";
    EXPECT_EQ(ui.m_waitDepth, 0);
}

// Failures are reported even with warnings off; only the question before the batch is suppressed.
TEST_F(Batches, UninstallFailuresAreReportedEvenWithWarningsOff) {
    app->m_bShowWarnings = 0;
    PutTrueType("C:\\SRC\\sans.ttf");
    PutTrueType("C:\\SRC\\bold.ttf", "DejaVuSans-Bold.ttf");
    FontItem* good = InstalledPermanently("DejaVu Sans", "C:\\SRC\\sans.ttf");
    FontItem* bad = InstalledPermanently("DejaVu Sans Bold", "C:\\SRC\\bold.ttf");
    // With its registration gone, the bold font's uninstall fails while the other font's succeeds.
    reg::DeleteValue(FontsRegistryKey(), "DejaVu Sans Bold (TrueType)"); // its uninstall now fails
    permPane.SelectAll();
    DeletePermanent(permPane);
    ASSERT_EQ(ui.boxes.size(), 1u);
    ExpectBox(0, "Some font files were not found and therefore could not be Deleted", "Error", kNotice);
    // The failed font stays in both the list and the pane; the successful one leaves both.
    ASSERT_EQ(app->m_permList->GetCount(), 1u);
    EXPECT_EQ(app->m_permList->GetAt(0), bad);
    EXPECT_EQ(permPane.rows, std::vector<FontItem*>{bad});
    (void)good;

    // A row that cannot be removed counts as an error too; the pane is rebuilt so no row outlives its font.
    ui.boxes.clear();
    // Restores the registration so the uninstall itself succeeds, and only the row removal is
    // refused.
    reg::SetString(FontsRegistryKey(), "DejaVu Sans Bold (TrueType)", "C:\\SRC\\bold.ttf");
    permPane.SelectAll();
    permPane.refuseRemoval = true;
    DeletePermanent(permPane);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(app->m_permList->IsEmpty());
    EXPECT_TRUE(permPane.rows.empty());
    // One refill of the pane after the refused removal, so no row is left pointing at a removed
    // font.
    EXPECT_EQ(permPane.refills, 1);
}

// Cut replaces the clipboard's contents with the uninstalled fonts; the earlier "Old" entry is
// gone, so the count is 1.
TEST_F(Batches, CutPermanentMovesTheUninstalledFontsOntoTheClipboard) {
    PutTrueType("C:\\SRC\\sans.ttf");
    FontItem* font = InstalledPermanently("DejaVu Sans", "C:\\SRC\\sans.ttf");
    app->m_clipboard->AddTail(TrueType("Old", "C:\\SRC\\old.ttf"));
    permPane.Select(font);
    ui.Answer(kIdYes);
    CutPermanent(permPane);
    ExpectBox(0, "Are you sure you want to uninstall the selected font(s)?", "Uninstall Permanently",
              kQuestion);
    EXPECT_TRUE(app->m_permList->IsEmpty());
    ASSERT_EQ(app->m_clipboard->GetCount(), 1u);
    EXPECT_EQ(app->m_clipboard->GetAt(0), font) << "the font itself moves";
    // The moved font is marked uninstalled and no longer active, yet stays usable for a later
    // paste.
    EXPECT_EQ(font->m_bInstalled, 0);
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 0);

    // A later Paste into the Temporarily Installed pane installs it temporarily.
    PasteIntoTemporary(tempPane);
    ASSERT_EQ(app->m_tempList->GetCount(), 1u);
    EXPECT_EQ(tempPane.RowNames(), std::vector<std::string>{"DejaVu Sans"});
    EXPECT_EQ(ActiveCount(TempFontDir() + "\\sans.ttf"), 1);
}

// Cut of some fonts of a pane whose rows are in another order than the list: the clipboard gets
// them in the pane's order, and the list keeps the others in its own.
TEST_F(Batches, CutOfSomeFontsTakesThemInThePanesOrder) {
    // Four distinct files, each put with its own second argument.
    const std::pair<const char*, const char*> files[] = {{"C:\\SRC\\sans.ttf", "DejaVuSans.ttf"},
                                                         {"C:\\SRC\\bold.ttf", "DejaVuSans-Bold.ttf"},
                                                         {"C:\\SRC\\mono.ttf", "DejaVuSansMono.ttf"},
                                                         {"C:\\SRC\\serif.ttf", "DejaVuSerif.ttf"}};
    for (const auto& [path, host] : files) PutTrueType(path, host);
    FontItem* sans = InstalledPermanently("DejaVu Sans", files[0].first);
    FontItem* bold = InstalledPermanently("DejaVu Sans Bold", files[1].first);
    FontItem* mono = InstalledPermanently("DejaVu Sans Mono", files[2].first);
    FontItem* serif = InstalledPermanently("DejaVu Serif", files[3].first);
    // Rows are set in the reverse of the list's order so the two orders can be told apart.
    permPane.rows = {serif, mono, bold, sans};
    // Selects three of the four, leaving bold in the middle of the list and second-to-last in the
    // pane.
    for (FontItem* f : {sans, mono, serif}) permPane.Select(f);
    app->m_bShowWarnings = 0;
    CutPermanent(permPane);
    // Copies a list's items into a vector so it can be compared in order.
    auto items = [](const FontList& list) {
        std::vector<FontItem*> out;
        for (FontItem* f : list) out.push_back(f);
        return out;
    };
    // The clipboard follows the pane: serif, mono, sans, and not the list's order of sans, mono,
    // serif.
    EXPECT_EQ(items(*app->m_clipboard), (std::vector<FontItem*>{serif, mono, sans}));
    EXPECT_EQ(items(*app->m_permList), std::vector<FontItem*>{bold});
    EXPECT_EQ(permPane.rows, std::vector<FontItem*>{bold});
}

TEST_F(Batches, TempFontFileIsInstalledFromItsOriginOnDropButFromACopyOnPaste) {
    PutTrueType("C:\\SRC\\sans.ttf");
    const std::string tempCopy = TempFontDir() + "\\sans.ttf";
    const std::string inFonts = FontsDir() + "\\sans.ttf";

    // Drop from the Temporarily Installed pane.
    FontItem* dragged = InstalledTemporarily("DejaVu Sans", "C:\\SRC\\sans.ttf");
    // A temporary install with copying names the TempFont copy, not C:\SRC.
    ASSERT_EQ(dragged->m_strFilePath, tempCopy);
    DragState drag = Drag(DRAG_FROM_TEMP, {dragged});
    const uint64_t before = NoticeSequence();
    ui.Answer(kIdYes);
    // A drop between the installed panes changes both lists and reports both flags.
    EXPECT_EQ(DropOnPermanent(drag, &permPane), DROP_PERM_CHANGED | DROP_TEMP_CHANGED);
    ExpectBox(0, "Are you sure you want to uninstall the selected font(s)?", "Uninstall Temporarily",
              kQuestion);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(app->m_tempList->IsEmpty());
    ASSERT_EQ(app->m_permList->GetCount(), 1u);
    // The drop installs from the recorded origin C:\SRC, not from the TempFont copy, and copies
    // nothing into Fonts.
    EXPECT_EQ(app->m_permList->GetAt(0)->m_strFilePath, "C:\\SRC\\sans.ttf");
    EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), "C:\\SRC\\sans.ttf");
    EXPECT_EQ(ActiveCount(tempCopy), 0);
    EXPECT_FALSE(image.Exists(inFonts));
    // The drop sends no notice, while the paste below does.
    EXPECT_EQ(NoticeSequence(), before) << "a drop leaves the notice to its caller";

    // Paste of a clipboard copy of a temporarily installed font.
    UninstallPermanent(*app->m_permList->GetAt(0));
    app->m_permList->RemoveAll();
    ui.boxes.clear();
    FontItem* installed = InstalledTemporarily("DejaVu Sans", "C:\\SRC\\sans.ttf");
    // A separate clipboard item with the same fields, naming the TempFont copy.
    app->m_clipboard->AddTail(std::make_unique<FontItem>(*installed));
    PasteIntoPermanent(permPane, tempPane);
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(app->m_permList->GetCount(), 1u);
    const FontItem* pasted = app->m_permList->GetAt(0);
    // The paste asks nothing and copies the TempFont file into the Fonts folder, registering the
    // copy there.
    EXPECT_EQ(pasted->m_strFilePath, inFonts);
    EXPECT_EQ(pasted->m_strOriginalPath, "") << "a TempFont file is not an original to return to";
    EXPECT_EQ(pasted->m_bCopiedToFonts, 1);
    EXPECT_TRUE(image.Exists(inFonts));
    EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), inFonts);
    // The pasted font takes over from the temporary install, so the temp list empties and its pane
    // is refilled once.
    EXPECT_TRUE(app->m_tempList->IsEmpty()) << "taken over from the temporary installation";
    EXPECT_EQ(tempPane.refills, 1);
    EXPECT_EQ(permPane.RowNames(), std::vector<std::string>{"DejaVu Sans"});
    EXPECT_EQ(NoticeSequence(), before + 1);
}

// Here no install record exists, so the temporary font's only known file is its TempFont copy.
TEST_F(Batches, DropOfATempFontWithoutAKnownOriginInstallsACopyInTheFontsFolder) {
    // After a restart of the program the temporary font names only its TempFont copy.
    PutTrueType(TempFontDir() + "\\sans.ttf");
    // Activated directly and marked installed by hand, with no RecordTempInstall, as it would be
    // found after a restart.
    ASSERT_NE(AddFontResource(TempFontDir() + "\\sans.ttf"), 0);
    auto font = TrueType("DejaVu Sans", TempFontDir() + "\\sans.ttf");
    font->m_bInstalled = 1;
    FontItem* held = Add(*app->m_tempList, std::move(font));
    app->m_bShowWarnings = 0;
    DragState drag = Drag(DRAG_FROM_TEMP, {held});
    EXPECT_EQ(DropOnPermanent(drag, &permPane), DROP_PERM_CHANGED | DROP_TEMP_CHANGED);
    ASSERT_EQ(app->m_permList->GetCount(), 1u);
    // With no origin to return to, the drop copies the file into the Fonts folder and registers
    // that copy.
    EXPECT_EQ(app->m_permList->GetAt(0)->m_strFilePath, FontsDir() + "\\sans.ttf");
    EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), FontsDir() + "\\sans.ttf");
    EXPECT_EQ(ActiveCount(FontsDir() + "\\sans.ttf"), 1);
}

// The first paste installs both fonts silently; the second paste finds them already permanent.
TEST_F(Batches, PastingTheSameClipboardTwiceLeavesOneRow) {
    PutTrueType("C:\\SRC\\sans.ttf");
    PutTrueType("C:\\SRC\\bold.ttf", "DejaVuSans-Bold.ttf");
    app->m_clipboard->AddTail(TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf"));
    app->m_clipboard->AddTail(TrueType("DejaVu Sans Bold", "C:\\SRC\\bold.ttf"));
    PasteIntoPermanent(permPane, tempPane);
    EXPECT_TRUE(ui.boxes.empty());
    PasteIntoPermanent(permPane, tempPane);
    // One notice for the second paste, shown over the Permanent pane.
    ASSERT_EQ(ui.boxes.size(), 1u);
    ExpectBox(0, "Some fonts already installed permanently", "Notice", kNotice);
    EXPECT_EQ(ui.boxes[0].owner, &permPane);
    // The second paste adds no rows, so each font keeps one row.
    EXPECT_EQ(permPane.RowNames(), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Bold"}));
    EXPECT_EQ(app->m_permList->GetCount(), 2u);
    // Each paste still activated the file, so its activation count is 2.
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 2) << "installed twice";
    EXPECT_EQ(app->m_clipboard->GetCount(), 2u) << "the clipboard keeps its fonts";
    // The pane is sorted only by the first paste, which added rows.
    EXPECT_EQ(permPane.sorts, 1) << "sorted only when rows were added";
}

// The copy question appears only when warnings are on. Yes copies into Fonts, No installs in place
// and marks the font remote, and Cancel installs nothing. With warnings off the file is copied
// without asking.
TEST_F(Batches, CopyQuestionOfThePermanentBatches) {
    struct Case {
        const char* name;
        int warnings;
        int answer;
        size_t installed;
        const char* registered;
    } cases[] = {
        {"Yes copies into the Fonts folder", 1, kIdYes, 1, "C:\\WINDOWS\\Fonts\\sans.ttf"},
        {"No installs from the CD-ROM", 1, kIdNo, 1, "D:\\FONTS\\sans.ttf"},
        {"Cancel stops before anything", 1, kIdCancel, 0, "<none>"},
        {"warnings off copies without asking", 0, 0, 1, "C:\\WINDOWS\\Fonts\\sans.ttf"},
    };
    PutTrueType("D:\\FONTS\\sans.ttf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.boxes.clear();
        app->m_bShowWarnings = c.warnings;
        app->m_clipboard->RemoveAll();
        app->m_clipboard->AddTail(TrueType("DejaVu Sans", "D:\\FONTS\\sans.ttf"));
        // An answer of 0 marks the warnings-off case, where no box is shown and none is queued.
        if (c.answer) ui.Answer(c.answer);
        const uint64_t before = NoticeSequence();
        PasteIntoPermanent(permPane, tempPane);
        ASSERT_EQ(ui.boxes.size(), c.warnings ? 1u : 0u);
        if (c.warnings) {
            ExpectBox(0, "Copy Remote files to 'Fonts' folder?", "Installing Permanently",
                      kMbYesNoCancel | kMbIconQuestion);
        }
        ASSERT_EQ(app->m_permList->GetCount(), c.installed);
        EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), c.registered);
        // One notice when the font was installed, none on Cancel.
        EXPECT_EQ(NoticeSequence(), before + c.installed);
        if (c.installed) {
            const FontItem* font = app->m_permList->GetAt(0);
            // rfind(x, 0) == 0 tests that the path starts with "C:", that is, that the file was
            // copied into the Fonts folder on C:.
            const bool copied = std::string(c.registered).rfind("C:", 0) == 0;
            EXPECT_EQ(font->m_bCopiedToFonts, copied ? 1 : 0);
            EXPECT_EQ(font->m_bRemote, copied ? 0 : 1);
            // Only a copied font keeps its D: original to return to on uninstall.
            EXPECT_EQ(font->m_strOriginalPath, copied ? "D:\\FONTS\\sans.ttf" : "");
            // Uninstalls, clears the list and rows and deletes any copy so the next case starts
            // with nothing installed.
            UninstallPermanent(*app->m_permList->GetAt(0));
        }
        app->m_permList->RemoveAll();
        permPane.rows.clear();
        DeleteFile(FontsDir() + "\\sans.ttf");
    }
}

// A Type1 paste copies both its files into the Fonts folder and keeps its own style.
TEST_F(Batches, PastedType1FontKeepsItsStyleAndStaysPermanent) {
    // Copied into the Fonts folder on the way: the ATM.INI key still carries the font's own style.
    PutType1("D:\\FONTS\\HVB.PFM", "Helvetica-Bold");
    app->m_clipboard->AddTail(Type1("Helvetica", "bold", "D:\\FONTS\\HVB.PFM"));
    ui.Answer(kIdYes);
    PasteIntoPermanent(permPane, tempPane);
    ASSERT_EQ(app->m_permList->GetCount(), 1u);
    FontItem* pasted = app->m_permList->GetAt(0);
    EXPECT_EQ(pasted->m_strStyle, "bold");
    EXPECT_EQ(pasted->m_strFilePath, FontsDir() + "\\HVB.PFM");
    // The .pfb beside the .PFM is copied too, as the ATM.INI value names both.
    EXPECT_TRUE(image.Exists(FontsDir() + "\\HVB.pfb"));
    // The key joins the family and style with a comma, and the value joins the PFM and PFB paths
    // the same way.
    EXPECT_EQ(AtmIniValue("Helvetica,bold"), FontsDir() + "\\HVB.PFM," + FontsDir() + "\\HVB.pfb");
    EXPECT_EQ(AtmIniValue("Helvetica,Style"), "<none>");
    // Classified as installed permanently, so a refresh does not treat it as a stray font.
    EXPECT_EQ(app->ClassifyInstalledFont(*pasted), 1) << "found again as installed permanently";
}

// With warnings off, a drop each way moves the font without any box.
TEST_F(Batches, DropsBetweenTheInstalledPanesWithWarningsOffMoveWithoutQuestions) {
    app->m_bShowWarnings = 0;
    PutTrueType("C:\\SRC\\sans.ttf");
    FontItem* temp = InstalledTemporarily("DejaVu Sans", "C:\\SRC\\sans.ttf");
    DragState toPerm = Drag(DRAG_FROM_TEMP, {temp});
    EXPECT_EQ(DropOnPermanent(toPerm, &permPane), DROP_PERM_CHANGED | DROP_TEMP_CHANGED);
    EXPECT_TRUE(app->m_tempList->IsEmpty());
    ASSERT_EQ(app->m_permList->GetCount(), 1u);

    // Rebuilds the Permanent pane's rows from the list before dragging from it.
    permPane.Refill();
    DragState toTemp = Drag(DRAG_FROM_PERM, {app->m_permList->GetAt(0)});
    EXPECT_EQ(DropOnTemporary(toTemp, &tempPane), DROP_PERM_CHANGED | DROP_TEMP_CHANGED);
    EXPECT_TRUE(app->m_permList->IsEmpty());
    ASSERT_EQ(app->m_tempList->GetCount(), 1u);
    // Going to the Temporarily Installed pane moves the file into TempFont, drops the registration
    // and moves the activation from C:\SRC to the copy.
    EXPECT_EQ(app->m_tempList->GetAt(0)->m_strFilePath, TempFontDir() + "\\sans.ttf");
    EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), "<none>");
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 0);
    EXPECT_EQ(ActiveCount(TempFontDir() + "\\sans.ttf"), 1);
    EXPECT_TRUE(ui.boxes.empty());
}

// A preinstalled font dragged to the Temporarily Installed pane (its file moves to TempFont) and back
// keeps a file: the registration names a file in the Fonts folder, which no clean-up of TempFont
// touches, through later activations and a restart of the program.
TEST_F(Batches, PermanentToTemporaryAndBackKeepsTheFontsFile) {
    app->m_bShowWarnings = 0;
    const std::string inFonts = FontsDir() + "\\serif.ttf";
    PutTrueType(inFonts, "DejaVuSerif.ttf");
    FontItem* font = InstalledPermanently("DejaVu Serif", inFonts);
    DragState toTemp = Drag(DRAG_FROM_PERM, {font});
    ASSERT_EQ(DropOnTemporary(toTemp, &tempPane), DROP_PERM_CHANGED | DROP_TEMP_CHANGED);
    ASSERT_EQ(app->m_tempList->GetCount(), 1u);
    EXPECT_EQ(app->m_tempList->GetAt(0)->m_strFilePath, TempFontDir() + "\\serif.ttf");
    DragState toPerm = Drag(DRAG_FROM_TEMP, {app->m_tempList->GetAt(0)});
    ASSERT_EQ(DropOnPermanent(toPerm, &permPane), DROP_PERM_CHANGED | DROP_TEMP_CHANGED);

    // Another window and back, twice; then the program ends and starts again.
    for (const bool exit : {false, false, true}) {
        app->m_bFontsChanged = 1;
        app->RefreshInstalledFonts();
        app->ReconcileTempFontFolder();
        if (exit) app->PruneTempInstallRecords();
    }
    // The pass after the restart, with the records pruned.
    app->m_bFontsChanged = 1;
    app->RefreshInstalledFonts();
    app->ReconcileTempFontFolder();
    ASSERT_EQ(app->m_permList->GetCount(), 1u);
    EXPECT_TRUE(app->m_tempList->IsEmpty());
    const std::string registered = Registration("DejaVu Serif (TrueType)");
    EXPECT_TRUE(image.Exists(registered)) << registered;
    // The registration must start with the Fonts folder path, a place the TempFont clean-up never
    // deletes from.
    EXPECT_EQ(registered.rfind(FontsDir() + "\\", 0), 0u) << registered;
    EXPECT_EQ(ActiveCount(registered), 1);
    EXPECT_FALSE(image.Exists(TempFontDir() + "\\serif.ttf")) << "tidied once nothing uses it";
}

// Answering No to the uninstall question leaves the drop with a 0 result and both lists unchanged.
TEST_F(Batches, DropFromThePermanentPaneAsksBeforeUninstalling) {
    PutTrueType("C:\\SRC\\sans.ttf");
    FontItem* font = InstalledPermanently("DejaVu Sans", "C:\\SRC\\sans.ttf");
    DragState drag = Drag(DRAG_FROM_PERM, {font});
    ui.Answer(kIdNo);
    EXPECT_EQ(DropOnTemporary(drag, &tempPane), 0);
    ExpectBox(0, "Are you sure you want to uninstall the selected font(s)?", "Uninstall Permanently",
              kQuestion);
    EXPECT_EQ(app->m_permList->GetCount(), 1u);
    EXPECT_TRUE(app->m_tempList->IsEmpty());

    // Onto its own pane, or without a drag, nothing happens.
    ui.boxes.clear();
    // A drop onto the pane it came from does nothing and asks nothing.
    EXPECT_EQ(DropOnPermanent(drag, &permPane), 0);
    // With no drag in progress, a drop onto the other pane also does nothing.
    drag.m_bDragging = 0;
    EXPECT_EQ(DropOnTemporary(drag, &tempPane), 0);
    EXPECT_TRUE(ui.boxes.empty());
}

// Fonts that are already permanent are left out of a temporary batch; the others are still
// installed, and one notice is sent either way.
TEST_F(Batches, TemporaryBatchesSkipPermanentFontsWithANotice) {
    PutTrueType("C:\\SRC\\sans.ttf");
    PutTrueType("C:\\SRC\\bold.ttf", "DejaVuSans-Bold.ttf");
    InstalledPermanently("DejaVu Sans", "C:\\SRC\\sans.ttf");
    const std::string skipped =
        "Some fonts are already installed Permanently and therefore could not be installed temporarily";
    // The notice box is shown only when warnings are on, but the skip and the change notice happen
    // in both rounds.
    for (int warnings : {1, 0}) {
        SCOPED_TRACE(warnings ? "warnings on" : "warnings off");
        ui.boxes.clear();
        app->m_bShowWarnings = warnings;
        app->m_clipboard->RemoveAll();
        app->m_clipboard->AddTail(TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf"));
        app->m_clipboard->AddTail(TrueType("DejaVu Sans Bold", "C:\\SRC\\bold.ttf"));
        const uint64_t before = NoticeSequence();
        PasteIntoTemporary(tempPane);
        EXPECT_EQ(tempPane.RowNames(), std::vector<std::string>{"DejaVu Sans Bold"});
        EXPECT_EQ(app->m_tempList->GetCount(), 1u);
        EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 1) << "still installed permanently only";
        // One notice, for the bold font installed.
        EXPECT_EQ(NoticeSequence(), before + 1);
        if (warnings) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            ExpectBox(0, skipped, "Notice", kNotice);
        } else {
            EXPECT_TRUE(ui.boxes.empty());
        }
        // The second round finds the bold font installed temporarily already.
        if (!warnings) break;
        // Only the round with warnings on clears the temp list; the round with warnings off breaks
        // before this, so bold stays in the list for the drop below.
        tempPane.rows.clear();
        app->m_tempList->RemoveAll();
    }

    // The same for a drop from the Source pane; the notice of a font already temporary comes first.
    ui.boxes.clear();
    app->m_bShowWarnings = 1;
    FontItem* sans = Add(*app->m_sourceList, TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf"));
    FontItem* bold = Add(*app->m_sourceList, TrueType("DejaVu Sans Bold", "C:\\SRC\\bold.ttf"));
    // Sans is permanent and bold is still in the temp list from the round with warnings off, so
    // the drop skips both fonts.
    DragState drag = Drag(DRAG_FROM_SOURCE, {sans, bold});
    // The drop still reports the temp list as changed, and its count stays at 1.
    EXPECT_EQ(DropOnTemporary(drag, &tempPane), DROP_TEMP_CHANGED);
    ASSERT_EQ(ui.boxes.size(), 2u);
    // Two boxes in order: the already-temporary notice first, then the notice about fonts skipped
    // for being permanent.
    ExpectBox(0, "Some fonts are already installed temporarily", "Notice", kNotice);
    ExpectBox(1, skipped, "Notice", kNotice);
    EXPECT_EQ(app->m_tempList->GetCount(), 1u);
}

// Uninstalling a temporary font removes its row and list entry and deactivates its TempFont copy,
// after a Yes to the question over the Temporarily Installed pane.
TEST_F(Batches, DeleteTemporaryUninstallsTheSelectedRows) {
    PutTrueType("C:\\SRC\\sans.ttf");
    FontItem* font = InstalledTemporarily("DejaVu Sans", "C:\\SRC\\sans.ttf");
    tempPane.Select(font);
    ui.Answer(kIdYes);
    DeleteTemporary(tempPane);
    ExpectBox(0, "Are you sure you want to uninstall the selected font(s)?", "Uninstall Temporarily",
              kQuestion);
    EXPECT_EQ(ui.boxes[0].owner, &tempPane);
    EXPECT_TRUE(app->m_tempList->IsEmpty());
    EXPECT_TRUE(tempPane.rows.empty());
    EXPECT_EQ(ActiveCount(TempFontDir() + "\\sans.ttf"), 0);
    EXPECT_TRUE(image.Exists(TempFontDir() + "\\sans.ttf")) << "left to the TempFont reconciliation";
}

// Abort on the missing-file question ends a permanent paste: the clipboard is emptied, nothing is
// installed and no notice is sent.
TEST_F(Batches, MissingFileAbortStopsAPaste) {
    app->m_clipboard->AddTail(TrueType("Gone", "C:\\SRC\\gone.ttf"));
    ui.Answer(kIdAbort);
    const uint64_t before = NoticeSequence();
    PasteIntoPermanent(permPane, tempPane);
    EXPECT_TRUE(app->m_clipboard->IsEmpty());
    EXPECT_TRUE(app->m_permList->IsEmpty());
    EXPECT_EQ(NoticeSequence(), before);

    // The temporary paste goes on to its notice after an Abort.
    app->m_clipboard->AddTail(TrueType("Gone", "C:\\SRC\\gone.ttf"));
    ui.Answer(kIdAbort);
    // A temporary paste also installs nothing on Abort, but still sends its notice.
    PasteIntoTemporary(tempPane);
    EXPECT_TRUE(app->m_tempList->IsEmpty());
    EXPECT_EQ(NoticeSequence(), before + 1);
}

} // namespace
