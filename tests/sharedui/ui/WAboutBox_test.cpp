// The About box and the System Info dialog, offscreen.
#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "resources/strings.h"
#include "sharedui/ui/WAboutBox.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestImage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the image and ui exist before the app that takes ui.
// Passing false locates the shared configuration without showing any message box.
struct AboutFixture : testing::Test {
    TestImage image;
    ScriptedUi ui;
    WFontMgrApp app{ui};
    AboutFixture() { app.Config().LocateSharedConfig(false); }
};

// Finds a child label by its object name and returns null when there is none.
QLabel* Line(QWidget* box, const char* name) {
    return box->findChild<QLabel*>(QLatin1String(name));
}

TEST_F(AboutFixture, AboutBoxShowsTheProgramRecord) {
    WAboutBox box(ProgramAboutRecord(nullptr));
    box.show();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Kelvra TYPESTOW"));
    EXPECT_EQ(Line(&box, "aboutProduct")->text(), QStringLiteral("Kelvra TYPESTOW"));
    EXPECT_EQ(Line(&box, "aboutVersion")->text(), QStringLiteral("Version 6.00.112"));
    EXPECT_TRUE(Line(&box, "aboutNotice")->text().contains(QLatin1Char('\n')));
    EXPECT_TRUE(Line(&box, "aboutFreeSpace")->text().startsWith(QStringLiteral("Disk Space Free: ")));
    EXPECT_TRUE(Line(&box, "aboutFreeSpace")->text().endsWith(QStringLiteral(" KB (C:)")));
    // Each of these three lines is hidden when the program's record leaves it empty.
    for (const char* hidden : {"aboutExtra", "aboutCentred", "aboutFreeText"})
        EXPECT_TRUE(Line(&box, hidden)->isHidden()) << hidden;
    EXPECT_FALSE(box.findChild<QLabel*>(QStringLiteral("aboutIcon"))->pixmap().isNull());
}

TEST_F(AboutFixture, HiddenLinesCloseUp) {
    AboutRecord full = ProgramAboutRecord(nullptr);
    full.nFirstExtraId = IDS_CAPTION_ERROR;
    full.nExtraCount = 2;
    full.strFreeText = "Registered to the test";
    WAboutBox big(full);
    big.show();
    WAboutBox small(ProgramAboutRecord(nullptr));
    small.show();
    // Pending events are handled before the two boxes are measured.
    QApplication::processEvents();
    EXPECT_EQ(Line(&big, "aboutExtra")->text(), QStringLiteral("Error Warning"));
    // The record with extra and free text shows two more lines than the plain one. The test takes
    // 6 as the spacing between lines.
    const int spacing = 6;
    const int hidden =
        Line(&big, "aboutExtra")->height() + Line(&big, "aboutFreeText")->height() + 2 * spacing;
    // The heights differ by exactly those two lines and their spacing, so a hidden line takes up
    // no room.
    EXPECT_EQ(big.height() - small.height(), hidden);
    // The lines below move up by the same amount.
    EXPECT_EQ(Line(&big, "aboutFreeSpace")->y() - Line(&small, "aboutFreeSpace")->y(), hidden);
}

