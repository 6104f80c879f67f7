// Type 1 fonts: names and style from .PFM files, outline paths, style codes, "ATM.INI" entries.
#include "fontdata/type1.h"
#include "platform/profile.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

struct PfmCase {
    std::string postscript; // as stored in the file
    std::string style;      // m_strStyle afterwards, starting from "preset"
    std::string full;       // full and family name afterwards
};

// A style word after the first hyphen sets the style: Bold and Medium give bold, Italic and
// Oblique give italic, and both together give bolditalic. The name is then cut at that hyphen, and
// full and family names take the same value. Heavy and Light give no style, and with no style the
// name is kept whole. Upper-case BOLDFACE still counts as bold.
TEST(ReadPfmInfo, NamesAndStyleFromThePostScriptName) {
    const PfmCase cases[] = {
        {"Helvetica-BoldOblique", "bolditalic", "Helvetica"},
        {"Times-Roman", "preset", "Times-Roman"}, // no style: style kept, name not cut
        {"Optima-Medium", "bold", "Optima"},
        {"Garamond-LightItalic", "italic", "Garamond"},
        {"Futura-Heavy", "preset", "Futura-Heavy"},
        {"Gill-Sans-Bold", "bold", "Gill"}, // cut at the first hyphen
        {"Palatino-MediumItalic", "bolditalic", "Palatino"},
        {"Courier-Oblique", "italic", "Courier"},
        {"BOLDFACE", "bold", "BOLDFACE"}, // a style found in a name without hyphen keeps it whole
        {"Symbol", "preset", "Symbol"},
    };
    for (const PfmCase& c : cases) {
        SCOPED_TRACE(c.postscript);
        FontItem item;
        item.m_strStyle = "preset";
        const std::string file = PfmFile(c.postscript);
        // The result is 1 for every complete file, whether or not a style was found.
        ASSERT_EQ(ReadPfmInfoFrom(item, MemorySource(file)), 1);
        EXPECT_EQ(item.m_strPostScriptName, c.postscript);
        EXPECT_EQ(item.m_strStyle, c.style);
        EXPECT_EQ(item.m_strFullName, c.full);
        EXPECT_EQ(item.m_strFamilyName, c.full);
        EXPECT_EQ(item.m_nFileSize, static_cast<int32_t>(file.size()));
        EXPECT_EQ(item.m_bInfoRead, 1);
    }
}

// Without a terminating NUL and with "trailing" after it, the name still ends after 40 bytes: the
// 26 capitals and the lower-case letters a to n.
TEST(ReadPfmInfo, NameWithoutNulStopsAfterFortyBytes) {
    FontItem item;
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ASSERT_EQ(ReadPfmInfoFrom(item, MemorySource(PfmFile(letters, false) + "trailing")), 1);
    EXPECT_EQ(item.m_strPostScriptName, letters.substr(0, 40));
    EXPECT_EQ(item.m_strFullName, letters.substr(0, 40));
}

// The cases imply a four-byte name offset at bytes 139 to 142. A file of 139 bytes stops before it
// and one of 141 bytes cuts through it; both give 0 and leave the item untouched. A file of 143
// bytes holds the whole offset and gives 1 with an empty name.
TEST(ReadPfmInfo, ShortOrDamagedFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"empty", "", 0},
        {"139 bytes", PfmTruncated(139), 0},
        {"offset cut short", PfmTruncated(141), 0},
        {"offset complete, name missing", PfmTruncated(143), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontItem item;
        item.m_strFullName = "Before";
        EXPECT_EQ(ReadPfmInfoFrom(item, MemorySource(c.bytes)), c.result);
        if (c.result == 0) {
            EXPECT_EQ(item.m_strFullName, "Before");
            EXPECT_EQ(item.m_bInfoRead, 0);
        } else {
            EXPECT_EQ(item.m_strFullName, "");
        }
    }
    // dfDriverInfo pointing far past the end of the file gives an empty name.
    std::string far = PfmFile("Name");
    // Byte 142 is the high byte of the little-endian offset, so 0x7F points it at least 0x7F000000
    // bytes in.
    far[142] = '\x7F';
    FontItem item;
    EXPECT_EQ(ReadPfmInfoFrom(item, MemorySource(far)), 1);
    EXPECT_EQ(item.m_strPostScriptName, "");
}

