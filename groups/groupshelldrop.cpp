/*
 * Finds which Program Manager group window lies under the point where a group's Ctrl-drag ended,
 * and drops the group's file there.
 */
#include "groups/groupshelldrop.h"

#include "groups/groupicon.h"
#include "platform/image.h"

#include <cstdint>

int ProgramManagerGroupAt(const std::vector<platform::progman::Group>& groups, int x, int y) {
    for (size_t i = 0; i < groups.size(); ++i) {
        platform::Rect r = groups[i].rect;
        // A minimised window is hit only on its icon: the rectangle shrinks to icon size at its
        // top left corner. The right and bottom edges are excluded.
        if (groups[i].iconic) {
            r.right = r.left + platform::GetSystemMetrics(platform::kSmCxIcon);
            r.bottom = r.top + platform::GetSystemMetrics(platform::kSmCyIcon);
        }
        // The store is a file anyone may edit: a rectangle turned inside out holds no point.
        if (int64_t{x} >= r.left && int64_t{x} < r.right && int64_t{y} >= r.top && int64_t{y} < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

int FinishGroupShellDrag(const FontGroup& group, const ShellDragEnd& end) {
    // Only a left-button release over the bare desktop can reach a group window; Esc or any other
    // window under the pointer means no drop.
    if (!end.released || end.under != platform::ScreenWindowKind::Desktop) return 0;
    if (!platform::CurrentImage().IsNT() || !platform::progman::IsRunning()) return 0;
    const int index = ProgramManagerGroupAt(platform::progman::Groups(), end.x, end.y);
    if (index < 0) return 0;
    return DropGroupFileOnProgramManager(static_cast<size_t>(index), DropPoint{end.x, end.y}, group);
}
