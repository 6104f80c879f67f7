/*
 * The three font list panes share one QListView subclass. FontRowModel holds the shown rows as
 * FontItem pointers, with a pointer-to-row map that is rebuilt on demand. WFontListPane keeps
 * every row that passes the View filter in m_allRows; the model shows those that Find keeps, and
 * m_rowsInOrder counts the sorted rows at the front. The delegate draws rows from PanePreviews,
 * and the mouse and key handlers turn gestures into pane commands. OnPaneCommand offers each
 * command to the subclass's OnOwnCommand before the common Copy, Properties, Select All and New
 * Group. The Source, Permanent and Temporary subclasses pick their FontList and map Install, Cut,
 * Paste and Delete to batches or to commands sent through the host.
 */
#include "install/ui/WFontListPane.h"

#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "app/ui/windowopeners.h"
#include "install/DragState.h"
#include "install/findrows.h"
#include "install/panecommands.h"
#include "platform/paths.h"
#include "resources/pictures.h"
#include "resources/resource.h"
#include "resources/strings.h"
#include "resources/ui/qtresources.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>

namespace {
// Row texts are built in a 260-character buffer.
constexpr size_t kRowTextLimit = 259;

// Row texts beyond the buffer's size are cut.
std::string DrawnRowText(const FontItem& font, bool fileNames) {
    std::string text = PaneRowText(font, fileNames);
    // A 300-byte name keeps its first 259 bytes.
    if (text.size() > kRowTextLimit) text.resize(kRowTextLimit);
    return text;
}

// What a row shows: a file's own name, also where the code page cannot spell it.
QString ShownRowText(const FontItem& font, bool fileNames) {
    // In file-name mode the path's host name, decoded as UTF-8, is shown rather than the code-page
    // text. A font with an empty path falls back to the row text.
    if (fileNames && !font.m_strFilePath.empty())
        return QString::fromUtf8(platform::HostNameOf(font.m_strFilePath))
            .left(static_cast<qsizetype>(kRowTextLimit));
    return FromAnsi(DrawnRowText(font, fileNames));
}

// With previews on, a row's name in its own face, squeezed across when it is wider than the row's
// room so that it is never cut; with previews off, the plain row.
class PreviewDelegate : public QStyledItemDelegate {
public:
    explicit PreviewDelegate(WFontListPane* pane) : QStyledItemDelegate(pane), m_pane(pane) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // A row outside the model, no app object, or previews turned off all paint the plain row.
        const FontItem* font = m_pane->Rows()->FontAt(index.row());
        if (!font || !HasApp() || !TheApp().m_bShowPreviews) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        // The text is cleared so that the style draws the background, icon, selection and focus
        // without the name, which is drawn below into textRect.
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // One pixel more than the focus frame margin is kept free on each side.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        const QRectF room = textRect.adjusted(margin, 0, -margin, 0);
        painter->save();
        painter->setPen(opt.palette.color((opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                               : QPalette::Text));
        const QColor ink = painter->pen().color();
        PanePreviews::Preview preview;
        const PanePreviews::State state =
            m_pane->Previews()->Find(*font, text, QFontInfo(opt.font).pixelSize(), &preview);
        if (state == PanePreviews::State::Ready) {
            QImage image = preview.image;
            // Drawn in black; a selected row or another scheme wants the name in its own colour.
            if (ink != QColor(Qt::black)) {
                // The tint goes onto a detached copy so that the cached preview stays black.
                // SourceIn keeps each pixel's alpha and replaces its colour with the ink.
                image = image.copy();
                QPainter tint(&image);
                tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
                tint.fillRect(QRect(QPoint(0, 0), image.size()), ink);
            }
            const qreal ratio = image.devicePixelRatio();
            const qreal width = image.width() / ratio;
            // The ascent-plus-descent box is centred on the room: with a centre of 10, an ascent
            // of 12 and a descent of 4, the baseline is at 14 and the image spans 2 to 18.
            const qreal baseline = room.center().y() + (preview.ascent - preview.descent) / 2;
            // The width is capped at the room, so a wider name is squeezed horizontally while its
            // height is kept.
            const QRectF target(room.left(), baseline - preview.ascent, std::min(width, room.width()),
                                image.height() / ratio);
            // Smoothing is turned on only when the image is squeezed.
            painter->setRenderHint(QPainter::SmoothPixmapTransform, width > room.width());
            painter->drawImage(target, image);
        } else {
            painter->setFont(opt.font);
            painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, text);
            if (state == PanePreviews::State::Failed) {
                // The face cannot draw this name: the mark under the interface font's text.
                const QFontMetricsF metrics(opt.font);
                // The dotted line sits 2 pixels below a baseline that is estimated as half an
                // ascent under the centre.
                const qreal y = room.center().y() + metrics.ascent() / 2 + 2;
                painter->setPen(QPen(ink, 1, Qt::DotLine));
                painter->drawLine(
                    QPointF(room.left(), y),
                    QPointF(room.left() + std::min(metrics.horizontalAdvance(text), room.width()), y));
            }
        }
        painter->restore();
    }

private:
    WFontListPane* m_pane;
};

