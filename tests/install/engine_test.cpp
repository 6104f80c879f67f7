/*
 * Tests of the install engine on a prepared image: checking a selection before a batch, temporary
 * and permanent installs of TrueType and Type 1 fonts, copying with a replace question, marking
 * fonts on removable drives, counted previews, installing a group's fonts into the Fonts or
 * TempFont folder, and refusing a second file of a name that is active already. Each test writes
 * font files with PutTrueType or PutType1, queues dialog answers with ui.Answer before the call
 * that asks, and then reads back the registry, ATM.INI, the active font table and the boxes
 * recorded in ui.boxes. Loops clear ui.boxes at the start of each case so counts hold per case.
 */
#include "install/engine.h"
#include "platform/atm.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/registry.h"
#include "platform/type1store.h"
#include "tests/support/InstallFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace platform;

namespace {

// Three fonts: one whose file exists, one whose file is missing, and one that names its existing file
// only through m_strOriginalPath.
struct MissingFileSetup {
    // Owns the three items; the pointers below point into it, so after a validation that drops
    // items from this list they may no longer be valid, which is why the test reads byOriginal
    // only when the validation went on.
    FontList list;
    FontItem* present;
    FontItem* missing;
    FontItem* byOriginal;
};

class Engine : public InstallFixture {
protected:
    // Only present.ttf and original.ttf are written to the image; missing.ttf never exists, and
    // byOriginal has an empty file path, so its only file is the one named by m_strOriginalPath.
    void FillMissingFileSetup(MissingFileSetup& s) {
        PutTrueType("C:\\SRC\\present.ttf");
        PutTrueType("C:\\SRC\\original.ttf");
        s.present = s.list.AddTail(TrueType("Present", "C:\\SRC\\present.ttf"));
        s.missing = s.list.AddTail(TrueType("Missing", "C:\\SRC\\missing.ttf"));
        s.byOriginal = s.list.AddTail(TrueType("By Original", ""));
        s.byOriginal->m_strOriginalPath = "C:\\SRC\\original.ttf";
    }
};

// Passes true to the fixture, which the NT-only Type 1 filter below depends on; Engine uses the
// default, under which Type 1 fonts are kept.
class EngineNT : public InstallFixture {
protected:
    EngineNT() : InstallFixture(true) {}
};

// Full names in list order, so a comparison against an expected vector checks order as well as
// which fonts remain.
std::vector<std::string> Names(const FontList& list) {
    std::vector<std::string> out;
    for (const FontItem* f : list) out.push_back(f->m_strFullName);
    return out;
}
std::vector<std::string> Names(const FontSelection& sel) {
    std::vector<std::string> out;
    for (const FontItem* f : sel) out.push_back(f->m_strFullName);
    return out;
}

// One row of the missing-file table: warnings is written to m_bShowWarnings, answers are queued in
// order, result is ValidateSelection's return, boxes is the number of questions asked, and
// remaining is the names left afterwards.
struct ValidateCase {
    const char* name;
    int warnings;
    std::vector<int> answers;
    int result;
    size_t boxes;
    std::vector<std::string> remaining;
};

// Each Retry walks the fonts again and asks again, so a row with Retry and one more answer expects
// two boxes; Abort returns 0 and leaves nothing, Ignore returns 1 without the missing font.
const ValidateCase kValidateCases[] = {
    {"warnings off: nothing checked", 0, {}, 1, 0, {"Present", "Missing", "By Original"}},
    {"Abort empties the selection", 1, {kIdAbort}, 0, 1, {}},
    {"Ignore drops the missing file", 1, {kIdIgnore}, 1, 1, {"Present", "By Original"}},
    {"Retry walks again, then Ignore", 1, {kIdRetry, kIdIgnore}, 1, 2, {"Present", "By Original"}},
    {"Retry walks again, then Abort", 1, {kIdRetry, kIdAbort}, 0, 2, {}},
};

TEST_F(Engine, ValidateSelectionAsksAboutMissingFiles) {
    // The static's address serves as the active window, so each recorded box's owner can be
    // compared with it.
    static int marker = 0;
    ui.m_active = &marker;
    for (const ValidateCase& c : kValidateCases) {
        SCOPED_TRACE(c.name);
        // Every row runs twice: on the owning FontList, which loses fonts, and on a FontSelection
        // borrowing the same items, whose list must still hold all three afterwards.
        for (bool owned : {true, false}) {
            SCOPED_TRACE(owned ? "owned list" : "borrowed selection");
            ui.boxes.clear();
            app->m_bShowWarnings = c.warnings;
            // Answers are queued before the call so that each box the validation raises takes the
            // next one in order.
            for (int a : c.answers) ui.Answer(a);
            // A fresh setup per run, because an owned run deletes items and changes byOriginal's
            // paths.
            MissingFileSetup s;
            FillMissingFileSetup(s);
            int result;
            std::vector<std::string> remaining;
            if (owned) {
                result = ValidateSelection(s.list);
                remaining = Names(s.list);
            } else {
                FontSelection sel{s.present, s.missing, s.byOriginal};
                result = ValidateSelection(sel);
                remaining = Names(sel);
                EXPECT_EQ(s.list.GetCount(), 3u) << "a borrowed selection never deletes fonts";
            }
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(remaining, c.remaining);
            ASSERT_EQ(ui.boxes.size(), c.boxes);
            for (const RecordedBox& box : ui.boxes) {
                EXPECT_EQ(box.text, "Some fonts have invalid fontfiles.");
                EXPECT_EQ(box.caption, "Warning");
                EXPECT_EQ(box.flags, unsigned(kMbAbortRetryIgnore | kMbIconWarning));
                EXPECT_EQ(box.owner, &marker);
            }
            // Only when the validation went on: with warnings on, the original path moves into the
            // empty file path and is cleared; with warnings off the item is not touched.
            if (c.result) {
                // The check takes up the original path of a font that has no file path of its own.
                EXPECT_EQ(s.byOriginal->m_strFilePath, c.warnings ? "C:\\SRC\\original.ttf" : "");
                EXPECT_EQ(s.byOriginal->m_strOriginalPath, c.warnings ? "" : "C:\\SRC\\original.ttf");
            }
        }
    }
}

TEST_F(EngineNT, ValidateSelectionFiltersType1FontsWhileWarningsAreOn) {
    PutTrueType("C:\\SRC\\sans.ttf");
    PutType1("C:\\PS\\HV.PFM", "Helvetica");
    struct Case {
        const char* name;
        int warnings;
        int answer;
        int result;
        std::vector<std::string> remaining;
        size_t boxes;
    } cases[] = {
        {"OK goes on without the Type 1 font", 1, kIdOk, 1, {"Sans"}, 1},
        {"Cancel stops", 1, kIdCancel, 0, {}, 1},
        {"warnings off: not filtered", 0, kIdOk, 1, {"Sans", "Helvetica"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.boxes.clear();
        app->m_bShowWarnings = c.warnings;
        // An answer is queued only for the rows that expect the question, since with warnings off
        // no box is raised.
        if (c.boxes) ui.Answer(c.answer);
        FontList list;
        list.AddTail(TrueType("Sans", "C:\\SRC\\sans.ttf"));
        // The empty second argument is the style; the Type 1 font is named by its .PFM metrics
        // file.
        list.AddTail(Type1("Helvetica", "", "C:\\PS\\HV.PFM"));
        EXPECT_EQ(ValidateSelection(list), c.result);
        EXPECT_EQ(Names(list), c.remaining);
        ASSERT_EQ(ui.boxes.size(), c.boxes);
        if (c.boxes) {
            // On NT one question covers the whole list: OK returns 1 with the Type 1 font removed,
            // Cancel returns 0 with the list emptied.
            EXPECT_EQ(ui.boxes[0].text, "Type 1 fonts cannot be installed under windows NT");
            EXPECT_EQ(ui.boxes[0].caption, "Warning");
            EXPECT_EQ(ui.boxes[0].flags, unsigned(kMbOkCancel | kMbIconWarning));
        }
    }
}

TEST_F(Engine, ValidateSelectionKeepsType1FontsOnWindows95) {
    PutType1("C:\\PS\\HV.PFM", "Helvetica");
    FontList list;
    list.AddTail(Type1("Helvetica", "", "C:\\PS\\HV.PFM"));
    EXPECT_EQ(ValidateSelection(list), 1);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Engine, TrueTypeAddedTwiceGoesWithOneTemporaryUninstall) {
    PutTrueType("C:\\SRC\\sans.ttf");
    auto font = TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf");
    // The second argument 0 means no copy is made, so the font is activated from C:\SRC and its
    // file path stays as it was.
    ASSERT_EQ(InstallTemporary(*font, 0), 1);
    ASSERT_EQ(InstallTemporary(*font, 0), 1);
    // Two installs add the same file twice, and the active count shows 2; one UninstallTemporary
    // below takes both adds away, bringing it to 0.
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 2);
    EXPECT_EQ(font->m_strFilePath, "C:\\SRC\\sans.ttf") << "no copy without copying";

    EXPECT_EQ(UninstallTemporary(*font), 1);
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 0);
    EXPECT_EQ(font->m_bInstalled, 0);
    // With no add left, the second uninstall reports 0 and changes nothing.
    EXPECT_EQ(UninstallTemporary(*font), 0) << "nothing left to remove";
    EXPECT_TRUE(image.Exists("C:\\SRC\\sans.ttf")) << "an uninstall never deletes the file";
}

TEST_F(Engine, InstallTemporaryWithoutFilePathActivatesNothing) {
    auto font = TrueType("Nowhere", "");
    // With copying asked for but no file path, the install is reported as done and the font marked
    // installed, yet no file is activated and TempFont is never created.
    EXPECT_EQ(InstallTemporary(*font, 1), 1);
    EXPECT_EQ(font->m_bInstalled, 1);
    EXPECT_TRUE(ActiveFontFiles().empty());
    EXPECT_FALSE(FolderExists(TempFontDir())) << "nothing to copy";
}

TEST_F(Engine, InstallTemporaryWithCopyingWorksOnTheTempFontCopy) {
    PutTrueType("D:\\FONTS\\sans.ttf");
    auto font = TrueType("DejaVu Sans", "D:\\FONTS\\sans.ttf");
    // With copying on, the font's file path switches to the TempFont copy and the source goes into
    // m_strOriginalPath; only the copy is active, the source count stays 0.
    ASSERT_EQ(InstallTemporary(*font, 1), 1);
    EXPECT_EQ(font->m_strFilePath, TempFontDir() + "\\sans.ttf");
    EXPECT_EQ(font->m_strOriginalPath, "D:\\FONTS\\sans.ttf");
    EXPECT_EQ(ActiveCount(font->m_strFilePath), 1);
    EXPECT_EQ(ActiveCount("D:\\FONTS\\sans.ttf"), 0);

    // Type 1: both files are copied; the paths switch even when the outline is missing.
    PutType1("D:\\FONTS\\HV.PFM", "Helvetica");
    // The trailing false leaves Times without its outline file, yet its install still succeeds and
    // its paths still switch to TempFont.
    PutType1("D:\\FONTS\\TI.PFM", "Times", false);
    auto helvetica = Type1("Helvetica", "", "D:\\FONTS\\HV.PFM");
    auto times = Type1("Times", "", "D:\\FONTS\\TI.PFM");
    EXPECT_EQ(InstallTemporary(*helvetica, 1), 1);
    EXPECT_EQ(InstallTemporary(*times, 1), 1);
    EXPECT_TRUE(image.Exists(TempFontDir() + "\\HV.PFM"));
    // The outline file is found from the metrics path with the extension replaced by lower-case
    // .pfb, here HV.PFM giving HV.pfb.
    EXPECT_TRUE(image.Exists(TempFontDir() + "\\HV.pfb"));
    EXPECT_EQ(helvetica->m_strFilePath, TempFontDir() + "\\HV.PFM");
    EXPECT_EQ(times->m_strFilePath, TempFontDir() + "\\TI.PFM");
    EXPECT_EQ(times->m_strOriginalPath, "D:\\FONTS\\TI.PFM");
    EXPECT_EQ(AtmIniValue("Helvetica"), "<none>") << "a temporary install writes no ATM.INI entry";
}

TEST_F(Engine, PermanentTrueTypeIsRegisteredAndActivated) {
    PutTrueType("C:\\SRC\\sans.ttf");
    auto font = TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf");
    ASSERT_EQ(InstallPermanent(*font), 1);
    // The registry value name is the full name plus " (TrueType)", and its data is the full path
    // since the file lies outside the Fonts folder.
    EXPECT_EQ(font->m_strRegistryName, "DejaVu Sans (TrueType)");
    EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), "C:\\SRC\\sans.ttf");
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 1);
    EXPECT_EQ(font->m_bInstalled, 1);

    ASSERT_EQ(UninstallPermanent(*font), 1);
    EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), "<none>");
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 0);
    EXPECT_EQ(font->m_bInstalled, 0);
    EXPECT_TRUE(image.Exists("C:\\SRC\\sans.ttf"));
    // Once the value is removed the font counts as not installed permanently, so a second
    // uninstall returns 0; the file itself stays on disk.
    EXPECT_EQ(UninstallPermanent(*font), 0) << "the registry value is gone";
}

