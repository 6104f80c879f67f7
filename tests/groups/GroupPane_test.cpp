// The Groups pane without its window: new groups, label edits, Copy, Paste, Delete, Install, the
// View filter, drags out of and onto the pane, and the menu state.
#include "app/dragdrop.h"
#include "fontdata/tempfolders.h"
#include "groups/GroupPane.h"
#include "groups/groupfile.h"
#include "install/batches.h"
#include "platform/files.h"
#include "platform/shelllink.h"
#include "resources/resource.h"
#include "resources/strings.h"
#include "tests/support/FakeGroupTree.h"
#include "tests/support/InstallFixture.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using platform::kIdNo;
using platform::kIdYes;

// Drives a GroupPane over a FakeGroupTree that records selection, editor openings, pastes and
// properties for the checks; `folder` is the program folder, where saved groups and new group
// files go.
class GroupPaneTest : public InstallFixture {
protected:
    // pane is built on tree, so tree must stay declared before pane, as it is below; members are
    // made in declaration order.
    GroupPaneTest() : pane(tree), folder(app->ProgramFolder()) {}

    // A saved group in the program folder, in m_groupList.
    FontGroup* AddGroup(const std::string& name, std::vector<std::unique_ptr<FontItem>> fonts = {}) {
        // The path comes from folder and name; SaveGroup must return 1 before the group joins
        // m_groupList, which then owns it and hands back the stored pointer.
        auto group = std::make_unique<FontGroup>(folder, name);
        for (auto& font : fonts) group->m_pFonts->AddTail(std::move(font));
        EXPECT_EQ(SaveGroup(*group, nullptr), 1);
        return app->m_groupList->AddTail(std::move(group));
    }
    static std::vector<std::unique_ptr<FontItem>> Fonts(std::unique_ptr<FontItem> a,
                                                        std::unique_ptr<FontItem> b = nullptr,
                                                        std::unique_ptr<FontItem> c = nullptr) {
        std::vector<std::unique_ptr<FontItem>> out;
        // Null arguments are skipped, so one to three fonts can be passed in order.
        for (auto* f : {&a, &b, &c})
            if (*f) out.push_back(std::move(*f));
        return out;
    }
    // The group as its file holds it now.
    std::unique_ptr<FontGroup> ReadBack(const std::string& path) {
        auto group = std::make_unique<FontGroup>();
        // A file that cannot be opened leaves an empty group instead of failing here.
        auto file = platform::ReadFile::Open(path);
        if (file) ReadGroupFile(*file, path, *group);
        return group;
    }
    std::vector<std::string> FontNames(const FontGroup& group) {
        std::vector<std::string> out;
        for (FontItem* f : *group.m_pFonts) out.push_back(f->m_strFullName);
        return out;
    }
    // File names in the program folder, exactly as the host spells them.
    std::set<std::string> GroupFiles() {
        std::set<std::string> out;
        // The names are read straight from the host directory so that a change of case made by a
        // rename is visible.
        for (const auto& e : std::filesystem::directory_iterator(image.Host(folder)))
            if (e.path().extension() == ".FGP") out.insert(e.path().filename().string());
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& box : ui.boxes) out.push_back(box.text);
        return out;
    }

    FakeGroupTree tree;
    GroupPane pane;
    std::string folder;
};

TEST_F(GroupPaneTest, NewGroupTakesTheFirstFreeNameWithoutRegardToCaseAndOpensItsEditor) {
    AddGroup("NewGroup");
    AddGroup("newgroup2");
    pane.RefillGroupTree();
    // "NewGroup" and "newgroup2" are taken and names are compared without case, so the next free
    // name is NewGroup3.
    pane.NewGroup();

    FakeGroupTree::Node* node = tree.Find("NewGroup3");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(tree.selected, node);
    ASSERT_EQ(tree.edited.size(), 1u);
    EXPECT_EQ(tree.edited[0], node);
    EXPECT_EQ(app->m_groupList->GetCount(), 3u);
    EXPECT_EQ(node->desc.group->m_strPath, folder + "NewGroup3.FGP");
    EXPECT_TRUE(image.Exists(folder + "NewGroup3.FGP"));
    // At least one wait began and the depth is back to zero, so each began wait was ended.
    EXPECT_GE(ui.m_waitCount, 1);
    EXPECT_EQ(ui.m_waitDepth, 0);

    // A file no loaded group owns keeps its name too.
    image.WriteFile(folder + "NewGroup4.FGP", "not a group of ours");
    // NewGroup4.FGP exists on disk but belongs to no loaded group; it is still skipped, its
    // content is left alone, and the new group becomes NewGroup5.
    pane.NewGroup();
    EXPECT_NE(tree.Find("NewGroup5"), nullptr);
    EXPECT_EQ(image.ReadFile(folder + "NewGroup4.FGP"), "not a group of ours");
}