// Focus that moves to a menu is not a change of pane.
bool IsMenuFocusReason(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Rows

int FontRowModel::rowCount(const QModelIndex& parent) const {
    // The model is a flat list, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant FontRowModel::data(const QModelIndex& index, int role) const {
    const FontItem* font = FontAt(index.row());
    if (!font || index.column() != 0) return QVariant();
    if (role == Qt::DisplayRole)
        return ShownRowText(*font, m_kind == ListPaneKind::Source && HasApp() && TheApp().m_bViewFileNames);
    // When the uniform size is invalid, no hint is given and the style's own size applies.
    if (role == Qt::SizeHintRole && m_rowSize.isValid()) return m_rowSize;
    if (role == Qt::DecorationRole) {
        const int image = PaneRowImage(*font);
        // An image index beyond the loaded icons gives the row no icon.
        if (image < m_icons.size()) return m_icons[image];
    }
    return QVariant();
}

FontItem* FontRowModel::FontAt(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)] : nullptr;
}

int FontRowModel::RowOf(const FontItem* font) const {
    // The map is rebuilt on first use after it was invalidated. If a pointer appears twice,
    // emplace keeps its first row.
    if (!m_rowOfValid) {
        m_rowOf.clear();
        m_rowOf.reserve(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) m_rowOf.emplace(m_rows[i], static_cast<int>(i));
        m_rowOfValid = true;
    }
    auto it = m_rowOf.find(font);
    return it == m_rowOf.end() ? -1 : it->second;
}

void FontRowModel::SetRows(std::vector<FontItem*> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_rowOfValid = false;
    endResetModel();
}

void FontRowModel::AppendRow(FontItem* font) {
    const int row = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(font);
    // An appended row shifts no other row, so a valid map only needs the new entry.
    if (m_rowOfValid) m_rowOf.emplace(font, row);
    endInsertRows();
}

bool FontRowModel::RemoveRowOf(const FontItem* font) {
    const int row = RowOf(font);
    if (row < 0) return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    // Erasing shifts every later row up by one, so the map is marked stale.
    m_rowOfValid = false;
    endRemoveRows();
    return true;
}

size_t FontRowModel::RemoveRowsOf(const std::unordered_set<const FontItem*>& fonts) {
    std::vector<int> rows;
    for (const FontItem* font : fonts)
        if (const int row = RowOf(font); row >= 0) rows.push_back(row);
    // For rows 2, 3, 4 and 7, row 7 is removed first and then 2 to 4 in one step, so each run is
    // reported to the view once.
    std::sort(rows.begin(), rows.end());
    // From the last run to the first, so that a removal moves no row still to be removed.
    for (size_t end = rows.size(); end > 0;) {
        size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1) --begin;
        beginRemoveRows(QModelIndex(), rows[begin], rows[end - 1]);
        m_rows.erase(m_rows.begin() + rows[begin], m_rows.begin() + rows[end - 1] + 1);
        endRemoveRows();
        end = begin;
    }
    if (!rows.empty()) m_rowOfValid = false;
    // This counts only fonts that had a shown row; fonts hidden by Find or not in the pane count
    // for nothing.
    return rows.size();
}

// ---------------------------------------------------------------------------------------------
// The common pane