TEST_F(Engine, PermanentInstallThatCannotActivateLeavesTheRegistrationAsItWas) {
    auto missing = TrueType("Gone", "C:\\SRC\\gone.ttf");
    // gone.ttf is never written, so activation fails, the install returns 0 and no registry value
    // appears.
    EXPECT_EQ(InstallPermanent(*missing), 0);
    EXPECT_EQ(missing->m_bInstalled, 0);
    EXPECT_EQ(Registration("Gone (TrueType)"), "<none>");

    // An earlier registration under that name survives a failed reinstall.
    reg::SetString(FontsRegistryKey(), "Gone (TrueType)", "C:\\OLD\\gone.ttf");
    EXPECT_EQ(InstallPermanent(*missing), 0);
    // The failed install leaves the earlier data under the same value name untouched rather than
    // writing or deleting it.
    EXPECT_EQ(Registration("Gone (TrueType)"), "C:\\OLD\\gone.ttf");
}

TEST_F(Engine, PermanentType1IsAnAtmIniEntry) {
    PutType1("C:\\PS\\HVB.PFM", "Helvetica-Bold");
    struct Case {
        const char* style;
        const char* key;
    } cases[] = {{"bold", "Helvetica,bold"}, {"", "Helvetica"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto font = Type1("Helvetica", c.style, "C:\\PS\\HVB.PFM");
        EXPECT_EQ(InstallPermanent(*font), 1) << "reported done whatever the Type 1 service answers";
        EXPECT_EQ(font->m_bInstalled, 1);
        EXPECT_EQ(AtmIniValue(c.key), "C:\\PS\\HVB.PFM,C:\\PS\\HVB.pfb");
        EXPECT_EQ(UninstallPermanent(*font), 1);
        EXPECT_EQ(AtmIniValue(c.key), "<none>");
        EXPECT_EQ(font->m_bInstalled, 0);
    }
    // With warnings off a missing Type 1 file is not noticed: the install is reported as done.
    auto missing = Type1("Missing", "", "C:\\PS\\NONE.PFM");
    EXPECT_EQ(InstallPermanent(*missing), 1);
}

TEST_F(Engine, Type1FontsReachTheType1Service) {
    // The Type 1 service must be bound before ActiveType1Fonts reports anything; each record below
    // reads as menu name, style number, P or T, metrics path and outline path.
    ASSERT_EQ(atm::Bind(), 1);
    PutType1("C:\\PS\\HVB.PFM", "Helvetica-Bold");
    auto active = [] {
        std::vector<std::string> out;
        for (const Type1Record& r : ActiveType1Fonts())
            out.push_back(r.menuName + "/" + std::to_string(r.style) + (r.permanent ? "/P" : "/T") + "/" +
                          r.metricsPath + "/" + r.outlinePath);
        return out;
    };
    const std::vector<std::string> none;
    ASSERT_EQ(active(), none);

    auto font = Type1("Helvetica", "bold", "C:\\PS\\HVB.PFM");
    ASSERT_EQ(InstallPermanent(*font), 1);
    // The style "bold" shows as 2 in the record, and a permanent install is marked P.
    const std::vector<std::string> permanent = {"Helvetica/2/P/C:\\PS\\HVB.PFM/C:\\PS\\HVB.pfb"};
    EXPECT_EQ(active(), permanent);

    // A preview from the Source pane of the font that is installed already leaves it installed.
    auto source = Type1("Helvetica", "bold", "C:\\PS\\HVB.PFM");
    // The Source pane's item is a separate FontItem not marked installed; its preview must not
    // take down the permanent install when released, and must not mark the item installed.
    AcquirePreview(*source);
    ReleasePreview(*source);
    EXPECT_EQ(active(), permanent);
    EXPECT_EQ(source->m_bInstalled, 0);

    ASSERT_EQ(UninstallPermanent(*font), 1);
    EXPECT_EQ(active(), none);

    // The same font installed temporarily appears as a T record, and its uninstall removes it
    // again.
    ASSERT_EQ(InstallTemporary(*font, 0), 1);
    EXPECT_EQ(active(), std::vector<std::string>{"Helvetica/2/T/C:\\PS\\HVB.PFM/C:\\PS\\HVB.pfb"});
    ASSERT_EQ(UninstallTemporary(*font), 1);
    EXPECT_EQ(active(), none);

    // With nothing else keeping the font active, a preview adds it as one record and its release
    // takes that record away.
    AcquirePreview(*source);
    EXPECT_EQ(active().size(), 1u);
    ReleasePreview(*source);
    EXPECT_EQ(active(), none);
}

TEST_F(Engine, CopyFileWithPromptAsksBeforeReplacing) {
    struct Case {
        const char* name;
        int warnings;
        bool targetExists;
        bool readOnlyTarget;
        int answer;
        int result;
        const char* targetAfter;
        size_t boxes;
    } cases[] = {
        {"no target: copied without a question", 1, false, false, 0, 1, "new", 0},
        {"No keeps the old file and counts as done", 1, true, false, kIdNo, 1, "old", 1},
        {"Yes replaces it", 1, true, false, kIdYes, 1, "new", 1},
        {"warnings off: replaced without asking", 0, true, false, 0, 1, "new", 0},
        {"Yes on a read-only file fails", 1, true, true, kIdYes, 0, "old", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.boxes.clear();
        app->m_bShowWarnings = c.warnings;
        image.WriteFile("C:\\SRC\\a.ttf", "new");
        // The target is made writable before it is deleted, so the read-only file left by the last
        // row does not survive into the next one.
        SetFileAttributes("C:\\DST\\a.ttf", kAttrNormal);
        DeleteFile("C:\\DST\\a.ttf");
        // An empty file keeps C:\DST in place as a folder whether or not the row writes a target.
        image.WriteFile("C:\\DST\\keep.txt", "");
        if (c.targetExists) image.WriteFile("C:\\DST\\a.ttf", "old");
        if (c.readOnlyTarget) SetFileAttributes("C:\\DST\\a.ttf", kAttrReadOnly);
        if (c.answer) ui.Answer(c.answer);
        EXPECT_EQ(CopyFileWithPrompt("C:\\SRC\\a.ttf", "C:\\DST\\a.ttf"), c.result);
        EXPECT_EQ(image.ReadFile("C:\\DST\\a.ttf"), c.targetAfter);
        ASSERT_EQ(ui.boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(ui.boxes[0].text, "Replace file 'C:\\DST\\a.ttf' with 'C:\\SRC\\a.ttf' ? ");
            EXPECT_EQ(ui.boxes[0].caption, "Copying File");
            EXPECT_EQ(ui.boxes[0].flags, unsigned(kMbYesNo));
            // The copy question is raised with no owner window, unlike the validation warning
            // above.
            EXPECT_EQ(ui.boxes[0].owner, nullptr);
        }
    }
    ui.boxes.clear();
    // A missing source fails straight away with 0 and raises no question.
    EXPECT_EQ(CopyFileWithPrompt("C:\\SRC\\none.ttf", "C:\\DST\\a.ttf"), 0)
        << "a missing source is no question";
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Engine, TestRemoteLooksAtBothPathsAndKeepsTheDriveCache) {
    struct Case {
        const char* name;
        const char* file;
        const char* original;
        int remote;
    } cases[] = {
        {"both on the fixed drive", "C:\\SRC\\a.ttf", "C:\\OLD\\a.ttf", 0},
        {"file on the CD-ROM drive", "D:\\FONTS\\a.ttf", "", 1},
        {"only the original on the CD-ROM drive", "C:\\SRC\\a.ttf", "D:\\FONTS\\a.ttf", 1},
        {"lower-case drive letter", "d:\\fonts\\a.ttf", "", 1},
        {"no drive letter", "d.ttf", "", 0},
        {"network path", "\\\\server\\fonts\\a.ttf", "", 0},
        {"no paths", "", "", 0},
    };
    // -1 means the drive cache is not built yet; the first TestRemote builds it.
    EXPECT_EQ(app->m_nRemoteDrives, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = TrueType("A", c.file);
        font->m_strOriginalPath = c.original;
        EXPECT_EQ(TestRemote(*font), c.remote);
        EXPECT_EQ(font->m_bRemote, c.remote);
    }
    // After the table the cache holds one remote drive, stored as lower-case "d" although the
    // first remote path used "D:".
    EXPECT_EQ(app->m_nRemoteDrives, 1);
    EXPECT_STREQ(app->m_remoteDrives, "d");

    auto earlier = TrueType("A", "C:\\SRC\\a.ttf");
    earlier->m_bRemote = 1;
    // TestRemote only sets the mark and never clears it, so a font marked remote earlier stays
    // remote although its path is on C.
    EXPECT_EQ(TestRemote(*earlier), 1) << "a remote mark set earlier stays";

    FontList list;
    list.AddTail(TrueType("A", "C:\\SRC\\a.ttf"));
    EXPECT_EQ(AnyRemote(list), 0);
    list.AddTail(TrueType("B", "D:\\FONTS\\b.ttf"));
    // AnyRemote returns 1 once any font in the list is remote, here only after B on drive D is
    // added.
    EXPECT_EQ(AnyRemote(list), 1);
}

TEST_F(Engine, PreviewAcquiredTwiceAndReleasedTwiceLeavesTheFontAsItWas) {
    PutTrueType("C:\\SRC\\sans.ttf");
    auto font = TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf");
    AcquirePreview(*font);
    // The second acquire only counts a second user in m_nPreviewUsers; the file is not added
    // again, so the active count stays 1.
    AcquirePreview(*font);
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 1);
    EXPECT_EQ(font->m_nPreviewUsers, 2);
    ReleasePreview(*font);
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 1) << "the other sheet still shows it";
    ReleasePreview(*font);
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 0);
    EXPECT_EQ(font->m_bInstalled, 0);
    EXPECT_EQ(font->m_bPreviewInstalled, 0);
    EXPECT_EQ(font->m_nPreviewUsers, 0);
    // With no users left, an extra release leaves the counter at 0 instead of going below it.
    ReleasePreview(*font);
    EXPECT_EQ(font->m_nPreviewUsers, 0) << "a release without a preview does nothing";
}

