// The character grid's geometry and selection, without a window.
#include "properties/GridLayout.h"

#include <gtest/gtest.h>

namespace {
// The Character Set page's grid: 330 by 266 pixels, 60-pixel cells, up to 20 by 20.
GridLayout CharPageGrid(int count, int scrollWidth = 16) {
    // Builds the page's fitted grid: the 314 pixels beside the bar hold 5 cells and 266 hold 4
    // rows.
    GridLayout g;
    g.Configure(60, kGrid3d | kGridRightClickCells, count, 20, 20, 0);
    g.FitLayout(GridRect{0, 0, 330, 266}, scrollWidth, 1);
    return g;
}
} // namespace

// The 314 pixels beside the 16-pixel bar hold 5 cells (300), and 266 hold 4 rows (240). The fitted
// width adds the bar back: 300 + 16 = 316.
TEST(GridLayout, FitsTheCharacterPageToFiveByFourWithScrollBar) {
    GridLayout g;
    g.Configure(60, kGrid3d, 223, 20, 20, 0);
    const GridRect fitted = g.FitLayout(GridRect{0, 0, 330, 266}, 16, 1);
    EXPECT_EQ(g.Columns(), 5);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_TRUE(g.ScrollBarInUse());
    EXPECT_EQ(fitted, (GridRect{0, 0, 316, 240}));
    EXPECT_EQ(g.ScrollMax(), 41); // 45 rows of items less the 4 shown
}

// 12 items in 5 columns fill 3 rows, fewer than the 4 that fit, so no bar is reserved and the
// width is the cells alone.
TEST(GridLayout, FewItemsNeedNoScrollBar) {
    GridLayout g;
    g.Configure(60, kGrid3d, 12, 20, 20, 0);
    g.SetCount(12);
    const GridRect fitted = g.FitLayout(GridRect{0, 0, 330, 266}, 16, 1);
    EXPECT_EQ(g.Columns(), 5);
    EXPECT_FALSE(g.ScrollBarInUse());
    EXPECT_EQ(g.ScrollMax(), 0);
    EXPECT_EQ(fitted.Width(), 300);
}

// A rectangle smaller than one cell leaves both counts at the 3 by 3 limits given to Configure.
TEST(GridLayout, ATooSmallRectangleKeepsOneRow) {
    GridLayout g;
    g.Configure(60, kGrid3d, 50, 3, 3, 0);
    g.FitLayout(GridRect{0, 0, 40, 30}, 16, 1);
    EXPECT_EQ(g.Rows(), 3); // no row count fits: it stays
    EXPECT_EQ(g.Columns(), 3);
}

TEST(GridLayout, CellRectsAndHitTest) {
    GridLayout g = CharPageGrid(223);
    // Cells begin one pixel in and step by 60. Only the 20 shown cells, 0 to 19, have rectangles.
    EXPECT_EQ(*g.CellRect(0), (GridRect{1, 1, 61, 60}));
    EXPECT_EQ(*g.CellRect(6), (GridRect{61, 61, 121, 120}));
    EXPECT_FALSE(g.CellRect(20).has_value());
    EXPECT_FALSE(g.CellRect(-1).has_value());
    struct Case {
        int x, y, item;
    } cases[] = {{1, 1, 0},     {60, 60, 0},   {61, 1, 1}, {299, 239, 19},
                 {301, 10, -1}, {10, 241, -1}, {-1, 5, -1}};
    // A cell's far edge (60,60) still hits that cell. Any point outside the 300 by 240 cell area
    // gives -1.
    for (const Case& c : cases) EXPECT_EQ(g.HitTest(c.x, c.y), c.item) << c.x << "," << c.y;
    g.Scroll(2);
    // Two rows down, the top-left cell holds item 2 × 5 = 10.
    EXPECT_EQ(g.HitTest(1, 1), 10);
    // Past the end of the items.
    GridLayout few = CharPageGrid(7);
    // Row 1 holds only items 5 and 6. Its column 2 would be item 7, which is past the end.
    EXPECT_EQ(few.HitTest(150, 70), -1);
    EXPECT_EQ(few.HitTest(70, 70), 6);
}