WFontListPane::WFontListPane(ListPaneKind kind, WPaneHost* host, QWidget* parent)
    : QListView(parent), m_kind(kind), m_pHost(host), m_pModel(new FontRowModel(kind, this)),
      m_pPreviews(new PanePreviews(this)) {
    // The delegate needs the pane's Rows() and Previews(), which the initialiser list has already
    // set up.
    setItemDelegate(new PreviewDelegate(this));
    setObjectName(kind == ListPaneKind::Source      ? QStringLiteral("sourcePane")
                  : kind == ListPaneKind::Permanent ? QStringLiteral("permPane")
                                                    : QStringLiteral("tempPane"));
    setModel(m_pModel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setViewMode(kind == ListPaneKind::Source ? QListView::IconMode : QListView::ListMode);
    m_images = LoadImageList(IDB_PANE_IMAGES, kPaneImageSize, QColor(0, 255, 0));
    // An empty image list shows an error box; the pane goes on without icons.
    if (m_images.isEmpty() && HasApp())
        TheApp().Ui().MessageBox(nullptr, LoadString(IDS_IMAGE_LIST_FAILED), LoadString(IDS_CAPTION_ERROR),
                                 platform::kMbOk | platform::kMbIconError);
}

WFontListPane::~WFontListPane() = default;

void WFontListPane::InitPane() {
    // Every pane ends up as wrapping top-to-bottom columns of uniform items, so the size hint of
    // one row sizes all rows. The icons are set before the first fill.
    m_pModel->SetIcons(m_images);
    setIconSize(QSize(kPaneImageSize, kPaneImageSize));
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setMovement(QListView::Static);
    RefillPane();
}

bool WFontListPane::ShowsFileNames() const {
    return m_kind == ListPaneKind::Source && TheApp().m_bViewFileNames;
}

std::vector<FontItem*> WFontListPane::FoundRows() const {
    // In file-name mode Find matches the file names, just as they are shown.
    return KeepFoundRows(m_allRows, FindText(TheApp().m_strFindText), ShowsFileNames());
}

void WFontListPane::RefillPane() {
    // Previews queued for the old rows are dropped. The rows from PaneRowsOf come sorted, so all
    // of them count as in order.
    m_pPreviews->DropQueued();
    m_appliedFind = FindText(TheApp().m_strFindText);
    m_allRows = PaneRowsOf(List(), TheApp().m_nViewType);
    m_rowsInOrder = m_allRows.size();
    m_pModel->SetRows(FoundRows());
    FitColumns();
    // Any selection is cleared here; WSourceList restores its own selection afterwards.
    clearSelection();
}

void WFontListPane::ApplyFind() {
    const FindText find(TheApp().m_strFindText);
    // A text that grew keeps some of the rows shown: only those need a look.
    std::vector<FontItem*> kept = find.Narrows(m_appliedFind)
                                      ? KeepFoundRows(m_pModel->Rows(), find, ShowsFileNames())
                                      : KeepFoundRows(m_allRows, find, ShowsFileNames());
    m_appliedFind = find;
    // Most keystrokes of a name keep the rows as they are.
    if (kept == m_pModel->Rows()) return;
    // The selection is kept by font because SetRows resets the model; selected rows that Find now
    // hides drop out of it.
    const std::vector<FontItem*> selected = SelectedFonts();
    m_pModel->SetRows(std::move(kept));
    SelectFontRows(selected);
}

void WFontListPane::EmptyPane() {
    m_pPreviews->DropQueued();
    m_appliedFind = FindText();
    m_allRows.clear();
    m_rowsInOrder = 0;
    m_pModel->SetRows({});
    // The invalid size makes the next fill or added row measure from scratch.
    m_pModel->SetRowSize(QSize());
}

QSize WFontListPane::RowSizeFor(const QString& text) {
    // What the delegate answers for a row of this text: every row has an icon of the same size.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
    if (!m_images.isEmpty()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.icon = m_images.front();
    }
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
}

std::string WFontListPane::RowTextOf(const FontItem& font) const {
    return DrawnRowText(font, ShowsFileNames());
}

// The uniform row size is taken from the widest text of all rows, so that the wrapped columns fit
// every name.
void WFontListPane::FitColumns() {
    // Every row of the pane counts, also those that Find leaves out, so that the columns keep
    // their width while a name is typed.
    if (m_allRows.empty()) {
        m_pModel->SetRowSize(QSize());
        return;
    }
    // Summing the advances of the bytes is cheap; only the rows that may be the widest are measured
    // as drawn, so that a pane of many thousand rows refills at once.
    const QFontMetricsF metrics(font());
    std::array<float, 256> advance{};
    // Byte 0 keeps an advance of 0. Each other byte is measured as the single character that
    // FromAnsi makes of it.
    for (int byte = 1; byte < 256; ++byte)
        advance[static_cast<size_t>(byte)] =
            static_cast<float>(metrics.horizontalAdvance(FromAnsi(std::string(1, static_cast<char>(byte)))));
    std::vector<std::string> texts;
    texts.reserve(m_allRows.size());
    for (const FontItem* font : m_allRows) texts.push_back(RowTextOf(*font));
    QString widestText;
    qreal widest = -1;
    // With sums of 100, 98 and 80 and a slack of 10, only the first two rows are measured exactly,
    // each by its shown text, and the widest of these sizes every row.
    const float slack = 4 + static_cast<float>(metrics.averageCharWidth());
    for (size_t i : WidestRowCandidates(texts, advance, slack)) {
        const QString text = ShownRowText(*m_allRows[i], ShowsFileNames());
        const qreal width = metrics.horizontalAdvance(text);
        if (width > widest) {
            widest = width;
            widestText = text;
        }
    }
    m_pModel->SetRowSize(RowSizeFor(widestText));
    // The view lays out again with the new uniform size.
    scheduleDelayedItemsLayout();
}

std::vector<int> WFontListPane::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row());
    // Sorting puts SelectedFonts and the other callers in row order rather than in the order of
    // selection.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void WFontListPane::SelectRow(int row, bool select) {
    const QModelIndex index = m_pModel->index(row);
    if (index.isValid())
        selectionModel()->select(index, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void WFontListPane::SelectFontRows(const std::vector<FontItem*>& fonts) {
    std::vector<int> rows;
    rows.reserve(fonts.size());
    for (FontItem* font : fonts)
        if (int row = m_pModel->RowOf(font); row >= 0) rows.push_back(row);
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end());
    // Runs of neighbouring rows as ranges: one change of the selection, however many rows.
    QItemSelection selection;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1) ++j;
        selection.select(m_pModel->index(rows[i]), m_pModel->index(rows[j]));
        i = j + 1;
    }
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

