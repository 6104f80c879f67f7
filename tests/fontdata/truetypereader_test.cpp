// The TrueType reader on files made by code (names, tables, metrics, kerning, damaged files) and on
// the host's real fonts, checked against what FreeType reads from them.
#include "fontdata/truetypereader.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/TestImage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <filesystem>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// m_nType is set to FT_TRUETYPE first, and the bytes come through MemorySource, so these tests
// need no file on disk.
FontItem Read(const std::string& bytes) {
    FontItem item;
    item.m_nType = FT_TRUETYPE;
    ReadTrueTypeInfo(item, MemorySource(bytes));
    return item;
}

// The built font has "name" as its only table.
std::string WithName(const std::vector<NameRecord>& records) {
    return TrueTypeBuilder().Table("name", NameTable(records)).Build();
}

// The bytes are stored as given, with no encoding applied; callers pass Utf16Be output or raw
// bytes.
NameRecord Record(uint16_t platform, uint16_t language, uint16_t nameId, const std::string& bytes) {
    NameRecord r;
    r.platformId = platform;
    r.languageId = language;
    r.nameId = nameId;
    r.bytes = bytes;
    return r;
}

// Test parameter names may hold only letters, digits and underscores, so every other character
// becomes '_'. For example, "long name cut to 64" becomes "long_name_cut_to_64".
std::string TestName(std::string n) {
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

// Each case gives the records of one name table and the four strings expected after reading; an
// empty string means the field is expected to stay empty.
struct NameCase {
    const char* what;
    std::vector<NameRecord> records;
    std::string family, style, full, postscript;
};

class TrueTypeNames : public testing::TestWithParam<NameCase> {};

// m_bInfoRead must be 1 in every case, even when no record matched.
TEST_P(TrueTypeNames, ReadsUsEnglishRecords) {
    const NameCase& c = GetParam();
    FontItem item = Read(WithName(c.records));
    EXPECT_EQ(item.m_strFamilyName, c.family);
    EXPECT_EQ(item.m_strStyle, c.style);
    EXPECT_EQ(item.m_strFullName, c.full);
    EXPECT_EQ(item.m_strPostScriptName, c.postscript);
    EXPECT_EQ(item.m_bInfoRead, 1);
}

// In these cases, records in language 0x0409 with name ids 1, 2, 4 and 6 fill the family, style,
// full and PostScript names. A later matching record overwrites an earlier one, and each UTF-16
// code unit contributes only its low byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrueTypeNames,
    testing::Values(
        NameCase{"four names", EnglishNames("Sans", "Bold", "Sans Bold", "Sans-Bold"), "Sans", "Bold",
                 "Sans Bold", "Sans-Bold"},
        // 200 bytes of UTF-16: the length is taken as 128, whose odd bytes make 64 characters.
        NameCase{"long name cut to 64",
                 {Record(3, 0x0409, 4, Utf16Be(std::string(100, 'x')))},
                 "",
                 "",
                 std::string(64, 'x'),
                 ""},
        NameCase{
            "Macintosh English only", {Record(1, 0, 4, "Mac Name"), Record(1, 0, 1, "Mac")}, "", "", "", ""},
        NameCase{"other languages ignored",
                 {Record(3, 0x0407, 4, Utf16Be("Deutsch")), Record(3, 0x0409, 4, Utf16Be("English"))},
                 "",
                 "",
                 "English",
                 ""},
        NameCase{"later record replaces earlier",
                 {Record(3, 0x0409, 4, Utf16Be("First")), Record(3, 0x0409, 4, Utf16Be("Second"))},
                 "",
                 "",
                 "Second",
                 ""},
        NameCase{"other name ids ignored",
                 {Record(3, 0x0409, 3, Utf16Be("Unique")), Record(3, 0x0409, 5, Utf16Be("Version"))},
                 "",
                 "",
                 "",
                 ""},
        // Each code unit gives its low byte; zero low bytes give nothing.
        NameCase{"low bytes only",
                 {Record(3, 0x0409, 4, std::string("\x01\x41\x00\x00\x00\xE9", 6))},
                 "",
                 "",
                 "A\xE9",
                 ""},
        NameCase{"odd length drops the last byte",
                 {Record(3, 0x0409, 4, std::string("\0A\0B\0", 5))},
                 "",
                 "",
                 "AB",
                 ""}),
    [](const testing::TestParamInfo<NameCase>& info) { return TestName(info.param.what); });

