// Unicode coverage of real fonts, checked against fontTools' reading of each font's character map
// (run at test time; skipped without python3-fonttools), and the ICU facts the page shows.
#include "app/info.h"
#include "properties/coverage.h"
#include "resources/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

struct HostFont {
    const char* path;
    int face;
};

// Latin, Greek and Cyrillic, other scripts, CJK collection faces, an emoji font, symbol fonts.
const HostFont kFonts[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", 0},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 0},
    {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 0},
    {"/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", 0},
    {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0},
    {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", 0},
    {"/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf", 0},
    {"/usr/share/fonts/truetype/noto/NotoSansArmenian-Regular.ttf", 0},
    {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", 0},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 1},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 3},
    {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 2},
    {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 0},
    {"/usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf", 0},
    {"/usr/share/fonts/opentype/urw-base35/D050000L.otf", 0},
    {"/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf", 0},
    {"/usr/share/fonts/truetype/noto/NotoSansMath-Regular.ttf", 0},
    {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", 0},
};

// The Python that reads the character maps: the best Unicode map, else the symbol map; codes whose
// glyph is the missing glyph or lies past the font's glyphs are not characters of the font.
const char* kReader = R"(import sys
from fontTools.ttLib import TTFont
for arg in sys.argv[1:]:
    path, face = arg.rsplit('#', 1)
    f = TTFont(path, fontNumber=int(face), lazy=True)
    cmap = f['cmap'].getBestCmap()
    if cmap is None:
        t = f['cmap'].getcmap(3, 0)
        cmap = t.cmap if t else {}
    glyphs = f['maxp'].numGlyphs
    codes = sorted(c for c, g in cmap.items() if 0 < f.getGlyphID(g) < glyphs)
    print(arg, ' '.join(str(c) for c in codes))
)";

// Returns the first interpreter that can import fontTools, trying /usr/bin/python3 before the
// python3 found on PATH. An empty string means neither can, and the tests that need it then skip.
std::string Python() {
    // Debian's interpreter carries Debian's fontTools, whatever comes first on PATH.
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(p) + " -c 'import fontTools' >/dev/null 2>&1").c_str()) == 0) return p;
    return {};
}

// Joins path and face with '#'. The reader script splits each argument at its last '#' and prints
// the same key as the first word of its line, so both sides index by this key.
std::string Key(const HostFont& f) {
    return std::string(f.path) + "#" + std::to_string(f.face);
}

// fontTools' codes of every font present, by Key.
std::map<std::string, std::vector<char32_t>> FontToolsCodes(const std::string& python,
                                                            const std::vector<HostFont>& fonts) {
    // The script is written to the test's temporary directory and run once for all fonts. Each key
    // is quoted for the shell, and the output goes to a file that is read back afterwards.
    const std::string script = testing::TempDir() + "coverage_reader.py";
    std::ofstream(script) << kReader;
    const std::string out = testing::TempDir() + "coverage_reader.txt";
    std::string command = python + " " + script;
    for (const HostFont& f : fonts) command += " '" + Key(f) + "'";
    command += " > " + out;
    std::map<std::string, std::vector<char32_t>> result;
    // A failed run returns an empty map, which the caller's size check then reports.
    if (std::system(command.c_str()) != 0) return result;
    std::ifstream in(out);
    std::string line;
    // Each line is a key followed by decimal code points. A font with no codes still gets an
    // entry, an empty vector, under its key.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::vector<char32_t> codes;
        unsigned long c = 0;
        while (words >> c) codes.push_back(static_cast<char32_t>(c));
        result[key] = codes;
    }
    return result;
}

std::vector<HostFont> PresentFonts() {
    std::vector<HostFont> present;
    // Keeps only the listed fonts whose files exist, in the order of kFonts.
    for (const HostFont& f : kFonts)
        if (std::filesystem::exists(f.path)) present.push_back(f);
    return present;
}

