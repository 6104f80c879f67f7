// The window's resources as data: templates in dialog units, menus, help maps, the help file and
// the pictures; and the dialog framework's choice of control and menu.
#include "properties/PropSheetLogic.h"
#include "resources/dialogs.h"
#include "resources/helpfile.h"
#include "resources/helpmaps.h"
#include "resources/menus.h"
#include "resources/pictures.h"
#include "resources/resource.h"
#include "resources/strings.h"
#include "sharedui/dialogframe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Each case pairs dialog units and a DPI with the pixels expected across and down. The axes
// convert differently: at 96 DPI, 50 units become 75 pixels across but 81 down.
TEST(DialogUnits, BaseUnitsOfTheDialogFontScaledByDpi) {
    struct Case {
        int du, dpi, x, y;
    };
    // Zero stays zero, and a single unit already gives 2 pixels on both axes. 418 by 257, the main
    // window's template size checked below, becomes 627 by 418. Going from 96 to 144 DPI turns 50
    // units into 113 by 122.
    const Case cases[] = {
        {50, 96, 75, 81}, {14, 96, 21, 23}, {220, 96, 330, 358}, {164, 96, 246, 267}, {1, 96, 2, 2},
        {3, 96, 5, 5},    {0, 96, 0, 0},    {50, 144, 113, 122}, {418, 96, 627, 679}, {257, 96, 386, 418},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.du, c.dpi), c.x) << c.du << " at " << c.dpi;
        EXPECT_EQ(DialogUnitsToPixelsY(c.du, c.dpi), c.y) << c.du << " at " << c.dpi;
    }
    // The size 50 by 14 converts like the 96 DPI cases for 50 and 14, to 75 by 23, and the
    // position 303, 236 converts to 455, 384.
    const DialogItem button{IDC_CLOSE, ControlKind::PushButton, "Close", 303, 236, 50, 14, 0};
    EXPECT_EQ(DialogItemPixels(button), (PixelRect{455, 384, 75, 23}));
}

TEST(DialogTemplates, TheMainWindowAndTheGroupDialogs) {
    // FindDialogTemplate looks a template up by its resource id; an unknown id such as 999 gives
    // null.
    const DialogTemplate* main = FindDialogTemplate(IDD_FONTMGR);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->caption, "Kelvra TYPESTOW");
    EXPECT_EQ(main->cx, 418);
    EXPECT_EQ(main->cy, 257);
    EXPECT_EQ(main->menu, IDR_MAINMENU);
    // The template has seventeen controls, as many as the pairs in this dialog's help map checked
    // below.
    EXPECT_EQ(main->items.size(), 17u);
    const DialogItem* temp = main->Item(IDC_TEMP_PANE);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->kind, ControlKind::ListView);
    // Position and size stay in dialog units in the template.
    EXPECT_EQ((std::vector<int>{temp->x, temp->y, temp->cx, temp->cy}),
              (std::vector<int>{212, 132, 200, 95}));
    EXPECT_EQ(main->Item(IDC_PERM_CAPTION)->text, " Permanently Installed");
    // Style is a bit mask, so each flag is tested with a bitwise and.
    EXPECT_TRUE(main->Item(IDC_SOURCE_PANE)->style & kListIconMode);
    EXPECT_TRUE(main->Item(IDC_GROUPS_PANE)->style & kTreeEditLabels);

    const DialogTemplate* icon = FindDialogTemplate(IDD_GROUP_ICON_TYPE);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->caption, "Group Icon Type");
    EXPECT_EQ(icon->Item(ID_HELP)->text, "&Help");
    EXPECT_EQ(icon->Item(IDOK_BUTTON)->kind, ControlKind::DefPushButton);

    const DialogTemplate* group = FindDialogTemplate(IDD_INSTALL_GROUP);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->caption, "Install Font Group");
    EXPECT_EQ(group->Item(IDC_ADD_TEMP)->kind, ControlKind::DefPushButton);
    EXPECT_EQ(group->Item(IDC_GROUP_NAME)->text, "Fonts in Group : ");
    EXPECT_EQ(FindDialogTemplate(999), nullptr);
}