// The id-99 record matches no field. Its 4000 bytes only widen the span of string storage the
// reader has to cover between the two wanted strings.
TEST(TrueTypeReader, NameStringsFarApartAreEachRead) {
    // Strings further apart than one read covers are each read on their own.
    std::vector<NameRecord> records = {Record(3, 0x0409, 4, Utf16Be("Near")),
                                       Record(3, 0x0409, 99, std::string(4000, 'z')),
                                       Record(3, 0x0409, 6, Utf16Be("FarAway"))};
    FontItem item = Read(WithName(records));
    EXPECT_EQ(item.m_strFullName, "Near");
    EXPECT_EQ(item.m_strPostScriptName, "FarAway");
}

// The single record in language 0x0409 comes after 150 records in language 0x0411, so it is the
// 151st record walked.
TEST(TrueTypeReader, ManyNameRecordsAreAllWalked) {
    // More records than one batch of the reader: the match lies in a later batch.
    std::vector<NameRecord> records;
    for (int i = 0; i < 150; ++i) records.push_back(Record(3, 0x0411, 4, Utf16Be("Other")));
    records.push_back(Record(3, 0x0409, 4, Utf16Be("Last Of Many")));
    EXPECT_EQ(Read(WithName(records)).m_strFullName, "Last Of Many");
}

// The first number of each subtable is its coverage word. Going by the cases, 0x0001 is format 0,
// while 0x0101 and 0x0201 are not. The second number is the pair count.
TEST(TrueTypeReader, KernPairsComeFromTheFirstFormatZeroSubtable) {
    struct Case {
        std::vector<KernSubtable> subtables;
        int pairs;
    } cases[] = {
        {{{0x0001, 12, 0}}, 12},
        {{{0x0101, 5, 0}, {0x0001, 7, 0}}, 7}, // only the second has format 0
        {{{0x0201, 5, 0}, {0x0101, 9, 0}}, 0}, // none has
        {{{0x0001, 3, 0}, {0x0001, 4, 0}}, 3}, // the first wins
    };
    for (const Case& c : cases) {
        FontItem item = Read(TrueTypeBuilder().Table("kern", KernTable(c.subtables)).Build());
        EXPECT_EQ(item.m_nKernPairs, c.pairs);
        // The file's only table is "kern", and its presence flag must be set even when no subtable
        // gives pairs.
        EXPECT_EQ(item.m_bTable[12], 1);
    }
}

// Only the bit of value 2 clears embedding: 0x000A (8 | 2) gives 0, while 0x0004, 0x0008 and
// 0x0100 all give 1.
TEST(TrueTypeReader, EmbeddingFollowsTheRestrictedBit) {
    struct Case {
        uint16_t fsType;
        int embeddable;
    } cases[] = {{0x0000, 1}, {0x0004, 1}, {0x0008, 1}, {0x0002, 0}, {0x000A, 0}, {0x0100, 1}};
    for (const Case& c : cases) {
        Os2 os2;
        os2.fsType = c.fsType;
        FontItem item = Read(TrueTypeBuilder().Table("OS/2", Os2Table(os2)).Build());
        EXPECT_EQ(item.m_bEmbeddable, c.embeddable) << "fsType " << c.fsType;
    }
}

