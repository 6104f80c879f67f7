// Help maps: the help context of each dialog and of its controls.
#include "resources/helpmaps.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpMaps, LeadingZeroGivesTheDialogsOwnContext) {
    auto main = LoadHelpMap(IDD_FONTMGR);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->ownContext, 1u);
    EXPECT_EQ(main->pairs.size(), 17u);
    EXPECT_EQ(main->ContextOf(IDC_SOURCE_PANE), 8u);
    EXPECT_EQ(main->ContextOf(IDC_TEMP_CAPTION), 18u);
    EXPECT_EQ(main->ContextOf(4242), 0u);
    EXPECT_EQ(LoadHelpMap(IDD_GROUP_ICON_TYPE)->ContextOf(ID_HELP), 27u);
    EXPECT_EQ(LoadHelpMap(IDD_INSTALL_GROUP)->ownContext, 19u);
    EXPECT_EQ(LoadHelpMap(144)->ContextOf(1024), 47u);
    // The Sample page's choice of instance has a popup of its own.
    EXPECT_EQ(LoadHelpMap(IDD_SAMPLE_PAGE)->ContextOf(IDC_SAMPLE_INSTANCE), 33161u);
    EXPECT_FALSE(LoadHelpMap(IDD_EMPTY_FONT));

    // Without the leading zero the pairs start at once and the template id is the own context.
    const HelpMap plain = ParseHelpMap({1047, 2, 1016, 3, 0}, 102);
    EXPECT_EQ(plain.ownContext, 102u);
    EXPECT_EQ(plain.ContextOf(1016), 3u);
    // A map without its end stops at its last whole pair.
    const HelpMap cut = ParseHelpMap({0, 5, 10, 11, 12}, 7);
    EXPECT_EQ(cut.ownContext, 5u);
    EXPECT_EQ(cut.pairs.size(), 1u);
}

} // namespace
