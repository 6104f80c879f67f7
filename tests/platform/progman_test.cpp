// The Program Manager of Windows NT images: its groups, and the drop blocks it takes.
#include "platform/image.h"
#include "platform/progman.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The first 20 bytes are a fixed header built from the arguments; after it each name ends in a
// zero byte and one more zero closes the list, so the 14-character name takes 16 bytes.
TEST(DropFiles, BlockLayoutAndParse) {
    const std::string block = MakeDropFiles(42, 77, true, {"\"C:\\A.FGP\"  /T"});
    EXPECT_EQ(block.substr(0, 20), std::string("\x14\0\0\0\x2A\0\0\0\x4D\0\0\0\x01\0\0\0\0\0\0\0", 20));
    EXPECT_EQ(block.substr(20), std::string("\"C:\\A.FGP\"  /T\0\0", 16));
    EXPECT_EQ(ParseDropFiles(block), std::vector<std::string>{"\"C:\\A.FGP\"  /T"});
    EXPECT_TRUE(ParseDropFiles("short").empty());
    // Cutting three bytes removes both closing zeros and the last character, so no name is
    // terminated and nothing is returned.
    EXPECT_EQ(ParseDropFiles(block.substr(0, block.size() - 3)).size(), 0u); // unterminated name
}

TEST(ProgramManager, NtImageStartsWithStartupFirstAndTakesDrops) {
    TestImage image(true);
    ASSERT_TRUE(progman::IsRunning());
    auto groups = progman::Groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].title, "Startup");
    EXPECT_TRUE(groups[2].iconic);
    // Group index 1 is the second group; the two names become its items in the order given.
    ASSERT_TRUE(progman::PostDropFiles(1, MakeDropFiles(0, 0, true, {"one", "two"})));
    groups = progman::Groups();
    EXPECT_EQ(groups[1].items, (std::vector<std::string>{"one", "two"}));
    // Index 9 lies past the three groups, so the post fails.
    EXPECT_FALSE(progman::PostDropFiles(9, MakeDropFiles(0, 0, true, {"x"})));
    ASSERT_TRUE(CurrentImage().SetServiceFlag("ProgramManager", false));
    EXPECT_FALSE(progman::IsRunning());
    EXPECT_TRUE(progman::Groups().empty());
}

TEST(ProgramManager, NotOnAWindows95Image) {
    TestImage image;
    EXPECT_FALSE(progman::IsRunning());
}

} // namespace
