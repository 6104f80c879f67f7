/*
 * Fills a one-column list from the request's rows, each with its row index and state icon, and
 * turns the button pressed plus the selected rows into an InstallGroupChoice. OnInitDialog builds
 * the list. OnCommand handles the buttons: Add Temp and Add Perm store the answer through Choose
 * before closing with IDOK_BUTTON, while Launch closes with its own id. Choice then maps the modal
 * result to an answer.
 */
#include "groups/ui/WInstallGroupDlg.h"

#include "app/ui/QtUiPort.h"
#include "dialogs/WHelp.h"
#include "resources/resource.h"
#include "resources/ui/qtresources.h"

#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QTreeWidget>
#include <algorithm>

namespace {

constexpr uint32_t kHelpContext = 19;
constexpr int kStateImageWidth = 15;
constexpr int kRowRole = Qt::UserRole + 1;

} // namespace

WInstallGroupDlg::WInstallGroupDlg(platform::InstallGroupRequest request, QWidget* parent)
    : WProdDialog(IDD_INSTALL_GROUP, IDR_GROUP_DLG_MENU, {{IDC_GROUP_FONTS, 0}}, false, parent),
      m_request(std::move(request)) {}

QTreeWidget* WInstallGroupDlg::FontList() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(IDC_GROUP_FONTS));
}

void WInstallGroupDlg::OnInitDialog() {
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_GROUP_NAME)))
        label->setText(label->text().left(127) + FromAnsi(m_request.groupName));

    QTreeWidget* list = FontList();
    if (!list) return;
    list->setObjectName(QStringLiteral("groupFonts"));
    list->setColumnCount(1);
    list->setIndentation(0);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(QHeaderView::Fixed);
    // The selection stays as visible as with the focus.
    QPalette palette = list->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                     palette.brush(QPalette::Active, QPalette::Highlight));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     palette.brush(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(palette);
    m_pImages = LoadImageList(IDB_INSTALL_STATES, kStateImageWidth, QColor(0, 0, 255));
    list->setIconSize(QSize(kStateImageWidth, kStateImageWidth));

    const std::vector<InstallGroupRow>& rows = m_request.rows;
    int widest = 0;
    const QFontMetrics metrics(list->font());
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(list, QStringList(FromAnsi(rows[i].text)));
        // Each item keeps its index into m_request.rows, so Choose can map a selected item back to
        // its row.
        item->setData(0, kRowRole, static_cast<qulonglong>(i));
        // A state with no image in the loaded strip leaves the row without an icon.
        if (rows[i].state < m_pImages.size()) item->setIcon(0, m_pImages[rows[i].state]);
        widest = std::max(widest, metrics.horizontalAdvance(item->text(0)));
    }
    // The text's width and room for the state image; never less than Qt needs for the whole row.
    list->resizeColumnToContents(0);
    // For example, a widest text of 100 px gives a 125 px section, unless Qt's own fit is wider.
    list->header()->resizeSection(0, std::max(widest + 25, list->columnWidth(0)));
    // The first row starts focused and selected, so a button pressed at once acts on it; an empty
    // list starts with nothing selected.
    if (QTreeWidgetItem* first = list->topLevelItem(0)) {
        list->setFocus();
        list->setCurrentItem(first);
        first->setSelected(true);
    }
}

void WInstallGroupDlg::Choose(InstallGroupButton button) {
    std::vector<bool> selected(m_request.rows.size(), false);
    if (QTreeWidget* list = FontList())
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            const auto row = static_cast<size_t>(item->data(0, kRowRole).toULongLong());
            // An index outside the rows is ignored, and that row stays unselected.
            if (item->isSelected() && row < selected.size()) selected[row] = true;
        }
    // The list keeps the rows' order, so the choice follows the list from the top.
    m_choice = InstallGroupAnswer(button, m_request.rows, selected);
    // Only Add Temp and Add Perm reach this line, so m_nInstallMode keeps its default of 2 after
    // Launch or Cancel.
    m_nInstallMode = m_choice.installMode;
}

bool WInstallGroupDlg::OnCommand(unsigned id) {
    switch (id) {
    case IDC_LAUNCH:
        done(IDC_LAUNCH);
        return true;
    case IDC_ADD_TEMP:
    case IDC_ADD_PERM:
        Choose(id == IDC_ADD_PERM ? InstallGroupButton::AddPerm : InstallGroupButton::AddTemp);
        done(IDOK_BUTTON);
        return true;
    case ID_HELP:
        help::ShowContext(this, kHelpContext);
        return true;
    case ID_GRP_SELECT_ALL:
        if (QTreeWidget* list = FontList()) list->selectAll();
        return true;
    default:
        return WProdDialog::OnCommand(id);
    }
}

platform::InstallGroupChoice WInstallGroupDlg::Choice(int result) const {
    // IDOK_BUTTON comes only after Choose has stored m_choice. Any result other than IDOK_BUTTON
    // or IDC_LAUNCH, such as closing the window, counts as Cancel with no rows chosen.
    if (result == IDOK_BUTTON) return m_choice;
    return InstallGroupAnswer(result == IDC_LAUNCH ? InstallGroupButton::Launch : InstallGroupButton::Cancel,
                              m_request.rows, {});
}