std::vector<FontItem*> WFontListPane::SelectedFonts() {
    std::vector<FontItem*> fonts;
    for (int row : SelectedRows())
        if (FontItem* font = m_pModel->FontAt(row)) fonts.push_back(font);
    return fonts;
}

void WFontListPane::AddRow(FontItem* font) {
    const WFontMgrApp& app = TheApp();
    // A font that fails the View filter is ignored entirely. Others go at the end, outside the
    // sorted front, for SortRows to place later.
    if (!font || !PassesViewFilter(*font, app.m_nViewType)) return;
    m_allRows.push_back(font);
    const QSize size = RowSizeFor(ShownRowText(*font, ShowsFileNames()));
    const QSize uniform = m_pModel->RowSize();
    // The uniform size only grows here; it never shrinks when a narrower row is added.
    m_pModel->SetRowSize(uniform.isValid() ? uniform.expandedTo(size) : size);
    // A row that Find hides still joins m_allRows, so it shows up once the Find text changes.
    if (IsFound(*font, FindText(app.m_strFindText), ShowsFileNames())) m_pModel->AppendRow(font);
    scheduleDelayedItemsLayout();
}

bool WFontListPane::RemoveRow(FontItem* font) {
    const auto held = std::find(m_allRows.begin(), m_allRows.end(), font);
    if (held != m_allRows.end()) {
        // Removing a row inside the sorted front shrinks it: with 10 sorted rows, removing row 3
        // leaves 9.
        if (static_cast<size_t>(held - m_allRows.begin()) < m_rowsInOrder) --m_rowsInOrder;
        m_allRows.erase(held);
    }
    return m_pModel->RemoveRowOf(font);
}

bool WFontListPane::RemoveRows(const std::vector<FontItem*>& fonts) {
    const std::unordered_set<const FontItem*> gone(fonts.begin(), fonts.end());
    // Taking rows out keeps the others in their order.
    size_t kept = 0, keptInOrder = 0;
    for (size_t i = 0; i < m_allRows.size(); ++i) {
        // Compacts m_allRows in place, counting how many of the kept rows came from the sorted
        // front.
        if (gone.count(m_allRows[i])) continue;
        if (i < m_rowsInOrder) ++keptInOrder;
        m_allRows[kept++] = m_allRows[i];
    }
    m_allRows.resize(kept);
    m_rowsInOrder = keptInOrder;
    // True only when every font had a shown row to remove.
    return m_pModel->RemoveRowsOf(gone) == gone.size();
}

