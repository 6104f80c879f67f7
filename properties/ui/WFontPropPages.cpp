/*
 * Implements the font property sheet's Sample, Info, Character Set and Waterfall pages, plus
 * shared helpers for the font name field, the type icon and list lines. Each page takes the
 * sheet's FontItem in OnInitDialog and draws the font through PageFont objects built from a
 * LOGFONTA and the item's outline file. The Sample and Character Set pages may install the face so
 * it can be looked up when the item lacks a logical font or text metrics; ForgetItem and the
 * destructor undo that install. Character Set and Waterfall call the base OnInitDialog last, after
 * creating their own children, so context help reaches those children too.
 */
#include "properties/ui/WFontPropPages.h"

#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "fontdata/FontItem.h"
#include "fontdata/type1.h"
#include "install/engine.h"
#include "properties/infolines.h"
#include "properties/propsheetlogic.h"
#include "properties/ui/WFontPropSheet.h"
#include "properties/ui/pageparts.h"
#include "resources/dialogs.h"
#include "resources/resource.h"
#include "resources/strings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>

namespace {

// Tab stops every 32 template units, as the list box expands them.
class TabbedLineDelegate : public QStyledItemDelegate {
public:
    // `tabStop` is in pixels; the Info page converts 32 dialog units for the current DPI before
    // passing it.
    explicit TabbedLineDelegate(QObject* parent, int tabStop)
        : QStyledItemDelegate(parent), m_nTab(tabStop) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        // The style draws the background and selection without text, then the text is drawn with
        // tab stops that the style would not apply.
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QTextOption textOption;
        textOption.setTabStopDistance(m_nTab);
        textOption.setWrapMode(QTextOption::NoWrap);
        painter->save();
        painter->setPen(opt.palette.color((opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                               : QPalette::Text));
        // The 2-pixel left inset pairs with the 4 pixels that sizeHint adds to the text width.
        painter->drawText(QRectF(opt.rect.adjusted(2, 0, 0, 0)), text, textOption);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data().toString();
        const QFontMetrics metrics(option.font);
        // Tabs are expanded at m_nTab, so the measured width includes them; the large rectangle
        // keeps the line from wrapping.
        const QRect r = metrics.boundingRect(QRect(0, 0, 100000, 1000), Qt::TextExpandTabs, text, m_nTab);
        return QSize(r.width() + 4, metrics.height() + 1);
    }

private:
    int m_nTab;
};

} // namespace

void SetPageFontName(WPropertyPage* page, const std::string& name) {
    if (auto* label = qobject_cast<QLabel*>(page->GetDlgItem(IDC_PROP_FONT_NAME))) {
        // The field is two lines high: a long name wraps at its blanks, from the top, as a static
        // control's text does.
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Names longer than kPageFontNameMax bytes are cut to that length; shorter names pass
        // whole.
        label->setText(FromAnsi(name.substr(0, kPageFontNameMax)));
    }
}

// The hidden frame only places the type icon.
void DrawPageTypeIcon(WPropertyPage* page, QPainter& painter, const QPixmap& icon) {
    QWidget* frame = page->GetDlgItem(IDC_TYPE_ICON);
    // Draws nothing when the page has no such frame or the icon is null; otherwise the frame is
    // hidden again on each paint and the icon goes at its top left.
    if (!frame || icon.isNull()) return;
    frame->hide();
    painter.drawPixmap(frame->geometry().topLeft(), icon);
}

// A null list gives an empty list of lines.
QStringList ListLines(const QListWidget* list) {
    QStringList lines;
    if (list)
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Sample

WPage0::WPage0(WFontPropSheet* sheet)
    : WProdPage(IDD_SAMPLE_PAGE, 0, {}, 0, QStringLiteral("Sample")), m_pSheet(sheet) {
    setObjectName(QStringLiteral("samplePage"));
}

WPage0::~WPage0() {
    // Undoes any face install this page made while looking up its item; ForgetItem does the same
    // earlier when the item goes away.
    UndoFaceLookupInstall(m_ownInstall);
}

void WPage0::ForgetItem() {
    UndoFaceLookupInstall(m_ownInstall);
    m_pItem = nullptr;
}

QComboBox* WPage0::SizeBox() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_SAMPLE_SIZE));
}