// ReadPfmInfo opens m_strFilePath in the test image. Unlike EnsureTrueTypeInfo, a file that cannot
// be opened still returns 1 and sets m_bInfoRead.
TEST(ReadPfmInfo, FromTheFileOfTheItem) {
    TestImage image;
    image.WriteFile("C:\\PSFONTS\\HVB.PFM", PfmFile("Helvetica-Bold"));
    FontItem item;
    item.m_strFilePath = "C:\\PSFONTS\\HVB.PFM";
    EXPECT_EQ(item.ReadPfmInfo(), 1);
    EXPECT_EQ(item.m_strFullName, "Helvetica");
    EXPECT_EQ(item.m_strStyle, "bold");

    // A file that cannot be opened counts as read and leaves the names.
    FontItem missing;
    missing.m_strFilePath = "C:\\PSFONTS\\NONE.PFM";
    missing.m_strFullName = "From A Group";
    EXPECT_EQ(missing.ReadPfmInfo(), 1);
    EXPECT_EQ(missing.m_bInfoRead, 1);
    EXPECT_EQ(missing.m_strFullName, "From A Group");
}

// A .PFM header with the metrics of a text face in 1000 units per em, or in the units its extended
// text metrics name.
std::string PfmWithMetrics(int units = 0, uint8_t charset = 0) {
    // put16 writes little-endian. The metrics are written per 1000 units and rescaled to units
    // when these are given: with 2048, the ascent is 750 * 2048 / 1000 = 1536 and the cell height
    // 2048.
    std::string pfm = PfmFile("Roman");
    auto put16 = [&pfm](size_t at, int v) {
        pfm[at] = static_cast<char>(v & 0xFF);
        pfm[at + 1] = static_cast<char>(v >> 8 & 0xFF);
    };
    const int scale = units ? units : 1000;
    put16(74, 750 * scale / 1000); // ascent
    put16(76, 60 * scale / 1000);  // internal leading
    put16(83, 700);                // weight
    pfm[80] = 1;                   // italic
    pfm[85] = static_cast<char>(charset);
    put16(88, 1000 * scale / 1000); // cell height
    pfm[90] = 0x11;                 // variable pitch, roman family
    put16(91, 500 * scale / 1000);  // average width
    put16(93, 1500 * scale / 1000); // widest character
    pfm[95] = 32;
    pfm[96] = static_cast<char>(250);
    // The 52 appended bytes form an extended block whose units-per-em sits 12 bytes in; bytes 119
    // and 120 of the header point at that block.
    if (units) {
        const size_t ext = pfm.size();
        pfm.append(52, '\0');
        put16(ext + 12, units);
        pfm[119] = static_cast<char>(ext & 0xFF);
        pfm[120] = static_cast<char>(ext >> 8 & 0xFF);
    }
    return pfm;
}

// All values are scaled to 16 pixels per em. A cell height of 1000 gives 16, an ascent of 750
// gives 12 (descent 4), and a widest character of 1500 gives 24. In 2048 units, 1536 * 16 / 2048
// is again 12. Even a header of zeros gives height 16. A file of 98 bytes gives 0 and sets neither
// flag.
TEST(ReadPfmMetrics, TheHeaderGivesTheFaceRecordsAtSixteenPixelsPerEm) {
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        int height, ascent, maxWidth, first, last;
        uint8_t charset;
    };
    const Case cases[] = {
        {"a text face", PfmWithMetrics(), 1, 16, 12, 24, 32, 250, 0},
        {"metrics in 2048 units", PfmWithMetrics(2048), 1, 16, 12, 24, 32, 250, 0},
        {"a symbol face", PfmWithMetrics(0, 2), 1, 16, 12, 24, 32, 250, 2},
        {"a header of zeros", PfmFile("Zero"), 1, 16, 0, 0, 0, 0, 0},
        {"too short for the header", PfmTruncated(98), 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FontItem item;
        item.m_strFullName = item.m_strFamilyName = "Roman";
        EXPECT_EQ(ReadPfmMetricsFrom(item, MemorySource(c.bytes)), c.result) << c.name;
        EXPECT_EQ(item.m_bHasTextMetric, c.result) << c.name;
        EXPECT_EQ(item.m_bHasLogFont, c.result) << c.name;
        if (!c.result) continue;
        const platform::NEWTEXTMETRICA& tm = item.m_textMetric;
        EXPECT_EQ(tm.tmHeight, c.height) << c.name;
        EXPECT_EQ(tm.tmAscent, c.ascent) << c.name;
        EXPECT_EQ(tm.tmDescent, c.height - c.ascent) << c.name;
        EXPECT_EQ(tm.tmMaxCharWidth, c.maxWidth) << c.name;
        EXPECT_EQ(tm.tmFirstChar, c.first) << c.name;
        EXPECT_EQ(tm.tmLastChar, c.last) << c.name;
        EXPECT_EQ(tm.tmCharSet, c.charset) << c.name;
        EXPECT_EQ(item.m_logFont.elfLogFont.lfHeight, c.height) << c.name;
        EXPECT_EQ(item.m_logFont.elfLogFont.lfCharSet, c.charset) << c.name;
        EXPECT_STREQ(item.m_logFont.elfLogFont.lfFaceName, "Roman") << c.name;
    }
    // Weight and italic of the text face.
    FontItem item;
    ReadPfmMetricsFrom(item, MemorySource(PfmWithMetrics()));
    EXPECT_EQ(item.m_textMetric.tmWeight, 700);
    // The italic byte 1 written at offset 80 comes back as 255, in both the text metric and the
    // log font.
    EXPECT_EQ(item.m_textMetric.tmItalic, 255);
    EXPECT_EQ(item.m_logFont.elfLogFont.lfItalic, 255);
}