TEST_F(Engine, PreviewOfAFileThatIsActiveAlreadyLeavesItActive) {
    // The Source pane shows every font as not installed, also one whose file is installed.
    PutTrueType("C:\\SRC\\sans.ttf");
    ASSERT_NE(AddFontResource("C:\\SRC\\sans.ttf"), 0);
    auto font = TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf");
    AcquirePreview(*font);
    // The preview adds its own activation on top of the one made above, giving 2, and its release
    // takes only that one back, leaving 1.
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 2);
    ReleasePreview(*font);
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 1);
}

// What "typestow-system fonts" shows: the TrueType files with their add counts, then the active
// Type 1 fonts.
std::vector<std::string> FontTable() {
    std::vector<std::string> out;
    // Each TrueType file with how many times it is added, then each active Type 1 record, used as
    // a before and after snapshot of the whole font table.
    for (const ActiveFontFile& f : ActiveFontFiles()) out.push_back(f.path + " x" + std::to_string(f.count));
    for (const Type1Record& r : ActiveType1Fonts())
        out.push_back(r.menuName + "/" + std::to_string(r.style) + (r.permanent ? "/P/" : "/T/") +
                      r.metricsPath);
    return out;
}

// Two Font Properties sheets on one font, each with its Sample page's own install (the font is in
// neither installed list), the pane marking the item not installed before each sheet, as the Source
// and Groups panes do. Closing them, in either order, leaves the font table exactly as it was; while
// one sheet is open, the font stays active.
TEST_F(Engine, TwoSheetsOnOneFontLeaveTheFontTableAsItWasWhicheverClosesFirst) {
    ASSERT_EQ(atm::Bind(), 1);
    PutTrueType("C:\\SRC\\sans.ttf");
    PutType1("C:\\PS\\HVB.PFM", "Helvetica-Bold");
    struct Case {
        const char* name;
        bool type1;
        bool sameItem;      // both sheets on one FontItem, or on a Source font and a group's copy
        bool activeAlready; // the font is installed by other means as well
        bool firstClosesFirst;
    };
    std::vector<Case> cases;
    // All 16 combinations of font type, shared or separate items, an earlier install and closing
    // order; the trace text is built from the flags because the name field is left empty.
    for (bool type1 : {false, true})
        for (bool sameItem : {true, false})
            for (bool activeAlready : {false, true})
                for (bool firstClosesFirst : {true, false})
                    cases.push_back({"", type1, sameItem, activeAlready, firstClosesFirst});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type1 ? "Type 1" : "TrueType") +
                     (c.sameItem ? ", one item" : ", two items") +
                     (c.activeAlready ? ", active already" : "") +
                     (c.firstClosesFirst ? ", first closes first" : ", second closes first"));
        auto make = [&] {
            return c.type1 ? Type1("Helvetica", "bold", "C:\\PS\\HVB.PFM")
                           : TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf");
        };
        auto installed = make();
        // An earlier temporary install is made before the snapshot, so it is part of before and
        // must survive both sheets closing.
        if (c.activeAlready) {
            ASSERT_EQ(InstallTemporary(*installed, 0), 1);
        }
        const std::vector<std::string> before = FontTable();
        auto active = [&] {
            return c.type1 ? !atm::FontMetricsPath("Helvetica", 2).empty()
                           : ActiveCount("C:\\SRC\\sans.ttf") > 0;
        };

        auto first = make();
        auto second = make();
        // With sameItem both sheets use one FontItem, which counts two preview users; otherwise
        // two items name the same file, as a Source font and a group's copy do.
        FontItem* items[2] = {first.get(), c.sameItem ? first.get() : second.get()};
        DrawingActivation pages[2];
        for (int i = 0; i < 2; ++i) {
            // The item is marked not installed before each sheet, so each acquire and each drawing
            // activation decides for itself whether to add the font.
            items[i]->m_bInstalled = 0;
            AcquirePreview(*items[i]);
            pages[i] = ActivateForDrawing(*items[i]);
            EXPECT_TRUE(active());
        }
        if (c.sameItem) {
            EXPECT_EQ(first->m_nPreviewUsers, 2);
        }
        // firstClosesFirst gives the order 0 then 1, otherwise 1 then 0; after the first close the
        // font must still be active.
        const int order[2] = {c.firstClosesFirst ? 0 : 1, c.firstClosesFirst ? 1 : 0};
        for (int k = 0; k < 2; ++k) {
            // The sheet releases its preview as it closes, its pages undo their installs as they go.
            ReleasePreview(*items[order[k]]);
            DropDrawingActivation(pages[order[k]]);
            if (k == 0) {
                EXPECT_TRUE(active()) << "the other sheet still shows it";
            }
        }
        EXPECT_EQ(FontTable(), before);
        EXPECT_EQ(first->m_bPreviewInstalled, 0);
        EXPECT_EQ(first->m_nPreviewUsers, 0);
        // pages[0] was dropped in the loop already, so a second drop must find nothing to undo.
        DropDrawingActivation(pages[0]);
        EXPECT_EQ(FontTable(), before) << "a dropped activation is empty";
        // The earlier install is removed so the table ends empty, and the next combination starts
        // from a clean snapshot.
        if (c.activeAlready) {
            ASSERT_EQ(UninstallTemporary(*installed), 1);
        }
        ASSERT_TRUE(FontTable().empty());
    }
}