QComboBox* WPage0::InstanceBox() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_SAMPLE_INSTANCE));
}

QRect WPage0::SampleArea() const {
    QWidget* area = GetDlgItem(IDC_SAMPLE_AREA);
    return area ? area->geometry() : QRect();
}

void WPage0::OnInitDialog() {
    WProdPage::OnInitDialog();
    // The instance choice stays hidden unless OfferInstances finds names to put in it.
    if (QComboBox* instances = InstanceBox()) instances->hide();
    m_pItem = m_pSheet->Item();
    if (!m_pItem) return; // the font went and the sheet is closing
    SetPageFontName(this, m_pSheet->FontName());
    QComboBox* sizes = SizeBox();
    if (sizes) {
        for (const std::string& size : SampleSizes()) sizes->addItem(FromAnsi(size));
        // Starts on the size entry at kDefaultSizeIndex.
        sizes->setCurrentIndex(kDefaultSizeIndex);
        // Every size entry shows without scrolling the dropped-down list.
        sizes->setMaxVisibleItems(static_cast<int>(SampleSizes().size()));
        // The template's height includes the dropped-down list.
        sizes->resize(sizes->width(), sizes->sizeHint().height());
    }
    // The label after the size box keeps its whole word in a wider dialog font.
    for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->text() == QStringLiteral("Points"))
            label->resize(label->sizeHint().width(), label->height());
    OfferInstances();
    m_strSample = FromAnsi(LoadString(IDS_SAMPLE_TEXT));
    ShowMissingCharacters();
    // The face is looked up, and possibly installed, only when the item lacks a logical font or
    // text metrics; the result is kept so the install can be undone later.
    if (!m_pItem->m_bHasLogFont || !m_pItem->m_bHasTextMetric) m_ownInstall = LookUpFace(*m_pItem);
    m_sampleFont = PageLogFont(*m_pItem);
    if (QWidget* frame = GetDlgItem(IDC_TYPE_ICON)) frame->hide();
    // Applies the default size before the signals are connected, so the first paint uses it and
    // setting up fires no handler.
    ApplySize();
    if (sizes) {
        connect(sizes, &QComboBox::currentIndexChanged, this, [this](int) { ApplySize(); });
        connect(sizes, &QComboBox::editTextChanged, this, &WPage0::OnSizeEdited);
    }
}

void WPage0::OfferInstances() {
    QComboBox* instances = InstanceBox();
    if (!instances || !m_pItem) return;
    // A font with no instance names keeps the choice hidden, and the sample draws the default.
    const std::vector<std::string> names = SampleInstanceNames(*m_pItem);
    if (names.empty()) return;
    instances->setEditable(false);
    for (const std::string& name : names) instances->addItem(FromAnsi(name));
    instances->setCurrentIndex(0);
    // Its size hint then measures the names: the box was shown empty, which fixed the hint before.
    instances->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The dropped-down list shows at most 20 names at a time.
    instances->setMaxVisibleItems(std::min(static_cast<int>(names.size()), 20));
    // The template's height includes the dropped-down list; its list shows the whole names.
    instances->resize(instances->width(), instances->sizeHint().height());
    // The dropped-down list is made 24 pixels wider than its widest name.
    instances->view()->setMinimumWidth(instances->view()->sizeHintForColumn(0) + 24);
    instances->setToolTip(instances->currentText());
    // The choice widens over the name field for its longest name, and the name field ends where it
    // begins.
    if (QWidget* name = GetDlgItem(IDC_PROP_FONT_NAME)) {
        // Falls back to 96 DPI when the widget reports no positive logical DPI.
        const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
        const int gap = DialogUnitsToPixelsX(3, dpi);
        const QRect box = instances->geometry();
        // InstanceChoiceLeft works out the box's new left edge from the name field's start, a
        // 40-dialog-unit minimum, the gap, the box's current edges and its hinted width. The box
        // keeps its right edge, and the name field is shrunk to end one gap before the box, never
        // below zero width.
        const int left = InstanceChoiceLeft(name->x(), DialogUnitsToPixelsX(40, dpi), gap, box.left(),
                                            box.left() + box.width(), instances->sizeHint().width());
        instances->setGeometry(left, box.top(), box.left() + box.width() - left, box.height());
        name->resize(std::max(left - gap - name->x(), 0), name->height());
    }
    instances->show();
    connect(instances, &QComboBox::currentIndexChanged, this, [this, instances](int index) {
        // The chosen index maps to that instance's coordinates; with no item, empty coordinates
        // ask for the default instance.
        m_sampleInstance = m_pItem ? SampleInstanceCoordinates(*m_pItem, index) : std::vector<double>();
        instances->setToolTip(instances->currentText());
        update();
    });
}