bool Complete(const FontCoverage& coverage, unsigned alphabetId) {
    // Alphabets are matched by the text of the string resource, so the coverage's name must equal
    // what LoadString gives for the id. An id with no match fails the test and returns false.
    for (const AlphabetCoverage& a : coverage.alphabets)
        if (a.name == LoadString(alphabetId)) return a.Complete();
    ADD_FAILURE() << "no alphabet " << LoadString(alphabetId);
    return false;
}

} // namespace

TEST(Coverage, CharacterMapsBlocksAndBlockViewsAgreeWithFontTools) {
    const std::string python = Python();
    if (python.empty()) GTEST_SKIP() << "python3-fonttools is not installed";
    const std::vector<HostFont> fonts = PresentFonts();
    // The test runs only when every listed font is present, so the comparison always covers the
    // full set.
    if (fonts.size() < std::size(kFonts))
        GTEST_SKIP() << "the Debian font packages of scripts/setup.sh are missing";
    const auto expected = FontToolsCodes(python, fonts);
    // One output line per font is expected. A failed script leaves the map empty and stops the
    // test here.
    ASSERT_EQ(expected.size(), fonts.size());
    for (const HostFont& f : fonts) {
        SCOPED_TRACE(Key(f));
        const auto codes = ReadCharacterMap(f.path, f.face);
        ASSERT_TRUE(codes);
        const std::vector<char32_t>& theirs = expected.at(Key(f));
        ASSERT_FALSE(theirs.empty());
        // The codes must match exactly and in the same ascending order that the reader's sorted()
        // produces.
        EXPECT_EQ(*codes, theirs);

        // Every code lands in exactly one listed block; each block's count and its block view are
        // the fontTools codes inside the block's range.
        const FontCoverage coverage = MeasureCoverage(*codes);
        EXPECT_EQ(coverage.characters, static_cast<int>(theirs.size()));
        size_t total = 0;
        char32_t previousLast = 0;
        // Blocks must be ascending and must not overlap: each first code lies after the previous
        // block's last. The first block is exempt, since previousLast starts at 0.
        for (const BlockCoverage& b : coverage.blocks) {
            SCOPED_TRACE(b.name);
            EXPECT_FALSE(b.name.empty());
            EXPECT_LE(b.first, b.last);
            if (&b != &coverage.blocks.front()) {
                EXPECT_GT(b.first, previousLast);
            }
            previousLast = b.last;
            std::vector<char32_t> inRange;
            std::copy_if(theirs.begin(), theirs.end(), std::back_inserter(inRange),
                         [&](char32_t c) { return c >= b.first && c <= b.last; });
            // A block's covered count and its CodesInBlock view must both equal the fontTools
            // codes within first..last, and the count can't exceed the block's size.
            EXPECT_EQ(b.covered, static_cast<int>(inRange.size()));
            EXPECT_EQ(CodesInBlock(*codes, b), inRange);
            EXPECT_LE(b.covered, b.size);
            total += inRange.size();
        }
        EXPECT_EQ(total, theirs.size());
        // Scripts are only bounded by their size; their exact counts are not checked against
        // fontTools.
        for (const ScriptCoverage& s : coverage.scripts) EXPECT_LE(s.covered, s.size) << s.name;
    }
}

