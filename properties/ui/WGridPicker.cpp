/*
 * Implements a grid picker widget on top of a layout member, m_layout. The layout holds cell
 * geometry, item count, scrolling and key navigation, while the widget paints, handles input and
 * keeps a vertical scroll bar and an optional magnifier popup in step. Configure must run before
 * any cell is painted: it sets up the layout, fits the widget's size and creates the scroll bar,
 * and m_bFitting and m_fittedSize keep its own resizes from being fitted again in resizeEvent.
 * m_nCurrent is the current item; clicks, drags and keys change it through DrawSelection and
 * report through the notify and gridMessage signals. Cells are drawn through the overridable
 * DrawCell and Notify methods.
 */
#include "properties/ui/WGridPicker.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <functional>

const char* const kGridPickerClass = "PTV60_GridPicker";

namespace {
// Only RegisterGridPickerClass sets this flag and only IsGridPickerClassRegistered reads it.
bool g_bClassRegistered = false;

// The magnifier: a bordered popup that draws the current cell again at its own size.
class MagnifierWindow : public QWidget {
public:
    // The paint function comes from the grid and draws inside the one-pixel border. Qt::ToolTip
    // makes the popup a top-level window above the grid.
    MagnifierWindow(QWidget* owner, std::function<void(QPainter&, const QRect&)> paint)
        : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), m_paint(std::move(paint)) {
        setObjectName(QStringLiteral("gridMagnifier"));
        // Closing deletes the popup, so CloseMagnifier only has to close it and drop its pointer.
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        m_paint(painter, rect().adjusted(1, 1, -1, -1));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    std::function<void(QPainter&, const QRect&)> m_paint;
};

// GridRect's right and bottom are exclusive, while QRect's two-corner form is inclusive, hence the
// minus one: {0,0,20,20} becomes a 20×20 QRect ending at 19,19.
QRect ToQRect(const GridRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}
} // namespace

void WGridPicker::RegisterGridPickerClass() {
    g_bClassRegistered = true;
}

bool WGridPicker::IsGridPickerClassRegistered() {
    return g_bClassRegistered;
}

WGridPicker::WGridPicker(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // the cells cover the background
}

// The first argument is ignored; the widget is placed and shown at once, and success is always
// reported.
bool WGridPicker::Create(unsigned, const QRect& rect, QWidget* parent, unsigned controlId) {
    setParent(parent);
    setGeometry(rect);
    setProperty("controlId", controlId);
    show();
    return true;
}

// Takes over the placeholder's parent, place, control id, name and focus policy (strong focus if
// it had none), stacks just under it and then deletes it. Fails without a placeholder or its
// parent.
bool WGridPicker::TakeOver(QWidget* placeholder) {
    if (!placeholder || !placeholder->parentWidget()) return false;
    setParent(placeholder->parentWidget());
    setGeometry(placeholder->geometry());
    setProperty("controlId", placeholder->property("controlId"));
    setObjectName(placeholder->objectName());
    setFocusPolicy(placeholder->focusPolicy() == Qt::NoFocus ? Qt::StrongFocus : placeholder->focusPolicy());
    stackUnder(placeholder);
    delete placeholder;
    show();
    return true;
}

// Reads the property set by Create, TakeOver or a caller; an unset property gives 0.
unsigned WGridPicker::ControlId() const {
    return property("controlId").toUInt();
}

QRect WGridPicker::ItemRect(int item) const {
    auto r = m_layout.ItemRect(item);
    // An item the layout gives no rectangle for yields an empty QRect, which callers test with
    // isEmpty.
    return r ? ToQRect(*r) : QRect();
}

QRect WGridPicker::GetCellArea() const {
    QRect r = rect();
    // A visible scroll bar is taken off the right edge of the cell area.
    if (m_pScrollBar && m_pScrollBar->isVisible()) r.setRight(r.right() - m_pScrollBar->width());
    return r;
}

