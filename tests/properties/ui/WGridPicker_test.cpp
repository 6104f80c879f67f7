// The grid picker on its own: fitting to its window, the notifications and private messages of
// the mouse, the magnifier, drag to move, the special cell and the disabled look.
#include "properties/ui/WGridPicker.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Each test builds a grid picker inside a fixed 400 by 300 parent, feeds it synthetic mouse or key
// events and checks what it reports. Every test must call Make first. Make configures 50-pixel
// cells with rows and columns left at zero, records each notify signal in notes and each
// gridMessage signal in messages, and paints once. Tests then read CurrentItem, Layout, ScrollBar
// and Magnifier, or those two vectors, to check the result. The Press, MoveHeld and Release
// helpers deliver events straight to the grid, with positions in grid coordinates.
struct GridPicker : testing::Test {
    QWidget parent;
    WGridPicker* grid = nullptr;
    std::vector<std::pair<unsigned, int>> notes;
    std::vector<std::pair<int, qint64>> messages;

    void Make(unsigned style, int count, QSize size = QSize(260, 160)) {
        parent.resize(400, 300);
        grid = new WGridPicker(&parent);
        // This id is what every notify signal carries as its first value.
        grid->setProperty("controlId", 1024u);
        grid->setGeometry(QRect(QPoint(10, 10), size));
        QObject::connect(grid, &WGridPicker::notify,
                         [this](unsigned id, int code) { notes.emplace_back(id, code); });
        QObject::connect(grid, &WGridPicker::gridMessage,
                         [this](int message, qint64 argument) { messages.emplace_back(message, argument); });
        GridPickerConfig config;
        config.cellSize = 50;
        config.style = style;
        config.count = count;
        config.rows = 0;
        config.columns = 0;
        grid->Configure(config);
        parent.show();
        QApplication::processEvents();
        // Forcing a paint matters because the first paint is what makes item 0 current.
        grid->grab();
    }
    QPoint Center(int item) const { return grid->ItemRect(item).center(); }
    void Press(Qt::MouseButton button, QPoint at) {
        // A press lists the pressed button both as the cause and as held.
        QMouseEvent e(QEvent::MouseButtonPress, at, grid->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(grid, &e);
    }
    void MoveHeld(QPoint at) {
        // Like a real drag, a move has no causing button but lists the left one as held.
        QMouseEvent e(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(grid, &e);
    }
    void Release(Qt::MouseButton button, QPoint at) {
        // After a release no button is held, so the held set is empty.
        QMouseEvent e(QEvent::MouseButtonRelease, at, grid->mapToGlobal(at), button, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(grid, &e);
    }
};

TEST_F(GridPicker, FitsRowsAndColumnsToItsWindowAndScrollsWhenNeeded) {
    Make(kGrid3d, 30);
    EXPECT_EQ(grid->Layout().Columns(), 4); // 260 less the scroll bar holds four 50-pixel columns
    // 160 pixels of height fit three whole 50-pixel rows.
    EXPECT_EQ(grid->Layout().Rows(), 3);
    ASSERT_NE(grid->ScrollBar(), nullptr);
    EXPECT_TRUE(grid->ScrollBar()->isVisible());
    EXPECT_EQ(grid->ScrollBar()->property("controlId").toUInt(), 201u);
    // 30 items in 4 columns need 8 rows (7.5 rounded up).
    EXPECT_EQ(grid->ScrollBar()->maximum(), 5); // 8 rows of items less the 3 shown
    EXPECT_EQ(grid->CurrentItem(), 0);          // the first paint makes item 0 current
    grid->SetCount(6);
    // Six items take two rows, which fit in the three shown, so the bar hides.
    EXPECT_FALSE(grid->ScrollBar()->isVisible());
}

TEST_F(GridPicker, LeftClickReportsTheItemAndRightClickInsideACell) {
    Make(kGrid3d | kGridRightClickCells, 30);
    Press(Qt::LeftButton, Center(5));
    Release(Qt::LeftButton, Center(5));
    EXPECT_EQ(grid->CurrentItem(), 5);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], std::make_pair(1024u, 1));
    ASSERT_EQ(messages.size(), 1u);
    // The low 16 bits hold the clicked item, 5.
    EXPECT_EQ(messages[0], std::make_pair(1037, qint64(5 | (1 << 16))));
    notes.clear();
    messages.clear();
    Press(Qt::RightButton, Center(2));
    Release(Qt::RightButton, Center(2));
    EXPECT_EQ(grid->CurrentItem(), 2);
    ASSERT_EQ(messages.size(), 1u);
    // A right click inside a cell sends only the item, with no high bits set.
    EXPECT_EQ(messages[0], std::make_pair(1037, qint64(2)));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].second, 3);
}