TEST_F(Engine, AType1FontUninstalledUnderAPreviewIsShownAgainByTheNextSheet) {
    ASSERT_EQ(atm::Bind(), 1);
    PutType1("C:\\PS\\HVB.PFM", "Helvetica-Bold");
    auto source = Type1("Helvetica", "bold", "C:\\PS\\HVB.PFM");
    auto grouped = Type1("Helvetica", "bold", "C:\\PS\\HVB.PFM");
    AcquirePreview(*source);
    ASSERT_EQ(ActiveType1Fonts().size(), 1u);
    // grouped is a different item for the same Type 1 font, so its uninstall takes away the record
    // the source's preview added.
    ASSERT_EQ(UninstallTemporary(*grouped), 1); // the same font, uninstalled from another pane
    ASSERT_TRUE(ActiveType1Fonts().empty());
    // The next sheet's preview finds the font inactive and adds it again; the source's release
    // must not take away that new record.
    AcquirePreview(*grouped);
    EXPECT_EQ(ActiveType1Fonts().size(), 1u);
    ReleasePreview(*source);
    EXPECT_EQ(ActiveType1Fonts().size(), 1u) << "the group's sheet still shows it";
    ReleasePreview(*grouped);
    EXPECT_TRUE(ActiveType1Fonts().empty());
}