TEST(GridLayout, ScrollingIsClampedToTheRange) {
    GridLayout g = CharPageGrid(223);
    // ScrollStep reports the clamped row change without moving the view, which is still at row 0
    // here.
    EXPECT_EQ(g.ScrollStep(GridScroll::LineUp), 0);
    EXPECT_EQ(g.ScrollStep(GridScroll::LineDown), 1);
    EXPECT_EQ(g.ScrollStep(GridScroll::PageDown), 4);
    EXPECT_EQ(g.ScrollStep(GridScroll::Bottom), 41);
    EXPECT_EQ(g.ScrollStep(GridScroll::Track, 100), 41);
    EXPECT_EQ(g.ScrollStep(GridScroll::ThumbPosition, 10), 0);
    EXPECT_EQ(g.ScrollStep(GridScroll::EndScroll), 0);
    // Scroll returns the rows it really moved, 41 of the 50 asked, so the first visible item is 41
    // × 5 = 205.
    EXPECT_EQ(g.Scroll(50), 41);
    EXPECT_EQ(g.ScrollRow(), 41);
    EXPECT_EQ(g.FirstVisible(), 205);
    EXPECT_EQ(g.ScrollStep(GridScroll::LineDown), 0);
    EXPECT_EQ(g.ScrollStep(GridScroll::Top), -41);
    EXPECT_EQ(g.Scroll(-100), -41);
    EXPECT_EQ(g.FirstVisible(), 0);
}

TEST(GridLayout, ArrowKeys) {
    GridLayout g = CharPageGrid(23); // 5 rows of items, the last holding 3; 4 rows shown
    struct Case {
        const char* name;
        GridKey key;
        int from, to, step;
    } cases[] = {
        {"left stops at 0", GridKey::Left, 0, 0, 0},
        {"left", GridKey::Left, 7, 6, 0},
        {"right stops at the last", GridKey::Right, 22, 22, 1},
        {"up from the first row gives item 0", GridKey::Up, 3, 0, 0},
        {"up", GridKey::Up, 8, 3, 0},
        {"down", GridKey::Down, 2, 7, 0},
        {"down into the hidden row scrolls", GridKey::Down, 17, 22, 1},
        {"down to a short last row gives the last item", GridKey::Down, 19, 22, 1},
        {"down in the last row gives the last item", GridKey::Down, 20, 22, 1},
    };
    // The rows hold items 0–4, 5–9, 10–14, 15–19 and 20–22, and only rows 0–3 are shown, so
    // reaching row 4 needs step 1.
    for (const Case& c : cases) {
        const GridLayout::KeyResult r = g.Key(c.key, c.from);
        EXPECT_EQ(r.current, c.to) << c.name;
        EXPECT_EQ(r.step, c.step) << c.name;
    }
    g.Scroll(1);
    EXPECT_EQ(g.Key(GridKey::Up, 6).step, -1); // item 1 is above the view
}

TEST(GridLayout, PageAndHomeEndKeysMoveTheViewNotTheItem) {
    GridLayout g = CharPageGrid(223);
    // These keys return only a view step, clamped like ScrollStep, and leave the current item
    // where it was.
    EXPECT_EQ(g.Key(GridKey::PageUp, 3).step, 0); // already at the top
    EXPECT_EQ(g.Key(GridKey::PageUp, 3).current, 3);
    EXPECT_EQ(g.Key(GridKey::PageDown, 3).step, 4);
    EXPECT_EQ(g.Key(GridKey::End, 3).step, 41);
    EXPECT_EQ(g.Key(GridKey::End, 3).current, 3);
    g.Scroll(41);
    EXPECT_EQ(g.Key(GridKey::PageDown, 3).step, 0); // the items end in view
    EXPECT_EQ(g.Key(GridKey::Home, 3).step, -41);
    EXPECT_EQ(g.Key(GridKey::PageUp, 3).step, -4);
}

TEST(GridLayout, ResizeRefitsAndKeepsTheFirstVisibleRow) {
    GridLayout g = CharPageGrid(223);
    g.Scroll(3);
    // Beside the bar, 184 pixels hold 3 columns and 500 hold 8 rows. The old first visible item, 3
    // × 5 = 15, sets the new scroll row.
    const GridRect r = g.Resize(200, 500, 16, 1);
    EXPECT_EQ(g.Columns(), 3);
    EXPECT_EQ(g.Rows(), 8);
    EXPECT_EQ(r.Height(), 480);
    EXPECT_EQ(g.ScrollRow(), 5); // ceil(15 / 3)
}

TEST(GridLayout, SpecialCellStaysFirstAndCountsOnce) {
    GridLayout g;
    g.Configure(60, kGrid3d | kGridSpecialCell, 10, 2, 3, 0);
    g.FitLayout(GridRect{0, 0, 200, 120}, 16, 1);
    // The special cell adds one to the 10 configured items.
    EXPECT_EQ(g.Count(), 11);
    EXPECT_EQ(g.ScrollMax(), 3); // 10 items in rows of 2 beside the special cell, 2 rows shown
    g.Scroll(1);
    // After scrolling a row, the top-left point still hits item 0, and item 0 stays visible.
    EXPECT_EQ(g.HitTest(5, 5), 0);
    EXPECT_TRUE(g.IsVisible(0));
}
