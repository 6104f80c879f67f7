// The system image: its folders on a Windows NT and a Windows 95 image.
#include "platform/files.h"
#include "platform/image.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Image, NtImageHasItsOwnFolders) {
    TestImage image(true);
    const Image& img = CurrentImage();
    EXPECT_TRUE(img.IsNT());
    EXPECT_EQ(img.WindowsDir(), "C:\\WINNT");
    EXPECT_EQ(img.SystemDir(), "C:\\WINNT\\SYSTEM32");
    EXPECT_TRUE(FolderExists("C:\\WINNT\\SYSTEM32"));
    TestImage w95;
    EXPECT_FALSE(CurrentImage().IsNT());
    EXPECT_EQ(CurrentImage().SystemDir(), "C:\\WINDOWS\\SYSTEM");
}

} // namespace