TEST_F(GroupPaneTest, NewGroupWithFontsSavesThemAndShowsThem) {
    auto fonts = std::make_unique<FontList>();
    fonts->AddTail(TrueType("Zeta", "C:\\F\\z.ttf"));
    fonts->AddTail(TrueType("Alpha", "C:\\F\\a.ttf"));
    pane.NewGroupWithFonts(std::move(fonts));

    FakeGroupTree::Node* node = tree.Find("NewGroup");
    ASSERT_NE(node, nullptr);
    // The tree shows fonts sorted by label while the file keeps the order they were added in.
    EXPECT_EQ(tree.Labels(node), (std::vector<std::string>{"Alpha", "Zeta"}));
    EXPECT_EQ(FontNames(*ReadBack(folder + "NewGroup.FGP")), (std::vector<std::string>{"Zeta", "Alpha"}));
    EXPECT_EQ(tree.edited.size(), 1u);
}

// A label typed over the group "Sans", the outcome the pane must report and the text of the error
// box it shows.
struct NameCase {
    const char* what;
    std::string typed;
    LabelEditOutcome outcome;
    std::string message; // "" for none
};

TEST_F(GroupPaneTest, LabelEditChecksReopenTheEditorWithTheirMessages) {
    const std::string invalid = LoadString(IDS_GROUP_NAME_INVALID);
    const NameCase cases[] = {
        {"a colon", "A:B", LabelEditOutcome::Invalid, invalid},
        {"another group's name in other case", "OTHER", LabelEditOutcome::Duplicate,
         "Group name already exists. Please choose a different name."},
        {"only blanks", "   ", LabelEditOutcome::Blank, ""},
        {"nothing", "", LabelEditOutcome::Blank, ""},
        {"too long for the file", std::string(128, 'x'), LabelEditOutcome::TooLong,
         LoadString(IDS_GROUP_NAME_TOO_LONG)},
        {"blanks count toward the length", std::string(120, 'x') + std::string(8, ' '),
         LabelEditOutcome::TooLong, LoadString(IDS_GROUP_NAME_TOO_LONG)},
    };
    FontGroup* sans = AddGroup("Sans");
    AddGroup("Other");
    pane.RefillGroupTree();
    FakeGroupTree::Node* node = tree.Find("Sans");
    for (const auto& c : cases) {
        ui.boxes.clear();
        tree.edited.clear();
        // Every refused edit reopens the editor on the same node and leaves the name, the label
        // and the files as they were.
        EXPECT_EQ(pane.LabelEditEnded(FakeGroupTree::Handle(node), c.typed), c.outcome) << c.what;
        ASSERT_EQ(tree.edited.size(), 1u) << c.what;
        EXPECT_EQ(tree.edited[0], node) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(ui.boxes.empty()) << c.what;
        } else {
            ASSERT_EQ(ui.boxes.size(), 1u) << c.what;
            EXPECT_EQ(ui.boxes[0].text, c.message) << c.what;
            EXPECT_EQ(ui.boxes[0].caption, "Error") << c.what;
            EXPECT_EQ(ui.boxes[0].Buttons(), platform::kMbOk) << c.what;
        }
        EXPECT_EQ(sans->m_strName, "Sans") << c.what;
        EXPECT_EQ(node->desc.label, "Sans") << c.what;
    }
    // Only the two saved files exist, so no refused name left a file behind.
    EXPECT_EQ(GroupFiles(), (std::set<std::string>{"Other.FGP", "Sans.FGP"}));
}

TEST_F(GroupPaneTest, EveryForbiddenCharacterIsRefusedAndAccentedLettersAreNot) {
    // Each character is tried between two letters and named by its code in any failure.
    for (char c : std::string("\\/:*?\"<>|\x7F\x80\x81\x8D\x8E\x8F\x90\x9D\x9E\xA0"))
        EXPECT_FALSE(IsValidGroupName(std::string("a") + c + "b")) << int(static_cast<unsigned char>(c));
    for (const char* ok : {"Caf\xE9", "Fonts (old)", "A.B",
                           "\x8A\x9A"
                           "a",
                           "100%"})
        EXPECT_TRUE(IsValidGroupName(ok)) << ok;
}

TEST_F(GroupPaneTest, SameNameInOtherCaseRenamesTheFile) {
    FontGroup* sans = AddGroup("Sans", Fonts(TrueType("DejaVu Sans", "C:\\F\\sans.ttf")));
    AddGroup("Mono");
    pane.RefillGroupTree();
    FakeGroupTree::Node* node = tree.Find("Sans");
    ASSERT_FALSE(node->expanded);

    // A change of case alone still renames: the file takes the new spelling, and the group node is
    // selected and expanded.
    EXPECT_EQ(pane.LabelEditEnded(FakeGroupTree::Handle(node), std::string("SANS")),
              LabelEditOutcome::Renamed);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(tree.edited.empty());
    EXPECT_EQ(sans->m_strName, "SANS");
    EXPECT_EQ(node->desc.label, "SANS");
    EXPECT_EQ(tree.selected, node);
    EXPECT_TRUE(node->expanded);
    EXPECT_EQ(GroupFiles(), (std::set<std::string>{"Mono.FGP", "SANS.FGP"}));
    EXPECT_EQ(ReadBack(folder + "SANS.FGP")->m_strName, "SANS");

    // A new name re-sorts the top level; trailing blanks are kept as typed.
    EXPECT_EQ(pane.LabelEditEnded(FakeGroupTree::Handle(node), std::string("Alpha  ")),
              LabelEditOutcome::Renamed);
    EXPECT_EQ(tree.Labels(), (std::vector<std::string>{"Alpha  ", "Mono"}));
    // The file name keeps the trailing blanks too.
    EXPECT_EQ(GroupFiles(), (std::set<std::string>{"Mono.FGP", "Alpha  .FGP"}));
}