// Sends a left double-click at point (4, 4) inside the widget, with the matching screen position,
// and delivers it at once.
void DoubleClick(QWidget* widget) {
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(4, 4), widget->mapToGlobal(QPointF(4, 4)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The callback lambda captures nothing, so its run count lives in this global.
int g_callbackRuns = 0;

TEST_F(AboutFixture, IconDoubleClickRunsTheCallbackOrShowsCredits) {
    AboutRecord record = ProgramAboutRecord(nullptr);
    record.pfnIconDoubleClick = [] { ++g_callbackRuns; };
    g_callbackRuns = 0;
    {
        WAboutBox box(record);
        box.show();
        DoubleClick(box.findChild<QLabel*>(QStringLiteral("aboutIcon")));
        EXPECT_EQ(g_callbackRuns, 1);
        // After running the callback, the box is accepted and no longer visible.
        EXPECT_EQ(box.result(), QDialog::Accepted);
        EXPECT_FALSE(box.isVisible());
    }
    WAboutBox box(ProgramAboutRecord(nullptr));
    box.show();
    QString seen;
    // Without a callback the double-click opens a modal window. This zero-delay timer runs while
    // that window is up, records its object name and closes it, letting DoubleClick return.
    QTimer::singleShot(0, [&seen] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            seen = modal->objectName();
            modal->close();
        }
    });
    DoubleClick(box.findChild<QLabel*>(QStringLiteral("aboutIcon")));
    EXPECT_EQ(seen, QStringLiteral("creditsWindow"));
    // Closing the credits window leaves the About box open.
    EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutFixture, SystemInfoCategories) {
    image.WriteFile("C:\\KELVRA\\zeta.dll", "x");
    image.WriteFile("C:\\KELVRA\\Alpha.exe", "x");
    WSystemInfoDlg dialog;
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("sysInfoCategory"));
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(3), QStringLiteral("Kelvra EXEs & DLLs"));
    // The dialog opens on the last category, System DLLs.
    EXPECT_EQ(dialog.Category(), kSysInfoSystemDlls);
    EXPECT_EQ(dialog.Lines().value(0), QStringLiteral("File\tVersion\tDate\tSize"));
    combo->setCurrentIndex(kSysInfoPrograms);
    const QStringList programs = dialog.Lines();
    // A header plus the two files written above, sorted ignoring case.
    ASSERT_EQ(programs.size(), 3);
    EXPECT_TRUE(programs[1].startsWith(QStringLiteral("Alpha.exe\t")));
    EXPECT_TRUE(programs[2].startsWith(QStringLiteral("zeta.dll\t")));
    combo->setCurrentIndex(kSysInfoDisplay);
    // The display lines must match the facts of the screen the test runs on.
    const DisplayFacts screen = WSystemInfoDlg::ScreenFacts();
    EXPECT_TRUE(dialog.Lines().contains(FromAnsi(DisplayModeLine(screen.bitsPerPixel))));
    EXPECT_TRUE(dialog.Lines().contains(QStringLiteral("Display width:\t%1").arg(screen.width)));
}

TEST_F(AboutFixture, SystemInfoSaveWritesEveryCategoryAndSaysSo) {
    WSystemInfoDlg dialog;
    dialog.findChild<QComboBox*>(QStringLiteral("sysInfoCategory"))->setCurrentIndex(kSysInfoDisplay);
    // Saving writes every category to the file, not just the one shown.
    dialog.findChild<QPushButton*>(QStringLiteral("sysInfoSave"))->click();
    EXPECT_EQ(dialog.Category(), kSysInfoDisplay); // selected again afterwards
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "System info was saved to C:\\KELVRA\\sysinfo.txt.");
    EXPECT_EQ(ui.boxes[0].caption, "System Info");
    // Success is reported in an information box captioned System Info.
    EXPECT_EQ(ui.boxes[0].Icon(), platform::kMbIconInformation);
    const std::string text = image.ReadFile("C:\\KELVRA\\sysinfo.txt");
    EXPECT_EQ(text.rfind("System\r\n------\r\nPlatform:\tWindows 95\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nMode:\t"), std::string::npos);
    EXPECT_NE(text.find("System DLLs\r\n-----------\r\nFile\tVersion\tDate\tSize\r\n"), std::string::npos);
}

TEST_F(AboutFixture, SystemInfoSaveFailureIsReported) {
    image.WriteFile("C:\\KELVRA\\sysinfo.txt", "old");
    ASSERT_TRUE(platform::SetFileAttributes("C:\\KELVRA\\sysinfo.txt", platform::kAttrReadOnly));
    WSystemInfoDlg dialog;
    // Save returns 0 over a read-only report, shows the failure message and leaves the old
    // contents in place.
    EXPECT_EQ(dialog.Save(), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Unable to save system info to C:\\KELVRA\\sysinfo.txt.");
    EXPECT_EQ(image.ReadFile("C:\\KELVRA\\sysinfo.txt"), "old");
}

} // namespace
