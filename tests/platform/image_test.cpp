// The system image: its folders on a Windows NT and a Windows 95 image, and what a caller learns
// when one cannot be made.
#include "platform/files.h"
#include "platform/image.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform;

namespace {

// Constructing the second TestImage changes which image is current, so the Windows 95 checks call
// CurrentImage() again rather than use img; an NT image keeps SYSTEM32 under WINNT, a 95 one
// SYSTEM under WINDOWS.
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

TEST(CreateImage, SaysWhyAnImageWasNotMade) {
    TempDir dir;
    const std::string root = dir.Path() + "/image";
    // The result converts to true on success with an empty error; this first image is the one the
    // "already exists" case below collides with.
    const CreateImageResult made = CreateImage(root, {});
    EXPECT_TRUE(made);
    EXPECT_TRUE(made.error.empty());
    EXPECT_TRUE(Image::Load(root));

    std::ofstream(dir.Path() + "/file") << "not a folder";
    const struct {
        const char* what;
        std::string root;
        std::string error;
    } cases[] = {
        {"an image is there already", root, "an image already exists in " + root},
        {"a file where a folder must go", dir.Path() + "/file/image",
         "cannot create " + dir.Path() + "/file/image/drives/c/WINDOWS/SYSTEM"},
    };
    for (const auto& c : cases) {
        const CreateImageResult failed = CreateImage(c.root, {});
        EXPECT_FALSE(failed) << c.what;
        EXPECT_EQ(failed.error, c.error) << c.what;
    }
}

} // namespace