void WGridPicker::Configure(const GridPickerConfig& config) {
    // Notifications go to the parent when no other target was set.
    if (!m_pNotify) m_pNotify = parentWidget();
    m_config = config;
    const int cell = qMax(config.cellSize, 1);
    // A zero row or column count comes from the widget's size, at least one. Example: 200 pixels
    // high with 24-pixel cells gives 8 rows.
    const int rows = config.rows ? config.rows : qMax(height() / cell, 1);
    const int columns = config.columns ? config.columns : qMax(width() / cell, 1);
    m_layout.Configure(cell, config.style, config.count, rows, columns, config.firstItem);
    const int scrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const GridRect fitted = m_layout.FitLayout(GridRect{0, 0, width(), height()}, scrollWidth, 1);
    m_fittedSize = QSize(fitted.Width() + 1, fitted.Height() + 1);
    // m_bFitting tells resizeEvent that this resize is the fit itself and must not be fitted
    // again.
    m_bFitting = true;
    resize(m_fittedSize);
    m_bFitting = false;
    if (!m_pScrollBar) {
        m_pScrollBar = new QScrollBar(Qt::Vertical, this);
        m_pScrollBar->setProperty("controlId", 201u);
        m_pScrollBar->setObjectName(QStringLiteral("gridScrollBar"));
        m_pScrollBar->hide();
        // Scroll bar values are absolute rows, so the difference from the layout's scroll row
        // becomes a relative ScrollRows step.
        connect(m_pScrollBar, &QScrollBar::valueChanged, this,
                [this](int value) { ScrollRows(value - m_layout.ScrollRow()); });
    }
    // A magnifying grid starts at 100 percent, so the magnifier is one cell plus its border.
    if (config.style & kGridMagnifier) m_nZoom = 100;
    m_bConfigured = true;
    // Reconfiguring clears the current item; the next paint picks item 0 if there are items.
    m_nCurrent = -1;
    UpdateScrollBar();
    update();
}

void WGridPicker::SetCount(int count) {
    m_layout.SetCount(count);
    // A new count makes the first item current, or none when the count is empty.
    m_nCurrent = m_layout.Count() > 0 ? 0 : -1;
    UpdateScrollBar();
    update();
}

void WGridPicker::UpdateScrollBar() {
    if (!m_pScrollBar) return;
    if (m_layout.ScrollBarInUse()) {
        const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Signals are blocked so that setting the range and value does not feed back into
        // ScrollRows.
        QSignalBlocker block(m_pScrollBar);
        m_pScrollBar->setRange(0, m_layout.ScrollMax());
        // A page step scrolls a full screen of rows, at least one.
        m_pScrollBar->setPageStep(qMax(m_layout.Rows(), 1));
        m_pScrollBar->setValue(m_layout.ScrollRow());
        m_pScrollBar->setGeometry(width() - w, 0, w, height());
        m_pScrollBar->show();
    } else {
        m_pScrollBar->hide();
    }
}

int WGridPicker::ScrollRows(int step) {
    // The layout returns how many rows it actually moved. The scroll bar is synced without
    // emitting, and the widget repaints only when something moved.
    const int moved = m_layout.Scroll(step);
    if (m_pScrollBar) {
        QSignalBlocker block(m_pScrollBar);
        m_pScrollBar->setValue(m_layout.ScrollRow());
    }
    if (moved) update();
    return moved;
}

// The base version repaints the whole widget and ignores whether the selection is on or off. A
// negative item, meaning none is current, repaints nothing.
void WGridPicker::DrawSelection(int item, bool) {
    if (item >= 0) update();
}

// Double clicks, right clicks and clicks on the special cell all send kGridOther, so the notify
// signal alone cannot tell them apart.
void WGridPicker::NotifyClick() {
    emit notify(ControlId(), kGridClick);
}
void WGridPicker::NotifyHover(int) {
    emit notify(ControlId(), kGridHover);
}
void WGridPicker::NotifyDoubleClick() {
    emit notify(ControlId(), kGridOther);
}
void WGridPicker::NotifyRightClick() {
    emit notify(ControlId(), kGridOther);
}
void WGridPicker::NotifySpecialRightClick() {
    emit notify(ControlId(), kGridOther);
}
void WGridPicker::NotifySpecialClick() {
    emit notify(ControlId(), kGridOther);
}

void WGridPicker::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Painting makes item 0 current when none is set and items exist.
    if (m_nCurrent < 0 && m_layout.Count() > 0) {
        m_nCurrent = 0;
        DrawSelection(0, true);
    }
    PrepareDC(painter);
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    // An unconfigured grid shows only the background.
    if (!m_bConfigured) return;
    if (isEnabled()) {
        PaintCells(painter, event->rect());
        // The selection frame is drawn after all cells so that no neighbouring cell paints over
        // it.
        if (m_nCurrent >= 0 && m_layout.IsVisible(m_nCurrent)) PaintSelection(painter, m_nCurrent);
        if (hasFocus()) {
            const QRect r = ItemRect(m_nCurrent);
            if (!r.isEmpty()) {
                // Drawn here, dotted, rather than left to the style: some styles (Fusion among them)
                // draw no focus frame unless the focus itself just came from the keyboard.
                painter.save();
                painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
                painter.setBrush(Qt::NoBrush);
                // Inset three pixels at the top left and four at the bottom right, the dots sit
                // inside the 3D selection rings.
                painter.drawRect(r.adjusted(3, 3, -4, -4));
                painter.restore();
            }
        }
    } else {
        // A disabled grid draws empty cells, with a border only where a position holds an item;
        // DrawCell is not called.
        for (int p = 0; p < m_layout.Rows() * m_layout.Columns(); ++p) {
            const QRect r = ToQRect(*m_layout.CellRect(p));
            painter.fillRect(r, palette().color(QPalette::Button));
            const int item = IsSpecial(p) ? 0 : p + m_layout.FirstVisible();
            if (item < m_layout.Count()) PaintBorder(painter, r);
        }
    }
}