// The log font the item already holds is kept, so lfHeight stays -99, yet the text metric is
// filled. The names keep their full length.
TEST(ReadPfmMetrics, RecordsTheItemHoldsAreKeptAndItsNamesUntouched) {
    FontItem item;
    item.m_strFullName = item.m_strFamilyName = "A-Type-1-Name-Longer-Than-Thirty-One-Characters";
    item.m_logFont.elfLogFont.lfHeight = -99;
    item.m_bHasLogFont = 1;
    const std::string pfm = PfmWithMetrics();
    EXPECT_EQ(ReadPfmMetricsFrom(item, MemorySource(pfm)), 1);
    EXPECT_EQ(item.m_logFont.elfLogFont.lfHeight, -99);
    EXPECT_EQ(item.m_textMetric.tmHeight, 16);
    EXPECT_EQ(item.m_strFullName, "A-Type-1-Name-Longer-Than-Thirty-One-Characters");
    EXPECT_EQ(item.m_strFamilyName, item.m_strFullName);
}

// The outline path ends in lower-case ".pfb". After the metrics are read, the ascent and descent
// are 12 / 16 and 4 / 16 of the em. LONE has no .pfb beside it, and a TrueType item gets no
// outline; both give an empty OutlineFile. A missing PFM gives 0.
TEST(Type1Paths, TheOutlineToDrawIsThePfbBesideThePfmWhenItIsThere) {
    TestImage image;
    image.WriteFile("D:\\FONTS\\ROMAN.PFM", PfmWithMetrics());
    image.WriteFile("D:\\FONTS\\ROMAN.PFB", "outline");
    image.WriteFile("D:\\FONTS\\LONE.PFM", PfmWithMetrics());
    FontItem item;
    item.m_nType = FT_TYPE1;
    item.m_strFilePath = "D:\\FONTS\\ROMAN.PFM";
    // Before the metrics are read the outline's own ascent and descent serve.
    EXPECT_EQ(OutlineFileToDraw(item), (OutlineFile{"D:\\FONTS\\ROMAN.pfb", 0, 0}));
    EXPECT_EQ(ReadPfmMetrics(item), 1);
    EXPECT_EQ(item.m_textMetric.tmLastChar, 250);
    EXPECT_EQ(OutlineFileToDraw(item), (OutlineFile{"D:\\FONTS\\ROMAN.pfb", 12 / 16.0, 4 / 16.0}));
    item.m_strFilePath = "D:\\FONTS\\LONE.PFM";
    EXPECT_EQ(OutlineFileToDraw(item), OutlineFile());
    item.m_strFilePath = "D:\\FONTS\\GONE.PFM";
    EXPECT_EQ(ReadPfmMetrics(item), 0);
    item.m_strFilePath = "D:\\FONTS\\ROMAN.PFM";
    item.m_nType = FT_TRUETYPE;
    EXPECT_EQ(OutlineFileToDraw(item), OutlineFile());
}

