// The splash window, offscreen, and the message boxes shown while it is up.
#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "platform/profile.h"
#include "sharedui/ui/WSplashWnd.h"
#include "sharedui/welcome.h"
#include "tests/support/TestImage.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(SplashWindow, NotShownForHiddenOrMinimizedStarts) {
    TestImage image;
    for (int state : {0, 2, 6, 7}) {
        EXPECT_EQ(ShowSplash(ProgramSplashRecord(nullptr), state), nullptr) << state;
        EXPECT_EQ(CurrentSplash(), nullptr);
        SetSplashStatus("ignored");
        CloseSplash(); // nothing to close, nothing to wait for
    }
}

TEST(SplashWindow, StatusAndTheMinimumTime) {
    TestImage image;
    WSplashWnd* splash = ShowSplash(ProgramSplashRecord(nullptr), 1);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(CurrentSplash(), splash);
    EXPECT_EQ(ShowSplash(ProgramSplashRecord(nullptr), 1), nullptr); // one at a time
    EXPECT_GE(splash->PaintedAt(), 0);
    EXPECT_EQ(splash->Status(), QStringLiteral("Enumerating Installed Fonts"));
    EXPECT_TRUE(splash->HasPicture());
    SetSplashStatus(std::string(120, 'x'));
    EXPECT_EQ(splash->Status(), QString(100, QLatin1Char('x')));
    QElapsedTimer timer;
    timer.start();
    const int64_t painted = splash->PaintedAt();
    CloseSplash();
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch() - painted, kSplashMinimumMs);
    EXPECT_EQ(CurrentSplash(), nullptr);
    // Once closed, a later close is immediate.
    timer.restart();
    CloseSplash();
    EXPECT_LT(timer.elapsed(), 200);
}

TEST(SplashWindow, DisablingItClosesItAfterTheMinimumTime) {
    TestImage image;
    WSplashWnd* splash = ShowSplash(ProgramSplashRecord(nullptr), 1);
    ASSERT_NE(splash, nullptr);
    const int64_t painted = splash->PaintedAt();
    splash->setEnabled(false);
    QElapsedTimer timer;
    timer.start();
    while (CurrentSplash() && timer.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(CurrentSplash(), nullptr);
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch() - painted, kSplashMinimumMs);
}

TEST(SplashWindow, PictureByColoursAndCaptionWithout) {
    TestImage image;
    const SplashRecord record = ProgramSplashRecord(nullptr);
    const std::pair<long, unsigned> cases[] = {{2, 153}, {16, 152}, {65536, 151}};
    for (const auto& [colours, id] : cases) {
        WSplashWnd splash(record, colours);
        EXPECT_EQ(splash.BitmapId(), id);
        EXPECT_TRUE(splash.HasPicture());
    }
    SplashRecord bare = record;
    bare.nBitmap256 = bare.nBitmap16 = bare.nBitmap2 = 0;
    bare.nFirstNoticeId = 0;
    bare.nNoticeCount = 0;
    bare.nStatusId = 0;
    bare.nLargeLineId = 0;
    WSplashWnd splash(bare, 16777216);
    EXPECT_FALSE(splash.HasPicture());
    EXPECT_TRUE(splash.StatusRect().isNull());
    // The picture area alone: 400 by 300 inside the border.
    EXPECT_EQ(splash.width(), kSplashDefaultWidth + 16);
    EXPECT_EQ(splash.height(), kSplashDefaultHeight + 16);
}

// The real splash window and message boxes; the main window only notes that start-up got there.
struct StartupPort : QtUiPort {
    bool reachedMainWindow = false;
    void RunMainWindow() override { reachedMainWindow = true; }
};

// What a message box showed while it was up, seen from outside it.
struct SeenBox {
    QString text;
    QWidget* parent = nullptr;
    // The box belongs to the splash window, which is up: the window system keeps it above.
    bool aboveSplash = false;
};

// Answers each message box that opens while `run` runs with its default button, noting what it saw.
std::vector<SeenBox> AnswerBoxes(const std::function<void()>& run) {
    std::vector<SeenBox> seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        WSplashWnd* splash = CurrentSplash();
        const bool above = splash && splash->isVisible() && box->parentWidget() == splash &&
                           box->windowHandle()->transientParent() == splash->windowHandle();
        seen.push_back({box->text(), box->parentWidget(), above});
        box->defaultButton()->click();
    });
    poll.start();
    run();
    return seen;
}

TEST(SplashWindow, MessageBoxesShowAboveIt) {
    TestImage image;
    StartupPort port;
    WSplashWnd* splash = ShowSplash(ProgramSplashRecord(nullptr), 1);
    ASSERT_NE(splash, nullptr);
    // A box without an owner belongs to the splash window while it is up, so it stays above it.
    auto seen = AnswerBoxes([&] { port.MessageBox(nullptr, "Up", "Notice", platform::kMbOk); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].aboveSplash);
    CloseSplash();
    seen = AnswerBoxes([&] { port.MessageBox(nullptr, "Gone", "Notice", platform::kMbOk); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].parent, nullptr);
}

TEST(SplashWindow, TheWarningOfAnInvalidFolderShowsAboveItAtStartUp) {
    TestImage image;
    platform::profile::Write("C:\\KELVRA\\TYPESTOW\\typestow.ini", "config", std::string("LastFolder"),
                             std::string("C:\\GONE"));
    StartupPort port;
    WFontMgrApp app(port);
    const auto seen = AnswerBoxes([&] { app.AppStartup(""); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Current font folder is invalid. Defaulting to Windows folder"));
    EXPECT_TRUE(seen[0].aboveSplash);
    EXPECT_TRUE(port.reachedMainWindow);
    EXPECT_EQ(CurrentSplash(), nullptr);
    app.AppShutdown();
}

} // namespace
