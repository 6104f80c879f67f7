/*
 * Fills the coverage page when its dialog is set up. It reads the sheet's font item's character
 * map, measures which blocks and alphabets it covers, and adds one list line for each string
 * CoverageLines returns. It then installs a delegate that sets the tab-separated fields of those
 * lines in aligned columns. The delegate measures the lines once, when it is constructed, so it
 * must be installed after the items are added. Painting only draws the sheet's type icon where the
 * hidden frame sits.
 */
#include "properties/ui/WCoveragePage.h"

#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "properties/coverage.h"
#include "properties/ui/WFontPropSheet.h"
#include "properties/ui/pageparts.h"
#include "resources/resource.h"
#include "resources/strings.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The lines' tab-separated fields in columns as wide as their widest entry, so that the counts
// stand under each other whatever the length of a block's name.
class ColumnDelegate : public QStyledItemDelegate {
public:
    // Each column takes the width of its widest field plus two average character widths of
    // padding, all measured in the list's font. For example, with lines "Latin\t95" and "Greek and
    // Coptic\t40", column 0 is as wide as "Greek and Coptic" plus the padding. The last field of a
    // line sets no width, since nothing follows it.
    ColumnDelegate(QListWidget* list) : QStyledItemDelegate(list) {
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i) {
            const QStringList fields = list->item(i)->text().split(QLatin1Char('\t'));
            // A line without a tab is a heading and sets no column.
            for (int f = 0; f + 1 < fields.size(); ++f) {
                if (m_widths.size() <= f) m_widths.push_back(0);
                m_widths[f] =
                    qMax(m_widths[f], metrics.horizontalAdvance(fields[f]) + metrics.averageCharWidth() * 2);
            }
        }
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // The style draws only the item's background and selection, because its text is cleared;
        // each field is then drawn by hand at its column's left edge.
        const QStringList fields = opt.text.split(QLatin1Char('\t'));
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        painter->save();
        painter->setPen(opt.palette.color((opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                               : QPalette::Text));
        int x = opt.rect.left() + 2;
        for (int f = 0; f < fields.size(); ++f) {
            // The very wide rectangle keeps a field from being cut or elided by the rectangle's
            // width; only the row's height bounds it.
            painter->drawText(QRect(x, opt.rect.top(), 100000, opt.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, fields[f]);
            x += f < m_widths.size() ? m_widths[f] : 0;
        }
        painter->restore();
    }
    // The hint adds up the widths of the columns used by every field but the last, then the last
    // field's own advance, plus 4 pixels. For example, column widths {120} and a last field of 14
    // pixels give 4 + 120 + 14 = 138.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics metrics(option.font);
        const QStringList fields = index.data().toString().split(QLatin1Char('\t'));
        int width = 4 + metrics.horizontalAdvance(fields.back());
        for (int f = 0; f + 1 < fields.size() && f < m_widths.size(); ++f) width += m_widths[f];
        return QSize(width, metrics.height() + 1);
    }

private:
    QList<int> m_widths;
};

} // namespace

WCoveragePage::WCoveragePage(WFontPropSheet* sheet)
    : WProdPage(IDD_COVERAGE_PAGE, 0, {}, 0, FromAnsi(LoadString(IDS_COVERAGE_PAGE))), m_pSheet(sheet) {
    setObjectName(QStringLiteral("coveragePage"));
}

QListWidget* WCoveragePage::List() const {
    return qobject_cast<QListWidget*>(GetDlgItem(IDC_COVERAGE_LIST));
}

QStringList WCoveragePage::Lines() const {
    return ListLines(List());
}

void WCoveragePage::OnInitDialog() {
    WProdPage::OnInitDialog();
    SetPageFontName(this, m_pSheet->FontName());
    if (QWidget* frame = GetDlgItem(IDC_TYPE_ICON)) frame->hide();
    QListWidget* list = List();
    const FontItem* item = m_pSheet->Item();
    if (!list || !item) return;
    // Shows the wait cursor while the map is read and the coverage is measured.
    platform::WaitCursor wait(TheApp().Ui());
    // A font whose map cannot be read (a missing file) shows no characters.
    const auto codes = FontCharacterMap(*item);
    // When the map cannot be read, an empty code list is measured, so the list shows whatever
    // CoverageLines gives for no coverage.
    for (const std::string& line : CoverageLines(MeasureCoverage(codes ? *codes : std::vector<char32_t>())))
        list->addItem(FromAnsi(line));
    // This must come after the items are added: the delegate's constructor measures the column
    // widths from the lines present then.
    list->setItemDelegate(new ColumnDelegate(list));
    // Turns eliding off, so the delegate's columns and not the view decide how much of a line
    // shows.
    list->setTextElideMode(Qt::ElideNone);
}

void WCoveragePage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawPageTypeIcon(this, painter, m_pSheet->TypeIcon());
}
