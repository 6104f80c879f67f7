/*
 * Finds the topmost drawn window at a point and classifies it as desktop, own or another
 * program's, using facts the caller's callback supplies.
 */
#include "platform/screen.h"

namespace platform {

int TopmostWindowAt(const std::vector<StackedWindow>& bottomToTop, int x, int y) {
    // Counts down from the top of the stack; an empty list skips the loop and gives -1.
    for (size_t i = bottomToTop.size(); i-- > 0;) {
        const StackedWindow& w = bottomToTop[i];
        if (!w.viewable || w.inputOnly) continue;
        // 64-bit sums: the sizes come from another program and may be anything.
        const int64_t right = int64_t{w.x} + w.width + 2 * int64_t{w.border};
        const int64_t bottom = int64_t{w.y} + w.height + 2 * int64_t{w.border};
        // With x 10, width 100 and border 2, right is 114: a point at x 113 hits, one at 114
        // misses.
        if (x >= w.x && y >= w.y && x < right && y < bottom) return static_cast<int>(i);
    }
    return -1;
}

ScreenWindowKind ScreenWindowAt(const std::vector<StackedWindow>& bottomToTop, int x, int y,
                                const std::function<TopLevelFacts(uint32_t id)>& describe) {
    const int at = TopmostWindowAt(bottomToTop, x, y);
    if (at < 0) return ScreenWindowKind::Desktop;
    const TopLevelFacts facts = describe(bottomToTop[static_cast<size_t>(at)].id);
    if (facts.own) return ScreenWindowKind::Own;
    if (facts.desktopType) return ScreenWindowKind::Desktop;
    return ScreenWindowKind::Other;
}

} // namespace platform
