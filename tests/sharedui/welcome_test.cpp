// The splash window's rules without a window: colours, picture, program record, status and timing.
#include "resources/strings.h"
#include "sharedui/welcome.h"

#include <gtest/gtest.h>

namespace {

TEST(SplashRules, ColourCountByDepthAndPalette) {
    struct Case {
        int bits, planes;
        bool palette;
        int paletteSize;
        long colours;
    } cases[] = {
        {1, 1, false, 0, 2},      {4, 1, false, 0, 16},        {1, 4, false, 0, 16},
        {8, 1, true, 236, 236},   {8, 1, false, 0, 256},       {16, 1, true, 256, 65536},
        {15, 1, false, 0, 32768}, {24, 1, false, 0, 16777216}, {32, 1, false, 0, 16777216},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayColourCount(c.bits, c.planes, c.palette, c.paletteSize), c.colours)
            << c.bits << " bits x " << c.planes;
}

TEST(SplashRules, BitmapByColourCount) {
    const SplashRecord r = ProgramSplashRecord(nullptr);
    const std::pair<long, unsigned> cases[] = {{2, 153},   {3, 152},   {16, 152},
                                               {255, 152}, {256, 151}, {16777216, 151}};
    for (const auto& [colours, id] : cases) EXPECT_EQ(SplashBitmapId(r, colours), id) << colours;
}

TEST(SplashRules, ProgramRecord) {
    const SplashRecord r = ProgramSplashRecord(nullptr);
    EXPECT_STREQ(LoadString(r.nCaptionId), "Kelvra TYPESTOW");
    EXPECT_STREQ(LoadString(r.nLargeLineId), "Version 6.0");
    EXPECT_STREQ(LoadString(r.nStatusId), "Enumerating Installed Fonts");
    EXPECT_STREQ(LoadString(r.nOverPictureId), ""); // nothing is drawn over the picture
    EXPECT_EQ(r.nNoticeCount, 2u);
    EXPECT_EQ(r.nSmallPrintCount, 0u);
    EXPECT_EQ(SplashSmallPrintText(r), "");
}

TEST(SplashRules, HiddenAndMinimizedStartsShowNothing) {
    for (int state : {0, 2, 6, 7}) EXPECT_FALSE(SplashShowStateAllowed(state)) << state;
    for (int state : {1, 3, 4, 5, 8, 9, 10}) EXPECT_TRUE(SplashShowStateAllowed(state)) << state;
}

TEST(SplashRules, CloseWaitsOutFifteenHundredMilliseconds) {
    EXPECT_EQ(SplashRemainingMs(1000, 1000), 1500);
    EXPECT_EQ(SplashRemainingMs(1000, 1200), 1300);
    EXPECT_EQ(SplashRemainingMs(1000, 2499), 1);
    EXPECT_EQ(SplashRemainingMs(1000, 2500), 0);
    EXPECT_EQ(SplashRemainingMs(1000, 9000), 0);
    EXPECT_EQ(SplashRemainingMs(-1, 5), 0); // never painted: nothing to wait for
}

TEST(SplashRules, StatusKeepsAtMostOneHundredCharacters) {
    EXPECT_EQ(SplashStatusText("Reading the Groups"), "Reading the Groups");
    EXPECT_EQ(SplashStatusText(std::string(100, 'x')).size(), 100u);
    EXPECT_EQ(SplashStatusText(std::string(150, 'x')), std::string(100, 'x'));
}

TEST(SplashRules, LinesJoinUnlessThePreviousEndsWithABreak) {
    // "Error", "Warning", "Notice" are consecutive strings.
    EXPECT_EQ(JoinStringLines(IDS_CAPTION_ERROR, 3, "  "), "Error  Warning  Notice");
    EXPECT_EQ(JoinStringLines(IDS_CAPTION_ERROR, 3, " "), "Error Warning Notice");
    EXPECT_EQ(JoinStringLines(IDS_CAPTION_ERROR, 0, " "), "");
    // The first notice line ends with a line break, so no spaces follow it.
    const std::string notice = SplashNoticeText(ProgramSplashRecord(nullptr));
    const std::string first = LoadString(IDS_PRODUCT_NOTICE1);
    ASSERT_EQ(first.back(), '\n');
    EXPECT_EQ(notice, first + LoadString(IDS_PRODUCT_NOTICE2));
}

TEST(SplashRules, LargeLineFace) {
    EXPECT_EQ(LargeLineFace("Arial"), "Arial");
    EXPECT_EQ(LargeLineFace("AvantGarde Md BT"), "AvantGarde Md BT");
    EXPECT_EQ(LargeLineFace("DejaVu Sans"), "AvantGarde Md BT");
    EXPECT_EQ(LargeLineFace(""), "AvantGarde Md BT");
}

} // namespace