void WPage0::ShowMissingCharacters() {
    QLabel* line = qobject_cast<QLabel*>(GetDlgItem(IDC_SAMPLE_MISSING));
    if (!line || !m_pItem) return;
    // Said rather than drawn in a substitute, which would pass for the font's own.
    const auto codes = FontCharacterMap(*m_pItem);
    const QList<uint> text = m_strSample.toUcs4();
    const bool missing =
        codes && !MissingCodePoints(*codes, std::u32string(text.begin(), text.end())).empty();
    line->setText(missing ? FromAnsi(LoadString(IDS_SAMPLE_MISSING)) : QString());
    line->setVisible(missing);
}

QLabel* WPage0::MissingLine() const {
    return qobject_cast<QLabel*>(GetDlgItem(IDC_SAMPLE_MISSING));
}

void WPage0::ApplySize() {
    QComboBox* sizes = SizeBox();
    if (!sizes || sizes->currentIndex() < 0) return;
    // The selected entry's text is parsed into points, and SampleHeight turns points and vertical
    // DPI into the logical font's height.
    m_nPointSize = ParseSampleSize(ToAnsi(sizes->itemText(sizes->currentIndex())));
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    m_sampleFont.lfHeight = SampleHeight(dpi, m_nPointSize);
    // The font's own proportions: the width follows the height.
    m_sampleFont.lfWidth = 0;
    update();
}

void WPage0::OnSizeEdited(const QString& text) {
    // Typed text that matches no entry is ignored, so the size stays as it was.
    const int entry = MatchSizeEntry(ToAnsi(text));
    if (entry < 0) return;
    QComboBox* sizes = SizeBox();
    if (sizes->currentIndex() != entry) {
        // The blocker keeps setCurrentIndex from firing currentIndexChanged, which would apply the
        // size a second time. setEditText then puts back the typed text that the index change
        // replaced.
        QSignalBlocker block(sizes);
        sizes->setCurrentIndex(entry);
        sizes->setEditText(text);
    }
    ApplySize();
}

std::unique_ptr<PageFont> WPage0::MakeSampleFont() const {
    // With no item the outline file is empty, so PageFont looks the face up by name. The chosen
    // instance's coordinates are empty when the default is wanted.
    OutlineFile file = m_pItem ? OutlineFileToDraw(*m_pItem) : OutlineFile();
    file.coordinates = m_sampleInstance;
    return std::make_unique<PageFont>(m_sampleFont, file);
}

void WPage0::paintEvent(QPaintEvent*) {
    // The sample font is rebuilt on every paint, under a wait cursor, so size and instance changes
    // take effect after update().
    platform::WaitCursor wait(TheApp().Ui());
    QPainter painter(this);
    const std::unique_ptr<PageFont> made = MakeSampleFont();
    const PageFont& font = *made;
    QRect area = SampleArea();
    if (area.isValid()) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(palette().color(QPalette::Base));
        // The rectangle is shrunk by one pixel so its 1-pixel border lies inside the area; the
        // text is clipped to the inside so it cannot draw over that border.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        const QRect inside = area.adjusted(1, 1, -1, -1);
        painter.setClipRect(inside);
        painter.setPen(palette().color(QPalette::Text));
        const std::vector<std::string> lines =
            WrapText(ToAnsi(m_strSample), inside.width(), [&font](const std::string& s) {
                return static_cast<int>(font.Advance(FromAnsi(s)) + 0.5);
            });
        qreal y = inside.top();
        for (const std::string& line : lines) {
            // Stops once a line's top reaches the bottom; a line only partly inside is cut by the
            // clip.
            if (y >= inside.bottom()) break;
            font.Draw(painter, QPointF(inside.left(), y), FromAnsi(line));
            y += font.LineHeight();
        }
        painter.setClipping(false);
    }
    DrawPageTypeIcon(this, painter, m_pSheet->TypeIcon());
}