TEST(Menus, MenuBarStartsWithTheGrayedAndCheckedItems) {
    // The bar has four top-level popups, and View is the third.
    const MenuResource* bar = FindMenu(IDR_MAINMENU);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->items.size(), 4u);
    EXPECT_EQ(bar->items[2].text, "&View");
    // FindMenuItem gets only the top-level popups yet finds these commands, so it searches inside
    // them. Each must start grayed.
    for (unsigned id :
         {ID_FILE_GROUP_ICON, ID_FILE_RENAME_GROUP, ID_FILE_INSTALL, ID_FILE_INSTALL_TEMP, ID_FILE_PROPERTIES,
          ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, ID_EDIT_SELECT_ALL})
        EXPECT_TRUE(FindMenuItem(bar->items, id)->flags & kMenuGrayed) << id;
    for (unsigned id : {ID_VIEW_ALL, ID_VIEW_FONTNAMES, ID_VIEW_WARNINGS})
        EXPECT_TRUE(FindMenuItem(bar->items, id)->flags & kMenuChecked) << id;
    EXPECT_FALSE(FindMenuItem(bar->items, ID_FILE_NEW_GROUP)->flags & kMenuGrayed);
    EXPECT_EQ(FindMenuItem(bar->items, ID_PRINT_FOLDER)->text, "&Current Folder...");
    EXPECT_EQ(FindMenuItem(bar->items, ID_FILE_EXIT)->text, "E&xit");
}

TEST(Menus, ContextPopupsInTheirOrder) {
    const MenuResource* panes = FindMenu(IDR_PANE_MENUS);
    ASSERT_NE(panes, nullptr);
    std::vector<std::string> names;
    for (const auto& popup : panes->items) names.push_back(popup.text);
    // Popups are picked by index through the kPopup constants below, so this order ties each
    // constant to its name.
    EXPECT_EQ(names, (std::vector<std::string>{"FileCtrl", "Perm", "Temp", "Group", "Source"}));
    // Items with id 0 are left out, so only nonzero ids enter the compared lists.
    auto ids = [](const MenuItem& popup) {
        std::vector<unsigned> out;
        for (const auto& item : popup.items)
            if (item.id) out.push_back(item.id);
        return out;
    };
    // The comparison is element by element, so the order of commands in each popup is checked too.
    EXPECT_EQ(ids(panes->items[kPopupPerm]), (std::vector<unsigned>{ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                                                                    ID_EDIT_DELETE, ID_FILE_PROPERTIES}));
    EXPECT_EQ(ids(panes->items[kPopupSource]),
              (std::vector<unsigned>{ID_FILE_BROWSE, ID_EDIT_COPY, ID_EDIT_DELETE, ID_FILE_INSTALL,
                                     ID_FILE_INSTALL_TEMP, ID_VIEW_FILENAMES, ID_VIEW_FONTNAMES,
                                     ID_FILE_PROPERTIES}));
    // The group's own ten commands, with Export Group after Rename.
    EXPECT_EQ(
        ids(panes->items[kPopupGroup]),
        (std::vector<unsigned>{ID_FILE_NEW_GROUP, ID_FILE_GROUP_ICON, ID_EDIT_CUT, ID_EDIT_COPY,
                               ID_EDIT_PASTE, ID_EDIT_DELETE, ID_FILE_RENAME_GROUP, ID_FILE_EXPORT_GROUP,
                               ID_FILE_INSTALL, ID_FILE_INSTALL_TEMP, ID_FILE_PROPERTIES}));
    const MenuResource* grp = FindMenu(IDR_GROUP_DLG_MENU);
    ASSERT_NE(grp, nullptr);
    EXPECT_EQ(grp->items[0].text, "&Grp Ctrl");
    EXPECT_EQ(grp->items[0].items[0].id, static_cast<unsigned>(ID_GRP_SELECT_ALL));
}