TEST_F(Engine, ACopyOfAPreviewedItemIsPreviewedOnItsOwn) {
    // A list's copy carries the preview flags of the item it was made from, not its preview.
    PutTrueType("C:\\SRC\\sans.ttf");
    auto source = TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf");
    AcquirePreview(*source);
    // The copy constructor carries source's preview flags, so m_bInstalled is cleared to let the
    // copy's own preview add the font for itself.
    auto copy = std::make_unique<FontItem>(*source);
    copy->m_bInstalled = 0;
    AcquirePreview(*copy);
    ReleasePreview(*source);
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 1) << "the copy's sheet still shows it";
    ReleasePreview(*copy);
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 0);
}

TEST_F(Engine, GroupFontInstalledPermanentlyJoinsThePermanentListOnce) {
    PutTrueType("D:\\FONTS\\sans.ttf");
    FontGroup group;
    FontItem* member = group.m_pFonts->AddTail(TrueType("DejaVu Sans", "D:\\FONTS\\sans.ttf"));
    // With copying on, the group font is copied into the Fonts folder and registered under the
    // copied path, while the original path records where it came from.
    EXPECT_EQ(InstallGroupFontPermanent(*member, 1), 1);
    const std::string copied = FontsDir() + "\\sans.ttf";
    EXPECT_TRUE(image.Exists(copied));
    EXPECT_EQ(member->m_strFilePath, copied);
    EXPECT_EQ(member->m_strOriginalPath, "D:\\FONTS\\sans.ttf");
    EXPECT_EQ(member->m_bCopiedToFonts, 0) << "left as it was";
    EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), copied);
    ASSERT_EQ(app->m_permList->GetCount(), 1u);
    // The permanent list gains a separate copy of the member, not the member itself.
    EXPECT_NE(app->m_permList->GetAt(0), member) << "the list holds a copy";

    // Again, with warnings on: the replace question comes up, and the list keeps one font.
    ui.Answer(kIdNo);
    auto again = TrueType("DejaVu Sans", "D:\\FONTS\\sans.ttf");
    EXPECT_EQ(InstallGroupFontPermanent(*again, 1), 1);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(app->m_permList->GetCount(), 1u);
    EXPECT_EQ(group.m_pFonts->GetCount(), 1u) << "the group keeps its own font";

    // Without copying the font is installed from where it is.
    PutTrueType("D:\\FONTS\\bold.ttf", "DejaVuSans-Bold.ttf");
    auto bold = TrueType("DejaVu Sans Bold", "D:\\FONTS\\bold.ttf");
    // With copying off, the registry value holds the source path on drive D.
    EXPECT_EQ(InstallGroupFontPermanent(*bold, 0), 1);
    EXPECT_EQ(Registration("DejaVu Sans Bold (TrueType)"), "D:\\FONTS\\bold.ttf");
    EXPECT_EQ(app->m_permList->GetCount(), 2u);

    // A failed install still leaves its copy in the list.
    auto missing = TrueType("Missing", "D:\\FONTS\\missing.ttf");
    // missing.ttf is never written, so the install fails, yet its copy is added to the permanent
    // list, making three.
    EXPECT_EQ(InstallGroupFontPermanent(*missing, 0), 0);
    EXPECT_EQ(app->m_permList->GetCount(), 3u);
}