// ---------------------------------------------------------------------------------------------
// Info

WPage1::WPage1(WFontPropSheet* sheet)
    : WProdPage(IDD_INFO_PAGE, 0, {}, 0, QStringLiteral("Info")), m_pSheet(sheet) {
    setObjectName(QStringLiteral("infoPage"));
}

QListWidget* WPage1::List() const {
    return qobject_cast<QListWidget*>(GetDlgItem(IDC_INFO_LIST));
}

QStringList WPage1::Lines() const {
    return ListLines(List());
}

void WPage1::OnInitDialog() {
    WProdPage::OnInitDialog();
    SetPageFontName(this, m_pSheet->FontName());
    if (QWidget* frame = GetDlgItem(IDC_TYPE_ICON)) frame->hide();
    QListWidget* list = List();
    if (!list) return;
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // The Info lines use tab stops every 32 dialog units at the horizontal DPI, falling back to 96
    // DPI.
    list->setItemDelegate(new TabbedLineDelegate(list, DialogUnitsToPixelsX(32, dpi)));
    list->setTextElideMode(Qt::ElideNone);
    // Without an item the list stays empty, but the delegate is still set.
    if (const FontItem* item = m_pSheet->Item())
        for (const std::string& line : InfoLines(*item)) list->addItem(FromAnsi(line));
}

void WPage1::paintEvent(QPaintEvent*) {
    platform::WaitCursor wait(TheApp().Ui());
    QPainter painter(this);
    DrawPageTypeIcon(this, painter, m_pSheet->TypeIcon());
}

// ---------------------------------------------------------------------------------------------
// Character Set

WCharGrid::WCharGrid(WPage2* page) : WGridPicker(page), m_pPage(page) {
    setObjectName(QStringLiteral("charGrid"));
}

void WCharGrid::SetCellFont(const platform::LOGFONTA& lf, const OutlineFile& outline) {
    // Replaces the cell font, then repaints the grid with it.
    m_pFont = std::make_unique<PageFont>(lf, outline);
    update();
}

void WCharGrid::DrawCell(QPainter& painter, int item, const QRect& cell) {
    painter.fillRect(cell, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::ButtonText));
    const char32_t code = m_pPage->CodeOfItem(item);
    // The block view draws the code point itself; the character-set view draws the code's low byte
    // as one ANSI character through FromAnsi.
    const QString text = m_pPage->InBlockView() ? QString::fromUcs4(&code, 1)
                                                : FromAnsi(std::string(1, static_cast<char>(code & 0xFF)));
    // Without a cell font the cell is drawn in the painter's current font.
    if (m_pFont)
        m_pFont->Draw(painter, QPointF(cell.left() + 3, cell.top() + 3), text);
    else
        painter.drawText(cell.adjusted(3, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
}

void WCharGrid::DrawSelection(int item, bool on) {
    // Selecting a cell first refreshes the name and code labels, then the base draws the
    // selection.
    if (on && item >= 0) m_pPage->ShowCharacterLabels(item);
    WGridPicker::DrawSelection(item, on);
}

void WCharGrid::CurrentCleared() {
    // No character is current: the labels name none rather than a character not in the grid.
    m_pPage->SetLabels(FromAnsi(EmptyCharacterNameLabel()), FromAnsi(EmptyAnsiCodeLabel()));
    // Resetting to -1 makes the next hover over any cell count as a change.
    m_nLastChar = -1;
}

void WCharGrid::NotifyHover(int item) {
    const int code = static_cast<int>(m_pPage->CodeOfItem(item));
    // Hover compares codes, not items, so moving within one cell, or onto a cell with the same
    // code, changes nothing.
    if (code == m_nLastChar) return;
    DrawSelection(CurrentItem(), false);
    SetCurrent(item);
    DrawSelection(item, true);
    m_nLastChar = code;
}

void WCharGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Mouse events with no change of position are dropped, so the base picker only sees real
    // moves.
    if (at == m_lastMouse) return;
    m_lastMouse = at;
    WGridPicker::mouseMoveEvent(event);
}

