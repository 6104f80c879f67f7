#include "properties/ui/WCoveragePage.h"

#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "properties/coverage.h"
#include "properties/ui/PageParts.h"
#include "properties/ui/WFontPropSheet.h"
#include "resources/resource.h"
#include "resources/strings.h"

#include <QListWidget>
#include <QPainter>

WCoveragePage::WCoveragePage(WFontPropSheet* sheet)
    : WProdPage(IDD_COVERAGE_PAGE, 0, {}, 0, FromAnsi(LoadString(IDS_COVERAGE_PAGE))), m_pSheet(sheet) {
    setObjectName(QStringLiteral("coveragePage"));
}

QListWidget* WCoveragePage::List() const {
    return qobject_cast<QListWidget*>(GetDlgItem(IDC_COVERAGE_LIST));
}

QStringList WCoveragePage::Lines() const {
    QStringList lines;
    if (QListWidget* list = List())
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

void WCoveragePage::OnInitDialog() {
    WProdPage::OnInitDialog();
    SetPageFontName(this, m_pSheet->FontName());
    if (QWidget* frame = GetDlgItem(IDC_TYPE_ICON)) frame->hide();
    QListWidget* list = List();
    const FontItem* item = m_pSheet->Item();
    if (!list || !item) return;
    ShowLinesWithTabs(this, list);
    platform::WaitCursor wait(TheApp().Ui());
    // A font whose map cannot be read (a missing file) shows no characters.
    const auto codes = FontCharacterMap(*item);
    for (const std::string& line : CoverageLines(MeasureCoverage(codes ? *codes : std::vector<char32_t>())))
        list->addItem(FromAnsi(line));
}

void WCoveragePage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawPageTypeIcon(this, painter, m_pSheet->TypeIcon());
}