void WGridPicker::PaintCells(QPainter& painter, const QRect& area) {
    const bool look3d = (m_layout.Style() & kGrid3d) != 0;
    for (int p = 0; p < m_layout.Rows() * m_layout.Columns(); ++p) {
        const QRect r = ToQRect(*m_layout.CellRect(p));
        if (!r.intersects(area)) continue;
        // With a special offset, position 0 always shows item 0, the special cell, whatever the
        // scroll. Other positions show the first visible item plus the position: first visible 40
        // and position 5 give item 45.
        const int item = (SpecialOffset() && p == 0) ? 0 : p + m_layout.FirstVisible();
        // Positions past the last item get only the button colour, with no border.
        if (item >= m_layout.Count()) {
            painter.fillRect(r, palette().color(QPalette::Button));
            continue;
        }
        painter.fillRect(r, palette().color(QPalette::Button));
        // The 3D style leaves two pixels for the sunken border, the flat style one.
        const QRect inner = look3d ? r.adjusted(2, 2, -2, -2) : r.adjusted(1, 1, -1, -1);
        // A special cell is drawn as a crossed box instead of through DrawCell.
        if (IsSpecial(item)) {
            painter.fillRect(inner, palette().color(QPalette::Base));
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawRect(inner.adjusted(0, 0, -1, -1));
            painter.drawLine(inner.topLeft(), inner.bottomRight());
            painter.drawLine(inner.topRight(), inner.bottomLeft());
        } else {
            painter.save();
            // The clip keeps DrawCell inside its cell, and save and restore lift it again for the
            // next cell.
            painter.setClipRect(inner);
            DrawCell(painter, item, inner);
            painter.restore();
        }
        PaintBorder(painter, r);
    }
}

void WGridPicker::PaintBorder(QPainter& painter, const QRect& r) {
    if (m_layout.Style() & kGrid3d) {
        // Sunken: shadow above and left, highlight below and right, two pixels deep.
        for (int i = 0; i < 2; ++i) {
            const QRect b = r.adjusted(i, i, -i, -i);
            painter.setPen(i == 0 ? palette().color(QPalette::Dark) : palette().color(QPalette::Shadow));
            painter.drawLine(b.topLeft(), b.topRight());
            painter.drawLine(b.topLeft(), b.bottomLeft());
            painter.setPen(i == 0 ? palette().color(QPalette::Light) : palette().color(QPalette::Button));
            painter.drawLine(b.bottomLeft(), b.bottomRight());
            painter.drawLine(b.topRight(), b.bottomRight());
        }
    } else {
        // The flat border uses the button colour, so it shows as a gap between cells.
        painter.setPen(palette().color(QPalette::Button));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void WGridPicker::PaintSelection(QPainter& painter, int item) {
    const QRect r = ItemRect(item);
    if (r.isEmpty()) return;
    if (m_layout.Style() & kGrid3d) {
        // Three nested rings, dark, light and dark, each one pixel inside the last.
        const QColor colours[] = {palette().color(QPalette::ButtonText), palette().color(QPalette::Light),
                                  palette().color(QPalette::ButtonText)};
        for (int i = 0; i < 3; ++i) {
            painter.setPen(colours[i]);
            painter.drawRect(r.adjusted(i, i, -1 - i, -1 - i));
        }
    } else {
        // XOR with white inverts the pixels under the frame. The mode is reset afterwards so that
        // later drawing is normal.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(Qt::white);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void WGridPicker::DrawCell(QPainter& painter, int item, const QRect& cell) {
    if (m_config.drawCallback) {
        // The callback gets the item index less the special offset, along with the configured
        // callback value.
        m_config.drawCallback(&painter, cell, item - SpecialOffset(), m_config.callbackValue);
        return;
    }
    // Only a style exactly equal to kGridNumbered draws the item number; any other style without a
    // callback leaves the cell blank.
    if (m_layout.Style() == kGridNumbered) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.drawText(cell, Qt::AlignCenter, QString::number(item));
    }
}

void WGridPicker::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int item = HitTest(at.x(), at.y());
    if (event->button() == Qt::LeftButton) {
        // A left press off the cells does nothing. On a cell, that item becomes current and a
        // press starts, remembered in m_nPressItem for a later drag or click.
        if (item < 0) return;
        DrawSelection(m_nCurrent, false);
        m_nCurrent = item;
        DrawSelection(item, true);
        m_bPressed = true;
        m_bMoved = false;
        m_nPressItem = item;
        // In drag-move style the cross cursor shows for as long as the press lasts.
        if (m_layout.Style() & kGridDragMove) setCursor(Qt::CrossCursor);
        if (m_layout.Style() & kGridMagnifier) OpenMagnifier(event->globalPosition().toPoint());
    } else if (event->button() == Qt::RightButton) {
        DrawSelection(m_nCurrent, false);
        // A right press moves the current item even to none: pressing off the cells clears it and
        // calls CurrentCleared.
        m_nCurrent = item;
        if (item >= 0)
            DrawSelection(item, true);
        else
            CurrentCleared();
        update();
    }
}

void WGridPicker::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int item = HitTest(at.x(), at.y());
    if (m_bPressed && (event->buttons() & Qt::LeftButton)) {
        // While the left button is held, dragging above or below the widget scrolls one row per
        // move event.
        if (at.y() < 0)
            ScrollRows(-1);
        else if (at.y() >= height())
            ScrollRows(1);
        if (item >= 0 && item != m_nPressItem) m_bMoved = true;
        // Without drag-move the selection follows the mouse; with it, the current item stays on
        // the pressed one.
        if (!(m_layout.Style() & kGridDragMove) && item >= 0 && item != m_nCurrent) {
            DrawSelection(m_nCurrent, false);
            m_nCurrent = item;
            DrawSelection(item, true);
        }
        MoveMagnifier(event->globalPosition().toPoint());
        return;
    }
    // With no press, each move over a cell reports the hovered item, less the special offset, and
    // calls NotifyHover.
    unsetCursor();
    if (item >= 0) {
        emit gridMessage(kGridMsgHover, item - SpecialOffset());
        NotifyHover(item);
    }
}

