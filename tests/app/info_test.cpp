// typestow-info find: the fonts that Find keeps in the four panes.
#include "app/info.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/GroupFiles.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

namespace {

// The search text INTER is upper case yet finds Inter Regular. Other Regular is skipped both in
// the Source pane and in Body. Interface is found by its group name, so its Sans line prints even
// though Sans does not contain the text.
TEST(InfoFind, PrintsTheFoundFontsOfSourceAndGroupsWithTheirPane) {
    TestImage image;
    image.WriteFile("C:\\SRC\\INTER.TTF",
                    fixtures::SimpleTrueType("Inter", "Regular", "Inter Regular", "Inter-Regular"));
    image.WriteFile("C:\\SRC\\OTHER.TTF",
                    fixtures::SimpleTrueType("Other", "Regular", "Other Regular", "Other-Regular"));
    const std::string folder = "C:\\KELVRA\\TYPESTOW\\";
    // LastFolder points the Source pane at C:\SRC, where both font files lie, which is where the S
    // line comes from.
    image.WriteFile(folder + "typestow.ini", "[config]\r\nLastFolder=C:\\SRC\r\n");
    image.WriteFile(folder + "Body.FGP", GroupFile6("6.1", "Body",
                                                    {{"Inter Regular", "C:\\SRC\\INTER.TTF"},
                                                     {"Other Regular", "C:\\SRC\\OTHER.TTF"}}));
    image.WriteFile(folder + "Interface.FGP", GroupFile6("6.1", "Interface", {{"Sans", "C:\\F\\SANS.TTF"}}));

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunInfoTool(image.Root(), {"find", "INTER"}), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // A group found by its name lists all its fonts.
    EXPECT_EQ(out, "S\tTTF\tInter Regular\tC:\\SRC\\INTER.TTF\n"
                   "G:Body\tTTF\tInter Regular\tC:\\SRC\\INTER.TTF\n"
                   "G:Interface\tTTF\tSans\tC:\\F\\SANS.TTF\n");
    // find without a search text returns 2, which is neither the 0 of a finished search nor a
    // plain failure.
    EXPECT_EQ(RunInfoTool(image.Root(), {"find"}), 2);
}

} // namespace
