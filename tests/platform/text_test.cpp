// Windows-1252 case mapping, as file, key and registry names are compared.
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiCase, PairsMapBothWays) {
    struct Pair {
        const char* what;
        char lower, upper;
    };
    const Pair pairs[] = {
        {"ASCII", 'q', 'Q'},
        {"e acute", '\xE9', '\xC9'},
        {"thorn, the last of the run", '\xFE', '\xDE'},
        {"s caron", '\x9A', '\x8A'},
        {"oe ligature", '\x9C', '\x8C'},
        {"z caron", '\x9E', '\x8E'},
        {"y diaeresis", '\xFF', '\x9F'},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(platform::UpperAnsi(p.lower), p.upper) << p.what;
        EXPECT_EQ(platform::UpperAnsi(p.upper), p.upper) << p.what;
        EXPECT_EQ(platform::LowerAnsi(p.upper), p.lower) << p.what;
        EXPECT_TRUE(platform::EqualNoCase(std::string(1, p.lower), std::string(1, p.upper))) << p.what;
    }
}

TEST(AnsiCase, CharactersWithoutAPairStay) {
    // Division sign beside the lower-case run, sharp s and micro have no upper case of one byte.
    for (char c : {'\xF7', '\xD7', '\xDF', '\xB5', '1', '\\', '\x80', '\0'}) {
        EXPECT_EQ(platform::UpperAnsi(c), c) << int(static_cast<unsigned char>(c));
        EXPECT_EQ(platform::LowerAnsi(c), c) << int(static_cast<unsigned char>(c));
    }
    // Every byte maps to one whose lower case leads back to the same upper case.
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        EXPECT_EQ(platform::UpperAnsi(platform::LowerAnsi(platform::UpperAnsi(c))), platform::UpperAnsi(c))
            << i;
    }
    EXPECT_EQ(platform::UpperAnsi(std::string_view("Caf\xE9 \x9A")), "CAF\xC9 \x8A");
    EXPECT_FALSE(platform::EqualNoCase("Arial.ttf", "Arial.tt"));
    EXPECT_LT(platform::CompareNoCase("abc", "ABD"), 0);
}

} // namespace