TEST_F(Engine, GroupFontAlreadyInTheFontsFolderIsNotCopiedOntoItself) {
    const std::string inFonts = FontsDir() + "\\sans.ttf";
    PutTrueType(inFonts);
    auto font = TrueType("DejaVu Sans", inFonts);
    // The source is the very file the copy would target, so no copy and no replace question
    // happen, and no original path is recorded.
    EXPECT_EQ(InstallGroupFontPermanent(*font, 1), 1);
    EXPECT_TRUE(ui.boxes.empty()) << "no question about replacing the file with itself";
    EXPECT_EQ(font->m_strFilePath, inFonts);
    EXPECT_EQ(font->m_strOriginalPath, "") << "not marked as a copy the engine made";
    EXPECT_TRUE(image.Exists(inFonts));
}

// A file named like a font that is none is turned down from its header, before any copy of it is
// made, whichever way the batch would have copied it.
TEST_F(Engine, FileThatIsNoFontIsNeverCopied) {
    // 100000 bytes of 'x' and an empty file both carry a font name but no font header.
    image.WriteFile("D:\\CD\\fake.ttf", std::string(100000, 'x'));
    image.WriteFile("C:\\SRC\\empty.ttf", "");
    for (const char* path : {"D:\\CD\\fake.ttf", "C:\\SRC\\empty.ttf"}) {
        EXPECT_EQ(HasFontFileHeader(path), 0) << path;
        auto group = TrueType("Fake", path);
        EXPECT_EQ(InstallGroupFontPermanent(*group, 1), 0) << path;
        auto temp = TrueType("Fake", path);
        EXPECT_EQ(InstallTemporary(*temp, 1), 0) << path;
        // The temporary install is refused before the copy step, so the file path still names the
        // source rather than a TempFont copy.
        EXPECT_EQ(temp->m_strFilePath, path);
    }
    EXPECT_FALSE(image.Exists(FontsDir() + "\\fake.ttf"));
    EXPECT_FALSE(image.Exists(TempFontDir() + "\\fake.ttf"));
    EXPECT_FALSE(image.Exists(FontsDir() + "\\empty.ttf"));
    EXPECT_EQ(Registration("Fake (TrueType)"), "<none>");
    PutTrueType("C:\\SRC\\sans.ttf");
    EXPECT_EQ(HasFontFileHeader("C:\\SRC\\sans.ttf"), 1);
}