// OS/2 always supplies PANOSE, but it supplies text metrics only while m_bHasTextMetric is 0.
// First and last character keep their low byte: 0x0120 becomes 0x20 and 0xF0FF becomes 0xFF.
TEST(TrueTypeReader, Os2GivesPanoseAndTextMetricsOnlyWhenNoneKnown) {
    Os2 os2;
    os2.weight = 700;
    os2.avgCharWidth = 612;
    os2.firstChar = 0x0120; // the low byte is kept
    os2.lastChar = 0xF0FF;
    os2.winAscent = 1901;
    os2.winDescent = 483;
    const std::string file = TrueTypeBuilder().Table("OS/2", Os2Table(os2)).Build();

    FontItem fresh = Read(file);
    EXPECT_EQ(fresh.m_bHasPanose, 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(fresh.m_panose[i], os2.panose[i]);
    EXPECT_EQ(fresh.m_bHasTextMetric, 1);
    EXPECT_EQ(fresh.m_textMetric.tmWeight, 700);
    EXPECT_EQ(fresh.m_textMetric.tmAveCharWidth, 612);
    EXPECT_EQ(fresh.m_textMetric.tmFirstChar, 0x20);
    EXPECT_EQ(fresh.m_textMetric.tmLastChar, 0xFF);
    EXPECT_EQ(fresh.m_textMetric.tmAscent, 1901);
    EXPECT_EQ(fresh.m_textMetric.tmDescent, 483);

    // Metrics that enumeration gave are kept.
    FontItem installed;
    installed.m_textMetric.tmWeight = 400;
    installed.m_textMetric.tmAscent = 7;
    installed.m_bHasTextMetric = 1;
    // The item already has m_bHasTextMetric = 1, so its weight of 400 and ascent of 7 must
    // survive. PANOSE is still read.
    ReadTrueTypeInfo(installed, MemorySource(file));
    EXPECT_EQ(installed.m_textMetric.tmWeight, 400);
    EXPECT_EQ(installed.m_textMetric.tmAscent, 7);
    EXPECT_EQ(installed.m_bHasPanose, 1);
}

// Every table body is the four bytes "abcd"; only presence is checked. Five tags are expected to
// hit list entries, at indices 1, 9, 15, 17 and 18, and every other flag must stay 0.
TEST(TrueTypeReader, RecordsWhichKnownTablesArePresent) {
    TrueTypeBuilder b;
    // Tags compare case-sensitively, trailing blanks included.
    for (const char* tag : {"cvt ", "WIN ", "head", "glyf", "CMAP", "GSUB", "FOCA", "Name"})
        b.Table(tag, "abcd");
    FontItem item = Read(b.Build());
    int expected[kTableCount] = {};
    expected[1] = expected[9] = expected[15] = expected[17] = expected[18] = 1;
    for (int t = 0; t < kTableCount; ++t) EXPECT_EQ(item.m_bTable[t], expected[t]) << kTableTags[t];
}

// SimpleTrueType's maxp declares 10 glyphs, 40 points and 4 contours. The required tables are the
// first kRequiredTableCount entries of kTableTags, and each must be flagged.
TEST(TrueTypeReader, MaxpAndFileSize) {
    const std::string file = SimpleTrueType("Fam", "Regular", "Fam Regular", "Fam-Regular");
    FontItem item = Read(file);
    EXPECT_EQ(item.m_nGlyphs, 10);
    EXPECT_EQ(item.m_nMaxPoints, 40);
    EXPECT_EQ(item.m_nMaxContours, 4);
    EXPECT_EQ(item.m_nFileSize, static_cast<int32_t>(file.size()));
    for (int t = 0; t < kRequiredTableCount; ++t) EXPECT_EQ(item.m_bTable[t], 1) << kTableTags[t];
}

// The directory holds two "name" entries, and both are read in order. "Second" replaces "First" as
// the full name, while the family "A", which the second table lacks, survives from the first.
TEST(TrueTypeReader, TableListedTwiceIsReadTwice) {
    const std::string file = TrueTypeBuilder()
                                 .Table("name", NameTable(EnglishNames("A", "B", "First", "D")))
                                 .Table("name", NameTable({Record(3, 0x0409, 4, Utf16Be("Second"))}))
                                 .Build();
    FontItem item = Read(file);
    EXPECT_EQ(item.m_strFullName, "Second");
    EXPECT_EQ(item.m_strFamilyName, "A");
}

// Damaged files: nothing may crash, read out of bounds or loop past its count; what is there is used.
struct DamagedCase {
    const char* what;
    std::string bytes;
    std::string full;
    int glyphs;
    int kernPairs;
};

class TrueTypeDamaged : public testing::TestWithParam<DamagedCase> {};

// Input that cannot be parsed still sets m_bInfoRead to 1.
TEST_P(TrueTypeDamaged, ReadsWhatIsThere) {
    const DamagedCase& c = GetParam();
    FontItem item = Read(c.bytes);
    EXPECT_EQ(item.m_bInfoRead, 1);
    EXPECT_EQ(item.m_strFullName, c.full);
    EXPECT_EQ(item.m_nGlyphs, c.glyphs);
    EXPECT_EQ(item.m_nKernPairs, c.kernPairs);
    EXPECT_EQ(item.m_nFileSize, static_cast<int32_t>(c.bytes.size()));
}

// substr keeps the whole string when n is past its end.
std::string Cut(const std::string& s, size_t n) {
    return s.substr(0, n);
}

// Bytes 2 and 3 of the name table hold the record count, big-endian. 0xFFFF claims 65535 records
// while four were written, and the expected "Full" shows the real records are still read.
std::string NameCountTooLarge() {
    std::string name = NameTable(EnglishNames("F", "S", "Full", "PS"));
    name[2] = '\xFF';
    name[3] = '\xFF'; // claims 65535 records
    return TrueTypeBuilder().Table("name", name).Build();
}

// With a 6-byte header, the first 12-byte record keeps its string offset at bytes 16 and 17.
// Setting the high byte to 0x7F makes the offset at least 0x7F00.
std::string NameStringPastEnd() {
    std::string name =
        NameTable({Record(3, 0x0409, 4, Utf16Be("Gone")), Record(3, 0x0409, 1, Utf16Be("Fam"))});
    name[16] = '\x7F'; // the full name's string offset, far beyond the file
    return TrueTypeBuilder().Table("name", name).Build();
}

// The length field claims 128 bytes, though only the 6 bytes of "Cut" exist; the expected "Cut"
// shows the reader keeps what it could read.
std::string NameStringRunsOffTheEnd() {
    NameRecord r = Record(3, 0x0409, 4, Utf16Be("Cut"));
    r.lengthField = 128;
    return TrueTypeBuilder().Table("name", NameTable({r})).Build();
}

// The offset table is 12 bytes and each directory entry 16, so 12 + 16 + 9 ends nine bytes into
// the second entry. RawEntry("maxp", 28, 10) places the body right after a one-entry directory;
// the six appended bytes give version 0x00010000 and numGlyphs 7, which are read although the
// declared 10 bytes run past the end. In the last case the ten bytes give version 0, one subtable,
// length 14 and coverage 0, then stop before the pair count.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrueTypeDamaged,
    testing::Values(
        DamagedCase{"empty", "", "", 0, 0}, DamagedCase{"five bytes", std::string("\0\1\0\0\0", 5), "", 0, 0},
        DamagedCase{"offset table only", Cut(TrueTypeBuilder().Table("maxp", MaxpTable(5, 1, 1)).Build(), 12),
                    "", 0, 0},
        DamagedCase{"directory claims more tables than written",
                    TrueTypeBuilder().Table("maxp", MaxpTable(5, 1, 1)).NumTablesField(65535).Build(), "", 5,
                    0},
        DamagedCase{
            "directory cut mid-entry",
            Cut(TrueTypeBuilder().Table("maxp", MaxpTable(5, 1, 1)).Table("name", "x").Build(), 12 + 16 + 9),
            "", 0, 0},
        DamagedCase{"offsets past the end",
                    TrueTypeBuilder()
                        .RawEntry("maxp", 0xFFFFFFF0, 32)
                        .RawEntry("name", 0x7FFFFFFF, 32)
                        .RawEntry("OS/2", 1000000, 78)
                        .RawEntry("kern", 0xFFFFFFFF, 8)
                        .Build(),
                    "", 0, 0},
        DamagedCase{"maxp cut short",
                    TrueTypeBuilder().RawEntry("maxp", 28, 10).Build() + std::string("\0\1\0\0\0\x07", 6), "",
                    7, 0},
        DamagedCase{"name count larger than the table", NameCountTooLarge(), "Full", 0, 0},
        DamagedCase{"name string past the end", NameStringPastEnd(), "", 0, 0},
        DamagedCase{"name string runs off the end", NameStringRunsOffTheEnd(), "Cut", 0, 0},
        DamagedCase{"kern count larger than the table",
                    TrueTypeBuilder().Table("kern", KernTable({{0x0101, 2, 0}}, 65535)).Build(), "", 0, 0},
        DamagedCase{"kern subtable of length zero",
                    TrueTypeBuilder().Table("kern", KernTable({{0x0101, 0, 4}}, 65535)).Build(), "", 0, 0},
        DamagedCase{"kern pair count cut off",
                    TrueTypeBuilder().RawEntry("kern", 28, 10).Build() +
                        std::string("\0\0\0\1\0\0\0\x0E\0\x00", 10),
                    "", 0, 0}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return TestName(info.param.what); });

