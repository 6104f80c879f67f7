/*
 * Tests the shell link encoder and decoder: the bytes EncodeShellLink lays down, a decode giving
 * back each field, and DecodeShellLink refusing input that is cut short or whose sizes and offsets
 * point outside the file or wrap around. A damaged, oversized or missing link opened through
 * RunSystemTool ends with a message on stderr and exit code 1, and a written link is checked with
 * lnkinfo when it is installed.
 */
#include "platform/files.h"
#include "platform/image.h"
#include "platform/shelllink.h"
#include "platform/systemtool.h"
#include "tests/support/TestImage.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace platform;

namespace {

ShellLink SansLink() {
    ShellLink link;
    link.target = "C:\\KELVRA\\TYPESTOW\\Sans.FGP";
    link.arguments = "/Q";
    link.workingFolder = "C:\\KELVRA\\TYPESTOW";
    link.description = "Shortcut toSans";
    link.targetSize = 1234;
    return link;
}

TEST(ShellLink, LayoutOfTheHeaderAndStrings) {
    const std::string bytes = EncodeShellLink(SansLink());
    ASSERT_GE(bytes.size(), 0x4Cu);
    // The first field holds the header size, 0x4C; the link info block starts right after it.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x4C\0\0\0", 4));
    EXPECT_EQ(bytes.substr(4, 16), std::string("\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46", 16));
    // The flag byte at 0x14 has four bits set, neither 0x01 nor 0x80 among them; the damaged cases
    // add those.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0x14]), 0x02 | 0x04 | 0x10 | 0x20);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0'));
    // Description, working folder and arguments as counted ANSI strings, in that order.
    const std::string tail = std::string("\x0F\0", 2) + "Shortcut toSans" + std::string("\x12\0", 2) +
                             "C:\\KELVRA\\TYPESTOW" + std::string("\x02\0", 2) + "/Q" + std::string(4, '\0');
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST(ShellLink, RoundTripAndDamagedInput) {
    const ShellLink link = SansLink();
    const std::string bytes = EncodeShellLink(link);
    auto back = DecodeShellLink(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, link.target);
    EXPECT_EQ(back->arguments, link.arguments);
    EXPECT_EQ(back->workingFolder, link.workingFolder);
    EXPECT_EQ(back->description, link.description);
    EXPECT_EQ(back->targetSize, 1234u);
}

// Writes a little-endian 32-bit field into a copy of the bytes.
std::string With32(std::string bytes, size_t at, uint32_t value) {
    // bytes is a copy, so the caller's string is unchanged; at plus 4 must not pass its size.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(ShellLink, DamagedLinksAreRefused) {
    const std::string good = EncodeShellLink(SansLink());
    const size_t info = 0x4C; // the link info block follows the header at once
    // Only the low two bytes of the 32-bit link info size are combined here.
    const uint32_t infoSize = static_cast<uint8_t>(good[info]) | static_cast<uint8_t>(good[info + 1]) << 8;
    const uint32_t flags = static_cast<uint8_t>(good[0x14]);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Fields at info+12 and info+16 are the volume id and local path offsets; values just below
    // 2^32 would wrap if added to a position. Setting flag 0x01 makes the decoder expect an id
    // list at 0x4C, sized 0xFFFF here; setting 0x80 reads the strings as wide, so their counts
    // need more bytes than remain.
    const Case cases[] = {
        {"empty", ""},
        {"cut inside the header", good.substr(0, 10)},
        {"header only", good.substr(0, 0x4C)},
        {"cut inside the link info", good.substr(0, 0x50)},
        {"cut inside the strings", good.substr(0, good.size() - 10)},
        {"wrong header size", With32(good, 0, 0x4D)},
        {"link info larger than the file", With32(good, info, 0x7F7F)},
        {"link info size wrapping", With32(good, info, 0xFFFFFFFF)},
        {"link info smaller than its header", With32(good, info, 0x1B)},
        {"volume id offset 0xFFFFFFF8", With32(good, info + 12, 0xFFFFFFF8)},
        {"volume id offset 0xFFFFFFFC", With32(good, info + 12, 0xFFFFFFFC)},
        {"volume id offset 0xFFFFFFFF", With32(good, info + 12, 0xFFFFFFFF)},
        {"volume id running past the block", With32(good, info + 12, infoSize - 4)},
        {"local path offset at the end of the block", With32(good, info + 16, infoSize)},
        {"local path offset 0xFFFFFFFF", With32(good, info + 16, 0xFFFFFFFF)},
        {"id list longer than the file", With32(With32(good, 0x14, flags | 0x01), info, 0xFFFF)},
        {"description longer than the file", With32(good, info + infoSize, 0xFFFF)},
        {"wide strings longer than the file", With32(good, 0x14, flags | 0x80)},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeShellLink(c.bytes)) << c.what;

    // A volume id anywhere inside the block is read from there.
    std::string moved = With32(good, info + 12, 0x1C + 4);
    moved = With32(moved, info + 0x1C + 8, 5);
    auto link = DecodeShellLink(moved);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->driveType, 5u);
    EXPECT_EQ(link->target, "C:\\KELVRA\\TYPESTOW\\Sans.FGP");
}

// Opening such a link from the shell is refused with a message and exit code 1.
TEST(ShellLink, OpeningADamagedOrMissingShortcutFails) {
    TestImage image;
    const std::string good = EncodeShellLink(SansLink());
    // A volume id offset of 0xFFFFFFFC makes this file one of the refused cases above.
    image.WriteFile("C:\\WINDOWS\\Desktop\\Bad.LNK", With32(good, 0x4C + 12, 0xFFFFFFFC));
    // A well-formed link followed by more than a megabyte: no shortcut is that big.
    image.WriteFile("C:\\WINDOWS\\Desktop\\Huge.LNK", good + std::string(1u << 20, '\0'));
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"C:\\WINDOWS\\Desktop\\Huge.LNK",
         "typestow-system: damaged or not a shortcut: C:\\WINDOWS\\Desktop\\Huge.LNK\n"},
        {"C:\\WINDOWS\\Desktop\\Bad.LNK",
         "typestow-system: damaged or not a shortcut: C:\\WINDOWS\\Desktop\\Bad.LNK\n"},
        {"C:\\WINDOWS\\Desktop\\None.LNK",
         "typestow-system: file not found: C:\\WINDOWS\\Desktop\\None.LNK\n"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        // Each path is opened through the system tool on the image root, with stderr captured to
        // compare the exact message.
        const int code = RunSystemTool(image.Root(), {"open", c.path});
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(code, 1) << c.path;
    }
}

TEST(ShellLink, ReadableByTheDebianLinkTool) {
    // std::system runs command -v through the shell; a non-zero result means lnkinfo is not on the
    // path.
    if (std::system("command -v lnkinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "lnkinfo not installed";
    TestImage image;
    ASSERT_TRUE(WriteShellLink("C:\\WINDOWS\\Desktop\\Sans.LNK", SansLink()));
    // The host path goes in single quotes for the shell, and stderr is merged so errors appear in
    // the failure output.
    const std::string cmd = "lnkinfo '" + image.Host("C:\\WINDOWS\\Desktop\\Sans.LNK") + "' 2>&1";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    EXPECT_NE(out.find("C:\\KELVRA\\TYPESTOW\\Sans.FGP"), std::string::npos) << out;
    EXPECT_NE(out.find("Shortcut toSans"), std::string::npos) << out;
    EXPECT_NE(out.find("/Q"), std::string::npos) << out;
}

} // namespace
