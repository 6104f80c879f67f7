#include "platform/paths.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Paths, CanonicalPathCollapsesOnlyWhatNeedsIt) {
    const struct {
        const char* path;
        const char* canonical; // nullptr: no canonical form
    } kCases[] = {
        {"C:\\A\\B", "C:\\A\\B"},
        {"c:\\a\\", "c:\\a\\"},
        {"C:\\", "C:\\"},
        {"C:", "C:\\"},
        {"C:A", "C:\\A"},
        {"C:\\A\\.\\B", "C:\\A\\B"},
        {"C:\\A\\..\\B", "C:\\B"},
        {"C:\\A\\.", "C:\\A"},
        {"C:\\A\\..", "C:\\"},
        {"C:\\..", nullptr},
        {"C:\\A\\..\\..\\B", nullptr},
        {"C:\\A\\\\B", "C:\\A\\B"},
        {"C:/A/B", "C:\\A\\B"},
        {"C:\\A/B\\", "C:\\A\\B\\"},
        {"C:\\A\\.hidden", "C:\\A\\.hidden"},
        {"C:\\A\\..x\\...", "C:\\A\\..x\\..."},
        {"\\A\\B", nullptr},
        {"", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        auto canon = CanonicalPath(c.path);
        if (c.canonical) {
            ASSERT_TRUE(canon.has_value());
            EXPECT_EQ(*canon, c.canonical);
        } else {
            EXPECT_FALSE(canon.has_value());
        }
    }
}

TEST(Paths, AnsiTextBecomesUtf8) {
    EXPECT_EQ(AnsiToUtf8("Plain ASCII 123"), "Plain ASCII 123");
    EXPECT_EQ(AnsiToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(AnsiToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(AnsiToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

} // namespace