TEST(HelpMaps, LeadingZeroGivesTheDialogsOwnContext) {
    // LoadHelpMap returns an optional; IDD_EMPTY_FONT has no map, so its optional is empty.
    auto main = LoadHelpMap(IDD_FONTMGR);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->ownContext, 1u);
    // The map has as many pairs as the main template has items.
    EXPECT_EQ(main->pairs.size(), 17u);
    EXPECT_EQ(main->ContextOf(IDC_SOURCE_PANE), 8u);
    EXPECT_EQ(main->ContextOf(IDC_TEMP_CAPTION), 18u);
    // A control missing from the map has context 0.
    EXPECT_EQ(main->ContextOf(4242), 0u);
    EXPECT_EQ(LoadHelpMap(IDD_GROUP_ICON_TYPE)->ContextOf(ID_HELP), 27u);
    EXPECT_EQ(LoadHelpMap(IDD_INSTALL_GROUP)->ownContext, 19u);
    EXPECT_EQ(LoadHelpMap(144)->ContextOf(1024), 47u);
    EXPECT_FALSE(LoadHelpMap(IDD_EMPTY_FONT));

    // Without the leading zero the pairs start at once and the template id is the own context.
    const HelpMap plain = ParseHelpMap({1047, 2, 1016, 3, 0}, 102);
    // The closing 0 ends the map after two pairs: 1047 to 2 and 1016 to 3.
    EXPECT_EQ(plain.ownContext, 102u);
    EXPECT_EQ(plain.ContextOf(1016), 3u);
    // A map without its end stops at its last whole pair.
    const HelpMap cut = ParseHelpMap({0, 5, 10, 11, 12}, 7);
    EXPECT_EQ(cut.ownContext, 5u);
    EXPECT_EQ(cut.pairs.size(), 1u);
}

TEST(HelpFile, TopicsAndPopupsByContext) {
    // In the sample, the ';' line is skipped, and ".topic 7 Seven" opens a topic whose title loses
    // its CRLF. Lines of one paragraph join with a newline, a blank line stays as an empty line,
    // and the blank line before ".popup" is not kept.
    const HelpFile file = ParseHelpFile(
        "; comment\n.topic 7 Seven\r\nFirst line\nsame paragraph\n\nSecond\n\n.popup 8\nPopup text\n"
        ".popup\norphan text\n.topic 3 Three\nThree text\n");
    ASSERT_NE(file.Topic(7), nullptr);
    EXPECT_EQ(file.Topic(7)->title, "Seven");
    EXPECT_EQ(file.Topic(7)->text, "First line\nsame paragraph\n\nSecond");
    EXPECT_EQ(file.PopupText(8), "Popup text");
    EXPECT_EQ(file.PopupText(3), "Three text"); // a topic serves as a popup
    // A context with no topic and no popup gives an empty string.
    EXPECT_EQ(file.PopupText(99), "");
    // This is not the first topic parsed: with topics 7 and 3, the contents context is 3.
    EXPECT_EQ(file.ContentsContext(), 3u);
    EXPECT_EQ(file.topics.size(), 2u);
    // The ".popup" with no context number makes no popup, so only popup 8 is counted.
    EXPECT_EQ(file.popups.size(), 1u);
}