TEST_F(Engine, GroupFontInstalledTemporarilyIsRecordedAndListed) {
    PutTrueType("D:\\FONTS\\sans.ttf");
    auto font = TrueType("DejaVu Sans", "D:\\FONTS\\sans.ttf");
    // With no copying argument, the group's temporary install copies into TempFont and records the
    // font in the temporary list with its source as the original path.
    EXPECT_EQ(InstallGroupFontTemporary(*font), 1);
    EXPECT_EQ(font->m_strFilePath, TempFontDir() + "\\sans.ttf");
    ASSERT_EQ(app->m_tempList->GetCount(), 1u);
    EXPECT_EQ(app->m_tempList->GetAt(0)->m_strOriginalPath, "D:\\FONTS\\sans.ttf");

    FontItem probe;
    probe.m_strFullName = "DejaVu Sans";
    // The lookup goes by full name and fills in the recorded original path of the probe.
    EXPECT_EQ(app->LookupTempInstallRecord(probe), 1);
    EXPECT_EQ(probe.m_strOriginalPath, "D:\\FONTS\\sans.ttf");

    auto again = TrueType("DejaVu Sans", "D:\\FONTS\\sans.ttf");
    EXPECT_EQ(InstallGroupFontTemporary(*again), 1);
    // The same font from the same file adds the TempFont copy again, counting 2, but the temporary
    // list keeps one entry.
    EXPECT_EQ(app->m_tempList->GetCount(), 1u) << "same font and file";
    EXPECT_EQ(ActiveCount(TempFontDir() + "\\sans.ttf"), 2);
}

// A group names its fonts' files, and a crafted one may name them through "/" and "..": the copy
// in the Fonts folder or TempFont still takes only the name after the last separator, and a path
// that names no file is refused like a missing file.
TEST_F(Engine, CopiesOfGroupFontsNeverLeaveTheirFolder) {
    // The service file's bytes, if any, are saved so that every case can prove it was not
    // overwritten.
    const std::string serviceBefore = image.Exists("C:\\WINDOWS\\SYSTEM\\ATM32T.DLL")
                                          ? image.ReadFile("C:\\WINDOWS\\SYSTEM\\ATM32T.DLL")
                                          : std::string();
    const std::string settings = app->ProgramFolder() + "typestow.ini";
    image.WriteFile(settings, "[config]\r\n");
    // Real font files sit where the ".." paths would resolve, so a refused case fails for its
    // target, not for a missing source.
    PutTrueType("D:\\FONTS\\SYSTEM\\ATM32T.DLL");
    PutTrueType("D:\\FONTS\\typestow.ini");
    const struct {
        const char* path;
        bool permanent;
        const char* copy; // where the copy must land, empty when refused
    } cases[] = {
        {"D:\\FONTS\\a\\x/../../SYSTEM/ATM32T.DLL", true, "FONTS\\ATM32T.DLL"},
        {"D:\\FONTS\\a\\x/../../typestow.ini", true, "FONTS\\typestow.ini"},
        {"D:\\FONTS\\a\\x/../../typestow.ini", false, "TEMPFONT\\typestow.ini"},
        {"D:\\FONTS\\a\\x/../../SYSTEM/ATM32T.DLL", false, "TEMPFONT\\ATM32T.DLL"},
        {"D:\\FONTS\\SYSTEM\\..", true, ""},
        {"D:\\FONTS\\SYSTEM/.", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        app->m_bShowWarnings = 0; // every question answered Yes: replace whatever is there
        auto font = TrueType("DejaVu Sans", c.path);
        const int result =
            c.permanent ? InstallGroupFontPermanent(*font, 1) : InstallGroupFontTemporary(*font);
        std::string copy = c.copy;
        // FONTS and TEMPFONT in the table stand for the two folders, expanded here before
        // comparison.
        for (auto [from, to] :
             {std::pair<std::string, std::string>{"FONTS", FontsDir()}, {"TEMPFONT", TempFontDir()}})
            if (copy.rfind(from, 0) == 0) copy.replace(0, from.size(), to);
        if (copy.empty()) {
            EXPECT_EQ(result, 0);
        } else {
            EXPECT_TRUE(image.Exists(copy)) << copy;
            EXPECT_EQ(font->m_strFilePath, copy);
        }
        // The settings file next to the program must keep its contents, although one case's file
        // is named like it.
        EXPECT_EQ(image.ReadFile(settings), "[config]\r\n");
        if (serviceBefore.empty())
            EXPECT_FALSE(image.Exists("C:\\WINDOWS\\SYSTEM\\ATM32T.DLL"));
        else
            EXPECT_EQ(image.ReadFile("C:\\WINDOWS\\SYSTEM\\ATM32T.DLL"), serviceBefore);
        // Each case uses the same full name, so the font is removed before the next case to keep
        // that install from being refused as a second file of an active name.
        if (c.permanent)
            UninstallPermanent(*font);
        else
            UninstallTemporary(*font);
    }
}

// Two files of one full name are never active together: a temporary install of another file of a
// font that is installed already is refused with a notice naming the file that provides it; a
// permanent install replaces the other file.
TEST_F(Engine, ASecondFileOfAnInstalledFontNameIsRefusedWithANotice) {
    const std::string installed = FontsDir() + "\\DejaVuSans.ttf";
    PutTrueType(installed);
    // The name is made installed both in the registry and in the session, from the Fonts folder
    // file.
    ASSERT_EQ(reg::SetString(FontsRegistryKey(), "DejaVu Sans (TrueType)", installed), kRegOk);
    ASSERT_GT(AddFontResource(installed), 0);
    PutTrueType("C:\\Downloads\\copy of sans.ttf");
    auto font = TrueType("DejaVu Sans", "C:\\Downloads\\copy of sans.ttf");

    // The group counts as having its font from the installed file, so the call returns 1 although
    // nothing new was installed and no temporary record was made.
    EXPECT_EQ(InstallGroupFontTemporary(*font), 1) << "the group has its font, from the file installed";
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "The font DejaVu Sans is already installed from " + installed +
                                    ".\n\nC:\\Downloads\\copy of sans.ttf was not installed.");
    EXPECT_EQ(ui.boxes[0].caption, "Notice");
    EXPECT_EQ(ActiveFilesOfFullName("DejaVu Sans"), std::vector<std::string>{installed});
    EXPECT_FALSE(image.Exists(TempFontDir() + "\\copy of sans.ttf"));
    EXPECT_TRUE(app->m_tempList->IsEmpty());
    FontItem probe;
    probe.m_strFullName = "DejaVu Sans";
    EXPECT_EQ(app->LookupTempInstallRecord(probe), 0);

    // The same file again, or its TempFont copy, is no second file.
    ASSERT_EQ(reg::DeleteValue(FontsRegistryKey(), "DejaVu Sans (TrueType)"), kRegOk);
    ASSERT_EQ(RemoveFontResource(installed), 1);
    auto first = TrueType("DejaVu Sans", "C:\\Downloads\\copy of sans.ttf");
    EXPECT_EQ(InstallGroupFontTemporary(*first), 1);
    auto again = TrueType("DejaVu Sans", "C:\\Downloads\\copy of sans.ttf");
    // Installing the same source again reuses its TempFont copy, which the engine does not treat
    // as a second file: the count rises to 2 and no notice is added.
    EXPECT_EQ(InstallGroupFontTemporary(*again), 1);
    EXPECT_EQ(ActiveCount(TempFontDir() + "\\copy of sans.ttf"), 2);
    EXPECT_EQ(ui.boxes.size(), 1u);

    // A permanent install of the name replaces the other file in the session.
    auto permanent = TrueType("DejaVu Sans", installed);
    // A permanent install of the Fonts folder file removes the TempFont copy from the session
    // instead of raising a notice.
    EXPECT_EQ(InstallPermanent(*permanent), 1);
    EXPECT_EQ(ActiveFilesOfFullName("DejaVu Sans"), std::vector<std::string>{installed});
    EXPECT_EQ(ActiveCount(TempFontDir() + "\\copy of sans.ttf"), 0);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

// A name with a line break cannot be written to the registry or ATM.INI and read back: the install
// fails, rather than succeeding for this session only.
TEST_F(Engine, APermanentInstallOfANameWithALineBreakFails) {
    PutTrueType("C:\\SRC\\sans.ttf");
    PutType1("C:\\PSFONTS\\HV.PFM", "Helvetica");
    std::unique_ptr<FontItem> fonts[] = {TrueType("DejaVu\r\nSans", "C:\\SRC\\sans.ttf"),
                                         Type1("Helv\nBold", "bold", "C:\\PSFONTS\\HV.PFM")};
    for (auto& font : fonts) {
        SCOPED_TRACE(font->m_strFullName);
        EXPECT_EQ(InstallPermanent(*font), 0);
        EXPECT_EQ(font->m_bInstalled, 0);
    }
    // Neither install leaves a registry value, an active file or a Type 1 record behind.
    EXPECT_TRUE(reg::EnumValues(FontsRegistryKey()).empty());
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 0);
    EXPECT_TRUE(ActiveType1Fonts().empty());
}

