// Making an image: what a caller learns when it cannot be made.
#include "platform/image.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(CreateImage, SaysWhyAnImageWasNotMade) {
    TempDir dir;
    const std::string root = dir.Path() + "/image";
    const platform::CreateImageResult made = platform::CreateImage(root, {});
    EXPECT_TRUE(made);
    EXPECT_TRUE(made.error.empty());
    EXPECT_TRUE(platform::Image::Load(root));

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
        const platform::CreateImageResult failed = platform::CreateImage(c.root, {});
        EXPECT_FALSE(failed) << c.what;
        EXPECT_EQ(failed.error, c.error) << c.what;
    }
}

} // namespace