WPage2::WPage2(WFontPropSheet* sheet)
    : WProdPage(IDD_CHARSET_PAGE, 0, {}, 0, QStringLiteral("Character Set")), m_pSheet(sheet) {
    setObjectName(QStringLiteral("charsetPage"));
    // The labels hold the empty texts until a character is current.
    m_strName = FromAnsi(EmptyCharacterNameLabel());
    m_strCode = FromAnsi(EmptyAnsiCodeLabel());
}

WPage2::~WPage2() {
    UndoFaceLookupInstall(m_ownInstall);
}

void WPage2::ForgetItem() {
    UndoFaceLookupInstall(m_ownInstall);
    m_pItem = nullptr;
}

void WPage2::SetLabels(const QString& name, const QString& code) {
    m_strName = name;
    m_strCode = code;
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_CHAR_NAME))) {
        label->setText(name);
        // A character's Unicode name may be longer than the field.
        label->setToolTip(InBlockView() ? name : QString());
    }
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_CHAR_CODE))) label->setText(code);
}

void WPage2::OnInitDialog() {
    m_pItem = m_pSheet->Item();
    // A missing item skips the whole setup, including the base OnInitDialog at the end.
    if (!m_pItem) return; // the font went and the sheet is closing
    SetPageFontName(this, m_pSheet->FontName());
    // Each label sits where its group box was, 10 pixels lower, sunken; the boxes go out of sight.
    const std::pair<unsigned, unsigned> placing[] = {{IDC_CHAR_CODE, IDC_CHAR_CODE_FRAME},
                                                     {IDC_CHAR_NAME, IDC_CHAR_NAME_FRAME}};
    for (const auto& [labelId, boxId] : placing) {
        auto* label = qobject_cast<QLabel*>(GetDlgItem(labelId));
        QWidget* box = GetDlgItem(boxId);
        if (!label || !box) continue;
        // Each label takes its group box's rectangle, moved down 10 pixels at the top.
        label->setGeometry(box->geometry().adjusted(0, 10, 0, 0));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        // The box is shrunk to nothing and hidden, so only the label shows.
        box->setGeometry(0, 0, 0, 0);
        box->hide();
    }
    if (!m_pItem->m_bHasLogFont || !m_pItem->m_bHasTextMetric) m_ownInstall = LookUpFace(*m_pItem);
    const CharGridSetup setup = PrepareCharGrid(*m_pItem);
    m_cellFont = setup.cellFont;
    m_nFirstCode = setup.firstCode;
    m_nLastCode = setup.lastCode;
    // Puts the stored texts into the labels now that they have been moved.
    SetLabels(m_strName, m_strCode);
    m_pGrid = new WCharGrid(this);
    // The grid takes over the template's placeholder control.
    m_pGrid->TakeOver(GetDlgItem(IDC_CHAR_GRID));
    GridPickerConfig config;
    // 60-pixel cells, 20 rows by 20 columns; the count of cells comes from the prepared setup.
    config.cellSize = 60;
    config.style = kGrid3d | kGridRightClickCells;
    config.count = setup.count;
    config.rows = 20;
    config.columns = 20;
    config.firstItem = 0;
    m_pGrid->Configure(config);
    m_pGrid->SetCellFont(m_cellFont, OutlineFileToDraw(*m_pItem));
    if (QWidget* frame = GetDlgItem(IDC_TYPE_ICON)) frame->hide();
    if (QComboBox* blocks = BlockBox()) {
        blocks->setEditable(false);
        // The template's height includes the dropped-down list.
        blocks->resize(blocks->width(), blocks->sizeHint().height());
        // The first entry is the Windows character set view, and the blocks follow, so combo index
        // i shows block i - 1 and index 0 shows block -1, the character-set view.
        blocks->addItem(FromAnsi(LoadString(IDS_WINDOWS_CHARACTER_SET)));
        // When the map cannot be read, no blocks are listed and only the character-set view
        // remains.
        if (const auto codes = FontCharacterMap(*m_pItem)) {
            m_codes = *codes;
            m_blocks = MeasureCoverage(m_codes).blocks;
        }
        for (const BlockCoverage& block : m_blocks) blocks->addItem(QString::fromStdString(block.name));
        blocks->setCurrentIndex(0);
        // The box is narrow beside the name; its list shows the whole names.
        blocks->view()->setMinimumWidth(blocks->view()->sizeHintForColumn(0) + 24);
        connect(blocks, &QComboBox::currentIndexChanged, this, [this](int index) { ShowBlock(index - 1); });
    }
    // The base hooks context help onto every child, the grid included.
    WProdPage::OnInitDialog();
}