TEST(Coverage, BlocksScriptsAndAlphabetsOfKnownFonts) {
    const auto dejavu = ReadCharacterMap("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const auto cjk = ReadCharacterMap("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0);
    const auto emoji = ReadCharacterMap("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    if (!dejavu || !cjk || !emoji) GTEST_SKIP() << "the Debian font packages of scripts/setup.sh are missing";

    const FontCoverage latin = MeasureCoverage(*dejavu);
    ASSERT_FALSE(latin.blocks.empty());
    EXPECT_EQ(latin.blocks.front().name, "Basic Latin");
    // Basic Latin spans 0 to 0x7F, 128 codes, and it is first because blocks are in code order.
    EXPECT_EQ(latin.blocks.front().first, 0u);
    EXPECT_EQ(latin.blocks.front().last, 0x7Fu);
    EXPECT_EQ(latin.blocks.front().size, 128);
    EXPECT_TRUE(Complete(latin, IDS_ALPHABET_LATIN1));
    EXPECT_TRUE(Complete(latin, IDS_ALPHABET_GREEK));
    EXPECT_TRUE(Complete(latin, IDS_ALPHABET_CYRILLIC));
    EXPECT_FALSE(Complete(latin, IDS_ALPHABET_CHINESE));
    EXPECT_FALSE(Complete(latin, IDS_ALPHABET_JAPANESE));
    // Scripts come largest share first; Latin, Greek and Cyrillic are among them.
    for (size_t i = 1; i < latin.scripts.size(); ++i)
        EXPECT_GE(static_cast<double>(latin.scripts[i - 1].covered) / latin.scripts[i - 1].size,
                  static_cast<double>(latin.scripts[i].covered) / latin.scripts[i].size);
    // Scripts are looked up by the English name stored in the coverage.
    auto hasScript = [](const FontCoverage& c, const std::string& name) {
        return std::any_of(c.scripts.begin(), c.scripts.end(),
                           [&](const ScriptCoverage& s) { return s.name == name; });
    };
    EXPECT_TRUE(hasScript(latin, "Latin"));
    EXPECT_TRUE(hasScript(latin, "Greek"));
    EXPECT_TRUE(hasScript(latin, "Cyrillic"));

    const FontCoverage han = MeasureCoverage(*cjk);
    // Face 0 of the CJK collection completes the Japanese and Korean alphabets and covers more
    // than 20000 codes of the CJK Unified Ideographs block.
    EXPECT_TRUE(Complete(han, IDS_ALPHABET_JAPANESE));
    EXPECT_TRUE(Complete(han, IDS_ALPHABET_KOREAN));
    EXPECT_TRUE(hasScript(han, "Han"));
    EXPECT_TRUE(std::any_of(han.blocks.begin(), han.blocks.end(), [](const BlockCoverage& b) {
        return b.name == "CJK Unified Ideographs" && b.covered > 20000;
    }));

    const FontCoverage pictures = MeasureCoverage(*emoji);
    // The emoji font leaves Latin-1 incomplete, yet its pictures fall in a named Emoticons block.
    EXPECT_FALSE(Complete(pictures, IDS_ALPHABET_LATIN1));
    EXPECT_TRUE(std::any_of(pictures.blocks.begin(), pictures.blocks.end(),
                            [](const BlockCoverage& b) { return b.name == "Emoticons"; }));

    // The page's lines: characters, alphabets, scripts, blocks.
    const std::vector<std::string> lines = CoverageLines(latin);
    ASSERT_GE(lines.size(), 5u);
    // rfind at position 0 checks only that the first line starts with "Characters:". The second
    // line names the complete alphabets.
    EXPECT_EQ(lines[0].rfind("Characters:", 0), 0u);
    EXPECT_NE(lines[1].find("Latin-1"), std::string::npos);
    EXPECT_NE(lines[1].find("Greek"), std::string::npos);
    // Block lines give the covered count right-aligned in five places, then "of", the block size,
    // a tab and the block name.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   95 of 128\tBasic Latin"), lines.end());
}

TEST(Coverage, NamesCodesAndUnreadableFiles) {
    struct {
        char32_t code;
        const char* label;
        int ansi;
    } const cases[] = {
        {0x41, "U+0041 LATIN CAPITAL LETTER A", 0x41},
        {0x20AC, "U+20AC EURO SIGN", 0x80},
        {0x3A9, "U+03A9 GREEK CAPITAL LETTER OMEGA", -1},
        {0x4E00, "U+4E00 CJK UNIFIED IDEOGRAPH-4E00", -1},
        {0x1F600, "U+1F600 GRINNING FACE", -1},
        {0xE000, "U+E000", -1},
        {0xE9, "U+00E9 LATIN SMALL LETTER E WITH ACUTE", 0xE9},
        {0x100, "U+0100 LATIN CAPITAL LETTER A WITH MACRON", -1},
    };
    for (const auto& c : cases) {
        // A label is U+ and at least four upper-case hex digits, then the character's name when it
        // has one. The private-use U+E000 has the number alone, and the ideograph U+4E00 gets a
        // name ending in its code.
        const std::string label = UnicodeCharacterLabel(c.code);
        // Control codes carry their alias, or nothing beyond the number.
        EXPECT_EQ(label.substr(0, std::string(c.label).size()), c.label);
        // AnsiCodeOf gives the Windows-1252 byte of a character, or -1 when that code page lacks
        // it. The euro sign is byte 0x80 and é stays 0xE9, while Ā and Ω give -1.
        EXPECT_EQ(AnsiCodeOf(c.code), c.ansi) << label;
    }

    const std::string damaged = testing::TempDir() + "damaged.ttf";
    std::ofstream(damaged) << "not a font at all";
    // A file that isn't a font and a file that doesn't exist both give no character map.
    EXPECT_FALSE(ReadCharacterMap(damaged));
    EXPECT_FALSE(ReadCharacterMap(testing::TempDir() + "missing.ttf"));
    // No codes means no blocks rather than a failure.
    EXPECT_TRUE(MeasureCoverage({}).blocks.empty());
    // The coverage command returns 1 for an unreadable font and 2 when its path argument is
    // missing.
    EXPECT_EQ(RunInfoTool("/nonexistent", {"coverage", damaged}), 1);
    EXPECT_EQ(RunInfoTool("/nonexistent", {"coverage"}), 2);
}

TEST(Coverage, MissingCodePointsOfSampleTexts) {
    const auto dejavu = ReadCharacterMap("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!dejavu) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::u32string latin = U"The quick brown fox jumped over the lazy dog.\r\n";
    // Nothing in the sentence is missing from DejaVu Sans, CR and LF included.
    EXPECT_TRUE(MissingCodePoints(*dejavu, latin).empty());
    // CJK ideographs and kana lie outside the font; each is named once, in the text's order, and
    // the Latin between them is not.
    const std::vector<char32_t> missing = MissingCodePoints(*dejavu, U"A\u6F22\u5B57 b \u304B\u6F22");
    // U+6F22 occurs twice but is listed once, at its first place. A, b and the spaces are present
    // and left out.
    EXPECT_EQ(missing, (std::vector<char32_t>{0x6F22, 0x5B57, 0x304B}));
    // A font of CJK covers the same text whole.
    const auto cjk = ReadCharacterMap("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0);
    if (cjk) {
        // This check runs only when the CJK collection is present, since the earlier skip tested
        // DejaVu alone.
        EXPECT_TRUE(MissingCodePoints(*cjk, U"A\u6F22\u5B57 b \u304B\u6F22").empty());
    }
}

TEST(Coverage, MissingCodePointsOfASymbolMap) {
    // A symbol font maps its bytes at 0xF000 (older ones at the byte): the Windows-1252 characters
    // of those bytes are present, others not.
    const std::vector<char32_t> symbol = {0xF020, 0xF041, 0xF080, 0xF0E9};
    // Space, A, € and é are the bytes 0x20, 0x41, 0x80 and 0xE9 in Windows-1252, and the map holds
    // each at 0xF000 plus that byte.
    EXPECT_TRUE(MissingCodePoints(symbol, U" A\u20AC\u00E9").empty());
    // B is byte 0x42, and the map has no 0xF042, so B is missing while A is found at 0xF041.
    EXPECT_EQ(MissingCodePoints(symbol, U"AB"), std::vector<char32_t>{U'B'});
    // A map that holds the characters at their own codes covers them directly.
    EXPECT_TRUE(MissingCodePoints({0x41, 0x42}, U"AB").empty());
    // An empty map leaves every character missing.
    EXPECT_EQ(MissingCodePoints({}, U"A"), std::vector<char32_t>{U'A'});
}
