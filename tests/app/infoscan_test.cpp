// typestow-info scan: a folder of the image, or any host folder through drive Z:.
#include "app/info.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The TTF line carries its family name. The five-byte "short" PFM cannot be read, yet it is still
// listed as ATM with an empty name.
TEST(SourceScanInfo, PrintsTypeNameAndPathPerFont) {
    TestImage image;
    auto sans = host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(sans);
    image.WriteFile("D:\\FONTS\\sans.ttf", *sans);
    image.WriteFile("D:\\FONTS\\other.pfm", "short");
    // The Windows name and the host path with a trailing slash both print the same Windows paths,
    // so a host folder is turned into its drive path before scanning.
    for (const std::string& folder : {std::string("D:\\FONTS"), image.Host("D:\\FONTS") + "/"}) {
        SCOPED_TRACE(folder);
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunInfoTool(image.Root(), {"scan", folder}), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "TTF\tDejaVu Sans\tD:\\FONTS\\sans.ttf\nATM\t\tD:\\FONTS\\other.pfm\n");
    }
    testing::internal::CaptureStderr();
    // A host folder that lies under no drive of this image fails with status 1, and stderr says
    // "no drive".
    EXPECT_EQ(RunInfoTool(image.Root(), {"scan", "/no/such/host/folder"}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no drive"), std::string::npos);
}

// Z: holds the host's root folder: any host folder can be scanned, by either name, and a drive of
// the image itself still wins for its own folders.
TEST(SourceScanInfo, HostFoldersOutsideTheImageLieOnZ) {
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu";
    if (!host::Exists(dejavu + "/DejaVuSans.ttf")) GTEST_SKIP() << "fonts-dejavu-core is missing";
    TempDir dir;
    const std::string root = dir.Path() + "/image";
    ImageOptions options;
    options.hostRootDrive = true;
    // hostRootDrive makes the new image map the host's root folder to Z:. That is why host paths
    // outside the image can be scanned here.
    ASSERT_TRUE(CreateImage(root, options));
    for (const std::string& folder :
         {std::string("Z:\\usr\\share\\fonts\\truetype\\dejavu"), dejavu, dejavu + "/../dejavu/"}) {
        SCOPED_TRACE(folder);
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunInfoTool(root, {"scan", folder}), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("TTF\tDejaVu Sans\tZ:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf\n"),
                  std::string::npos)
            << out;
    }
    testing::internal::CaptureStdout();
    // A host file given to font is reported under its Z: name too.
    EXPECT_EQ(RunInfoTool(root, {"font", dejavu + "/DejaVuSans.ttf"}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "File Name:\tZ:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf\n"),
              std::string::npos);
    // A folder under the image's own d drive is reached through D: even though Z: also covers it.
    // The folder is empty, so the scan prints nothing.
    host::MakeDirectories(root + "/drives/d/FONTS");
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunInfoTool(root, {"scan", root + "/drives/d/FONTS"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(WindowsPathOf(root + "/drives/d/FONTS"), "D:\\FONTS");
}

} // namespace
