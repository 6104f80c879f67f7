// The pictures of the panes and the program's icon.
#include "resources/pictures.h"
#include "resources/resource.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(Pictures, TenImagesOfSixteenPixelsWithGreenForTransparency) {
    const auto& xpm = PictureXpm(IDB_PANE_IMAGES);
    ASSERT_FALSE(xpm.empty());
    int width = 0, height = 0, colours = 0, chars = 0;
    // The first string is the XPM header: width, height, number of colours and characters per
    // pixel, read in that order.
    std::istringstream(xpm[0]) >> width >> height >> colours >> chars;
    EXPECT_EQ(width, kPaneImageSize * kPaneImageCount);
    EXPECT_EQ(height, kPaneImageSize);
    // There is exactly one header line, one line per colour and one line per pixel row.
    ASSERT_EQ(xpm.size(), static_cast<size_t>(1 + colours + height));
    EXPECT_EQ(xpm[1], "g c #00FF00");
    for (int row = 0; row < height; ++row) {
        const std::string& line = xpm[static_cast<size_t>(1 + colours + row)];
        ASSERT_EQ(line.size(), static_cast<size_t>(width));
        // From column seven image widths in to the end, every row must be all 'g', the colour the
        // first colour line defines.
        EXPECT_EQ(line.substr(7 * kPaneImageSize), std::string(3 * kPaneImageSize, 'g')); // 7 to 9 empty
    }
    EXPECT_FALSE(PictureXpm(IDI_MAINFRAME).empty());
    EXPECT_TRUE(PictureXpm(4711).empty());
}

} // namespace
