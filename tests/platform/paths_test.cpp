/*
 * Checks how Windows paths inside an image map to host paths and back. The cases cover canonical
 * drive paths, ANSI to UTF-8 text, a Windows name or stable alias for each host name, case-blind
 * resolution, and refusal of paths that leave a drive. Tests that touch files construct a
 * TestImage first, so that HostPath and FindFiles have a current image with a C: drive.
 */
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace platform;

namespace {

TEST(Paths, CanonicalPathCollapsesOnlyWhatNeedsIt) {
    // A bare "C:" or "C:A" is taken from the drive root. A trailing backslash stays only where it
    // was given, and forward slashes become backslashes. ".." may climb to the root but not past
    // it: "C:\A\..\..\B" reaches the root, then climbs once more and gets no value. Names such as
    // "..x" or "..." are ordinary names.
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
    // Every byte above 0x7F becomes a multi-byte UTF-8 sequence. An embedded NUL is kept, because
    // the length comes from the std::string.
    EXPECT_EQ(AnsiToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(AnsiToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(AnsiToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// Host names the code page cannot spell get an alias that stays the same and leads back to them.
TEST(Paths, EveryHostNameHasItsOwnWindowsName) {
    const struct {
        const char* host;
        const char* windows; // nullptr: an alias
        const char* aliasStart;
        const char* aliasEnd;
    } cases[] = {
        {"plain.ttf", "plain.ttf", nullptr, nullptr},
        {"caf\xC3\xA9.ttf", "caf\xE9.ttf", nullptr, nullptr},
        {"what?.ttf", "what?.ttf", nullptr, nullptr},
        {"\xE5\xAD\x97\xE4\xBD\x93.ttf", nullptr, "~", ".ttf"},
        {"Noto \xE5\xAD\x97.otf", nullptr, "Noto ~", ".otf"},
        {"\xE5\xAD\x97.\xE4\xBD\x93", nullptr, "~", ""},
        {"bad\xFF.ttf", nullptr, "bad~", ".ttf"},
    };
    std::set<std::string> aliases;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const std::string name = WindowsNameOf(c.host);
        EXPECT_EQ(name, WindowsNameOf(c.host)) << "stable";
        if (c.windows) {
            EXPECT_EQ(name, c.windows);
            continue;
        }
        EXPECT_TRUE(name.starts_with(c.aliasStart)) << name;
        EXPECT_TRUE(name.ends_with(c.aliasEnd)) << name;
        // An alias keeps the host name's start and end around eight characters. For "Noto ~" and
        // ".otf" that gives 6 + 8 + 4 = 18 characters, none of them a question mark.
        EXPECT_EQ(name.size(), std::string(c.aliasStart).size() + 8 + std::string(c.aliasEnd).size()) << name;
        EXPECT_EQ(name.find('?'), std::string::npos);
        aliases.insert(name);
    }
    // The four alias cases give four distinct names, so no two host files share one.
    EXPECT_EQ(aliases.size(), 4u);
    EXPECT_NE(WindowsNameOf("\xE5\xAD\x97\xE4\xBD\x93.ttf"), WindowsNameOf("\xE6\x96\x87\xE5\xAD\x97.ttf"));
}

TEST(Paths, AliasesLeadBackToTheHostFile) {
    TestImage image;
    const std::string folder = image.Host("C:\\FONTS") + "/\xE5\xAD\x97\xE4\xBD\x93";
    std::filesystem::create_directories(folder);
    for (const char* name : {"\xE6\x96\x87.ttf", "\xE5\xAD\x97.ttf", "plain.ttf"})
        std::ofstream(folder + "/" + name) << name;
    std::set<std::string> listed;
    // The lowercase ".ttf" files match "*.TTF". Each listed name, mapped to the host and back,
    // must give the same Windows path, whether it is an alias or plain.
    for (const FoundFile& f :
         FindFiles("C:\\FONTS\\" + WindowsNameOf("\xE5\xAD\x97\xE4\xBD\x93") + "\\*.TTF")) {
        const std::string windows = "C:\\FONTS\\" + WindowsNameOf("\xE5\xAD\x97\xE4\xBD\x93") + "\\" + f.name;
        const auto host = HostPath(windows);
        ASSERT_TRUE(host);
        EXPECT_EQ(WindowsPathOf(*host), windows);
        listed.insert(*host);
        // Case does not matter, as for every Windows name.
        EXPECT_EQ(HostPath(UpperAnsi(windows)), host);
    }
    EXPECT_EQ(listed, (std::set<std::string>{folder + "/\xE6\x96\x87.ttf", folder + "/\xE5\xAD\x97.ttf",
                                             folder + "/plain.ttf"}));
}

TEST(Paths, ResolveWithoutRegardToCase) {
    TestImage image;
    image.WriteFile("C:\\WINDOWS\\Fonts\\Arial.TTF", "x");
    const std::string expected = image.Root() + "/drives/c/WINDOWS/Fonts/Arial.TTF";
    for (const char* p : {"C:\\WINDOWS\\Fonts\\Arial.TTF", "c:\\windows\\FONTS\\arial.ttf",
                          "C:/Windows/fonts/ARIAL.ttf", "C:\\WINDOWS\\.\\SYSTEM\\..\\Fonts\\arial.ttf"})
        EXPECT_EQ(HostPath(p).value_or("?"), expected) << p;
    // Missing components are kept as given.
    EXPECT_EQ(HostPath("C:\\windows\\New\\File.txt").value_or("?"),
              image.Root() + "/drives/c/WINDOWS/New/File.txt");
}

// These paths are an unknown drive, ".." above a root, a relative path, one over kMaxPath, and one
// climbing out through WINDOWS. Each must fail in every call just as a missing file would.
TEST(Paths, FailLikeAMissingFile) {
    TestImage image;
    const std::string longPath = "C:\\" + std::string(kMaxPath, 'a');
    for (const std::string& p :
         {std::string("Q:\\x"), std::string("C:\\..\\secret"), std::string("relative\\x"), longPath,
          std::string("C:\\WINDOWS\\..\\..\\etc")}) {
        EXPECT_FALSE(HostPath(p)) << p;
        EXPECT_EQ(FileAttributes(p), kInvalidAttributes) << p;
        EXPECT_FALSE(ReadWholeFile(p)) << p;
    }
}

TEST(Paths, NamePieces) {
    // The split uses only the file name's last dot, so the dot in the folder "A.B" is ignored.
    EXPECT_EQ(FolderOf("C:\\A\\b.ttf"), "C:\\A\\");
    EXPECT_EQ(FileNameOf("C:\\A\\b.ttf"), "b.ttf");
    EXPECT_EQ(BaseNameOf("C:\\A.B\\c.d.ttf"), "c.d");
    EXPECT_EQ(ExtensionOf("C:\\A.B\\noext"), "");
    EXPECT_EQ(WithTrailingBackslash("C:\\A"), "C:\\A\\");
    EXPECT_EQ(WithTrailingBackslash("C:\\A\\"), "C:\\A\\");
}

} // namespace