// A TempFont or Fonts folder that is a link to a host folder would take copies over the host's own
// files: no copy goes there, and the install fails as for a missing file.
TEST_F(Engine, NoCopyGoesIntoAFolderThatLeadsOutOfTheImage) {
    TempDir host;
    const std::string own = host.Path() + "/DejaVuSans.ttf";
    ASSERT_TRUE(platform::host::WriteFileAtomic(own, "the user's own file"));
    PutTrueType("D:\\FONTS\\DejaVuSans.ttf");
    // The Fonts folder is removed first so that a link to the host folder can be made at its path.
    std::filesystem::remove_all(image.Host(FontsDir()));
    ASSERT_EQ(::symlink(host.Path().c_str(), image.Host(FontsDir()).c_str()), 0);
    // Writing the settings file makes the program folder exist, so the TempFont link can be
    // created inside it.
    image.WriteFile(app->ProgramFolder() + "typestow.ini", ""); // the folder TempFont lies in
    ASSERT_EQ(::symlink(host.Path().c_str(), image.Host(TempFontDir()).c_str()), 0);
    app->m_bShowWarnings = 0; // every question answered Yes: replace whatever is there

    auto temporary = TrueType("DejaVu Sans", "D:\\FONTS\\DejaVuSans.ttf");
    // Both installs fail, as for a missing file, and the host file keeps its contents.
    EXPECT_EQ(InstallGroupFontTemporary(*temporary), 0);
    auto permanent = TrueType("DejaVu Sans", "D:\\FONTS\\DejaVuSans.ttf");
    EXPECT_EQ(InstallGroupFontPermanent(*permanent, 1), 0);
    EXPECT_EQ(platform::host::ReadFile(own).value_or(""), "the user's own file");
}

// A font left active without any record, as the preview of a program that was killed leaves it, is
// listed as installed temporarily: uninstalling it takes it out of the session by its name.
TEST_F(Engine, AFontLeftActiveWithoutARecordCanBeUninstalled) {
    PutTrueType("C:\\SRC\\sans.ttf");
    ASSERT_NE(AddFontResource("C:\\SRC\\sans.ttf"), 0);
    // Setting the changed flag makes RefreshInstalledFonts rebuild the lists, which then show the
    // active file with no record as a temporary font.
    app->m_bFontsChanged = 1;
    ASSERT_EQ(app->RefreshInstalledFonts(), 1);
    ASSERT_EQ(Names(*app->m_tempList), std::vector<std::string>{"DejaVu Sans"});
    FontItem& listed = *app->m_tempList->GetAt(0);
    EXPECT_EQ(UninstallTemporary(listed), 1);
    EXPECT_EQ(ActiveCount("C:\\SRC\\sans.ttf"), 0);
    EXPECT_EQ(listed.m_bInstalled, 0);

    // With no file of its name active any more, there is nothing to take out.
    FontItem gone;
    gone.m_strFullName = "DejaVu Sans";
    gone.m_nType = FT_TRUETYPE;
    EXPECT_EQ(UninstallTemporary(gone), 0);
}

} // namespace