TEST_F(GroupPaneTest, EditsOfFontNodesAndCancelledEditsChangeNothing) {
    AddGroup("Sans", Fonts(TrueType("DejaVu Sans", "C:\\F\\sans.ttf")));
    pane.RefillGroupTree();
    FakeGroupTree::Node* font = tree.Find("Sans", "DejaVu Sans");
    // An edit of a font node and a cancelled edit, which arrives as nullopt, both come back
    // Ignored with no box and no reopened editor.
    EXPECT_EQ(pane.LabelEditEnded(FakeGroupTree::Handle(font), std::string("Other")),
              LabelEditOutcome::Ignored);
    EXPECT_EQ(pane.LabelEditEnded(FakeGroupTree::Handle(tree.Find("Sans")), std::nullopt),
              LabelEditOutcome::Ignored);
    EXPECT_EQ(font->desc.label, "DejaVu Sans");
    EXPECT_TRUE(tree.edited.empty());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GroupPaneTest, RenameOpensTheEditorOnGroupNodesOnly) {
    AddGroup("Sans", Fonts(TrueType("DejaVu Sans", "C:\\F\\sans.ttf")));
    pane.RefillGroupTree();
    // With nothing selected the first Rename does nothing either.
    pane.Rename();
    tree.Select(tree.Find("Sans", "DejaVu Sans"));
    pane.Rename();
    EXPECT_TRUE(tree.edited.empty());
    tree.Select(tree.Find("Sans"));
    pane.Rename();
    EXPECT_EQ(tree.edited.size(), 1u);
}

TEST_F(GroupPaneTest, ExportGroupAsksWhereAndSaysHowItWent) {
    PutTrueType("C:\\F\\sans.ttf");
    AddGroup("Sans", Fonts(TrueType("DejaVu Sans", "C:\\F\\sans.ttf")));
    pane.RefillGroupTree();
    // A font node names no group: nothing is asked.
    tree.Select(tree.Find("Sans", "DejaVu Sans"));
    pane.OnPaneCommand(PANE_EXPORT_GROUP);
    EXPECT_TRUE(ui.events.empty());
    tree.Select(tree.Find("Sans"));
    // No export target is queued, so the chooser comes back cancelled and no box is shown.
    pane.OnPaneCommand(PANE_EXPORT_GROUP); // cancelled
    EXPECT_TRUE(ui.boxes.empty());
    ui.exportTarget = platform::UiPort::ExportTarget{"C:\\OUT", false};
    pane.OnPaneCommand(PANE_EXPORT_GROUP);
    EXPECT_TRUE(platform::FileExists("C:\\OUT\\Sans.FGP"));
    EXPECT_TRUE(platform::FileExists("C:\\OUT\\sans.ttf"));
    ASSERT_EQ(Texts(), (std::vector<std::string>{"Group Sans and its fonts have been exported to C:\\OUT."}));
    // A zip where no drive is: the error says why.
    ui.boxes.clear();
    ui.exportTarget = platform::UiPort::ExportTarget{"Q:\\Sans.zip", true};
    pane.OnPaneCommand(PANE_EXPORT_GROUP);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(ui.boxes[0].text, "Group Sans could not be exported: Q:\\Sans.zip lies on no drive.");
    // The chooser opened three times, the cancelled one and the two exports; the font node never
    // reached it.
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "export chooser"), 3);
}