TEST(Type1Paths, OutlinePathAndStyleCode) {
    const std::pair<std::string, std::string> paths[] = {
        {"C:\\PSFONTS\\HV.PFM", "C:\\PSFONTS\\HV.pfb"},
        {"C:\\PSFONTS\\PFM\\HV.pfm", "C:\\PSFONTS\\PFM\\HV.pfb"},
        {"C:\\PSFONTS\\HV", "C:\\PSFONTS\\HV"},
        {"C:\\PS.FONTS\\HV", "C:\\PS.FONTS\\HV"}, // a period in a folder name is no extension
        {"C:\\PSFONTS\\HV.X.PFM", "C:\\PSFONTS\\HV.X.pfb"},
    };
    // Only an extension after the last backslash is replaced, and only the last one: "HV.X.PFM"
    // becomes "HV.X.pfb", while a name with no extension stays unchanged.
    for (const auto& [pfm, pfb] : paths) EXPECT_EQ(OutlinePathOf(pfm), pfb);

    const std::pair<std::string, int> styles[] = {{"bold", 2},    {"italic", 1}, {"bolditalic", 3},
                                                  {"", 0},        {"Bold", 0},   {"BOLD", 0},
                                                  {"regular", 0}, {"bold ", 0}};
    // Matching is exact and case-sensitive: only "bold", "italic" and "bolditalic" give 2, 1 and
    // 3. A trailing blank or any other capitalisation gives 0.
    for (const auto& [style, code] : styles) EXPECT_EQ(StyleCodeOf(style), code) << style;
}

// Keys are the full name, followed by ",style" when the style is not empty. Values are the PFM
// path, a comma, then OutlinePathOf of that path. Writing creates ATM.INI in the Windows folder,
// and deleting one key leaves the other.
TEST(AtmIni, EntriesAreWrittenFoundAndDeleted) {
    TestImage image;
    FontItem bold;
    bold.m_strFullName = "Helvetica";
    bold.m_strStyle = "bold";
    bold.m_strFilePath = "C:\\PSFONTS\\HVB.PFM";
    FontItem regular;
    regular.m_strFullName = "Helvetica";
    regular.m_strFilePath = "C:\\PSFONTS\\HV.PFM";

    EXPECT_EQ(AtmIniKey(bold), "Helvetica,bold");
    EXPECT_EQ(AtmIniKey(regular), "Helvetica"); // no comma for a regular font
    EXPECT_FALSE(HasAtmIniEntry(bold));

    WriteAtmIniEntry(bold);
    WriteAtmIniEntry(regular);
    EXPECT_EQ(platform::profile::GetString("ATM.INI", "Fonts", "Helvetica,bold"),
              "C:\\PSFONTS\\HVB.PFM,C:\\PSFONTS\\HVB.pfb");
    EXPECT_EQ(platform::profile::GetString("ATM.INI", "Fonts", "Helvetica"),
              "C:\\PSFONTS\\HV.PFM,C:\\PSFONTS\\HV.pfb");
    EXPECT_TRUE(HasAtmIniEntry(bold));
    EXPECT_TRUE(HasAtmIniEntry(regular));
    EXPECT_TRUE(image.Exists(platform::CurrentImage().WindowsDir() + "\\ATM.INI"));

    DeleteAtmIniEntry(bold);
    EXPECT_FALSE(HasAtmIniEntry(bold));
    EXPECT_TRUE(HasAtmIniEntry(regular));
}

// An entry written as "HELVETICA,BOLD" is found for Helvetica with style bold. A different style
// is not found.
TEST(AtmIni, KeysCompareWithoutCase) {
    TestImage image;
    platform::profile::Write("ATM.INI", "Fonts", std::string("HELVETICA,BOLD"),
                             std::string("C:\\A.PFM,C:\\A.PFB"));
    FontItem item;
    item.m_strFullName = "Helvetica";
    item.m_strStyle = "bold";
    EXPECT_TRUE(HasAtmIniEntry(item));
    item.m_strStyle = "italic";
    EXPECT_FALSE(HasAtmIniEntry(item));
}

// A weight above 500 adds 2 and any nonzero italic byte adds 1. A weight of exactly 500, or of 0,
// counts as not bold.
TEST(Type1Style, CodeOfAReportedLogFont) {
    struct Case {
        int32_t weight;
        uint8_t italic;
        int code;
    } cases[] = {{400, 0, 0}, {500, 0, 0}, {501, 0, 2}, {700, 0, 2}, {500, 1, 1}, {501, 255, 3}, {0, 0, 0}};
    for (const Case& c : cases) {
        platform::LOGFONTA lf{};
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        EXPECT_EQ(StyleCodeOfLogFont(lf), c.code) << c.weight << " " << int(c.italic);
    }
}

} // namespace
