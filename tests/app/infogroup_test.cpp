// typestow-info group: the group's name, then one line per font.
#include "app/info.h"
#include "tests/support/GroupFiles.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

namespace {

// Checks a zero status for every file, naming the file on failure, so callers only compare the
// printed text.
std::string RunGroup(const TestImage& image, const std::string& file) {
    ::testing::internal::CaptureStdout();
    int rc = RunInfoTool(image.Root(), {"group", file});
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << file;
    return out;
}

TEST(InfoGroup, PrintsEveryLayout) {
    TestImage image;
    const std::string folder = "C:\\KELVRA\\TYPESTOW\\";
    // The third and fourth fields give each font a type and a style. 0x3004 prints as ATM, while
    // 0x3000, a type the tool has no name for, prints as its decimal value 12288.
    image.WriteFile(folder + "Six.FGP", GroupFile6("6.1", "Six One",
                                                   {{"Sans", "C:\\F\\SANS.TTF"},
                                                    {"Times", "D:\\F\\TIMES.PFM", 0x3004, "Bold"},
                                                    {"Odd", "C:\\F\\ODD.FON", 0x3000, "x"}}));
    image.WriteFile(folder + "Sixty.FGP", GroupFile6("6.0", "Six Oh", {{"Sans", "C:\\F\\SANS.TTF"}}));
    // The legacy layout stores a folder without a drive letter, ":\FONTS", and a name with a
    // trailing space. The expected output shows d:\FONTS and Legacy with the space gone.
    image.WriteFile(folder + "Leg.FGP", LegacyGroupFile("Legacy ", {{"Arial", ":\\FONTS", "ARIAL.TTF"}}));

    EXPECT_EQ(RunGroup(image, folder + "Six.FGP"), "Six One\n"
                                                   "TTF\tSans\t\tC:\\F\\SANS.TTF\n"
                                                   "ATM\tTimes\tBold\tD:\\F\\TIMES.PFM\n"
                                                   "12288\tOdd\tx\tC:\\F\\ODD.FON\n");
    // The 6.0 layout reads like 6.1 for a one-font group, down to the empty style column.
    EXPECT_EQ(RunGroup(image, folder + "Sixty.FGP"), "Six Oh\nTTF\tSans\t\tC:\\F\\SANS.TTF\n");
    // A host path works too.
    EXPECT_EQ(RunGroup(image, image.Host(folder + "Leg.FGP")),
              "Legacy\nTTF\tArial\t\td:\\FONTS\\ARIAL.TTF\n");
}

TEST(InfoGroup, MissingFileFails) {
    TestImage image;
    // A group file that does not exist gives status 1.
    EXPECT_EQ(RunInfoTool(image.Root(), {"group", "C:\\NONE.FGP"}), 1);
}

} // namespace
