// The main window's rules without a window: the resize arithmetic, where menu commands go, the View
// menu's checks and filter, and the place it opens at.
#include "app/mainwindow.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

namespace {

// Turns width and height into right and bottom edges, for example R(8, 10, 300, 18) becomes {8,
// 10, 308, 28}.
LayoutRect R(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// The layout the window opens with: template 102 at 96 dpi after the captions moved onto their frames.
MainLayout OpeningLayout() {
    // Each 18-pixel caption ends exactly where its pane begins: 10 + 18 = 28.
    MainLayout l;
    l.sourceCaption = R(8, 10, 300, 18);
    l.sourcePane = R(8, 28, 300, 154);
    l.permCaption = R(318, 10, 300, 18);
    l.permPane = R(318, 28, 300, 154);
    l.groupsCaption = R(8, 197, 300, 18);
    l.groupsPane = R(8, 215, 300, 154);
    l.tempCaption = R(318, 197, 300, 18);
    l.tempPane = R(318, 215, 300, 154);
    l.status = R(8, 384, 353, 23);
    l.browse = R(371, 384, 75, 23);
    l.close = R(455, 384, 75, 23);
    l.help = R(539, 384, 75, 23);
    return l;
}

TEST(MainLayout, GapsAreMeasuredBetweenTheColumnsAndTheRows) {
    const LayoutGaps gaps = MeasureLayoutGaps(OpeningLayout());
    // Horizontal gap: permPane.left 318 minus sourcePane.right 308 gives 10.
    EXPECT_EQ(gaps.horizontal, 10);
    // Vertical gap: groupsCaption.top 197 minus sourcePane.bottom 28 + 154 = 182 gives 15.
    EXPECT_EQ(gaps.vertical, 15);
}

TEST(MainLayout, WiderBy101MovesTheRightColumnBy50AndTheButtonsBy101) {
    const MainLayout before = OpeningLayout();
    // Of 101 extra pixels each column gets 50, so panes grow from 300 to 350 and the right column
    // moves by 50. The buttons, anchored right, move by the whole 101.
    const MainLayout after = ResizeMainLayout(before, 101, 0, MeasureLayoutGaps(before));
    for (auto pane :
         {&MainLayout::sourcePane, &MainLayout::permPane, &MainLayout::groupsPane, &MainLayout::tempPane}) {
        EXPECT_EQ((after.*pane).Width(), 350);
        EXPECT_EQ((after.*pane).Height(), 154);
    }
    EXPECT_EQ(after.sourcePane.left, 8);
    EXPECT_EQ(after.permPane.left, 318 + 50);
    EXPECT_EQ(after.tempCaption.left, 318 + 50);
    EXPECT_EQ(after.tempCaption.Width(), 350);
    EXPECT_EQ(after.tempCaption.Height(), 18);
    for (auto button : {&MainLayout::browse, &MainLayout::close, &MainLayout::help}) {
        EXPECT_EQ((after.*button).left, (before.*button).left + 101);
        EXPECT_EQ((after.*button).Width(), 75);
    }
    // The status line keeps its left edge and ends as far from Browse as Browse is from Close.
    EXPECT_EQ(after.status.left, 8);
    // After the move Browse starts at 472 and Close at 556, a gap of 9 after Browse's right edge
    // 547, so the status line must end at 463.
    EXPECT_EQ(after.browse.left - after.status.right, after.close.left - after.browse.right);
}

TEST(MainLayout, LowerBy3ShrinksThePanesBy1AndRaisesTheLowerRowBy1) {
    const MainLayout before = OpeningLayout();
    const MainLayout after = ResizeMainLayout(before, 0, -3, MeasureLayoutGaps(before));
    // With 3 pixels less height each pane row loses 1 (half of 3, rounded toward zero) and the
    // lower row rises by 1. The buttons and status line, anchored to the bottom, rise by all 3.
    EXPECT_EQ(after.sourcePane.Height(), 153);
    EXPECT_EQ(after.tempPane.Height(), 153);
    EXPECT_EQ(after.groupsPane.top, 215 - 1);
    EXPECT_EQ(after.groupsCaption.top, 197 - 1);
    EXPECT_EQ(after.permPane.top, 28);
    EXPECT_EQ(after.close.top, 384 - 3);
    EXPECT_EQ(after.status.top, 384 - 3);
    EXPECT_EQ(after.status.Height(), 23);
}

TEST(MainLayout, SinglePixelStepsMoveOnlyTheButtonsAndTheStatusLine) {
    const MainLayout start = OpeningLayout();
    const LayoutGaps gaps = MeasureLayoutGaps(start);
    MainLayout l = start;
    // Each one-pixel step halves to zero for the panes, so five steps leave every pane in place
    // while the buttons and status line move 5. Pixels lost this way are never made up by later
    // steps.
    for (int step = 0; step < 5; ++step) l = ResizeMainLayout(l, 1, 1, gaps);
    EXPECT_EQ(l.sourcePane, start.sourcePane);
    EXPECT_EQ(l.permPane, start.permPane);
    EXPECT_EQ(l.groupsPane, start.groupsPane);
    EXPECT_EQ(l.tempPane, start.tempPane);
    EXPECT_EQ(l.tempCaption, start.tempCaption);
    EXPECT_EQ(l.close.left, start.close.left + 5);
    EXPECT_EQ(l.close.top, start.close.top + 5);
    EXPECT_EQ(l.status.top, start.status.top + 5);
    // One change of two pixels moves them.
    const MainLayout two = ResizeMainLayout(start, 2, 2, gaps);
    EXPECT_EQ(two.tempPane.left, start.tempPane.left + 1);
    EXPECT_EQ(two.tempPane.Width(), start.tempPane.Width() + 1);
}

TEST(MenuRouting, CommandsGoWhereTheWindowSends) {
    struct Case {
        unsigned id;
        MenuAction action;
        unsigned paneCommand;
        int viewType;
    };
    // File and Edit commands reach a pane as PANE_ commands. The name toggles go to the Source
    // pane under their own ids, the filters carry viewType 1, 2 or 4, and an unknown id such as
    // 12345 routes to None.
    const Case cases[] = {
        {ID_FILE_BROWSE, MenuAction::ToSourcePane, PANE_BROWSE, 0},
        {ID_FILE_GROUP_ICON, MenuAction::ToGroupsPane, PANE_GROUP_ICON, 0},
        {ID_FILE_NEW_GROUP, MenuAction::ToFocusPane, PANE_NEW_GROUP, 0},
        {ID_FILE_RENAME_GROUP, MenuAction::ToFocusPane, PANE_RENAME, 0},
        {ID_FILE_INSTALL, MenuAction::ToFocusPane, PANE_INSTALL, 0},
        {ID_FILE_INSTALL_TEMP, MenuAction::ToFocusPane, PANE_INSTALL_TEMP, 0},
        {ID_FILE_PROPERTIES, MenuAction::ToFocusPane, PANE_PROPERTIES, 0},
        {ID_EDIT_CUT, MenuAction::ToFocusPane, PANE_CUT, 0},
        {ID_EDIT_COPY, MenuAction::ToFocusPane, PANE_COPY, 0},
        {ID_EDIT_PASTE, MenuAction::ToFocusPane, PANE_PASTE, 0},
        {ID_EDIT_DELETE, MenuAction::ToFocusPane, PANE_DELETE, 0},
        {ID_EDIT_SELECT_ALL, MenuAction::ToFocusPane, PANE_SELECT_ALL, 0},
        {ID_VIEW_FILENAMES, MenuAction::ToSourcePane, ID_VIEW_FILENAMES, 0},
        {ID_VIEW_FONTNAMES, MenuAction::ToSourcePane, ID_VIEW_FONTNAMES, 0},
        {ID_VIEW_ALL, MenuAction::ViewFilter, 0, 1},
        {ID_VIEW_POSTSCRIPT, MenuAction::ViewFilter, 0, 2},
        {ID_VIEW_TRUETYPE, MenuAction::ViewFilter, 0, 4},
        {ID_VIEW_WARNINGS, MenuAction::ShowWarnings, 0, 0},
        {ID_VIEW_PREVIEWS, MenuAction::ShowPreviews, 0, 0},
        {ID_VIEW_STATUS_DETAILS, MenuAction::StatusDetails, 0, 0},
        {ID_FILE_EXIT, MenuAction::PressClose, 0, 0},
        {ID_PRINT_ALL, MenuAction::Print, 0, 0},
        {ID_PRINT_GROUPS, MenuAction::Print, 0, 0},
        {ID_HELP_FINDER, MenuAction::HelpTopics, 0, 0},
        {ID_HELP_USING, MenuAction::UsingHelp, 0, 0},
        {ID_APP_ABOUT, MenuAction::About, 0, 0},
        {12345, MenuAction::None, 0, 0},
    };
    for (const Case& c : cases) {
        const MenuRoute route = RouteMenuCommand(c.id);
        EXPECT_EQ(route.action, c.action) << c.id;
        EXPECT_EQ(route.paneCommand, c.paneCommand) << c.id;
        EXPECT_EQ(route.viewType, c.viewType) << c.id;
    }
}

TEST(ViewMenu, ChecksFollowTheSettingsAndAnUnknownFilterChecksNone) {
    // The arguments are the view type, the file-names choice and the warnings choice. Type 4
    // checks only TrueType, and a nonzero second argument checks File Names instead of Font Names.
    ViewChecks c = ViewMenuChecks(4, 1, 0);
    EXPECT_TRUE(c.trueType);
    EXPECT_FALSE(c.all || c.postScript);
    EXPECT_TRUE(c.fileNames);
    EXPECT_FALSE(c.fontNames);
    EXPECT_FALSE(c.warnings);
    // View type 3 matches no filter item, so none of the three is checked, though the filter still
    // lets everything through.
    c = ViewMenuChecks(3, 0, 1);
    EXPECT_FALSE(c.all || c.postScript || c.trueType);
    EXPECT_TRUE(c.fontNames);
    EXPECT_TRUE(c.warnings);
}

TEST(ViewMenu, FilterKeepsTheChosenKind) {
    FontItem tt, t1, other;
    tt.m_nType = FT_TRUETYPE;
    t1.m_nType = FT_TYPE1;
    other.m_nType = FT_OTHER;
    // Views 1, 3 and 0 let every kind through.
    for (int view : {1, 3, 0})
        EXPECT_TRUE(PassesViewFilter(tt, view) && PassesViewFilter(t1, view) &&
                    PassesViewFilter(other, view));
    // Only 2 and 4 filter: 2 keeps Type 1 fonts, 4 keeps TrueType, and FT_OTHER passes neither.
    EXPECT_TRUE(PassesViewFilter(t1, 2));
    EXPECT_FALSE(PassesViewFilter(tt, 2));
    EXPECT_FALSE(PassesViewFilter(other, 2));
    EXPECT_TRUE(PassesViewFilter(tt, 4));
    EXPECT_FALSE(PassesViewFilter(t1, 4));
}

TEST(MainWindowPlace, ARememberedPlaceOffEveryScreenOpensCentred) {
    // Two screens side by side: the second starts at x 1920, ends at 3200 and is 1024 tall.
    const std::vector<LayoutRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
    struct Case {
        const char* what;
        WindowPlace remembered;
        WindowPlace expected;
    };
    const Case cases[] = {
        {"on the first screen", {100, 50, 900, 600}, {100, 50, 900, 600}},
        {"on the second screen", {2000, 100, 800, 600}, {2000, 100, 800, 600}},
        {"across both", {1800, 10, 400, 300}, {1800, 10, 400, 300}},
        {"its top edge just on a screen", {-800, 1072, 900, 600}, {-800, 1072, 900, 600}},
        {"right of every screen", {4000, 100, 800, 600}, {560, 240, 800, 600}},
        {"above every screen", {100, -700, 800, 600}, {560, 240, 800, 600}},
        {"only its corner on a screen", {-880, 500, 900, 600}, {510, 240, 900, 600}},
        {"larger than the screen", {9000, 9000, 2500, 1500}, {0, 0, 1920, 1080}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceMainWindow(c.remembered, screens), c.expected) << c.what;
    // With no screens known, the remembered place is returned unchanged.
    EXPECT_EQ(PlaceMainWindow({5, 6, 7, 8}, {}), (WindowPlace{5, 6, 7, 8}));
}

} // namespace