// Plain text is not a TrueType file. The reader leaves the names and the PANOSE flag as they were,
// yet still marks the item as read.
TEST(TrueTypeReader, NotATrueTypeFileLeavesFieldsAndCountsAsRead) {
    FontItem item;
    item.m_strFullName = "Kept";
    ReadTrueTypeInfo(item, MemorySource("This is a plain text file, not a font at all.\n"));
    EXPECT_EQ(item.m_bInfoRead, 1);
    EXPECT_EQ(item.m_strFullName, "Kept");
    EXPECT_EQ(item.m_bHasPanose, 0);
}

// The second call returns 1 with the old name, so once a read succeeds, a rewritten file is not
// read again.
TEST(EnsureTrueTypeInfo, ReadsTheFileOnce) {
    TestImage image;
    const std::string path = "C:\\FONTS\\ONE.TTF";
    image.WriteFile(path, SimpleTrueType("One", "Regular", "One Regular", "One-Regular"));
    FontItem item;
    item.m_strFilePath = path;
    ASSERT_EQ(item.EnsureTrueTypeInfo(), 1);
    EXPECT_EQ(item.m_strFullName, "One Regular");

    image.WriteFile(path, SimpleTrueType("Two", "Bold", "Two Bold", "Two-Bold"));
    EXPECT_EQ(item.EnsureTrueTypeInfo(), 1);
    EXPECT_EQ(item.m_strFullName, "One Regular");
}

