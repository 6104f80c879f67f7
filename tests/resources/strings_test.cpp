// The string table.
#include "resources/resource.h"
#include "resources/strings.h"

#include <gtest/gtest.h>

namespace {

// Each menu text keeps its ampersand before the access-key letter. The style separator is a single
// comma.
TEST(Strings, TextsOfTheWindow) {
    EXPECT_STREQ(LoadString(IDS_ABOUT_MENU), "&About Kelvra TYPESTOW");
    EXPECT_STREQ(LoadString(IDS_WHATS_THIS), "&What's This?");
    EXPECT_STREQ(LoadString(IDS_HELP_ITEM), "&Help");
    EXPECT_STREQ(LoadString(IDS_STYLE_SEPARATOR), ",");
}

} // namespace
