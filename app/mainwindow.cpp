/*
 * Makes the main window's layout and menu decisions on plain rectangles and numbers, with no
 * window involved. MeasureLayoutGaps is taken once from the opening layout and then passed to
 * every ResizeMainLayout call, which builds the next layout from the current one. RouteMenuCommand
 * maps a menu id to its destination, ViewMenuChecks turns settings into check marks, and
 * PlaceMainWindow decides where the window opens.
 */
#include "app/mainwindow.h"

#include "resources/resource.h"

#include <algorithm>

namespace {

// Moves a rectangle by dx, dy while keeping its size.
LayoutRect Shifted(LayoutRect r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Keeps the top-left corner and sets a new size; the old right and bottom are discarded.
LayoutRect Sized(LayoutRect r, int width, int height) {
    return {r.left, r.top, r.left + width, r.top + height};
}

} // namespace

LayoutGaps MeasureLayoutGaps(const MainLayout& layout) {
    // The panes form a 2×2 grid: the horizontal gap separates the left and right columns, and the
    // vertical gap separates the top and bottom rows.
    return LayoutGaps{layout.tempPane.left - layout.groupsPane.right,
                      layout.tempCaption.top - layout.permPane.bottom};
}

MainLayout ResizeMainLayout(const MainLayout& cur, int dx, int dy, const LayoutGaps& gaps) {
    const int hx = dx / 2; // C++ division drops the remainder toward zero
    const int hy = dy / 2;
    // Pane width is the column pitch less the gap plus half the growth. Example: tempCaption.left
    // 300, groupsCaption.left 10, gap 10 gives 280; dx 5 gives hx 2, so width 282, and the right
    // column also moves 2 to the right.
    const int width = (cur.tempCaption.left - cur.groupsCaption.left) - gaps.horizontal + hx;
    // Pane height is the row pitch from the Permanent pane's top to the Temporary caption's top,
    // less the vertical gap, plus hy.
    const int height = (cur.tempCaption.top - cur.permPane.top) - gaps.vertical + hy;

    MainLayout next = cur;
    next.help = Shifted(cur.help, dx, dy);
    next.close = Shifted(cur.close, dx, dy);
    next.browse = Shifted(cur.browse, dx, dy);
    next.status.top = cur.status.top + dy;
    next.status.bottom = cur.status.bottom + dy;
    // The gap between the status line and Browse equals the gap between Browse and Close.
    next.status.right = next.browse.left + next.browse.right - next.close.left;

    // The left column keeps its position and only resizes; the right column moves by hx, the
    // bottom row by hy, and the bottom-right panes by both.
    next.sourceCaption = Sized(cur.sourceCaption, width, cur.sourceCaption.Height());
    next.sourcePane = Sized(cur.sourcePane, width, height);
    next.permCaption = Sized(Shifted(cur.permCaption, hx, 0), width, cur.permCaption.Height());
    next.permPane = Sized(Shifted(cur.permPane, hx, 0), width, height);
    next.groupsCaption = Sized(Shifted(cur.groupsCaption, 0, hy), width, cur.groupsCaption.Height());
    next.groupsPane = Sized(Shifted(cur.groupsPane, 0, hy), width, height);
    next.tempCaption = Sized(Shifted(cur.tempCaption, hx, hy), width, cur.tempCaption.Height());
    next.tempPane = Sized(Shifted(cur.tempPane, hx, hy), width, height);
    return next;
}

MenuRoute RouteMenuCommand(unsigned id) {
    using A = MenuAction;
    // An id not listed falls to default and returns MenuAction::None with zero values, so any
    // command id may be passed in.
    switch (id) {
    case ID_FILE_BROWSE:
        return {A::ToSourcePane, PANE_BROWSE, 0};
    case ID_PRINT_ALL:
    case ID_PRINT_PERMANENT:
    case ID_PRINT_TEMPORARY:
    case ID_PRINT_FOLDER:
    case ID_PRINT_GROUPS:
        return {A::Print, 0, 0};
    case ID_FILE_NEW_GROUP:
        return {A::ToFocusPane, PANE_NEW_GROUP, 0};
    case ID_FILE_GROUP_ICON:
        return {A::ToGroupsPane, PANE_GROUP_ICON, 0};
    case ID_FILE_RENAME_GROUP:
        return {A::ToFocusPane, PANE_RENAME, 0};
    case ID_FILE_EXPORT_GROUP:
        return {A::ToGroupsPane, PANE_EXPORT_GROUP, 0};
    case ID_FILE_INSTALL:
        return {A::ToFocusPane, PANE_INSTALL, 0};
    case ID_FILE_INSTALL_TEMP:
        return {A::ToFocusPane, PANE_INSTALL_TEMP, 0};
    case ID_FILE_PROPERTIES:
        return {A::ToFocusPane, PANE_PROPERTIES, 0};
    case ID_FILE_EXIT:
        return {A::PressClose, 0, 0};
    case ID_EDIT_CUT:
        return {A::ToFocusPane, PANE_CUT, 0};
    case ID_EDIT_COPY:
        return {A::ToFocusPane, PANE_COPY, 0};
    case ID_EDIT_PASTE:
        return {A::ToFocusPane, PANE_PASTE, 0};
    case ID_EDIT_DELETE:
        return {A::ToFocusPane, PANE_DELETE, 0};
    case ID_EDIT_SELECT_ALL:
        return {A::ToFocusPane, PANE_SELECT_ALL, 0};
    case ID_VIEW_ALL:
        // The values 1, 2 and 4 are the ViewType numbers that ViewMenuChecks tests for.
        return {A::ViewFilter, 0, 1};
    case ID_VIEW_POSTSCRIPT:
        return {A::ViewFilter, 0, 2};
    case ID_VIEW_TRUETYPE:
        return {A::ViewFilter, 0, 4};
    case ID_VIEW_FILENAMES:
    case ID_VIEW_FONTNAMES:
    case ID_VIEW_SUBFOLDERS:
        // These three go to the Source pane with the menu id itself as the pane command, instead
        // of a PANE_ command.
        return {A::ToSourcePane, id, 0};
    case ID_VIEW_WARNINGS:
        return {A::ShowWarnings, 0, 0};
    case ID_HELP_FINDER:
        return {A::HelpTopics, 0, 0};
    case ID_HELP_USING:
        return {A::UsingHelp, 0, 0};
    case ID_APP_ABOUT:
        return {A::About, 0, 0};
    case ID_EDIT_FIND:
        return {A::Find, 0, 0};
    case ID_VIEW_PREVIEWS:
        return {A::ShowPreviews, 0, 0};
    case ID_VIEW_STATUS_DETAILS:
        return {A::StatusDetails, 0, 0};
    case ID_VIEW_FIND_DUPLICATES:
        return {A::FindDuplicates, 0, 0};
    default:
        return {};
    }
}

ViewChecks ViewMenuChecks(int viewType, int viewFileNames, int showWarnings, int scanSubfolders) {
    ViewChecks checks;
    checks.all = viewType == 1;
    checks.postScript = viewType == 2;
    checks.trueType = viewType == 4;
    // fileNames and fontNames are complements, so exactly one of the two is always checked.
    checks.fileNames = viewFileNames != 0;
    checks.fontNames = viewFileNames == 0;
    checks.warnings = showWarnings != 0;
    checks.subfolders = scanSubfolders != 0;
    return checks;
}

WindowPlace PlaceMainWindow(const WindowPlace& remembered, const std::vector<LayoutRect>& screens) {
    // With no screens known, the remembered place is returned unchanged.
    if (screens.empty()) return remembered;
    // A strip along the top of the window, where its title bar is, must show this much.
    constexpr int kHoldWidth = 48, kHoldHeight = 8;
    // The top strip, the window's width by kHoldHeight rows, is clipped to each screen in turn.
    // Example: window left -100, width 200, on a screen spanning 0..1920, keeps 0..100, which is
    // 100 wide and passes if all 8 rows lie on the screen.
    for (const LayoutRect& s : screens) {
        const int left = std::max(s.left, remembered.left);
        const int right = std::min(s.right, remembered.left + remembered.width);
        const int top = std::max(s.top, remembered.top);
        const int bottom = std::min(s.bottom, remembered.top + kHoldHeight);
        if (right - left >= kHoldWidth && bottom - top >= kHoldHeight) return remembered;
    }
    const LayoutRect& first = screens.front();
    WindowPlace centred;
    // Otherwise the size is clamped to the first screen and centred; integer halving puts an odd
    // spare pixel on the right or bottom, e.g. 921 spare pixels give left offset 460.
    centred.width = std::min(remembered.width, first.Width());
    centred.height = std::min(remembered.height, first.Height());
    centred.left = first.left + (first.Width() - centred.width) / 2;
    centred.top = first.top + (first.Height() - centred.height) / 2;
    return centred;
}