void WGridPicker::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A release outside the widget counts as no item.
    const int item = rect().contains(at) ? HitTest(at.x(), at.y()) : -1;
    if (event->button() == Qt::LeftButton) {
        const bool pressed = m_bPressed;
        m_bPressed = false;
        unsetCursor();
        CloseMagnifier();
        // A release without a matching press, or off the cells, ends the press without a click.
        if (!pressed || item < 0) return;
        if ((m_layout.Style() & kGridDragMove) && m_bMoved && item != m_nPressItem) {
            // The source item goes in the low 16 bits and the target in the next 16: moving item 3
            // to item 10 sends 3 | 10<<16 = 655363.
            emit gridMessage(kGridMsgMoved,
                             (m_nPressItem & 0xFFFF) | (static_cast<qint64>(item & 0xFFFF) << 16));
            OnItemMoved(m_nPressItem, item);
            update();
            return;
        }
        DrawSelection(m_nCurrent, false);
        m_nCurrent = item;
        DrawSelection(item, true);
        // A left release sets bit 16 and a right release leaves it clear, so receivers can tell
        // them apart: item 5 with no special offset sends 65541.
        emit gridMessage(kGridMsgReleased, ((item - SpecialOffset()) & 0xFFFF) | (1LL << 16));
        if (IsSpecial(item))
            NotifySpecialClick();
        else
            NotifyClick();
    } else if (event->button() == Qt::RightButton) {
        if (item < 0) return;
        emit gridMessage(kGridMsgReleased, (item - SpecialOffset()) & 0xFFFF);
        if (m_layout.Style() & kGridRightClickCells) {
            // A right click notifies only inside the cell less its 3D border, and only in the
            // style that enables it.
            const QRect inner =
                (m_layout.Style() & kGrid3d) ? ItemRect(item).adjusted(2, 2, -2, -2) : ItemRect(item);
            if (inner.contains(at)) {
                if (IsSpecial(item))
                    NotifySpecialRightClick();
                else
                    NotifyRightClick();
            }
        }
    }
}

void WGridPicker::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) NotifyDoubleClick();
}

