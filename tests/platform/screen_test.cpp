// What the window system shows at a point: the topmost drawn window, and whose it is.
#include "platform/screen.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenWindowKind;
using platform::StackedWindow;

StackedWindow Window(uint32_t id, int x, int y, int w, int h, int border = 0) {
    StackedWindow s;
    s.id = id;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.border = border;
    s.viewable = true;
    return s;
}

TEST(Screen, TopmostDrawnWindowAtAPoint) {
    StackedWindow hidden = Window(5, 0, 0, 100, 100);
    hidden.viewable = false;
    StackedWindow inputOnly = Window(6, 0, 0, 100, 100);
    inputOnly.inputOnly = true;
    const std::vector<StackedWindow> stack = {Window(1, 0, 0, 100, 100),
                                              Window(2, 50, 50, 100, 100),
                                              Window(3, 200, 0, 10, 10, 2),
                                              hidden,
                                              inputOnly,
                                              Window(7, -2000000000, 0, 2100000000, 1)};
    const struct {
        int x, y;
        int index;
    } cases[] = {
        {10, 10, 0},    // only the bottom one
        {60, 60, 1},    // both: the later one is in front
        {149, 149, 1},  // last pixel inside
        {150, 150, -1}, // just outside: the root
        {213, 13, 2},   // inside the border
        {214, 5, -1},   // past the border
        {-5, 5, -1},    // left of everything
        {99, 0, 5},     // a huge window whose right edge does not wrap
        {99, 1, 0},     // below it, the bottom window again
        {100000, 0, 5}, // its right end lies past 32 bits of sum
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::TopmostWindowAt(stack, c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST(Screen, RootOwnDesktopOrOther) {
    const std::vector<StackedWindow> stack = {Window(1, 0, 0, 1000, 1000), Window(2, 0, 0, 100, 100),
                                              Window(3, 200, 200, 100, 100), Window(4, 50, 50, 100, 100)};
    const auto describe = [](uint32_t id) {
        platform::TopLevelFacts f;
        f.desktopType = id == 1;
        f.own = id == 2;
        return f;
    };
    const struct {
        int x, y;
        ScreenWindowKind kind;
    } cases[] = {
        {10, 10, ScreenWindowKind::Own},        // this program's window
        {60, 60, ScreenWindowKind::Other},      // another program's window in front of it
        {250, 250, ScreenWindowKind::Other},    // another program's window alone
        {500, 500, ScreenWindowKind::Desktop},  // the window that draws the desktop
        {1500, 500, ScreenWindowKind::Desktop}, // the root itself
    };
    int asked = 0;
    for (const auto& c : cases)
        EXPECT_EQ(platform::ScreenWindowAt(stack, c.x, c.y,
                                           [&](uint32_t id) {
                                               ++asked;
                                               return describe(id);
                                           }),
                  c.kind)
            << c.x << "," << c.y;
    EXPECT_EQ(asked, 4); // the root needs no question, and each point asks about one window only
}

} // namespace
