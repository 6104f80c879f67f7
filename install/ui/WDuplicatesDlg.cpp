/*
 * Find Duplicates lists one row per file of each duplicated full name, refilled from
 * FindDuplicates when the dialog opens, when the Source box is toggled and after each action.
 * Every row stores two indexes into m_fonts, so the current row leads back to its DuplicateFont
 * and DuplicateFile. The buttons follow the file's kind: Uninstall is enabled for an installed
 * file and Delete for a Source file. An action turns the file back into a list item and runs the
 * panes' own batch through a ChosenFontsPane, then refills.
 */
#include "install/ui/WDuplicatesDlg.h"

#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "dialogs/WHelp.h"
#include "install/panecommands.h"
#include "platform/text.h"
#include "resources/resource.h"
#include "resources/strings.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Both roles sit on column 0: the index of the font in m_fonts and the index of the file within
// that font's files.
constexpr int kFontRole = Qt::UserRole + 1;
constexpr int kFileRole = Qt::UserRole + 2;
constexpr uint32_t kHelpContext = 33454;

} // namespace

WDuplicatesDlg::WDuplicatesDlg(QWidget* parent) : WProdDialog(IDD_DUPLICATES, 0, {}, false, parent) {
    setObjectName(QStringLiteral("duplicatesDlg"));
}

QTreeWidget* WDuplicatesDlg::List() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(IDC_DUP_LIST));
}

void WDuplicatesDlg::OnInitDialog() {
    QTreeWidget* list = List();
    if (!list) return;
    list->setHeaderLabels(FromAnsi(LoadString(IDS_DUPLICATE_COLUMNS)).split(QLatin1Char(';')));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    connect(list, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    if (auto* source = qobject_cast<QCheckBox*>(GetDlgItem(IDC_DUP_SOURCE))) {
        // Without a Source folder there is nothing to include.
        source->setEnabled(!TheApp().m_strLastFolder.empty());
        connect(source, &QCheckBox::toggled, this, [this] { Refill(); });
    }
    Refill();
}

void WDuplicatesDlg::Refill() {
    QTreeWidget* list = List();
    if (!list) return;
    const auto* source = qobject_cast<QCheckBox*>(GetDlgItem(IDC_DUP_SOURCE));
    {
        // The wait cursor lives only for the search in this block, not for filling the tree.
        platform::WaitCursor wait(TheApp().Ui());
        m_fonts = FindDuplicates(source && source->isChecked() ? TheApp().m_strLastFolder : std::string());
    }
    list->clear();
    const QLocale locale;
    for (size_t f = 0; f < m_fonts.size(); ++f) {
        const DuplicateFont& font = m_fonts[f];
        for (size_t i = 0; i < font.files.size(); ++i) {
            const DuplicateFile& file = font.files[i];
            QStringList columns;
            // The name heads its files' rows.
            columns << (i == 0 ? FromAnsi(font.fullName) : QString()) << FromAnsi(file.kind)
                    << QString::fromLatin1(file.type == FT_TYPE1 ? "ATM" : "TTF") << FromAnsi(file.version)
                    << locale.toString(static_cast<qulonglong>(file.size))
                    << QLocale().toString(QDateTime::fromSecsSinceEpoch(file.mtime), QLocale::ShortFormat)
                    << FromAnsi(file.path);
            auto* row = new QTreeWidgetItem(list, columns);
            row->setData(0, kFontRole, static_cast<qulonglong>(f));
            row->setData(0, kFileRole, static_cast<qulonglong>(i));
            // Column 4 is the file size.
            row->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
    // Making the first row current gives the buttons a file to act on straight away.
    if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
    UpdateButtons();
}

const DuplicateFile* WDuplicatesDlg::CurrentFile(const DuplicateFont** font) const {
    const QTreeWidget* list = List();
    const QTreeWidgetItem* row = list ? list->currentItem() : nullptr;
    if (!row) return nullptr;
    const auto f = static_cast<size_t>(row->data(0, kFontRole).toULongLong());
    const auto i = static_cast<size_t>(row->data(0, kFileRole).toULongLong());
    // Indexes that fall outside the current m_fonts give no file instead of reading past the end.
    if (f >= m_fonts.size() || i >= m_fonts[f].files.size()) return nullptr;
    if (font) *font = &m_fonts[f];
    return &m_fonts[f].files[i];
}

void WDuplicatesDlg::UpdateButtons() {
    const DuplicateFile* file = CurrentFile(nullptr);
    // Any kind other than "Source" counts as installed, so Delete is enabled only for a Source
    // file.
    const bool installed = file && file->kind != "Source";
    if (QWidget* uninstall = GetDlgItem(IDC_DUP_UNINSTALL)) uninstall->setEnabled(installed);
    if (QWidget* remove = GetDlgItem(IDC_DUP_DELETE)) remove->setEnabled(file && !installed);
}

void WDuplicatesDlg::ActOnCurrent(bool uninstall) {
    const DuplicateFont* font = nullptr;
    const DuplicateFile* file = CurrentFile(&font);
    if (!file) return;
    FontItem* item = DuplicateListItem(*font, *file);
    // A null item means the file is no longer where the list says, so only the list is refreshed.
    if (!item) {
        Refill(); // the file went meanwhile
        return;
    }
    ChosenFontsPane pane({item}, this);
    if (uninstall)
        RunDeleteBatch(file->kind == "P" ? ListPaneKind::Permanent : ListPaneKind::Temporary, pane);
    else
        DeleteSourceFiles(pane);
    // The batch changed the installed and Source files, so m_fonts and the rows are read again.
    Refill();
}

bool WDuplicatesDlg::OnCommand(unsigned id) {
    switch (id) {
    case IDC_DUP_UNINSTALL:
        ActOnCurrent(true);
        return true;
    case IDC_DUP_DELETE:
        ActOnCurrent(false);
        return true;
    case ID_HELP:
        help::ShowContext(this, kHelpContext);
        return true;
    default:
        return WProdDialog::OnCommand(id);
    }
}
