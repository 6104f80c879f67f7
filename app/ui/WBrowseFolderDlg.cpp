/*
 * A folder chooser with a name box, a list of the shown folder's subfolders and a combo box of the
 * drives that platform::CurrentImage() reports. ShowFolder is the one place the shown folder
 * changes. It normalises the path, refills the list and selects the matching drive. Activating a
 * list item and choosing a drive both lead into it. OK passes the shown folder and the typed text
 * to ResolveBrowseOk. That call either closes the dialog, leaving the chosen folder in
 * m_strFolder, or keeps it open for another try.
 */
#include "app/ui/WBrowseFolderDlg.h"

#include "app/browsefolder.h"
#include "app/ui/QtUiPort.h"
#include "platform/image.h"
#include "resources/strings.h"
#include "resources/ui/qtresources.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>

WBrowseFolderDlg::WBrowseFolderDlg(QWidget* parent, const std::string& initialFolder) : QDialog(parent) {
    setObjectName(QStringLiteral("browseFolderDialog"));
    setWindowTitle(FromAnsi(LoadString(IDS_BROWSE_TITLE)));
    setFont(FamilyDialogFont());
    auto* nameLabel = new QLabel(FromAnsi(LoadString(IDS_BROWSE_FOLDER_NAME)));
    m_pName = new QLineEdit;
    m_pName->setObjectName(QStringLiteral("folderName"));
    nameLabel->setBuddy(m_pName);
    auto* foldersLabel = new QLabel(FromAnsi(LoadString(IDS_BROWSE_FOLDERS)));
    m_pFolders = new QListWidget;
    m_pFolders->setObjectName(QStringLiteral("folderList"));
    foldersLabel->setBuddy(m_pFolders);
    auto* drivesLabel = new QLabel(FromAnsi(LoadString(IDS_BROWSE_DRIVES)));
    m_pDrives = new QComboBox;
    m_pDrives->setObjectName(QStringLiteral("driveList"));
    drivesLabel->setBuddy(m_pDrives);
    // Each drive is shown as "c: [type]", with a lowercase letter, and keeps its root, e.g. "C:\",
    // as item data. ShowFolder finds the drive to select by that data.
    for (const auto& drive : platform::CurrentImage().Drives())
        m_pDrives->addItem(QStringLiteral("%1: [%2]")
                               .arg(QChar::fromLatin1(drive.letter).toLower(),
                                    QString::fromLatin1(platform::DriveTypeName(drive.type))),
                           QString(QChar::fromLatin1(drive.letter)) + QStringLiteral(":\\"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &WBrowseFolderDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WBrowseFolderDlg::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_pName, 1, 0);
    grid->addWidget(foldersLabel, 2, 0);
    grid->addWidget(m_pFolders, 3, 0);
    grid->addWidget(drivesLabel, 4, 0);
    grid->addWidget(m_pDrives, 5, 0);
    grid->addWidget(buttons, 0, 1, 6, 1, Qt::AlignTop);
    resize(420, 320);

    connect(m_pFolders, &QListWidget::itemActivated, this, [this] { OpenItem(); });
    connect(m_pDrives, &QComboBox::activated, this, [this](int index) {
        const std::string root = ToAnsi(m_pDrives->itemData(index).toString());
        ShowFolder(root);
    });
    // This runs last because ShowFolder writes to the name box and the drive combo, so both must
    // already exist.
    ShowFolder(StartFolder(initialFolder));
}

void WBrowseFolderDlg::ShowFolder(const std::string& folder) {
    m_strFolder = NormalFolderPath(folder);
    m_pName->setText(FromAnsi(m_strFolder));
    m_pFolders->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    // A drive root such as "C:\" is exactly three characters and gets no ".." entry. Any longer
    // path, such as "C:\Fonts", gets one that leads up a level.
    if (m_strFolder.size() > 3) new QListWidgetItem(icon, QStringLiteral(".."), m_pFolders);
    for (const auto& name : SubfolderNames(m_strFolder))
        new QListWidgetItem(icon, FromAnsi(name), m_pFolders);
    if (!m_strFolder.empty()) {
        // The first three characters of a full path, e.g. "D:\" from "D:\Fonts\Old", match a
        // drive's item data. A path whose drive isn't listed leaves the combo as it was.
        const int drive = m_pDrives->findData(FromAnsi(m_strFolder.substr(0, 3)));
        if (drive >= 0) m_pDrives->setCurrentIndex(drive);
    }
}

void WBrowseFolderDlg::OpenItem() {
    QListWidgetItem* item = m_pFolders->currentItem();
    if (!item) return;
    if (item->text() == QStringLiteral(".."))
        ShowFolder(ParentFolder(m_strFolder));
    else
        ShowFolder(m_strFolder + (m_strFolder.back() == '\\' ? "" : "\\") + ToAnsi(item->text()));
}

void WBrowseFolderDlg::accept() {
    const BrowseOk ok = ResolveBrowseOk(m_strFolder, ToAnsi(m_pName->text()));
    // When the dialog stays open, the box goes back to the shown folder with its text selected, so
    // the next typing replaces it.
    if (!ok.close) {
        m_pName->setText(FromAnsi(m_strFolder));
        m_pName->selectAll();
        return;
    }
    // The resolved folder replaces the shown one, so the caller reads the result from m_strFolder
    // after the dialog is accepted.
    m_strFolder = ok.folder;
    QDialog::accept();
}
