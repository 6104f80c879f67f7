/*
 * Implements the program's user-interface port with Qt widgets. It covers message boxes that
 * return Windows-style button ids, the folder, group and icon-type dialogs, the modal run of the
 * main window, the splash screen, and the print, PDF and export choosers. Each method builds its
 * widget, runs it modally and turns the result back into the platform types. RunMainWindow
 * registers the window with the application while it runs and clears that pointer afterwards.
 */
#include "app/ui/QtUiPort.h"

#include "app/WFontMgrApp.h"
#include "app/ui/WBrowseFolderDlg.h"
#include "app/ui/WFontMgrDlg.h"
#include "groups/ui/WGroupIconTypeDlg.h"
#include "groups/ui/WInstallGroupDlg.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "resources/resource.h"
#include "resources/strings.h"
#include "sharedui/ui/WSplashWnd.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int QtUiPort::MessageBox(platform::WindowHandle owner, const std::string& text, const std::string& caption,
                         unsigned flags) {
    // The splash window keeps itself above other windows; a box of start-up belongs to it, so that
    // it shows above the splash instead of behind it. The splash may go while the box is up.
    QWidget* parent = owner ? static_cast<QWidget*>(owner) : CurrentSplash();
    // Held in a QPointer because the box can be destroyed during exec; the pointer then reads
    // null, and the box is not deleted a second time.
    QPointer<QMessageBox> box = new QMessageBox(parent);
    box->setWindowTitle(FromAnsi(caption));
    box->setText(FromAnsi(text));
    // Only the icon bits of flags are examined; an unlisted icon value gives no icon.
    switch (flags & platform::kMbIconMask) {
    case platform::kMbIconError:
        box->setIcon(QMessageBox::Critical);
        break;
    case platform::kMbIconQuestion:
        box->setIcon(QMessageBox::Question);
        break;
    case platform::kMbIconWarning:
        box->setIcon(QMessageBox::Warning);
        break;
    case platform::kMbIconInformation:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    const int defaultId = platform::DefaultButtonOf(flags);
    int escapeId = 0;
    // Every button gets AcceptRole and carries its Windows id in the "winId" property, which is
    // how the answer is read back after exec.
    for (int id : platform::ButtonsOf(flags)) {
        QPushButton* b =
            box->addButton(QString::fromLatin1(platform::ButtonName(id)), QMessageBox::AcceptRole);
        b->setProperty("winId", id);
        if (id == defaultId) box->setDefaultButton(b);
        // Escape maps to Cancel when present, or to OK when it is the only button; with neither,
        // escapeId stays 0.
        if (id == platform::kIdCancel || (id == platform::kIdOk && platform::ButtonsOf(flags).size() == 1)) {
            box->setEscapeButton(b);
            escapeId = id;
        }
    }
    box->exec();
    // With no clicked button to read, for instance when the box was destroyed during exec, the
    // answer falls back to the escape id, or else the default id.
    int answer = escapeId ? escapeId : defaultId;
    if (box) {
        if (auto* clicked = box->clickedButton()) answer = clicked->property("winId").toInt();
        delete box;
    }
    return answer;
}

platform::WindowHandle QtUiPort::ActiveWindow() {
    return QApplication::activeWindow();
}

void QtUiPort::BeginWaitCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUiPort::EndWaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

std::optional<std::string> QtUiPort::BrowseForFolder(platform::WindowHandle owner,
                                                     const std::string& initial) {
    WBrowseFolderDlg dialog(static_cast<QWidget*>(owner), initial);
    // A cancelled dialog gives nullopt; otherwise the result is the folder chosen in the dialog.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Folder();
}

platform::InstallGroupChoice QtUiPort::InstallGroupDialog(const platform::InstallGroupRequest& request) {
    // No owner: no main window exists while a group job asks.
    WInstallGroupDlg dialog(request, nullptr);
    // DoModal's result is handed back to the dialog, which turns it into the choice.
    return dialog.Choice(dialog.DoModal());
}

std::optional<int> QtUiPort::GroupIconTypeDialog() {
    WGroupIconTypeDlg dialog(QApplication::activeWindow());
    // Any result other than IDOK_BUTTON counts as a cancel.
    if (dialog.DoModal() != IDOK_BUTTON) return std::nullopt;
    return dialog.m_nIconType;
}

void QtUiPort::RunMainWindow() {
    WFontMgrDlg window;
    // The application's m_pMainDlg points at this stack window only while DoModal runs; afterwards
    // it is cleared, but only if it still points here.
    if (HasApp()) TheApp().m_pMainDlg = &window;
    // When TYPESTOW_SCREENSHOT names a file, a grab of the window is saved there one second after
    // the event loop starts, and the outcome is printed to stdout.
    const QByteArray shot = qgetenv("TYPESTOW_SCREENSHOT");
    if (!shot.isEmpty()) {
        // Once the window has shown and painted, as a user would first see it.
        QTimer::singleShot(1000, &window, [&window, shot] {
            const QString path = QString::fromLocal8Bit(shot);
            if (window.grab().save(path))
                std::printf("typestow: screenshot of the main window saved to %s\n", shot.constData());
            else
                std::printf("typestow: could not save the screenshot to %s\n", shot.constData());
            std::fflush(stdout);
        });
    }
    window.DoModal();
    if (HasApp() && TheApp().m_pMainDlg == &window) TheApp().m_pMainDlg = nullptr;
}

bool QtUiPort::ShowSplash(int showState, const std::string& status) {
    // The :: prefix calls the free splash functions rather than this method of the same name; on
    // failure no status is set and false is returned.
    if (!::ShowSplash(ProgramSplashRecord(nullptr), showState)) return false;
    ::SetSplashStatus(status);
    return true;
}

void QtUiPort::SetSplashStatus(const std::string& status) {
    ::SetSplashStatus(status);
}

void QtUiPort::CloseSplash() {
    ::CloseSplash();
}

bool QtUiPort::HostHasPrinter() const {
    return !QPrinterInfo::availablePrinters().isEmpty();
}

std::optional<platform::PrintChoice> QtUiPort::ChoosePdfFile(platform::WindowHandle owner) {
    QFileDialog dialog(static_cast<QWidget*>(owner), FromAnsi(LoadString(IDS_PRINT_SAVE_PDF_CAPTION)),
                       QDir::homePath(), QStringLiteral("PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("savePdfDialog"));
    // Qt's own dialog is used instead of the native one, and a name typed without a suffix gets
    // ".pdf".
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(FromAnsi(LoadString(IDS_PRINT_DOCUMENT)) + QStringLiteral(".pdf"));
    // Cancelling or selecting nothing gives nullopt; only outputFile is filled in the returned
    // choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    platform::PrintChoice choice;
    choice.outputFile = dialog.selectedFiles().first().toStdString();
    return choice;
}

std::optional<platform::UiPort::ExportTarget> QtUiPort::ChooseExportTarget(platform::WindowHandle owner,
                                                                           const std::string& suggestedName) {
    // One save dialog for both: the zip filter makes a .zip file (the dialog asks before one is
    // replaced), the folder filter a folder of that name.
    const QString zipFilter = FromAnsi(LoadString(IDS_EXPORT_ZIP_FILTER));
    const QString folderFilter = FromAnsi(LoadString(IDS_EXPORT_FOLDER_FILTER));
    QString chosenFilter = zipFilter;
    const QString path =
        QFileDialog::getSaveFileName(static_cast<QWidget*>(owner), FromAnsi(LoadString(IDS_EXPORT_CAPTION)),
                                     QDir::home().filePath(FromAnsi(suggestedName) + QStringLiteral(".zip")),
                                     zipFilter + QStringLiteral(";;") + folderFilter, &chosenFilter);
    if (path.isEmpty()) return std::nullopt;
    // The filter the user ended on decides the kind; with the folder filter, a ".zip" ending is
    // cut off so that the folder is named without it.
    const bool zip = chosenFilter == zipFilter;
    QString target = path;
    if (!zip && target.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) target.chop(4);
    // The export speaks the image's paths; drive Z: reaches every host folder.
    const auto windows = platform::WindowsPathOf(target.toStdString());
    // A host path that no drive of the image covers cannot be exported to and is treated as a
    // cancel.
    if (!windows) return std::nullopt;
    return ExportTarget{*windows, zip};
}

std::optional<platform::PrintChoice> QtUiPort::PrintDialog(platform::WindowHandle owner) {
    // Without a printer the dialog would offer nothing to print on; a PDF file always can be.
    if (!HostHasPrinter()) return ChoosePdfFile(owner);
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, static_cast<QWidget*>(owner));
    // Selection, page range, current page and print-to-file are turned off, so the dialog offers
    // only the printer and its settings.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    bool toPdf = false;
    // When a button box is found, an extra Save as PDF button goes into it; clicking it flags
    // toPdf and closes the dialog as rejected.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* pdf =
            buttons->addButton(FromAnsi(LoadString(IDS_PRINT_SAVE_PDF_BUTTON)), QDialogButtonBox::ActionRole);
        pdf->setObjectName(QStringLiteral("savePdfButton"));
        QObject::connect(pdf, &QPushButton::clicked, &dialog, [&dialog, &toPdf] {
            toPdf = true;
            dialog.done(QDialog::Rejected);
        });
    }
    const int result = dialog.exec();
    // toPdf is checked before the result because the PDF button closes the dialog with Rejected.
    if (toPdf) return ChoosePdfFile(owner);
    if (result != QDialog::Accepted) return std::nullopt;
    platform::PrintChoice choice;
    // The printer name, output file name and copy count are read from the QPrinter that the dialog
    // edited.
    choice.printerName = printer.printerName().toStdString();
    choice.outputFile = printer.outputFileName().toStdString();
    choice.copies = printer.copyCount();
    return choice;
}