TEST(HelpFile, ShippedFileCoversEveryHelpMap) {
    // Read in binary, the file's bytes reach the parser as stored, line endings included.
    std::ifstream in(std::string(TYPESTOW_SOURCE_DIR) + "/resources/typestow.HLP", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const HelpFile file = ParseHelpFile(bytes.str());
    // Each of these maps needs a topic for the dialog itself and popup text for every control
    // context it lists; a topic's text also counts.
    for (unsigned id : {102u, 142u, 143u, 144u, 148u, 149u}) {
        const HelpMap map = *LoadHelpMap(id);
        EXPECT_NE(file.Topic(map.ownContext), nullptr) << id;
        for (const auto& [control, context] : map.pairs) EXPECT_NE(file.PopupText(context), "") << context;
    }
}

TEST(HelpFile, CoveragePageAndDuplicatesDialogHaveTopicsAndEveryControlItsPopup) {
    const auto file = LoadHelpFile(std::string(TYPESTOW_SOURCE_DIR) + "/resources/typestow.HLP");
    ASSERT_TRUE(file.has_value());
    const std::pair<unsigned, const char*> dialogs[] = {{IDD_COVERAGE_PAGE, "Coverage"},
                                                        {IDD_DUPLICATES, "Duplicate Fonts"}};
    for (const auto& [id, title] : dialogs) {
        const auto map = LoadHelpMap(id);
        ASSERT_TRUE(map.has_value()) << id;
        ASSERT_NE(file->Topic(map->ownContext), nullptr) << id;
        EXPECT_EQ(file->Topic(map->ownContext)->title, title);
        // The dialog's own context and each control's must lie in 33450 to 33459 inclusive.
        EXPECT_GE(map->ownContext, 33450u);
        EXPECT_LE(map->ownContext, 33459u);
        // Labels and Close have no popup, as in the other dialogs.
        for (const DialogItem& item : FindDialogTemplate(id)->items) {
            // Statics and the Cancel id are skipped; every other item needs a context in range
            // with text behind it.
            if (item.id == IDC_STATIC_ANY || item.id == IDCANCEL_BUTTON) continue;
            const uint32_t context = map->ContextOf(item.id);
            EXPECT_GE(context, 33450u) << id << " " << item.id;
            EXPECT_LE(context, 33459u) << id << " " << item.id;
            EXPECT_NE(file->PopupText(context), "") << id << " " << item.id;
        }
    }
    // Page index 4 of the property sheet logic must give the Coverage page's own context.
    EXPECT_EQ(LoadHelpMap(IDD_COVERAGE_PAGE)->ownContext, PageHelpContext(4));
    ASSERT_NE(FindDialogTemplate(IDD_DUPLICATES)->Item(ID_HELP), nullptr);
}

TEST(HelpFile, NamedAfterTheProgram) {
    // The ".HLP" name comes from the program path. An extension such as ".bin" is replaced, a path
    // with none gets ".HLP" added, and a dot in a directory like "app.d" is left alone.
    EXPECT_EQ(HelpFilePathFor("/opt/app/typestow"), "/opt/app/typestow.HLP");
    EXPECT_EQ(HelpFilePathFor("/opt/app.d/typestow"), "/opt/app.d/typestow.HLP");
    EXPECT_EQ(HelpFilePathFor("/opt/typestow.bin"), "/opt/typestow.HLP");
}

TEST(Pictures, TenImagesOfSixteenPixelsWithGreenForTransparency) {
    const auto& xpm = PictureXpm(IDB_PANE_IMAGES);
    ASSERT_FALSE(xpm.empty());
    int width = 0, height = 0, colours = 0, chars = 0;
    // The XPM header gives width, height, number of colours and characters per pixel.
    std::istringstream(xpm[0]) >> width >> height >> colours >> chars;
    EXPECT_EQ(width, kPaneImageSize * kPaneImageCount);
    EXPECT_EQ(height, kPaneImageSize);
    // There is exactly one line for the header, one per colour and one per pixel row.
    ASSERT_EQ(xpm.size(), static_cast<size_t>(1 + colours + height));
    EXPECT_EQ(xpm[1], "g c #00FF00");
    for (int row = 0; row < height; ++row) {
        const std::string& line = xpm[static_cast<size_t>(1 + colours + row)];
        ASSERT_EQ(line.size(), static_cast<size_t>(width));
        // From column seven image widths in, the row is all 'g', the colour the first colour line
        // defines.
        EXPECT_EQ(line.substr(7 * kPaneImageSize), std::string(3 * kPaneImageSize, 'g')); // 7 to 9 empty
    }
    EXPECT_FALSE(PictureXpm(IDI_MAINFRAME).empty());
    EXPECT_TRUE(PictureXpm(4711).empty());
}

TEST(DialogFrame, ChildNearestToTheLeftOfThePointWins) {
    // Each rectangle is left, top, right, bottom. A point on the right edge is outside, as the
    // case at x = 100 shows.
    const std::vector<ChildRect> children = {
        {0, 0, 100, 20}, // 0
        {10, 0, 50, 50}, // 1: nearer to the left of x = 30
        {10, 0, 40, 10}, // 2: as near as 1, found later
        {200, 200, 210, 210},
    };
    // At (30, 5), children 0, 1 and 2 all contain the point. Children 1 and 2 have left edges 20
    // to the left, against 30 for child 0, and the tie between them goes to the later one, 2.
    EXPECT_EQ(PickChildAt(children, 30, 5), 2);
    // At y = 15, child 2, which ends at 10, no longer holds the point, so 1 wins.
    EXPECT_EQ(PickChildAt(children, 30, 15), 1);
    EXPECT_EQ(PickChildAt(children, 5, 5), 0);
    EXPECT_EQ(PickChildAt(children, 100, 5), -1); // right edges are outside
    EXPECT_EQ(PickChildAt(children, 150, 150), -1);
}

TEST(DialogFrame, ContextMenuPlans) {
    // Each entry maps a control id to a popup index, and the {0, 0} entry ends the map.
    const ControlMenuMap map = {{1015, 0}, {1004, 1}, {0, 0}, {1003, 2}};
    int index = -1;
    // With the first argument true, the plan is PassOn whatever the control.
    EXPECT_EQ(PlanContextMenu(true, 159, map, 0, &index), ContextMenuPlan::PassOn);
    // 1004 is in the map with popup 1, so its menu is planned and index is set to 1.
    EXPECT_EQ(PlanContextMenu(false, 159, map, 1004, &index), ContextMenuPlan::ControlMenu);
    EXPECT_EQ(index, 1);
    // Entries after the end mark do not count.
    EXPECT_EQ(PlanContextMenu(false, 159, map, 1003, &index), ContextMenuPlan::WhatsThisOnly);
    // With 0 in place of 159 as the second argument, even a mapped control gets only What's This.
    EXPECT_EQ(PlanContextMenu(false, 0, map, 1004, &index), ContextMenuPlan::WhatsThisOnly);
    EXPECT_EQ(PlanContextMenu(false, 159, map, 1047, &index), ContextMenuPlan::WhatsThisOnly);
}

TEST(DialogFrame, RadioGroupsOfATemplate) {
    // The Group Icon Type template: one group of its three buttons, after the group box.
    std::vector<TemplateItemKind> kinds;
    for (const DialogItem& item : FindDialogTemplate(IDD_GROUP_ICON_TYPE)->items)
        kinds.push_back({item.kind == ControlKind::RadioButton, (item.style & kStyleGroup) != 0});
    // Item 0, the group box, is not a radio, so the one group holds items 1 to 3.
    EXPECT_EQ(RadioGroups(kinds), (std::vector<std::vector<size_t>>{{1, 2, 3}}));
    // A new group starts at the group style, and after any other kind of control.
    const std::vector<TemplateItemKind> mixed = {{true, false},  {true, false}, {true, true}, {true, false},
                                                 {false, false}, {true, false}, {false, true}};
    // Items 0 and 1 form a group, 2 starts another that takes in 3, and 4 is no radio and ends it.
    // 5 stands alone, and 6 has the group style but is no radio, so it starts nothing.
    EXPECT_EQ(RadioGroups(mixed), (std::vector<std::vector<size_t>>{{0, 1}, {2, 3}, {5}}));
    EXPECT_TRUE(RadioGroups({}).empty());
}

TEST(DialogFrame, ArrowKeysAndTheTabStopOfARadioGroup) {
    // usable marks which buttons can take the focus; from and forward give the start and
    // direction, and to gives the expected result.
    const struct {
        std::vector<bool> usable;
        size_t from;
        bool forward;
        size_t to;
    } steps[] = {
        {{true, true, true}, 0, true, 1},
        {{true, true, true}, 2, true, 0}, // round from the last to the first
        {{true, true, true}, 0, false, 2},
        {{true, false, true}, 0, true, 2},  // a disabled or hidden button is passed over
        {{false, true, false}, 1, true, 1}, // no other: stays
        {{true}, 0, false, 0},
    };
    for (const auto& c : steps)
        EXPECT_EQ(StepInRadioGroup(c.usable, c.from, c.forward), c.to)
            << c.from << (c.forward ? " down" : " up");
    // RadioTabStop gives the checked button if it is usable, otherwise the first usable one, and
    // -1 when none is usable.
    EXPECT_EQ(RadioTabStop({true, true, true}, 2), 2);
    EXPECT_EQ(RadioTabStop({true, true, true}, -1), 0);  // none checked: the first
    EXPECT_EQ(RadioTabStop({false, true, false}, 2), 1); // the checked one cannot take the focus
    EXPECT_EQ(RadioTabStop({false, false}, 0), -1);
}

TEST(Strings, TextsOfTheWindow) {
    // LoadString returns a C string, so EXPECT_STREQ compares the text, not the pointer.
    EXPECT_STREQ(LoadString(IDS_ABOUT_MENU), "&About Kelvra TYPESTOW");
    EXPECT_STREQ(LoadString(IDS_WHATS_THIS), "&What's This?");
    EXPECT_STREQ(LoadString(IDS_HELP_ITEM), "&Help");
    EXPECT_STREQ(LoadString(IDS_STYLE_SEPARATOR), ",");
}

} // namespace
