// Which drop target a screen point is: the window system's topmost window first, this program's
// pane only where that window is one of this program's.
#include "app/dragdrop.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenWindowKind;

struct ScriptedProbe : DropPointProbe {
    ScreenWindowKind top = ScreenWindowKind::Undetermined;
    DropTarget pane = DropTarget::Nothing;
    int paneAsked = 0;
    ScreenWindowKind TopLevelAt(int, int) override { return top; }
    DropTarget PaneAt(int, int) override {
        ++paneAsked;
        return pane;
    }
};

TEST(DropTarget, TheWindowSystemDecidesBeforeThePanes) {
    const struct {
        const char* what;
        ScreenWindowKind top;
        DropTarget pane; // what this program's widgets would say at the point
        DropTarget expected;
    } cases[] = {
        {"another program's window in front of a pane", ScreenWindowKind::Other, DropTarget::Permanent,
         DropTarget::Nothing},
        {"another program's window", ScreenWindowKind::Other, DropTarget::Nothing, DropTarget::Nothing},
        {"a point the window system cannot tell", ScreenWindowKind::Undetermined, DropTarget::Nothing,
         DropTarget::Nothing},
        {"the desktop", ScreenWindowKind::Desktop, DropTarget::Nothing, DropTarget::Desktop},
        {"this program's window, no pane", ScreenWindowKind::Own, DropTarget::Nothing, DropTarget::Nothing},
        {"the Groups pane", ScreenWindowKind::Own, DropTarget::Groups, DropTarget::Groups},
        {"the Source pane", ScreenWindowKind::Own, DropTarget::Source, DropTarget::Source},
    };
    for (const auto& c : cases) {
        ScriptedProbe probe;
        probe.top = c.top;
        probe.pane = c.pane;
        EXPECT_EQ(FindDropTarget(probe, 10, 20), c.expected) << c.what;
        EXPECT_EQ(probe.paneAsked, c.top == ScreenWindowKind::Own ? 1 : 0) << c.what;
    }
}

} // namespace