QComboBox* WPage2::BlockBox() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_CHAR_BLOCK));
}

char32_t WPage2::CodeOfItem(int item) const {
    // In the character-set view an item is an offset from the first code: with a first code of 32,
    // item 0 is code 32. In a block view, an item outside the block's codes gives 0.
    if (m_nBlock < 0) return static_cast<char32_t>(m_nFirstCode + item);
    return item >= 0 && static_cast<size_t>(item) < m_blockCodes.size()
               ? m_blockCodes[static_cast<size_t>(item)]
               : 0;
}

void WPage2::ShowCharacterLabels(int item) {
    const char32_t code = CodeOfItem(item);
    if (InBlockView()) {
        // A character Windows-1252 cannot spell has no ANSI code: the line stays empty.
        const int ansi = AnsiCodeOf(code);
        SetLabels(FromAnsi(UnicodeCharacterLabel(code)),
                  ansi >= 0 ? FromAnsi(AnsiCodeLabel(ansi)) : QString());
    } else {
        // In the character-set view the code is itself the ANSI code.
        const int ansi = static_cast<int>(code);
        SetLabels(FromAnsi(CharacterNameLabel(ansi)), FromAnsi(AnsiCodeLabel(ansi)));
    }
}

void WPage2::ShowBlock(int block) {
    // Nothing happens without a grid or for an index past the last block; any negative index
    // selects the character-set view.
    if (!m_pGrid || block >= static_cast<int>(m_blocks.size())) return;
    m_nBlock = block < 0 ? -1 : block;
    m_blockCodes = m_nBlock < 0 ? std::vector<char32_t>()
                                : CodesInBlock(m_codes, m_blocks[static_cast<size_t>(m_nBlock)]);
    // The character-set view has one cell per code from first to last: 32 to 255 gives 224 cells.
    m_pGrid->SetCount(m_nBlock < 0 ? m_nLastCode - m_nFirstCode + 1 : static_cast<int>(m_blockCodes.size()));
    // Refreshes the labels because the same current item now stands for another code.
    if (m_pGrid->CurrentItem() >= 0) ShowCharacterLabels(m_pGrid->CurrentItem());
    m_pGrid->update();
}

void WPage2::paintEvent(QPaintEvent*) {
    platform::WaitCursor wait(TheApp().Ui());
    QPainter painter(this);
    DrawPageTypeIcon(this, painter, m_pSheet->TypeIcon());
}

// ---------------------------------------------------------------------------------------------
// Waterfall