TEST_F(GroupPaneTest, NodesAreSortedWithLabelsAndImagesOfTheirKind) {
    auto other = TrueType("Odd", "C:\\F\\odd.fon");
    other->m_nType = FT_OTHER;
    AddGroup("beta", Fonts(Type1("Times", "bold", "C:\\PS\\TIB.PFM"), TrueType("Arial", "C:\\F\\a.ttf"),
                           std::move(other)));
    AddGroup("Alpha", Fonts(Type1("Courier", "", "C:\\PS\\COUR.PFM")));
    pane.RefillGroupTree();

    EXPECT_EQ(tree.Labels(), (std::vector<std::string>{"Alpha", "beta"}));
    FakeGroupTree::Node* beta = tree.Find("beta");
    // Type 1 fonts are labelled with family and style joined by a comma, and children sort by
    // label.
    EXPECT_EQ(tree.Labels(beta), (std::vector<std::string>{"Arial", "Odd", "Times,bold"}));
    EXPECT_EQ(beta->desc.image, kGroupImageClosed);
    EXPECT_EQ(beta->desc.selectedImage, kGroupImageOpen);
    EXPECT_EQ(tree.Find("beta", "Arial")->desc.image, kGroupImageTrueType);
    EXPECT_EQ(tree.Find("beta", "Times,bold")->desc.image, kGroupImageType1);
    EXPECT_EQ(tree.Find("Alpha", "Courier")->desc.image, kGroupImageType1);
    // Any other type is still a font node by its image, with its font as data.
    FakeGroupTree::Node* odd = tree.Find("beta", "Odd");
    EXPECT_EQ(odd->desc.image, kGroupImageOtherFont);
    EXPECT_TRUE(pane.IsFontNode(FakeGroupTree::Handle(odd)));
    // Odd was the third font added, so the node's data points at that very FontItem of the group.
    EXPECT_EQ(odd->desc.font, beta->desc.group->m_pFonts->GetAt(2));
}