TEST_F(GridPicker, PressesWhereThereIsNoItem) {
    Make(kGrid3d, 5); // one full row of four and one item
    // Item 4 sits alone at column 0 of row two, so 100 pixels to its right is column 2, which
    // holds no item.
    const QPoint empty = Center(4) + QPoint(100, 0);
    Press(Qt::LeftButton, Center(3));
    Release(Qt::LeftButton, Center(3));
    Press(Qt::LeftButton, empty);
    Release(Qt::LeftButton, empty);
    EXPECT_EQ(grid->CurrentItem(), 3); // the left button changes nothing there
    Press(Qt::RightButton, empty);
    EXPECT_EQ(grid->CurrentItem(), -1); // the right button leaves no item current...
    grid->grab();
    EXPECT_EQ(grid->CurrentItem(), 0); // ...until the next paint
}

TEST_F(GridPicker, MagnifierShowsWhileTheLeftButtonIsHeld) {
    Make(kGrid3d | kGridMagnifier, 30);
    Press(Qt::LeftButton, Center(1));
    ASSERT_NE(grid->Magnifier(), nullptr);
    EXPECT_TRUE(grid->Magnifier()->isVisible());
    // 52 is the 50-pixel cell plus 2 pixels of border.
    EXPECT_EQ(grid->Magnifier()->width(), 52); // the cell at 100 percent, with its border
    MoveHeld(Center(2));
    EXPECT_EQ(grid->CurrentItem(), 2);
    Release(Qt::LeftButton, Center(2));
    // Releasing the button destroys the magnifier, not just hides it.
    EXPECT_EQ(grid->Magnifier(), nullptr);
}

TEST_F(GridPicker, DragToMoveReportsTheMoveAndKeepsTheCurrentItem) {
    Make(kGrid3d | kGridDragMove, 30);
    Press(Qt::LeftButton, Center(1));
    MoveHeld(Center(6));
    Release(Qt::LeftButton, Center(6));
    EXPECT_EQ(grid->CurrentItem(), 1);
    ASSERT_EQ(messages.size(), 1u);
    // The low half is the item pressed (1) and the high half the item released over (6).
    EXPECT_EQ(messages[0], std::make_pair(1035, qint64(1 | (6 << 16))));
    EXPECT_TRUE(notes.empty());
}

TEST_F(GridPicker, TheSpecialCellReportsItsOwnClickAndMessagesCountWithoutIt) {
    Make(kGrid3d | kGridSpecialCell, 10);
    // The layout holds the 10 items plus the special cell.
    EXPECT_EQ(grid->Layout().Count(), 11);
    Press(Qt::LeftButton, Center(0));
    Release(Qt::LeftButton, Center(0));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].second, 3);
    // Masking -1 to 16 bits gives 0xFFFF.
    EXPECT_EQ(messages.back().second & 0xFFFF, 0xFFFF); // item -1: the special cell itself
    Press(Qt::LeftButton, Center(3));
    Release(Qt::LeftButton, Center(3));
    EXPECT_EQ(notes.back().second, 1);
    // Layout cell 3 is item 2 here, because the special cell takes layout cell 0.
    EXPECT_EQ(messages.back().second, qint64(2 | (1 << 16)));
}

TEST_F(GridPicker, DisabledAndNumberedLooksPaint) {
    Make(kGridNumbered, 12);
    // A null pixmap would mean the paint failed.
    EXPECT_FALSE(grid->grab().isNull());
    grid->setEnabled(false);
    EXPECT_FALSE(grid->grab().isNull());
}

} // namespace

TEST_F(GridPicker, TheCurrentItemGetsAFocusRectangleAfterAnArrowKeyInEveryStyle) {
    for (const char* styleName : {"Fusion", "Windows"}) {
        std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(styleName)));
        ASSERT_NE(style, nullptr) << styleName;
        Make(kGrid3d, 30);
        // The style outlives the grid, because the grid is deleted below before the unique_ptr
        // frees the style.
        grid->setStyle(style.get());
        grid->show();
        parent.activateWindow();
        // The window must be active before focus and the key click reach the grid.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Right);
        EXPECT_EQ(grid->CurrentItem(), 1);
        // Dark dots along the top of the rectangle inside the current cell's mark.
        auto dotsOnTop = [this] {
            const QImage image = grid->grab().toImage();
            // The inset keeps the sampled row inside the mark, away from the cell border.
            const QRect r = grid->ItemRect(1).adjusted(3, 3, -4, -4);
            const QColor text = grid->palette().color(QPalette::ButtonText);
            int dots = 0;
            // Only exact matches with the button text color count as dots.
            for (int x = r.left(); x <= r.right(); ++x) dots += image.pixelColor(x, r.top()) == text;
            return std::make_pair(dots, r.width());
        };
        const auto [focused, width] = dotsOnTop();
        // A quarter sits below the one-in-three spacing to leave some slack.
        EXPECT_GE(focused, width / 4) << styleName; // one pixel in three is a dot
        grid->clearFocus();
        // Once focus is gone, no pixel on that row may match.
        EXPECT_EQ(dotsOnTop().first, 0) << styleName;
        // Deleting the grid lets the next pass of the loop build a fresh one under the same
        // parent.
        delete grid;
        grid = nullptr;
    }
}
