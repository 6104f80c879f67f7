// typestow-info's commands on fonts: "font PATH" prints the Info page's lines, "installed" the
// installed fonts.
#include "app/info.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/registry.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/TestImage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The exit status and the captured output of one RunInfoTool call, kept together so each case can
// check both.
struct CapturedRun {
    int status;
    std::string out;
};

// Capture starts before the call and ends after it, so the output holds only what this one command
// printed.
CapturedRun RunInfo(const std::string& root, const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    int status = RunInfoTool(root, args);
    return {status, testing::internal::GetCapturedStdout()};
}

TEST(InfoTool, FontCommandOnWindowsAndHostPaths) {
    TestImage image;
    image.WriteFile("C:\\FONTS\\A.TTF",
                    fixtures::SimpleTrueType("Alpha", "Regular", "Alpha Regular", "Alpha"));
    image.WriteFile("C:\\FONTS\\B.PFM", fixtures::PfmFile("Beta-Bold"));

    CapturedRun tt = RunInfo(image.Root(), {"font", "C:\\FONTS\\A.TTF"});
    EXPECT_EQ(tt.status, 0);
    EXPECT_EQ(tt.out.substr(0, tt.out.find('\n')), "Full Name:\tAlpha Regular");
    EXPECT_NE(tt.out.find("File Name:\tC:\\FONTS\\A.TTF\n"), std::string::npos);
    // A TrueType file prints forty lines here, and the first one is Full Name.
    EXPECT_EQ(std::count(tt.out.begin(), tt.out.end(), '\n'), 40);

    // The root /nonexistent names no image, yet a host path still works: the File Name line
    // repeats the host path as given, not a Windows path.
    CapturedRun pfm = RunInfo("/nonexistent", {"font", image.Host("C:\\FONTS\\B.PFM")});
    EXPECT_EQ(pfm.status, 0);
    // A PFM gives only six lines, against the forty of a TrueType file, and its Font Type is Type
    // 1.
    EXPECT_EQ(pfm.out, "Full Name:\tBeta\nFamily Name:\tBeta\nPostscript Name:\tBeta-Bold\nFile Name:\t" +
                           image.Host("C:\\FONTS\\B.PFM") +
                           "\nFile Size:\t\t157 bytes\nFont Type:\tType 1\n");

    // A missing file, an extension that is not a font and a missing argument each end with a
    // nonzero status.
    EXPECT_NE(RunInfo(image.Root(), {"font", "C:\\FONTS\\MISSING.TTF"}).status, 0);
    EXPECT_NE(RunInfo(image.Root(), {"font", "C:\\FONTS\\A.TXT"}).status, 0);
    EXPECT_NE(RunInfo(image.Root(), {"font"}).status, 0);
}

TEST(InfoTool, InstalledListsPermanentFontsFirst) {
    const auto sans = platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const auto serif = platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    // These tests need real font data, so they skip on a host without the DejaVu files.
    if (!sans || !serif) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    TestImage image;
    const std::string fonts = platform::CurrentImage().WindowsDir() + "\\Fonts\\";
    image.WriteFile(fonts + "SERIF.TTF", *serif);
    // Only the serif font gets a registry entry under the fonts key. That entry makes it the P
    // line, while SANS.TTF, which is loaded but not registered, prints as T.
    platform::reg::SetString(platform::FontsRegistryKey(), "DejaVu Serif (TrueType)", "SERIF.TTF");
    // A nonzero result means the font was loaded; without it the expected lines would have nothing
    // to list.
    ASSERT_NE(platform::AddFontResource(fonts + "SERIF.TTF"), 0);
    image.WriteFile("D:\\FONTS\\SANS.TTF", *sans);
    ASSERT_NE(platform::AddFontResource("D:\\FONTS\\SANS.TTF"), 0);

    CapturedRun run = RunInfo(image.Root(), {"installed"});
    EXPECT_EQ(run.status, 0);
    // The temporary font's file comes from the session, as nothing else names it.
    EXPECT_EQ(run.out,
              "P\tTTF\tDejaVu Serif\t" + fonts + "SERIF.TTF\nT\tTTF\tDejaVu Sans\tD:\\FONTS\\SANS.TTF\n");
}

} // namespace
