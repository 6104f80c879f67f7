// The splash window, offscreen.
#include "sharedui/ui/WSplashWnd.h"
#include "sharedui/welcome.h"
#include "tests/support/TestImage.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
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

} // namespace
