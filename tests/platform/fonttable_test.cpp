/*
 * Checks the session's font table. It covers per-file counts raised by AddFontResource and lowered
 * by RemoveFontResource, refusal of what is not a font, and reload from the fonts registry key and
 * ATM.INI on restart. It also covers recovery from damaged session files, faces and metrics
 * enumerated from real DejaVu files, character set filtering, face matching, the listing, and
 * exact counts across processes and batches. The fixture copies four DejaVu fonts to D:\FONTS and
 * skips when they are not installed. Collect and CollectEx gather enumeration callbacks into
 * vectors, and InTwoProcesses forks two children that run the same step at once.
 */
#include "platform/fonttable.h"

#include "platform/batch.h"
#include "platform/hostfs.h"
#include "platform/lock.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/type1store.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using fixtures::DejaVuFont;

namespace {

// A PFM file whose PostScript name the service reads at the offset held at byte 139.
std::string MakePfm(const std::string& postScriptName) {
    // Builds 200 zero bytes and stores the offset 160 at byte 139 in host byte order. It copies
    // the name from byte 160 on, so names of up to 39 bytes fit with the trailing zeros as
    // terminator.
    std::string pfm(200, '\0');
    uint32_t offset = 160;
    std::memcpy(&pfm[139], &offset, 4);
    std::memcpy(&pfm[offset], postScriptName.c_str(), postScriptName.size());
    return pfm;
}

// DejaVu with its Unicode cmap subtable relabelled as a symbol one (platform 3, encoding 0).
std::string MakeSymbolFont() {
    std::string f = DejaVuFont("DejaVuSans.ttf");
    // u16 and u32 read big-endian values. The table count sits at byte 4, and 16-byte table
    // records start at byte 12, each with its tag first and the table's offset at +8.
    auto u16 = [&](size_t at) { return (uint8_t(f[at]) << 8) | uint8_t(f[at + 1]); };
    auto u32 = [&](size_t at) { return (uint32_t(u16(at)) << 16) | u16(at + 2); };
    int tables = u16(4);
    for (int i = 0; i < tables; ++i) {
        size_t rec = 12 + 16 * i;
        if (f.compare(rec, 4, "cmap") != 0) continue;
        size_t cmap = u32(rec + 8);
        // In cmap the subtable count is at +2, and 8-byte encoding records follow from +4, each
        // starting with platform id and then encoding id.
        int subtables = u16(cmap + 2);
        for (int k = 0; k < subtables; ++k) {
            size_t enc = cmap + 4 + 8 * k;
            // Only the low byte of an id changes, so platform 3 encoding 1 becomes encoding 0 and
            // platform 0 becomes 9. Every record keeps its size and offset.
            if (u16(enc) == 3 && u16(enc + 2) == 1) f[enc + 3] = 0;
            if (u16(enc) == 0) f[enc + 1] = 9; // no Unicode platform entry either
        }
    }
    return f;
}

class FontTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TestImage is a member and so exists before SetUp. A skip here ends each test before its
        // body when the DejaVu files are missing.
        if (DejaVuFont("DejaVuSans.ttf").empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        for (const char* name :
             {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSerif.ttf"})
            image.WriteFile(std::string("D:\\FONTS\\") + name, DejaVuFont(name));
    }
    TestImage image;
};

// Holds copies of one callback's three arguments so a test can inspect them after the enumeration.
struct Face {
    ENUMLOGFONTA elf;
    NEWTEXTMETRICA tm;
    uint32_t type;
};

// With a null face EnumFontFamilies reports one entry per family; with a name it reports one entry
// per style of that family. The callback answers 1 so the enumeration goes on.
std::vector<Face> Collect(const char* face) {
    std::vector<Face> out;
    EnumFontFamilies(face, [&](const ENUMLOGFONTA& e, const NEWTEXTMETRICA& t, uint32_t type) {
        out.push_back(Face{e, t, type});
        return 1;
    });
    return out;
}

std::vector<Face> CollectEx(const std::string& face, uint8_t charset) {
    LOGFONTA lf{};
    // LOGFONTA{} is zeroed and strncpy copies at most one byte fewer than the field, so the name
    // stays terminated even when too long. An empty face asks for every family.
    std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
    lf.lfCharSet = charset;
    std::vector<Face> out;
    EnumFontFamiliesEx(lf, [&](const ENUMLOGFONTA& e, const NEWTEXTMETRICA& t, uint32_t type) {
        out.push_back(Face{e, t, type});
        return 1;
    });
    return out;
}

// Runs `step` `times` times in each of two processes at once; each must succeed every time.
void InTwoProcesses(int times, const std::function<bool()>& step) {
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        pid_t pid = ::fork();
        // Each child exits 0 only when all its steps succeeded. _exit skips the exit handlers and
        // destructors copied from the test process.
        if (pid == 0) {
            int ok = 0;
            for (int i = 0; i < times; ++i) ok += step() ? 1 : 0;
            ::_exit(ok == times ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Both children run their loops at once, so a lost update shows as a wrong count in the
        // caller and a failed step as a non-zero exit here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

} // namespace

TEST_F(FontTableTest, AddsAreCountedAndUndoneByRepeatedRemoves) {
    const std::string path = "D:\\FONTS\\DejaVuSans.ttf";
    EXPECT_EQ(RemoveFontResource(path), 0) << "never added";
    for (int i = 1; i <= 3; ++i) {
        // Each add answers 1 and raises the file's count by one.
        EXPECT_EQ(AddFontResource(path), 1);
        EXPECT_EQ(FontResourceCount(path), i);
    }
    // Another spelling of the same file is the same entry.
    EXPECT_EQ(AddFontResource("d:\\fonts\\.\\DEJAVUSANS.TTF"), 1);
    // The lower-case drive, the . folder and the upper-case name resolve to the same entry, so the
    // count is 4. ActiveFontFiles keeps the first spelling.
    EXPECT_EQ(FontResourceCount(path), 4);
    ASSERT_EQ(ActiveFontFiles().size(), 1u);
    EXPECT_EQ(ActiveFontFiles()[0].path, path);

    // Yet another spelling removes: four removes bring the count to 0, and the fifth answers 0,
    // which ends the loop.
    int removes = 0;
    while (RemoveFontResource("D:\\FONTS\\dejavusans.ttf")) ++removes;
    EXPECT_EQ(removes, 4);
    EXPECT_EQ(FontResourceCount(path), 0);
    EXPECT_TRUE(ActiveFontFiles().empty());
}

TEST_F(FontTableTest, WhatIsNotAFontIsNotAdded) {
    image.WriteFile("C:\\notes.ttf", "just some text, not a font");
    image.WriteFile("C:\\empty.ttf", "");
    image.WriteFile("C:\\cut.ttf", DejaVuFont("DejaVuSans.ttf").substr(0, 300));
    // A real file whose Windows path is 260 characters or more.
    const std::string longDir(130, 'x'), longName(130, 'y');
    // The file is written straight into drive C's host folder, so it is a valid font. Its Windows
    // path (C:\, 130 characters, a backslash, 130 more and .ttf) is 268 characters long and is
    // refused for length alone.
    host::MakeDirectories(image.Root() + "/drives/c/" + longDir);
    ASSERT_TRUE(host::WriteFileAtomic(image.Root() + "/drives/c/" + longDir + "/" + longName + ".ttf",
                                      DejaVuFont("DejaVuSans.ttf")));
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing file", "D:\\FONTS\\none.ttf"},
        {"text file", "C:\\notes.ttf"},
        {"empty file", "C:\\empty.ttf"},
        {"truncated font", "C:\\cut.ttf"},
        {"unmapped drive", "Q:\\FONTS\\DejaVuSans.ttf"},
        {"folder", "D:\\FONTS"},
        {"path too long", "C:\\" + longDir + "\\" + longName + ".ttf"},
        {"empty path", ""},
    };
    // Each case is refused with 0 and leaves no count behind.
    for (const auto& c : cases) {
        EXPECT_EQ(AddFontResource(c.path), 0) << c.what;
        EXPECT_EQ(FontResourceCount(c.path), 0) << c.what;
    }
    EXPECT_TRUE(ActiveFontFiles().empty());
}

TEST_F(FontTableTest, BareFileNameLivesInTheFontsFolder) {
    image.WriteFile(FontsFolder() + "\\DejaVuSerif.ttf", DejaVuFont("DejaVuSerif.ttf"));
    // A bare name resolves against FontsFolder(), which is C:\WINDOWS\Fonts in this image.
    EXPECT_EQ(AddFontResource("DejaVuSerif.ttf"), 1);
    EXPECT_EQ(FontResourceCount("C:\\WINDOWS\\Fonts\\DejaVuSerif.ttf"), 1);
}

TEST_F(FontTableTest, RestartDropsAddedFontsAndReloadsRegisteredOnes) {
    // Registered: a file name in the Fonts folder, a full path, a .FOT name whose .TTF lies in
    // the system folder, and a file that is gone.
    image.WriteFile("C:\\WINDOWS\\Fonts\\DejaVuSans-Bold.ttf", DejaVuFont("DejaVuSans-Bold.ttf"));
    image.WriteFile("C:\\WINDOWS\\SYSTEM\\OBLIQUE.TTF", DejaVuFont("DejaVuSans-Oblique.ttf"));
    image.WriteFile("C:\\WINDOWS\\SYSTEM\\OBLIQUE.FOT", "resource stub");
    const std::string key = FontsRegistryKey();
    ASSERT_EQ(reg::SetString(key, "DejaVu Sans Bold (TrueType)", "DejaVuSans-Bold.ttf"), kRegOk);
    ASSERT_EQ(reg::SetString(key, "DejaVu Serif (TrueType)", "D:\\FONTS\\DejaVuSerif.ttf"), kRegOk);
    ASSERT_EQ(reg::SetString(key, "DejaVu Sans Oblique (TrueType)", "OBLIQUE.FOT"), kRegOk);
    ASSERT_EQ(reg::SetString(key, "Gone (TrueType)", "gone.ttf"), kRegOk);
    image.WriteFile("C:\\PSFONTS\\TIMESB.PFM", MakePfm("Times-Bold"));
    ASSERT_TRUE(profile::Write("ATM.INI", "Fonts", std::string("Times,bold"),
                               std::string("C:\\PSFONTS\\TIMESB.PFM,C:\\PSFONTS\\TIMESB.pfb")));
    ASSERT_TRUE(profile::Write("ATM.INI", "Fonts", std::string("Missing"),
                               std::string("C:\\PSFONTS\\NONE.PFM,C:\\PSFONTS\\NONE.pfb")));

    // This font is added directly, not registered, so the restart drops it.
    ASSERT_EQ(AddFontResource("D:\\FONTS\\DejaVuSans.ttf"), 1);
    ASSERT_TRUE(RestartSession());

    std::vector<ActiveFontFile> files = ActiveFontFiles();
    // Three files come back: gone.ttf is skipped, and OBLIQUE.FOT comes back as the OBLIQUE.TTF
    // beside it. The two files named without a full path come back with .TTF as their extension.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].path, "C:\\WINDOWS\\Fonts\\DejaVuSans-Bold.TTF");
    EXPECT_EQ(files[1].path, "D:\\FONTS\\DejaVuSerif.ttf");
    EXPECT_EQ(files[2].path, "C:\\WINDOWS\\SYSTEM\\OBLIQUE.TTF");
    for (const auto& f : files) EXPECT_EQ(f.count, 1) << f.path;
    EXPECT_EQ(FontResourceCount("D:\\FONTS\\DejaVuSans.ttf"), 0);

    std::vector<Type1Record> type1 = ActiveType1Fonts();
    // Only Times loads, since the Missing entry's PFM does not exist. The key's ",bold" suffix
    // gives style 2, and the PostScript name comes from the PFM written by MakePfm.
    ASSERT_EQ(type1.size(), 1u);
    EXPECT_EQ(type1[0].menuName, "Times");
    EXPECT_EQ(type1[0].style, 2);
    EXPECT_EQ(type1[0].metricsPath, "C:\\PSFONTS\\TIMESB.PFM");
    EXPECT_EQ(type1[0].outlinePath, "C:\\PSFONTS\\TIMESB.pfb");
    EXPECT_EQ(type1[0].postScriptName, "Times-Bold");
}

TEST(FontTableNt, BootFontsComeFromTheNtKey) {
    if (DejaVuFont("DejaVuSans.ttf").empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // TestImage(true) gives an NT layout: the fonts key lies under Windows NT and the fonts folder
    // is C:\WINNT\SYSTEM.
    TestImage image(true);
    EXPECT_EQ(FontsRegistryKey(), "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
    EXPECT_EQ(FontsFolder(), "C:\\WINNT\\SYSTEM");
    image.WriteFile("C:\\WINNT\\SYSTEM\\DejaVuSans.ttf", DejaVuFont("DejaVuSans.ttf"));
    image.WriteFile("C:\\WINNT\\SYSTEM\\DejaVuSerif.ttf", DejaVuFont("DejaVuSerif.ttf"));
    ASSERT_EQ(reg::SetString(FontsRegistryKey(), "DejaVu Sans (TrueType)", "DejaVuSans.ttf"), kRegOk);
    // The Windows 95 key means nothing on NT.
    ASSERT_EQ(reg::SetString("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts", "DejaVu Serif (TrueType)",
                             "DejaVuSerif.ttf"),
              kRegOk);
    ASSERT_TRUE(RestartSession());
    std::vector<ActiveFontFile> files = ActiveFontFiles();
    // Only the NT key is read, so Serif, set under the Windows key, stays out. The path comes back
    // in the layer's own spelling, with System and .TTF.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, "C:\\WINNT\\System\\DejaVuSans.TTF");
}

TEST_F(FontTableTest, DamagedSessionFilesStartClean) {
    ASSERT_EQ(reg::SetString(FontsRegistryKey(), "DejaVu Serif (TrueType)", "D:\\FONTS\\DejaVuSerif.ttf"),
              kRegOk);
    ASSERT_EQ(AddFontResource("D:\\FONTS\\DejaVuSans.ttf"), 1);
    // The cases are an empty file, a wrong header, a count that is not a number, a negative count,
    // a path without a drive, and a NUL byte.
    const std::string damaged[] = {"",
                                   "garbage\n",
                                   "TYPESTOW FONT TABLE 1\nx\tD:\\A.TTF\n",
                                   "TYPESTOW FONT TABLE 1\n-3\tD:\\A.TTF\n",
                                   "TYPESTOW FONT TABLE 1\n2\tno drive\n",
                                   std::string("TYPESTOW FONT TABLE 1\n1\t") + std::string(1, '\0') + "\n"};
    for (const auto& bytes : damaged) {
        // After each damaged table only the registry's Serif is active. The Sans added earlier is
        // gone, so the table starts again from the registry.
        ASSERT_TRUE(host::WriteFileAtomic(CurrentImage().SessionDir() + "/fonttable", bytes));
        std::vector<ActiveFontFile> files = ActiveFontFiles();
        ASSERT_EQ(files.size(), 1u) << bytes;
        EXPECT_EQ(files[0].path, "D:\\FONTS\\DejaVuSerif.ttf");
        EXPECT_EQ(Collect(nullptr).size(), 1u);
    }
    // A damaged Type 1 file likewise yields an empty list.
    ASSERT_TRUE(host::WriteFileAtomic(CurrentImage().SessionDir() + "/type1fonts",
                                      "TYPESTOW TYPE 1 FONTS 1\nx\ty\n"));
    EXPECT_TRUE(ActiveType1Fonts().empty());
}

TEST_F(FontTableTest, EnumeratesTheFactsOfRealFiles) {
    for (const char* name :
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSerif.ttf"})
        ASSERT_EQ(AddFontResource(std::string("D:\\FONTS\\") + name), 1) << name;

    std::vector<Face> families = Collect(nullptr);
    // Three Sans styles and one Serif make two families, each reported once.
    ASSERT_EQ(families.size(), 2u);
    EXPECT_STREQ(families[0].elf.elfLogFont.lfFaceName, "DejaVu Sans");
    EXPECT_STREQ(families[0].elf.elfFullName, "DejaVu Sans") << "the regular style stands for its family";
    EXPECT_STREQ(families[1].elf.elfLogFont.lfFaceName, "DejaVu Serif");

    std::vector<Face> styles = Collect("dejavu sans");
    ASSERT_EQ(styles.size(), 3u);
    const struct {
        const char* full;
        const char* style;
        int32_t weight;
        bool italic;
    } expected[] = {
        {"DejaVu Sans", "Book", 400, false},
        {"DejaVu Sans Bold", "Bold", 700, false},
        {"DejaVu Sans Oblique", "Oblique", 400, true},
    };
    // Styles come as Book, Bold and Oblique, with weight 400 or 700 and oblique reported as
    // italic. DejaVu's em is 2048 units, the height is ascent plus descent, and the ascent lies
    // between 13 and kNominalPixelsPerEm plus 1.
    for (size_t i = 0; i < 3; ++i) {
        const Face& f = styles[i];
        SCOPED_TRACE(expected[i].full);
        EXPECT_STREQ(f.elf.elfFullName, expected[i].full);
        EXPECT_STREQ(f.elf.elfStyle, expected[i].style);
        EXPECT_STREQ(f.elf.elfLogFont.lfFaceName, "DejaVu Sans");
        EXPECT_EQ(f.tm.tmWeight, expected[i].weight);
        EXPECT_EQ(f.elf.elfLogFont.lfWeight, expected[i].weight);
        EXPECT_EQ(f.tm.tmItalic != 0, expected[i].italic);
        EXPECT_EQ(f.elf.elfLogFont.lfItalic != 0, expected[i].italic);
        EXPECT_EQ(f.tm.tmUnderlined, 0);
        EXPECT_EQ(f.tm.tmStruckOut, 0);
        EXPECT_EQ(f.tm.tmFirstChar, 0x20);
        EXPECT_EQ(f.tm.tmLastChar, 0xFF);
        EXPECT_EQ(f.tm.tmCharSet, kAnsiCharset);
        EXPECT_EQ(f.type & kTrueTypeFontType, kTrueTypeFontType);
        EXPECT_EQ(f.type & kRasterFontType, 0u);
        EXPECT_EQ(f.tm.tmHeight, f.tm.tmAscent + f.tm.tmDescent);
        EXPECT_GT(f.tm.tmAscent, 12);
        EXPECT_LT(f.tm.tmAscent, kNominalPixelsPerEm + 2);
        EXPECT_GT(f.tm.tmAveCharWidth, 0);
        EXPECT_GE(f.tm.tmMaxCharWidth, f.tm.tmAveCharWidth);
        EXPECT_EQ(f.tm.ntmSizeEM, 2048u);
        EXPECT_EQ(f.tm.tmPitchAndFamily & 0x06, 0x06) << "TrueType and vector bits";
        EXPECT_EQ(f.elf.elfLogFont.lfPitchAndFamily & 0x03, 2) << "variable pitch";
    }
    EXPECT_EQ(Collect("Nothing Like It").size(), 0u);

    // The callback stops the enumeration by answering 0.
    int calls = 0;
    // Answering 0 stops the enumeration after the first face, and EnumFontFamilies then returns 0.
    EXPECT_EQ(EnumFontFamilies("DejaVu Sans",
                               [&](const ENUMLOGFONTA&, const NEWTEXTMETRICA&, uint32_t) {
                                   ++calls;
                                   return 0;
                               }),
              0);
    EXPECT_EQ(calls, 1);
}

TEST_F(FontTableTest, SymbolFontKeepsItsCharacterSet) {
    image.WriteFile("D:\\FONTS\\SYMBOLIC.TTF", MakeSymbolFont());
    ASSERT_EQ(AddFontResource("D:\\FONTS\\SYMBOLIC.TTF"), 1);
    ASSERT_EQ(AddFontResource("D:\\FONTS\\DejaVuSerif.ttf"), 1);

    // Under the default set the relabelled Sans is reported with the symbol character set. It is
    // found when symbol is asked for and left out when ANSI is asked for, while Serif stays ANSI.
    std::vector<Face> any = CollectEx("DejaVu Sans", kDefaultCharset);
    ASSERT_EQ(any.size(), 1u);
    EXPECT_EQ(any[0].tm.tmCharSet, kSymbolCharset);
    EXPECT_EQ(any[0].elf.elfLogFont.lfCharSet, kSymbolCharset);
    EXPECT_EQ(any[0].tm.tmFirstChar, 0x20);
    EXPECT_EQ(CollectEx("DejaVu Sans", kSymbolCharset).size(), 1u);
    EXPECT_EQ(CollectEx("DejaVu Sans", kAnsiCharset).size(), 0u) << "the sample page's look-up asks for ANSI";
    EXPECT_EQ(CollectEx("DejaVu Serif", kAnsiCharset).size(), 1u);
    // No face name: one face per family and character set.
    EXPECT_EQ(CollectEx("", kDefaultCharset).size(), 2u);
    // The default set gives two entries, Sans as symbol and Serif as ANSI, while ANSI alone gives
    // Serif only.
    EXPECT_EQ(CollectEx("", kAnsiCharset).size(), 1u);
}

TEST_F(FontTableTest, ChangedAndDamagedFilesAreSeenAgain) {
    ASSERT_EQ(AddFontResource("D:\\FONTS\\DejaVuSans.ttf"), 1);
    ASSERT_EQ(Collect("DejaVu Sans").size(), 1u);
    // The same file now holds another font: its date and size change, and so do its facts.
    image.WriteFile("D:\\FONTS\\DejaVuSans.ttf", DejaVuFont("DejaVuSerif.ttf"));
    // The facts of the changed file are read again, so the Sans family is gone and Serif appears
    // at the same path.
    EXPECT_EQ(Collect("DejaVu Sans").size(), 0u);
    ASSERT_EQ(Collect("DejaVu Serif").size(), 1u);
    // Damaged while active: skipped, and the table keeps its count.
    image.WriteFile("D:\\FONTS\\DejaVuSans.ttf", "no longer a font");
    // Enumeration skips the damaged file, yet its count stays 1 and one removal still answers 1.
    EXPECT_TRUE(Collect(nullptr).empty());
    EXPECT_EQ(FontResourceCount("D:\\FONTS\\DejaVuSans.ttf"), 1);
    EXPECT_EQ(RemoveFontResource("D:\\FONTS\\DejaVuSans.ttf"), 1);
}

TEST_F(FontTableTest, MatchActiveFacePicksWeightAndSlant) {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf"})
        ASSERT_EQ(AddFontResource(std::string("D:\\FONTS\\") + name), 1);
    LOGFONTA lf{};
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    const struct {
        int32_t weight;
        uint8_t italic;
        const char* file;
    } cases[] = {
        {0, 0, "DejaVuSans.ttf"}, {700, 0, "DejaVuSans-Bold.ttf"}, {400, 1, "DejaVuSans-Oblique.ttf"}};
    for (const auto& c : cases) {
        // Weight 0 picks the regular file, 700 the bold one, and italic the oblique one. hostPath
        // names an existing file on the host.
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        auto face = MatchActiveFace(lf);
        ASSERT_TRUE(face) << c.file;
        EXPECT_EQ(face->windowsPath, std::string("D:\\FONTS\\") + c.file);
        EXPECT_TRUE(host::Exists(face->hostPath));
    }
    std::strcpy(lf.lfFaceName, "Nothing");
    EXPECT_FALSE(MatchActiveFace(lf));
}

TEST_F(FontTableTest, ListingShowsCountsAndType1Fonts) {
    ASSERT_EQ(AddFontResource("D:\\FONTS\\DejaVuSans.ttf"), 1);
    ASSERT_EQ(AddFontResource("D:\\FONTS\\DejaVuSans.ttf"), 1);
    image.WriteFile("C:\\PSFONTS\\A.PFM", MakePfm("Alpha-Italic"));
    ASSERT_TRUE(AddType1Record(
        Type1Record{"Alpha", 1, false, "C:\\PSFONTS\\A.PFM", "C:\\PSFONTS\\A.pfb", "Alpha-Italic"}));
    // Each file line is two blanks, the count, a tab and the path. Each Type 1 line gives the menu
    // name, style, metrics path and outline path, separated by tabs.
    std::vector<std::string> expected = {"TrueType fonts: 1 file", "  2\tD:\\FONTS\\DejaVuSans.ttf",
                                         "Type 1 fonts: 1",
                                         "  Alpha\t1\tC:\\PSFONTS\\A.PFM\tC:\\PSFONTS\\A.pfb"};
    EXPECT_EQ(FontTableListing(), expected);
}

// Two programs adding and removing the same file at the same time leave the exact count.
TEST_F(FontTableTest, TwoProcessesKeepTheExactCount) {
    const std::string path = "D:\\FONTS\\DejaVuSans.ttf";
    ASSERT_EQ(AddFontResource(path), 1); // the session and its table exist before the race
    auto run = [&](bool add) {
        InTwoProcesses(200, [&] { return add ? AddFontResource(path) != 0 : RemoveFontResource(path) != 0; });
    };
    run(true);
    // One add before the race plus 200 adds in each of two processes gives 1 + 400 = 401. A lost
    // update would show here.
    EXPECT_EQ(FontResourceCount(path), 401);
    run(false);
    // 400 removes bring the count back to 1. One more remove answers 1 and reaches 0, and the next
    // finds nothing.
    EXPECT_EQ(FontResourceCount(path), 1);
    EXPECT_EQ(RemoveFontResource(path), 1);
    EXPECT_EQ(RemoveFontResource(path), 0);
}

// Each batch takes up the table and registry as this process left them only while nobody changed
// them since: what another program did between two batches, or a failed change inside one, is
// never lost or written over.
TEST_F(FontTableTest, BatchesKeepWhatAnotherProgramChangedBetweenThem) {
    const std::string key = FontsRegistryKey();
    const std::string sans = "D:\\FONTS\\DejaVuSans.ttf", bold = "D:\\FONTS\\DejaVuSans-Bold.ttf",
                      oblique = "D:\\FONTS\\DejaVuSans-Oblique.ttf", serif = "D:\\FONTS\\DejaVuSerif.ttf";
    auto inOtherProgram = [](const std::function<bool()>& work) {
        pid_t pid = ::fork();
        if (pid == 0) ::_exit(work() ? 0 : 1);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    auto files = [] {
        std::vector<std::string> out;
        for (const auto& f : ActiveFontFiles()) out.push_back(f.path + "=" + std::to_string(f.count));
        return out;
    };
    {
        // Changes inside a BatchScope are answered at once and kept until the scope ends.
        BatchScope batch;
        ASSERT_EQ(AddFontResource(sans), 1);
        ASSERT_EQ(reg::SetString(key, "Sans (TrueType)", sans), kRegOk);
        // Asked inside the batch, as an install asks before it adds: the name index is made.
        EXPECT_EQ(ActiveFilesOfFullName("DejaVu Sans"), std::vector<std::string>{sans});
    }
    // In a forked child between batches, Bold is added and registered and Sans is removed. The
    // next batch must start from this state, not from what the first batch held.
    inOtherProgram([&] {
        return AddFontResource(bold) == 1 && RemoveFontResource(sans) == 1 &&
               reg::SetString(key, "Bold (TrueType)", bold) == kRegOk;
    });
    {
        BatchScope batch;
        // Sans being gone and Bold being found show that the batch read the table as the other
        // program left it.
        EXPECT_TRUE(ActiveFilesOfFullName("DejaVu Sans").empty());
        EXPECT_EQ(ActiveFilesOfFullName("DejaVu Sans Bold"), std::vector<std::string>{bold});
        // A change that fails first leaves the registry as it was for the next.
        EXPECT_EQ(reg::DeleteValue(key, "No Such Font (TrueType)"), kRegNotFound);
        ASSERT_EQ(AddFontResource(oblique), 1);
        ASSERT_EQ(reg::SetString(key, "Oblique (TrueType)", oblique), kRegOk);
    }
    // Between batches again, Serif is added and Oblique is removed, which drops Oblique's count to
    // 0.
    inOtherProgram([&] { return AddFontResource(serif) == 1 && RemoveFontResource(oblique) == 1; });
    {
        BatchScope batch;
        ASSERT_EQ(AddFontResource(oblique), 1);
        EXPECT_EQ(RemoveFontResource(bold), 1);
    }
    // The other program's Serif comes first, the re-added Oblique comes after it, and Bold is
    // gone.
    EXPECT_EQ(files(), (std::vector<std::string>{serif + "=1", oblique + "=1"}));
    {
        // Taken up again as the last batch left it, a removed file's place with it.
        BatchScope batch;
        EXPECT_TRUE(ActiveFilesOfFullName("DejaVu Sans Bold").empty());
        ASSERT_EQ(AddFontResource(bold), 1);
        EXPECT_EQ(ActiveFilesOfFullName("DejaVu Sans Bold"), std::vector<std::string>{bold});
        EXPECT_EQ(FontResourceCount(bold), 1);
    }
    // Bold was removed, so its re-add goes to the end, not back to its earlier place.
    EXPECT_EQ(files(), (std::vector<std::string>{serif + "=1", oblique + "=1", bold + "=1"}));
    std::string out;
    // All three registry values survive: Sans from the first batch, Bold from the other program,
    // and Oblique from the batch whose first change failed.
    for (const char* name : {"Sans (TrueType)", "Bold (TrueType)", "Oblique (TrueType)"})
        EXPECT_EQ(reg::QueryString(key, name, out), kRegOk) << name;
}

// A table file that cannot be written refuses each change at once, in a batch as outside one: no
// add or removal is answered as done and then lost when the batch writes its table.
TEST_F(FontTableTest, ReadOnlyTableRefusesChangesInAndOutOfABatch) {
    const std::string sans = "D:\\FONTS\\DejaVuSans.ttf", bold = "D:\\FONTS\\DejaVuSans-Bold.ttf";
    ASSERT_EQ(AddFontResource(sans), 1);
    const std::string table = image.Root() + "/session/fonttable";
    const std::string before = host::ReadFile(table).value_or("");
    ASSERT_EQ(::chmod(table.c_str(), 0444), 0);
    for (bool inBatch : {false, true}) {
        std::optional<BatchScope> batch;
        if (inBatch) batch.emplace();
        EXPECT_EQ(AddFontResource(bold), 0) << inBatch;
        EXPECT_EQ(RemoveFontResource(sans), 0) << inBatch;
        // The batch ends before the check, so anything it writes at its end would show in the
        // table's bytes, which must equal those saved before.
        batch.reset();
        EXPECT_EQ(host::ReadFile(table).value_or(""), before) << inBatch;
        EXPECT_EQ(FontResourceCount(sans), 1) << inBatch;
        EXPECT_EQ(FontResourceCount(bold), 0) << inBatch;
    }
}

// The image lock holds through a lock file it can only read; one it cannot open at all lets the
// change go on, and the trace channel says so.
TEST_F(FontTableTest, LockFileThatCannotBeWrittenOrOpened) {
    const std::string path = "D:\\FONTS\\DejaVuSans.ttf";
    const std::string lockFile = image.Root() + "/.lock";
    ASSERT_EQ(AddFontResource(path), 1);
    ASSERT_EQ(::unlink(lockFile.c_str()), 0);
    ASSERT_EQ(::mkdir(lockFile.c_str(), 0755), 0); // a folder opens for reading only
    // Two processes still keep every add: 1 + 2 × 100 = 201, so the lock holds through a file
    // opened for reading.
    InTwoProcesses(100, [&] { return AddFontResource(path) != 0; });
    EXPECT_EQ(FontResourceCount(path), 201) << "no add lost between the two programs";

    ASSERT_EQ(::rmdir(lockFile.c_str()), 0);
    // A link to a missing folder cannot be opened at all.
    ASSERT_EQ(::symlink((image.Root() + "/no/such/folder").c_str(), lockFile.c_str()), 0);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    // The child sends its standard error into the pipe and turns on the trace channel before
    // adding.
    if (pid == 0) {
        ::dup2(fds[1], 2);
        ::setenv("TYPESTOW_DEBUG", "1", 1);
        ::_exit(AddFontResource(path) != 0 ? 0 : 1);
    }
    ::close(fds[1]);
    // With the parent's write end closed, the read loop ends at end of file once the child exits.
    std::string err;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) err.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(err.find("typestow: lock: cannot open " + lockFile), std::string::npos) << err;
    // The add went through without the lock: 201 + 1 = 202.
    EXPECT_EQ(FontResourceCount(path), 202);
}