void WFontListPane::SortRows() {
    const std::vector<FontItem*> selected = SelectedFonts();
    // The current font is kept by pointer because its row number changes when the rows are sorted.
    FontItem* current = m_pModel->FontAt(currentIndex().row());
    SortPaneRows(m_allRows, m_rowsInOrder);
    // After the sort every row is in order, so the next sort only has to place rows added later.
    m_rowsInOrder = m_allRows.size();
    m_appliedFind = FindText(TheApp().m_strFindText);
    m_pModel->SetRows(FoundRows());
    // AddRow widened the columns for each row it added: measuring every row again would cost a
    // batch on a pane of thousands more than the batch itself.
    SelectFontRows(selected);
    // Moving the current index without touching the selection keeps the restored selection as it
    // is.
    if (current)
        selectionModel()->setCurrentIndex(m_pModel->index(m_pModel->RowOf(current)),
                                          QItemSelectionModel::NoUpdate);
}

platform::WindowHandle WFontListPane::OwnerWindow() {
    return window();
}

int WFontListPane::RowAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() : -1;
}

void WFontListPane::OnPaneCommand(unsigned id) {
    // A subclass's own handling wins, as the Temporary pane's Copy does over the common Copy.
    if (OnOwnCommand(id)) return;
    switch (id) {
    case PANE_COPY:
        Copy();
        break;
    case PANE_PROPERTIES:
        Properties();
        break;
    case PANE_SELECT_ALL:
        SelectAll();
        break;
    case PANE_NEW_GROUP:
        NewGroup();
        break;
    default:
        break;
    }
}

void WFontListPane::Copy() {
    platform::WaitCursor wait(TheApp().Ui());
    CopyToClipboard(SelectedFonts(), *TheApp().m_clipboard);
}

void WFontListPane::Properties() {
    // Without a current row, the row last pressed or double-clicked is used.
    const int row = currentIndex().isValid() ? currentIndex().row() : m_nRememberedRow;
    FontItem* font = m_pModel->FontAt(row);
    if (!font) return;
    // Properties is told whether the font is installed: 0 in the Source pane and 1 in the other
    // two.
    font->m_bInstalled = m_kind == ListPaneKind::Source ? 0 : 1;
    ShowFontProperties(window(), font, LoadString(IDS_FONT_PROPERTIES));
}

void WFontListPane::SelectAll() {
    platform::WaitCursor wait(TheApp().Ui());
    selectAll();
}

void WFontListPane::NewGroup() {
    m_pHost->NewGroupWithFonts(CopiesForNewGroup(SelectedFonts()));
}

void WFontListPane::UpdateMenuState(QMenu* popup) {
    const size_t selected = SelectedRows().size();
    const bool clipboardEmpty = TheApp().m_clipboard->IsEmpty();
    for (QAction* action : popup->actions()) {
        const unsigned id = MenuActionId(action);
        // Actions that carry no command id are left as they are.
        if (id) action->setEnabled(ListPaneItemEnabled(m_kind, id, selected, clipboardEmpty));
    }
}

void WFontListPane::mousePressEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // The view's selection is copied into a RowSelection for SelectOnRightClick. Only when
        // that reports a change is the whole selection replaced and the focused row made current.
        RowSelection rows;
        rows.selected.assign(m_pModel->Rows().size(), false);
        for (int r : SelectedRows()) rows.selected[static_cast<size_t>(r)] = true;
        rows.focused = currentIndex().isValid() ? currentIndex().row() : -1;
        const Qt::KeyboardModifiers mods = event->modifiers();
        if (SelectOnRightClick(rows, row, mods & Qt::ShiftModifier, mods & Qt::ControlModifier)) {
            QItemSelection selection;
            for (size_t r = 0; r < rows.selected.size(); ++r)
                if (rows.selected[r])
                    selection.select(m_pModel->index(static_cast<int>(r)),
                                     m_pModel->index(static_cast<int>(r)));
            selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
            selectionModel()->setCurrentIndex(m_pModel->index(rows.focused), QItemSelectionModel::NoUpdate);
            m_nRememberedRow = row;
        }
        // The default press handling is skipped for the right button, so it starts no rubber band
        // and no drag, but the pane still takes the focus.
        if (!hasFocus()) setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_nRememberedRow = row;
        m_nDragRow = row;
        m_dragPressPos = event->position().toPoint();
        // A press on a selected row keeps the whole selection until the release, so that it can be
        // dragged; without a drag the release selects that row alone.
        m_bDeferredSelect = row >= 0 && event->modifiers() == Qt::NoModifier &&
                            selectionModel()->isSelected(m_pModel->index(row));
        if (m_bDeferredSelect) {
            if (!hasFocus()) setFocus(Qt::MouseFocusReason);
            event->accept();
            return;
        }
    }
    QListView::mousePressEvent(event);
}