// A file that cannot be opened gives 0 and leaves every field as it was, m_bInfoRead included, so
// a later call reads the file once it exists.
TEST(EnsureTrueTypeInfo, MissingFileLeavesTheItemForALaterTry) {
    TestImage image;
    FontItem item;
    item.m_strFilePath = "C:\\FONTS\\LATER.TTF";
    item.m_strFullName = "Enumerated Name";
    EXPECT_EQ(item.EnsureTrueTypeInfo(), 0);
    EXPECT_EQ(item.m_bInfoRead, 0);
    EXPECT_EQ(item.m_strFullName, "Enumerated Name");
    EXPECT_EQ(item.m_nFileSize, 0);

    image.WriteFile(item.m_strFilePath, SimpleTrueType("Later", "Regular", "Later", "Later"));
    EXPECT_EQ(item.EnsureTrueTypeInfo(), 1);
    EXPECT_EQ(item.m_strFullName, "Later");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The TrueType reader on the real fonts of the host, checked against what FreeType reads from them.

namespace {

// US English Windows name of the face, each code unit's low byte, at most 64 characters.
std::string FreeTypeName(FT_Face face, unsigned nameId) {
    // Clearing at each match makes the last fitting record win. Only language 0x0409 and the name
    // id are tested.
    std::string found;
    FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(face, i, &n) != 0) continue;
        if (n.language_id != 0x0409 || n.name_id != nameId) continue;
        found.clear();
        // Odd bytes are the low bytes of big-endian code units. The cap of 128 bytes gives at most
        // 64 characters, an odd final byte is skipped, and zero bytes add nothing.
        for (FT_UInt b = 1; b < std::min<FT_UInt>(n.string_len, 128); b += 2)
            if (n.string[b]) found += static_cast<char>(n.string[b]);
    }
    return found;
}