WWaterfallView::WWaterfallView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("waterfallLines"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void WWaterfallView::SetFonts(const platform::LOGFONTA& lf, const OutlineFile& outline, int dpi) {
    // Builds one PageFont per waterfall size each time it is called, replacing the old lines.
    m_lines.clear();
    for (int points : WaterfallSizes()) {
        platform::LOGFONTA sized = lf;
        sized.lfHeight = SampleHeight(dpi, points);
        // A zero width keeps the font's own proportions at each height.
        sized.lfWidth = 0;
        m_lines.push_back({points, std::make_unique<PageFont>(sized, outline)});
    }
    updateGeometry();
    adjustSize();
    update();
}

void WWaterfallView::SetText(const QString& text) {
    m_strText = text;
    adjustSize();
    update();
}

int WWaterfallView::LabelWidth() const {
    // The size column fits three digits in the widget's own font, plus 8 pixels.
    return fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8;
}

std::vector<std::pair<int, int>> WWaterfallView::LineTops() const {
    std::vector<std::pair<int, int>> tops;
    // Lines start 2 pixels down. Each line takes the taller of the font's line height and the
    // widget font's height, so small sizes still fit their labels: a line height of 6 beside a
    // widget font of 16 takes 16.
    qreal y = 2;
    for (const Line& line : m_lines) {
        tops.emplace_back(static_cast<int>(y), line.points);
        y += std::max<qreal>(line.font->LineHeight(), fontMetrics().height());
    }
    return tops;
}

QSize WWaterfallView::sizeHint() const {
    // The 4 pixels of height are the 2-pixel margins above and below. The width is the widest
    // sample advance, plus the label column, plus 8 pixels.
    qreal width = 0, height = 4;
    for (const Line& line : m_lines) {
        width = std::max(width, line.font->Advance(m_strText));
        height += std::max<qreal>(line.font->LineHeight(), fontMetrics().height());
    }
    return QSize(LabelWidth() + static_cast<int>(width) + 8, static_cast<int>(height));
}

void WWaterfallView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    const std::vector<std::pair<int, int>> tops = LineTops();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // The tops come from LineTops, so painting uses the same spacing as the size hint.
        const qreal top = tops[i].first;
        const PageFont& font = *m_lines[i].font;
        // The size sits on the line's baseline, in the page's own font.
        const qreal baseline = top + std::max<qreal>(font.Ascent(), fontMetrics().ascent());
        painter.drawText(QPointF(4, baseline), QString::number(m_lines[i].points));
        // The sample's top is set one ascent above the shared baseline, so its baseline lines up
        // with the label's.
        font.Draw(painter, QPointF(LabelWidth(), baseline - font.Ascent()), m_strText);
    }
}

WPage3::WPage3(WFontPropSheet* sheet)
    : WProdPage(IDD_WATERFALL_PAGE, 0, {}, 0, QStringLiteral("Waterfall")), m_pSheet(sheet) {
    setObjectName(QStringLiteral("waterfallPage"));
}

QLineEdit* WPage3::TextBox() const {
    return qobject_cast<QLineEdit*>(GetDlgItem(IDC_WATERFALL_TEXT));
}

std::string WPage3::Text() const {
    // Without the app object, WaterfallText is given an empty string.
    return WaterfallText(HasApp() ? TheApp().m_strWaterfallText : std::string());
}

void WPage3::OnInitDialog() {
    m_pItem = m_pSheet->Item();
    if (!m_pItem) return; // the font went and the sheet is closing
    SetPageFontName(this, m_pSheet->FontName());
    if (QWidget* frame = GetDlgItem(IDC_TYPE_ICON)) frame->hide();
    // The lines scroll inside the frame of the template: the larger sizes need more room.
    if (QWidget* area = GetDlgItem(IDC_WATERFALL_AREA)) {
        // The scroll area takes the template frame's rectangle and its control id, and the frame
        // itself is hidden.
        m_pScroll = new QScrollArea(this);
        m_pScroll->setObjectName(QStringLiteral("waterfallArea"));
        m_pScroll->setProperty("controlId", static_cast<unsigned>(IDC_WATERFALL_AREA));
        m_pScroll->setGeometry(area->geometry());
        m_pScroll->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_pScroll->setBackgroundRole(QPalette::Base);
        area->hide();
        m_pView = new WWaterfallView(m_pScroll);
        const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
        // The fonts are sized with the vertical DPI, falling back to 96.
        m_pView->SetFonts(PageLogFont(*m_pItem), OutlineFileToDraw(*m_pItem), dpi);
        m_pView->SetText(FromAnsi(Text()));
        m_pScroll->setWidget(m_pView);
        m_pScroll->show();
    }
    if (QLineEdit* box = TextBox()) {
        // Caps the text at kWaterfallTextMax characters.
        box->setMaxLength(static_cast<int>(kWaterfallTextMax));
        box->setText(FromAnsi(Text()));
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            // Each edit is stored in the app and then read back through Text() before the view
            // shows it.
            if (HasApp()) TheApp().m_strWaterfallText = ToAnsi(text);
            if (m_pView) m_pView->SetText(FromAnsi(Text()));
        });
    }
    // The base hooks context help onto every child, the lines included.
    WProdPage::OnInitDialog();
}

void WPage3::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawPageTypeIcon(this, painter, m_pSheet->TypeIcon());
}
