// The lines of the Info page.
#include "properties/infolines.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Builds the expected table block without calling InfoLines. It has a blank-heading-blank trio and
// indices 0 to 8 from kTableTags, then a second trio and indices 9 to 18. Each line is tab, tag,
// then "\tis Present" or "\tis Missing" from m_bTable, so the block always has 6 + 19 = 25 lines.
Lines TableLines(const FontItem& item) {
    Lines out = {" ", "Required TrueType Tables:", " "};
    auto add = [&](int t) {
        out.push_back(std::string("\t") + kTableTags[t] +
                      (item.m_bTable[t] ? "\tis Present" : "\tis Missing"));
    };
    for (int t = 0; t < 9; ++t) add(t);
    out.insert(out.end(), {" ", "Optional TrueType Tables:", " "});
    for (int t = 9; t < 19; ++t) add(t);
    return out;
}

// A default TrueType item shows Unknown for names, size, glyphs and maxima, and a weight of 0. It
// shows a single no-PANOSE line, and no Italic, Underlined or StruckOut lines.
TEST(InfoLines, TrueTypeFontWithNothingKnown) {
    FontItem item;
    item.m_nType = FT_TRUETYPE;
    Lines expected = {"Full Name:\tUnknown",
                      "Family Name:\tUnknown",
                      "Postscript Name:\tUnknown",
                      "File Name:\tUnknown",
                      "File Size:\t\tUnknown",
                      "Font Type:\tTrueType",
                      " ",
                      "Other Information:",
                      "Font has no PANOSE Encoding",
                      "Weight:\t\tUnknown -> 0",
                      "Glyphs:\t\tUnknown",
                      "Maximum Points:\tUnknown",
                      "Maximum Contours:\tUnknown",
                      "Kern Pairs:\t0",
                      "Font Cannot be Embedded"};
    const Lines tables = TableLines(item);
    expected.insert(expected.end(), tables.begin(), tables.end());
    EXPECT_EQ(InfoLines(item), expected);
    // 15 fixed lines + 25 table lines = 40. Index 30 is 15 + 3 + 9 + 3, the first optional table
    // (index 9), whose tag is "cvt ".
    EXPECT_EQ(expected.size(), 40u);
    EXPECT_EQ(expected[30], "\tcvt \tis Missing");
}

// With every field set, the three style lines follow the embedding line, so the fixed part grows
// to 18 lines.
TEST(InfoLines, TrueTypeFontWithEverything) {
    FontItem item;
    item.m_nType = FT_TRUETYPE;
    item.m_strFullName = "Sans Bold";
    item.m_strFamilyName = "Sans";
    item.m_strPostScriptName = "Sans-Bold";
    item.m_strFilePath = "C:\\WINDOWS\\FONTS\\SANSB.TTF";
    item.m_nFileSize = 123456;
    item.m_bHasPanose = 1;
    // PANOSE bytes 1 to 10 are printed in order, separated by single spaces.
    for (int i = 0; i < 10; ++i) item.m_panose[i] = i + 1;
    item.m_textMetric.tmWeight = 700;
    item.m_textMetric.tmItalic = 1;
    // 255 for tmUnderlined still yields the Underlined line.
    item.m_textMetric.tmUnderlined = 255;
    item.m_textMetric.tmStruckOut = 1;
    item.m_nGlyphs = 2000;
    item.m_nMaxPoints = 300;
    item.m_nMaxContours = 40;
    item.m_nKernPairs = 512;
    item.m_bEmbeddable = 1;
    // Marks the first required table (0), the first optional table (9) and the last optional table
    // (18), so both ends of each group are checked.
    item.m_bTable[0] = item.m_bTable[18] = item.m_bTable[9] = 1;
    Lines expected = {"Full Name:\tSans Bold",
                      "Family Name:\tSans",
                      "Postscript Name:\tSans-Bold",
                      "File Name:\tC:\\WINDOWS\\FONTS\\SANSB.TTF",
                      "File Size:\t\t123456 bytes",
                      "Font Type:\tTrueType",
                      " ",
                      "Other Information:",
                      "Panose #:\t1 2 3 4 5 6 7 8 9 10",
                      "Weight:\t\tBold -> 700",
                      "Glyphs:\t\t2000",
                      "Maximum Points:\t300",
                      "Maximum Contours:\t40",
                      "Kern Pairs:\t512",
                      "Font Can be Embedded",
                      "Font is Italic",
                      "Font is Underlined",
                      "Font is StruckOut"};
    const Lines tables = TableLines(item);
    expected.insert(expected.end(), tables.begin(), tables.end());
    const Lines lines = InfoLines(item);
    EXPECT_EQ(lines, expected);
    // 18 fixed lines + 25 table lines = 43. Index 21 is 18 + 3, table index 0. back() is table
    // index 18.
    EXPECT_EQ(lines.size(), 43u);
    EXPECT_EQ(lines[21], "\tcmap\tis Present");
    EXPECT_EQ(lines.back(), "\thead\tis Present");
}

// Type 1 items end after the Font Type line, six lines in all. A file size of -1 prints Unknown,
// not a number.
TEST(InfoLines, Type1AndOtherFontsStopEarly) {
    FontItem type1;
    type1.m_nType = FT_TYPE1;
    type1.m_strFullName = "Helvetica";
    type1.m_nFileSize = -1;
    const Lines t1 = InfoLines(type1);
    ASSERT_EQ(t1.size(), 6u);
    EXPECT_EQ(t1[0], "Full Name:\tHelvetica");
    EXPECT_EQ(t1[4], "File Size:\t\tUnknown");
    EXPECT_EQ(t1[5], "Font Type:\tType 1");

    // FT_OTHER and FT_UNSET give only five lines, so no Font Type line is produced for them.
    for (FontType type : {FT_OTHER, FT_UNSET}) {
        FontItem other;
        other.m_nType = type;
        EXPECT_EQ(InfoLines(other).size(), 5u);
    }
}

// Only the exact hundreds 100 to 900 have names. 0, 350, 1000 and negative weights fall to
// Unknown, and the raw number always follows "->".
TEST(InfoLines, WeightNames) {
    const std::pair<int, const char*> weights[] = {{100, "Thin"},          {200, "Extra Light (Ultra Light)"},
                                                   {300, "Light"},         {400, "Normal (Regular)"},
                                                   {500, "Medium"},        {600, "Semi Bold (Demi Bold)"},
                                                   {700, "Bold"},          {800, "Extra Bold (Ultra Bold)"},
                                                   {900, "Black (Heavy)"}, {0, "Unknown"},
                                                   {350, "Unknown"},       {1000, "Unknown"},
                                                   {-400, "Unknown"}};
    for (const auto& [weight, name] : weights) {
        FontItem item;
        item.m_nType = FT_TRUETYPE;
        item.m_textMetric.tmWeight = weight;
        // Index 9 is the Weight line because a TrueType item without PANOSE has its single PANOSE
        // line at index 8.
        EXPECT_EQ(InfoLines(item)[9], std::string("Weight:\t\t") + name + " -> " + std::to_string(weight));
    }
}

// A path of over 250 characters appears whole on the File Name line; InfoLines applies no length
// limit there.
TEST(InfoLines, LongValuesAreNotCut) {
    FontItem item;
    item.m_nType = FT_TYPE1;
    item.m_strFilePath = "C:\\" + std::string(250, 'D') + "\\X.PFM";
    EXPECT_EQ(InfoLines(item)[3], "File Name:\t" + item.m_strFilePath);
}

} // namespace