TEST(RealFonts, ReaderAgreesWithFreeType) {
    const char* files[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSerif-Bold.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
    };
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    int checked = 0;
    for (const char* path : files) {
        // Fonts absent from the host are skipped; checked counts only the fonts actually compared.
        if (!std::filesystem::exists(path)) continue;
        SCOPED_TRACE(path);
        FT_Face face;
        ASSERT_EQ(FT_New_Face(library, path, 0, &face), 0);
        auto file = platform::ReadFile::OpenHost(path);
        ASSERT_TRUE(file);
        FontItem item;
        ReadTrueTypeInfo(item, FileSource(*file));

        EXPECT_EQ(item.m_strFamilyName, FreeTypeName(face, TT_NAME_ID_FONT_FAMILY));
        EXPECT_EQ(item.m_strStyle, FreeTypeName(face, TT_NAME_ID_FONT_SUBFAMILY));
        EXPECT_EQ(item.m_strFullName, FreeTypeName(face, TT_NAME_ID_FULL_NAME));
        EXPECT_EQ(item.m_strPostScriptName, FreeTypeName(face, TT_NAME_ID_PS_NAME));
        EXPECT_FALSE(item.m_strFullName.empty());

        auto* maxp = static_cast<TT_MaxProfile*>(FT_Get_Sfnt_Table(face, FT_SFNT_MAXP));
        ASSERT_TRUE(maxp);
        EXPECT_EQ(item.m_nGlyphs, maxp->numGlyphs);
        EXPECT_EQ(item.m_nMaxPoints, maxp->maxPoints);
        EXPECT_EQ(item.m_nMaxContours, maxp->maxContours);

        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        ASSERT_TRUE(os2);
        EXPECT_EQ(item.m_textMetric.tmWeight, os2->usWeightClass);
        EXPECT_EQ(item.m_textMetric.tmAscent, os2->usWinAscent);
        // The fsType bit of value 2 alone decides whether the reader reports the font as
        // embeddable.
        EXPECT_EQ(item.m_bEmbeddable, (os2->fsType & 2) ? 0 : 1);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(item.m_panose[i], os2->panose[i]);
        EXPECT_EQ(item.m_nFileSize, static_cast<int32_t>(std::filesystem::file_size(path)));
        // With a null buffer, FT_Load_Sfnt_Table only reports the length, so a zero result means
        // the tag is in the directory.
        for (int t = 0; t < kTableCount; ++t) {
            FT_ULong length = 0;
            const char* tag = kTableTags[t];
            bool present = FT_Load_Sfnt_Table(face, FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]), 0, nullptr,
                                              &length) == 0;
            EXPECT_EQ(item.m_bTable[t], present ? 1 : 0) << tag;
        }
        FT_Done_Face(face);
        ++checked;
    }
    FT_Done_FreeType(library);
    // Skipping after the loop marks a host with none of these fonts as skipped rather than passed.
    if (checked == 0) GTEST_SKIP() << "no DejaVu, Liberation or Noto fonts on this host";
}

} // namespace