TEST_F(GroupPaneTest, RefusedInsertionShowsTheMessageAndThePaneGoesOn) {
    AddGroup("Sans");
    tree.refuseInsert = true;
    pane.RefillGroupTree();
    // With every insertion refused the tree stays empty and a single error box is shown, and the
    // refill still returns.
    EXPECT_TRUE(tree.roots.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Error");
}

TEST_F(GroupPaneTest, CopyTakesTheWholeGroupWhateverTheFilterOrOneFont) {
    AddGroup("Mixed", Fonts(TrueType("Arial", "C:\\F\\ARIAL.TTF"), Type1("Times", "bold", "C:\\PS\\TIB.PFM"),
                            TrueType("Arial", "D:\\other\\arial.ttf")));
    // Under view type 4 the Type 1 font is not shown in the tree, yet Copy of the group node still
    // takes it.
    app->m_nViewType = 4;
    pane.RefillGroupTree();
    app->m_clipboard->AddTail(TrueType("Old", "C:\\F\\old.ttf"));

    tree.Select(tree.Find("Mixed"));
    pane.Copy();
    std::vector<std::string> names;
    for (FontItem* f : *app->m_clipboard) names.push_back(f->m_strFullName);
    // The second Arial is the same font in the same file (base names ignore case).
    EXPECT_EQ(names, (std::vector<std::string>{"Arial", "Times"}));

    tree.Select(tree.Find("Mixed", "Arial"));
    pane.Copy();
    ASSERT_EQ(app->m_clipboard->GetCount(), 1u);
    // Copying a font node puts a copy on the clipboard, not the group's own item.
    EXPECT_NE(app->m_clipboard->GetAt(0), tree.Find("Mixed", "Arial")->desc.font);

    tree.Select(nullptr);
    pane.Copy();
    // With nothing selected Copy still empties the clipboard.
    EXPECT_TRUE(app->m_clipboard->IsEmpty());
}

TEST_F(GroupPaneTest, PasteDropsUnusableFontsWithOneError) {
    FontGroup* group = AddGroup("Sans");
    pane.RefillGroupTree();
    const std::string tempFont = TempFontFolder();
    app->m_clipboard->AddTail(TrueType("Temp Only", tempFont + "\\t.ttf"));
    auto withOrigin = TrueType("Temp Known", tempFont + "\\k.ttf");
    withOrigin->m_strOriginalPath = "D:\\FONTS\\k.ttf";
    app->m_clipboard->AddTail(std::move(withOrigin));
    app->m_clipboard->AddTail(TrueType("No File", ""));
    app->m_clipboard->AddTail(TrueType("Good", "C:\\F\\good.ttf"));
    // TempFont fonts with no original path and fonts with no file path are dropped, while a bare
    // file name passes.
    app->m_clipboard->AddTail(TrueType("Bare", "bare.ttf"));

    tree.Select(tree.Find("Sans"));
    pane.Paste();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Some fonts have invalid fontfiles.");
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(ui.boxes[0].Icon(), platform::kMbIconWarning);
    // The two dropped fonts leave the clipboard and the three usable ones stay; the tree sorts
    // them by label.
    EXPECT_EQ(app->m_clipboard->GetCount(), 3u);
    EXPECT_EQ(tree.Labels(tree.Find("Sans")), (std::vector<std::string>{"Bare", "Good", "Temp Known"}));
    auto saved = ReadBack(group->m_strPath);
    ASSERT_EQ(saved->m_pFonts->GetCount(), 3u);
    // The group keeps the file a TempFont copy came from.
    EXPECT_EQ(saved->m_pFonts->GetAt(0)->m_strFilePath, "D:\\FONTS\\k.ttf");

    // The error is shown whatever the warnings say.
    app->m_bShowWarnings = 0;
    ui.boxes.clear();
    app->m_clipboard->AddTail(TrueType("Temp Only", tempFont + "\\t.ttf"));
    pane.Paste();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Some fonts have invalid fontfiles."}));
}

TEST_F(GroupPaneTest, PasteOfFontsAllInTheGroupShowsOneNoticeAndRewritesTheFile) {
    FontGroup* group = AddGroup("Sans", Fonts(TrueType("A", "C:\\F\\a.ttf"), TrueType("B", "C:\\F\\b.ttf")));
    pane.RefillGroupTree();
    // This A has the same name and, ignoring case, the same base file name as the group's A though
    // it sits in another folder, so neither font is added.
    app->m_clipboard->AddTail(TrueType("A", "D:\\X\\A.TTF"));
    app->m_clipboard->AddTail(TrueType("B", "C:\\F\\b.ttf"));
    // The stale content shows that the file is saved again although no font was added.
    image.WriteFile(group->m_strPath, "stale");

    tree.Select(tree.Find("Sans", "A")); // a font node pastes into its group
    pane.Paste();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Some fonts are already included in the group"}));
    EXPECT_EQ(ui.boxes[0].caption, "Notice");
    EXPECT_EQ(ui.boxes[0].Icon(), platform::kMbIconInformation);
    EXPECT_EQ(group->m_pFonts->GetCount(), 2u);
    EXPECT_EQ(tree.Find("Sans")->children.size(), 2u);
    EXPECT_EQ(FontNames(*ReadBack(group->m_strPath)), (std::vector<std::string>{"A", "B"}));
    // Both fonts stay on the clipboard.
    EXPECT_EQ(app->m_clipboard->GetCount(), 2u);

    app->m_bShowWarnings = 0;
    ui.boxes.clear();
    pane.Paste();
    // With warnings off the notice is not shown.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GroupPaneTest, PasteIgnoresTheFilterAndNeedsATarget) {
    FontGroup* group = AddGroup("Fonts");
    app->m_nViewType = 4;
    pane.RefillGroupTree();
    app->m_clipboard->AddTail(Type1("Times", "bold", "C:\\PS\\TIB.PFM"));
    pane.Paste(); // nothing selected: no group to paste into
    EXPECT_TRUE(group->m_pFonts->IsEmpty());
    EXPECT_EQ(app->m_clipboard->GetCount(), 1u);

    tree.Select(tree.Find("Fonts"));
    pane.Paste();
    EXPECT_EQ(tree.Labels(tree.Find("Fonts")), (std::vector<std::string>{"Times,bold"}));
    // The paste added Times to the tree directly, but a refill under view type 4 hides it again.
    pane.RefillGroupTree();
    EXPECT_TRUE(tree.Find("Fonts")->children.empty());
}

TEST_F(GroupPaneTest, DeleteOfAGroupWithARead_onlyFileKeepsTheFile) {
    FontGroup* locked = AddGroup("Locked", Fonts(TrueType("A", "C:\\F\\a.ttf")));
    AddGroup("Plain");
    const std::string lockedPath = locked->m_strPath;
    // The read-only file stays on disk while the group leaves the list and the tree.
    ASSERT_TRUE(platform::SetFileAttributes(lockedPath, platform::kAttrReadOnly));
    pane.RefillGroupTree();

    tree.Select(tree.Find("Locked"));
    // No keeps the group.
    ui.Answer(kIdNo);
    pane.Delete();
    EXPECT_EQ(app->m_groupList->GetCount(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Are you sure you want to delete this group?");
    EXPECT_EQ(ui.boxes[0].caption, "Deleting a Group");
    EXPECT_EQ(ui.boxes[0].Buttons(), platform::kMbYesNo);

    ui.Answer(kIdYes);
    pane.Delete();
    EXPECT_EQ(tree.Labels(), (std::vector<std::string>{"Plain"}));
    EXPECT_EQ(app->m_groupList->GetCount(), 1u);
    EXPECT_TRUE(image.Exists(lockedPath));

    app->m_bShowWarnings = 0;
    tree.Select(tree.Find("Plain"));
    pane.Delete();
    EXPECT_TRUE(tree.roots.empty());
    EXPECT_TRUE(app->m_groupList->IsEmpty());
    // Plain's file is removed, and only the read-only file is left.
    EXPECT_EQ(GroupFiles(), (std::set<std::string>{"Locked.FGP"}));
}

TEST_F(GroupPaneTest, DeleteOfAFontNodeRemovesItFromTheGroupAndItsFile) {
    FontGroup* group = AddGroup("Sans", Fonts(TrueType("A", "C:\\F\\a.ttf"), TrueType("B", "C:\\F\\b.ttf")));
    pane.RefillGroupTree();
    tree.Select(tree.Find("Sans", "A"));
    ui.Answer(kIdYes);
    pane.Delete();
    EXPECT_EQ(ui.boxes[0].text, "Are you sure you want to remove the selected font from this group?");
    EXPECT_EQ(ui.boxes[0].caption, "Deleting a Group Font");
    EXPECT_EQ(tree.Labels(tree.Find("Sans")), (std::vector<std::string>{"B"}));
    EXPECT_EQ(FontNames(*group), (std::vector<std::string>{"B"}));
    // The file is rewritten without the removed font.
    EXPECT_EQ(FontNames(*ReadBack(group->m_strPath)), (std::vector<std::string>{"B"}));
}

TEST_F(GroupPaneTest, CutCopiesThenDeletes) {
    FontGroup* group = AddGroup("Sans", Fonts(TrueType("A", "C:\\F\\a.ttf"), TrueType("B", "C:\\F\\b.ttf")));
    pane.RefillGroupTree();
    tree.Select(tree.Find("Sans", "B"));
    app->m_bShowWarnings = 0;
    pane.Cut();
    ASSERT_EQ(app->m_clipboard->GetCount(), 1u);
    EXPECT_EQ(app->m_clipboard->GetAt(0)->m_strFullName, "B");
    // Cut leaves B on the clipboard and takes it out of the group in memory.
    EXPECT_EQ(FontNames(*group), (std::vector<std::string>{"A"}));
}

TEST_F(GroupPaneTest, PropertiesOpenOnFontNodesOnly) {
    AddGroup("Sans", Fonts(TrueType("A", "C:\\F\\a.ttf")));
    pane.RefillGroupTree();
    tree.Select(tree.Find("Sans"));
    pane.Properties();
    EXPECT_TRUE(tree.properties.empty());
    FakeGroupTree::Node* font = tree.Find("Sans", "A");
    font->desc.font->m_bInstalled = 1;
    tree.Select(font);
    pane.OnPaneCommand(32791);
    ASSERT_EQ(tree.properties.size(), 1u);
    EXPECT_EQ(tree.properties[0], font->desc.font);
    // Opening properties from the group pane clears the font's installed flag.
    EXPECT_EQ(font->desc.font->m_bInstalled, 0);
}

TEST_F(GroupPaneTest, InstallCopiesAndHandsTheClipboardToTheInstalledPane) {
    AddGroup("Sans", Fonts(TrueType("A", "C:\\F\\a.ttf"), TrueType("B", "C:\\F\\b.ttf")));
    pane.RefillGroupTree();
    app->m_clipboard->AddTail(TrueType("Kept", "C:\\F\\k.ttf"));
    pane.Install(true); // nothing selected: nothing happens
    EXPECT_TRUE(tree.pastes.empty());
    // The clipboard keeps its font, since nothing was copied.
    EXPECT_EQ(app->m_clipboard->GetCount(), 1u);

    tree.Select(tree.Find("Sans", "B"));
    pane.OnPaneCommand(32815);
    tree.Select(tree.Find("Sans"));
    pane.OnPaneCommand(32814);
    // The first command, on the font node, pasted with false and the second, on the group node,
    // with true; the clipboard ends with the group's two fonts.
    EXPECT_EQ(tree.pastes, (std::vector<bool>{false, true}));
    EXPECT_EQ(app->m_clipboard->GetCount(), 2u);
}

// One menu item id with the two conditions its enabled state is worked out from.
struct MenuCase {
    unsigned id;
    bool fontSelected;
    bool clipboardEmpty;
    bool enabled;
};

TEST(GroupPaneMenu, ItemsFollowTheSelectedNodeAndTheClipboard) {
    const MenuCase cases[] = {
        {32772, true, false, true}, {32772, false, false, false}, // Properties
        {32773, false, true, true}, {32773, true, true, false},   // Create Group Icon
        {32774, false, true, true}, {32774, true, true, false},   // Rename
        {57637, true, false, true}, {57637, false, true, false},  // Paste
        {57634, false, true, true}, {32780, true, true, true},    // Copy, Delete
        {57600, true, true, true},  {32775, false, true, true},   // New Group, Install
    };
    // Properties needs a font node, and Create Group Icon and Rename a group node; Paste is on
    // with a full clipboard and off with an empty one in the two cases here, and the rest stay on.
    for (const auto& c : cases)
        EXPECT_EQ(GroupPaneItemEnabled(c.id, c.fontSelected, c.clipboardEmpty), c.enabled)
            << c.id << " font " << c.fontSelected << " clipboard empty " << c.clipboardEmpty;
}

TEST_F(GroupPaneTest, StatusLineNamesTheFontFile) {
    AddGroup("Sans", Fonts(TrueType("A", "C:\\F\\a.ttf")));
    pane.RefillGroupTree();
    EXPECT_EQ(pane.StatusText(nullptr), "");
    // A group node gives a single blank; a font node gives a blank then its file path, or
    // "Unknown" when that path is empty; no node gives an empty string.
    EXPECT_EQ(pane.StatusText(FakeGroupTree::Handle(tree.Find("Sans"))), " ");
    FakeGroupTree::Node* font = tree.Find("Sans", "A");
    EXPECT_EQ(pane.StatusText(FakeGroupTree::Handle(font)), " C:\\F\\a.ttf");
    font->desc.font->m_strFilePath.clear();
    EXPECT_EQ(pane.StatusText(FakeGroupTree::Handle(font)), " Unknown");
}

// Drags out of and onto the pane, with real fonts for the installs.
class GroupDragTest : public GroupPaneTest {
protected:
    // Real font files, so drops into the permanent pane can install them.
    GroupDragTest() {
        PutTrueType("C:\\SRC\\sans.ttf");
        PutTrueType("C:\\SRC\\bold.ttf", "DejaVuSans-Bold.ttf");
        PutType1("C:\\PS\\TIB.PFM", "Times-Bold");
    }
    // permPane and tempPane come from the fixture, the Groups pane is this pane, the highlighted
    // node is where a drop onto the group tree lands, and the last slot is left null.
    int Drop(DropTarget target, GroupTreeNode* highlighted = nullptr) {
        DropPanes panes{permPane, tempPane, &pane, highlighted, nullptr};
        return DropDraggedFonts(drag, target, panes);
    }
    std::vector<std::string> PermNames() const {
        std::vector<std::string> out;
        for (FontItem* f : *app->m_permList) out.push_back(f->m_strFullName);
        return out;
    }
    // Filled by BeginDrag or by hand and read by Drop, which ends the drag.
    DragState drag;
};

TEST_F(GroupDragTest, TrueTypeOnlyFilterLimitsADraggedGroupButNotInstall) {
    AddGroup("Mixed",
             Fonts(TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf"), Type1("Times", "bold", "C:\\PS\\TIB.PFM"),
                   TrueType("DejaVu Sans Bold", "C:\\SRC\\bold.ttf")));
    AddGroup("PostScript", Fonts(Type1("Times", "bold", "C:\\PS\\TIB.PFM")));
    app->m_nViewType = 4;
    pane.RefillGroupTree();
    EXPECT_TRUE(tree.Find("PostScript")->children.empty());

    FakeGroupTree::Node* mixed = tree.Find("Mixed");
    pane.BeginDrag(FakeGroupTree::Handle(mixed), &tree, drag);
    EXPECT_EQ(drag.m_nSource, DRAG_FROM_GROUPS);
    // Under the TrueType-only view the drag holds just the group's two TrueType fonts, in tree
    // order.
    EXPECT_EQ(drag.m_pDragGroup, mixed->desc.group);
    ASSERT_EQ(drag.m_dragList.size(), 2u);
    EXPECT_EQ(drag.m_dragList[0]->m_strFullName, "DejaVu Sans"); // tree order
    const uint64_t before = NoticeSequence();
    EXPECT_EQ(Drop(DropTarget::Permanent), DROP_PERM_CHANGED);
    EXPECT_EQ(PermNames(), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Bold"}));
    EXPECT_EQ(permPane.refills, 1);
    EXPECT_GT(NoticeSequence(), before);
    // The drop ends the drag and empties its list.
    EXPECT_FALSE(drag.m_bDragging);
    EXPECT_TRUE(drag.m_dragList.empty());

    // Install takes every font of the group.
    tree.onPaste = [this](bool permanent) { PasteIntoPermanent(permPane, tempPane); };
    tree.Select(mixed);
    pane.Install(true);
    // Install ignores the view filter: all three fonts, the Type 1 one included, are installed.
    EXPECT_EQ(app->m_permList->GetCount(), 3u);
    EXPECT_NE(Registration("DejaVu Sans (TrueType)"), "<none>");
    EXPECT_NE(AtmIniValue("Times,bold"), "<none>");
}

TEST_F(GroupDragTest, TemporaryFontWithoutRecordAddsNothingButTheFileIsWritten) {
    FontGroup* group = AddGroup("Sans");
    pane.RefillGroupTree();
    PutTrueType(TempFontDir() + "\\sans.ttf");
    PutTrueType(TempFontDir() + "\\bold.ttf", "DejaVuSans-Bold.ttf");
    Add(*app->m_tempList, TrueType("DejaVu Sans", TempFontDir() + "\\sans.ttf"));
    Add(*app->m_tempList, TrueType("DejaVu Sans Bold", TempFontDir() + "\\bold.ttf"));
    // A copy of the second temp font with its original path is recorded, so only that font has a
    // record.
    FontItem known = *app->m_tempList->GetAt(1);
    known.m_strOriginalPath = "C:\\SRC\\bold.ttf";
    ASSERT_EQ(app->RecordTempInstall(known), 1);
    // The stale content lets the check below see the file rewritten even by a drop that adds
    // nothing.
    image.WriteFile(group->m_strPath, "stale");

    drag.m_bDragging = 1;
    drag.m_nSource = DRAG_FROM_TEMP;
    drag.m_dragList = {app->m_tempList->GetAt(0)};
    // The first font has no record, so the drop adds nothing, returns 0 and shows no box, yet the
    // group file is written again.
    EXPECT_EQ(Drop(DropTarget::Groups, FakeGroupTree::Handle(tree.Find("Sans"))), 0);
    EXPECT_TRUE(group->m_pFonts->IsEmpty());
    EXPECT_EQ(ReadBack(group->m_strPath)->m_strName, "Sans");
    EXPECT_EQ(permPane.refills + tempPane.refills, 0);
    EXPECT_TRUE(ui.boxes.empty());

    // With a record the font joins with the file it came from.
    drag.m_bDragging = 1;
    drag.m_nSource = DRAG_FROM_TEMP;
    drag.m_dragList = {app->m_tempList->GetAt(1)};
    EXPECT_EQ(Drop(DropTarget::Groups, FakeGroupTree::Handle(tree.Find("Sans"))), DROP_GROUP_CHANGED);
    ASSERT_EQ(group->m_pFonts->GetCount(), 1u);
    EXPECT_EQ(group->m_pFonts->GetAt(0)->m_strFilePath, "C:\\SRC\\bold.ttf");
    // The group entry points at the source file and keeps no original path.
    EXPECT_TRUE(group->m_pFonts->GetAt(0)->m_strOriginalPath.empty());
}

TEST_F(GroupDragTest, DropOnAFontNodeAddsToItsGroupOnce) {
    FontGroup* group = AddGroup("Sans", Fonts(TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf")));
    pane.RefillGroupTree();
    Add(*app->m_sourceList, TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf"));
    Add(*app->m_sourceList, TrueType("DejaVu Sans Bold", "C:\\SRC\\bold.ttf"));
    drag.m_bDragging = 1;
    drag.m_nSource = DRAG_FROM_SOURCE;
    drag.m_dragList = {app->m_sourceList->GetAt(0), app->m_sourceList->GetAt(1)};

    // Dropped on a font node, the fonts go to that node's group; DejaVu Sans is already there, so
    // only the Bold font is added and the notice is shown once.
    EXPECT_EQ(Drop(DropTarget::Groups, FakeGroupTree::Handle(tree.Find("Sans", "DejaVu Sans"))),
              DROP_GROUP_CHANGED);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Some fonts are already included in the group"}));
    EXPECT_EQ(FontNames(*group), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Bold"}));
    EXPECT_EQ(tree.Labels(tree.Find("Sans")), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Bold"}));
    EXPECT_NE(group->m_pFonts->GetAt(1), app->m_sourceList->GetAt(1)); // a copy
    // The file matches the group in memory.
    EXPECT_EQ(FontNames(*ReadBack(group->m_strPath)), FontNames(*group));
}

TEST_F(GroupDragTest, DropsThatDoNothing) {
    AddGroup("Sans", Fonts(TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf")));
    pane.RefillGroupTree();
    Add(*app->m_permList, TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf"));
    const struct {
        const char* what;
        DragState drag;
        DropTarget target;
    } cases[] = {
        {"permanent onto its own pane",
         {1, DRAG_FROM_PERM, nullptr, {app->m_permList->GetAt(0)}, nullptr},
         DropTarget::Permanent},
        {"onto the Source pane",
         {1, DRAG_FROM_PERM, nullptr, {app->m_permList->GetAt(0)}, nullptr},
         DropTarget::Source},
        {"onto no window",
         {1, DRAG_FROM_PERM, nullptr, {app->m_permList->GetAt(0)}, nullptr},
         DropTarget::Nothing},
        {"onto the Groups pane without a highlight",
         {1, DRAG_FROM_PERM, nullptr, {app->m_permList->GetAt(0)}, nullptr},
         DropTarget::Groups},
        {"a single font of a group onto the desktop",
         {1, DRAG_FROM_GROUPS, nullptr, {tree.Find("Sans", "DejaVu Sans")->desc.font}, nullptr},
         DropTarget::Desktop},
    };
    // Each case starts a live drag that must end with no change to the permanent list, no box and
    // no refill.
    for (const auto& c : cases) {
        drag = c.drag;
        EXPECT_EQ(Drop(c.target), 0) << c.what;
        EXPECT_FALSE(drag.m_bDragging) << c.what;
        EXPECT_EQ(app->m_permList->GetCount(), 1u) << c.what;
        EXPECT_TRUE(ui.boxes.empty()) << c.what;
    }
    EXPECT_EQ(permPane.refills + tempPane.refills, 0);
    // The single font dragged to the desktop made no icon for the group.
    EXPECT_FALSE(image.Exists("C:\\WINDOWS\\Desktop\\Sans.LNK"));
}

TEST_F(GroupDragTest, WholeGroupOnTheDesktopMakesAnIconThatAsks) {
    AddGroup("Sans", Fonts(TrueType("DejaVu Sans", "C:\\SRC\\sans.ttf")));
    pane.RefillGroupTree();
    pane.BeginDrag(FakeGroupTree::Handle(tree.Find("Sans")), &tree, drag);
    EXPECT_EQ(Drop(DropTarget::Desktop), 0);
    // A whole group dropped on the desktop writes a shortcut named after the group whose argument
    // /Q, mode 3 in the command-line cases, asks before installing.
    auto link = platform::ReadShellLink("C:\\WINDOWS\\Desktop\\Sans.LNK");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->arguments, "/Q");
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