void WFontListPane::mouseMoveEvent(QMouseEvent* event) {
    // A press on a row drags the selected rows to another pane; it never extends the selection.
    if ((event->buttons() & Qt::LeftButton) && m_nDragRow >= 0) {
        if ((event->position().toPoint() - m_dragPressPos).manhattanLength() >=
            QApplication::startDragDistance()) {
            m_nDragRow = -1;
            m_bDeferredSelect = false;
            if (m_pHost) m_pHost->BeginPaneDrag(this, event->globalPosition().toPoint());
        }
        return;
    }
    QListView::mouseMoveEvent(event);
}

void WFontListPane::FillDragState(DragState& drag) {
    drag.m_nSource = m_kind == ListPaneKind::Source      ? DRAG_FROM_SOURCE
                     : m_kind == ListPaneKind::Permanent ? DRAG_FROM_PERM
                                                         : DRAG_FROM_TEMP;
    drag.m_hSourceWnd = this;
    // The dragged fonts are the selected ones in row order, not only the row that was pressed.
    drag.m_dragList = SelectedFonts();
}

void WFontListPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A release without a drag selects the pressed row alone and makes it current.
        if (m_bDeferredSelect && m_nDragRow >= 0) {
            const QModelIndex index = m_pModel->index(m_nDragRow);
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        }
        m_bDeferredSelect = false;
        m_nDragRow = -1;
    }
    QListView::mouseReleaseEvent(event);
    if (!m_pHost || event->button() != Qt::LeftButton) return;
    const int row = RowAt(event->position().toPoint());
    const FontItem* font = m_pModel->FontAt(row);
    // The status line describes the font under the pointer only when exactly one row is selected;
    // otherwise it is blanked.
    if (font && SelectedRows().size() == 1)
        m_pHost->ShowFontStatus(*font, m_kind != ListPaneKind::Source, StatusLineText(*font));
    else
        m_pHost->SetStatusText("");
}

void WFontListPane::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0) {
        // The row is remembered so that Properties uses the row that was double-clicked.
        m_nRememberedRow = row;
        OnPaneCommand(PANE_PROPERTIES);
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void WFontListPane::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is removed so that the keypad's Insert and Delete keys count too.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    std::optional<PaneKey> key;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Insert) key = PaneKey::Insert;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Delete) key = PaneKey::Delete;
    if (mods == Qt::ControlModifier) {
        if (event->key() == Qt::Key_C) key = PaneKey::CtrlC;
        if (event->key() == Qt::Key_V) key = PaneKey::CtrlV;
        if (event->key() == Qt::Key_X) key = PaneKey::CtrlX;
    }
    if (key) {
        const std::vector<unsigned> commands = PaneKeyCommands(m_kind, *key);
        for (unsigned command : commands) OnPaneCommand(command);
        // A recognised key is consumed even when this pane sends no commands for it.
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void WFontListPane::paintEvent(QPaintEvent* event) {
    // Counting frames lets PanePreviews skip queued rows that no paint has asked for in the last
    // two frames.
    m_pPreviews->NewFrame();
    QListView::paintEvent(event);
}

void WFontListPane::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    // Only a pane that shows rows is measured again; an empty pane is measured on its next fill.
    if (event->type() == QEvent::FontChange && m_pModel->rowCount()) FitColumns();
}

void WFontListPane::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // Focus that moves to a popup or the menu bar is not reported, so opening a menu leaves the
    // pane's menu state in place.
    if (m_pHost && !IsMenuFocusReason(event->reason())) m_pHost->OnPaneFocus(this, true);
}

void WFontListPane::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    if (!m_pHost || IsMenuFocusReason(event->reason())) return;
    m_pHost->OnPaneFocus(this, false);
    m_pHost->GrayMenuBarItems(ItemsGrayedOnFocusLoss(m_kind));
}