void WGridPicker::keyPressEvent(QKeyEvent* event) {
    // Only navigation keys reach the layout; any other key goes to QWidget, so the dialog still
    // sees it.
    GridKey key;
    switch (event->key()) {
    case Qt::Key_Left:
        key = GridKey::Left;
        break;
    case Qt::Key_Right:
        key = GridKey::Right;
        break;
    case Qt::Key_Up:
        key = GridKey::Up;
        break;
    case Qt::Key_Down:
        key = GridKey::Down;
        break;
    case Qt::Key_PageUp:
        key = GridKey::PageUp;
        break;
    case Qt::Key_PageDown:
        key = GridKey::PageDown;
        break;
    case Qt::Key_Home:
        key = GridKey::Home;
        break;
    case Qt::Key_End:
        key = GridKey::End;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The layout answers with the new current item and a row step. The old selection is turned off
    // before the scroll moves the cells.
    const GridLayout::KeyResult result = m_layout.Key(key, m_nCurrent);
    if (result.current != m_nCurrent) DrawSelection(m_nCurrent, false);
    if (result.step) ScrollRows(result.step);
    if (result.current != m_nCurrent) {
        m_nCurrent = result.current;
        DrawSelection(m_nCurrent, true);
    }
    update();
}

bool WGridPicker::event(QEvent* event) {
    // The arrow keys and Tab-free navigation belong to the grid, not to the dialog.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Accepting the override keeps the window's shortcuts from taking the arrows, so they
            // arrive here as key presses.
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void WGridPicker::contextMenuEvent(QContextMenuEvent* event) {
    // No menu is shown while a left press is in progress.
    if (m_bPressed) {
        event->accept();
        return;
    }
    const QPoint at = event->pos();
    const int item = HitTest(at.x(), at.y());
    // Without a menu, or on a cell when right-click cells are enabled, the event is left to the
    // parent.
    if (!m_config.menu || ((m_layout.Style() & kGridRightClickCells) && item >= 0)) {
        event->ignore(); // the parent's context help takes it
        return;
    }
    // The chosen action's data is the command id sent out; dismissing the menu sends nothing.
    if (QAction* chosen = m_config.menu->exec(event->globalPos())) emit menuCommand(chosen->data().toUInt());
}

void WGridPicker::focusInEvent(QFocusEvent*) {
    // Focus arriving while the grid holds the mouse grab releases the grab.
    if (QWidget::mouseGrabber() == this) releaseMouse();
    update();
}

void WGridPicker::focusOutEvent(QFocusEvent*) {
    update();
}

void WGridPicker::resizeEvent(QResizeEvent* event) {
    // Resizes made by Configure or by this handler, and resizes to the size already fitted, only
    // reposition the scroll bar. Any other resize refits the layout and snaps the widget to the
    // fitted size when that size differs.
    if (m_bFitting || !m_bConfigured || event->size() == m_fittedSize) {
        UpdateScrollBar();
        return;
    }
    const int scrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const GridRect fitted = m_layout.Resize(event->size().width(), event->size().height(), scrollWidth, 1);
    m_fittedSize = QSize(fitted.Width() + 1, fitted.Height() + 1);
    if (m_fittedSize != size()) {
        m_bFitting = true;
        resize(m_fittedSize);
        m_bFitting = false;
    }
    UpdateScrollBar();
}

void WGridPicker::changeEvent(QEvent* event) {
    // Enabled and palette changes repaint, because paintEvent draws a disabled grid differently
    // and takes every colour from the palette.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) update();
    QWidget::changeEvent(event);
}

void WGridPicker::OpenMagnifier(QPoint globalPos) {
    CloseMagnifier();
    // Example: 32-pixel cells at zoom 100 give a 34-pixel square, with a one-pixel border on each
    // side.
    const int side = m_layout.CellSize() * m_nZoom / 100 + 2;
    // The popup draws whichever item is current when it paints, so the update in MoveMagnifier
    // shows the cell under a drag.
    m_pMagnifier = new MagnifierWindow(this, [this](QPainter& painter, const QRect& r) {
        if (m_nCurrent < 0 || m_nCurrent >= m_layout.Count()) return;
        painter.save();
        painter.setClipRect(r);
        DrawCell(painter, m_nCurrent, r);
        painter.restore();
    });
    m_pMagnifier->resize(side, side);
    // The cursor is hidden while the magnifier sits over it.
    setCursor(Qt::BlankCursor);
    MoveMagnifier(globalPos);
    m_pMagnifier->show();
}

void WGridPicker::MoveMagnifier(QPoint globalPos) {
    if (!m_pMagnifier) return;
    // Centres the popup on the mouse.
    m_pMagnifier->move(globalPos - QPoint(m_pMagnifier->width() / 2, m_pMagnifier->height() / 2));
    m_pMagnifier->update();
}

void WGridPicker::CloseMagnifier() {
    if (m_pMagnifier) m_pMagnifier->close();
    m_pMagnifier = nullptr;
}