// ---------------------------------------------------------------------------------------------
// The three panes

namespace {
PanePort* PortOf(WPaneHost* host, PaneId id) {
    // This is null when the host's pane is not a PanePort; the paste commands then do nothing.
    return dynamic_cast<PanePort*>(host->Pane(id));
}
} // namespace

FontList& WSourceList::List() const {
    return *TheApp().m_sourceList;
}

void WSourceList::RefillPane() {
    // The selection is carried across the refill by font, since the base refill clears it.
    const std::vector<FontItem*> keeper = SelectedFonts();
    WFontListPane::RefillPane();
    SelectFontRows(keeper);
}

bool WSourceList::OnOwnCommand(unsigned id) {
    WFontMgrApp& app = TheApp();
    switch (id) {
    case PANE_DELETE:
        DeleteSourceFiles(*this);
        return true;
    case PANE_INSTALL:
        // Install copies the selection to the clipboard first, then makes the Permanent pane paste
        // it.
        Copy();
        Host()->SendPaneCommand(PaneId::Permanent, PANE_PASTE);
        return true;
    case PANE_INSTALL_TEMP:
        Copy();
        Host()->SendPaneCommand(PaneId::Temporary, PANE_PASTE);
        return true;
    case PANE_BROWSE:
        Host()->PressBrowse();
        return true;
    case ID_VIEW_FILENAMES:
    case ID_VIEW_FONTNAMES:
        // The row text changes between font names and file names, so the pane is refilled and
        // measured again.
        app.m_bViewFileNames = id == ID_VIEW_FILENAMES ? 1 : 0;
        Host()->UpdateViewMenuChecks();
        RefillPane();
        return true;
    case ID_VIEW_SUBFOLDERS:
        // The folder is scanned again with the new setting before the pane is refilled from the
        // new list.
        app.m_bScanSubfolders = app.m_bScanSubfolders ? 0 : 1;
        Host()->UpdateViewMenuChecks();
        RescanSourceFolder(app.m_strLastFolder);
        RefillPane();
        return true;
    case PANE_CUT:
    case PANE_PASTE:
        return true; // the Source pane has neither
    default:
        return false;
    }
}

FontList& WPermList::List() const {
    return *TheApp().m_permList;
}

bool WPermList::OnOwnCommand(unsigned id) {
    switch (id) {
    case PANE_CUT:
        RunCutBatch(*this);
        return true;
    case PANE_PASTE:
        // A paste into the Permanent pane also needs the Temporary pane's port; without one the
        // command is consumed and nothing happens.
        if (PanePort* temp = PortOf(Host(), PaneId::Temporary))
            RunPasteBatch(ListPaneKind::Permanent, *this, *temp);
        return true;
    case PANE_DELETE:
        RunDeleteBatch(ListPaneKind::Permanent, *this);
        return true;
    default:
        return false;
    }
}

FontList& WTempList::List() const {
    return *TheApp().m_tempList;
}

void WTempList::CopyWithOrigin() {
    platform::WaitCursor wait(TheApp().Ui());
    CopyWithOriginToClipboard(SelectedFonts(), *TheApp().m_clipboard);
}

bool WTempList::OnOwnCommand(unsigned id) {
    switch (id) {
    case PANE_COPY:
        // This replaces the common Copy, so the clipboard copies name the fonts' files outside the
        // TempFont folder where possible.
        CopyWithOrigin();
        return true;
    case PANE_CUT: {
        // The wait cursor covers both the copy and the delete batch.
        platform::WaitCursor wait(TheApp().Ui());
        CopyWithOrigin();
        OnPaneCommand(PANE_DELETE);
        return true;
    }
    case PANE_PASTE:
        if (PanePort* perm = PortOf(Host(), PaneId::Permanent))
            RunPasteBatch(ListPaneKind::Temporary, *perm, *this);
        return true;
    case PANE_DELETE:
        RunDeleteBatch(ListPaneKind::Temporary, *this);
        return true;
    case PANE_INSTALL:
        // Install moves the fonts: cutting copies them with their origin and deletes them from the
        // Temporary pane, then the Permanent pane pastes them.
        OnPaneCommand(PANE_CUT);
        Host()->SendPaneCommand(PaneId::Permanent, PANE_PASTE);
        return true;
    default:
        return false;
    }
}
