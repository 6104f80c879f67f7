// The status line's font details: the kind of each font, its file and folder, and what it says of
// the other files that give an installed font's name.
#include "app/statusdetails.h"

#include <gtest/gtest.h>

namespace {

// One table row: the FontItem fields the details read, whether the font counts as installed, the
// other files that give the same name, and the exact expected text, leading space included.
struct DetailsCase {
    const char* name;
    FontType type;
    // Kept as an int flag; with FT_TRUETYPE, 0 gives "TrueType outlines" and 1 gives "OpenType
    // PostScript outlines" in the cases below.
    int postScript;
    FontContainer container;
    // Face index counts from zero and the text counts from one: the collection case stores face 1
    // of 4 and expects "face 2 of 4".
    int face, faces;
    const char* path;
    bool installed;
    std::vector<std::string> sameName;
    const char* expected;
};

// The cases fix the tail of the text: nothing when not installed, "no other file provides this
// name" when installed with an empty list, the one path when there is one, and the first path plus
// "2 other files" when there are three; a path at a drive's root keeps its backslash, an empty
// path gives "Unknown" twice, and path bytes above 0x7F come out as two-byte sequences.
TEST(StatusDetails, KindFileFolderAndTheOtherFilesOfTheName) {
    const DetailsCase cases[] = {
        {"plain TrueType in the Source pane",
         FT_TRUETYPE,
         0,
         FC_PLAIN,
         0,
         1,
         "C:\\WINDOWS\\FONTS\\ARIAL.TTF",
         false,
         {},
         " TrueType outlines; ARIAL.TTF in C:\\WINDOWS\\FONTS"},
        {"OpenType PostScript, installed, alone",
         FT_TRUETYPE,
         1,
         FC_PLAIN,
         0,
         1,
         "Z:\\usr\\otf\\Cantarell.otf",
         true,
         {},
         " OpenType PostScript outlines; Cantarell.otf in Z:\\usr\\otf; no other file provides this name"},
        {"a collection face at a drive's root, one other file",
         FT_TRUETYPE,
         0,
         FC_COLLECTION,
         1,
         4,
         "D:\\NOTO.TTC",
         true,
         {"C:\\WINDOWS\\FONTS\\NOTO.TTC"},
         " TrueType outlines, face 2 of 4 in a collection; NOTO.TTC in D:\\; also provided by "
         "C:\\WINDOWS\\FONTS\\NOTO.TTC"},
        {"WOFF2 with three other files",
         FT_TRUETYPE,
         1,
         FC_WOFF2,
         0,
         1,
         "H:\\web\\a.woff2",
         true,
         {"H:\\b.otf", "H:\\c.otf", "H:\\d.otf"},
         " OpenType PostScript outlines, WOFF2 web font; a.woff2 in H:\\web; also provided by H:\\b.otf and "
         "2 "
         "other files"},
        {"WOFF",
         FT_TRUETYPE,
         0,
         FC_WOFF,
         0,
         1,
         "H:\\web\\a.woff",
         false,
         {},
         " TrueType outlines, WOFF web font; a.woff in H:\\web"},
        {"Type 1 by its metrics file",
         FT_TYPE1,
         0,
         FC_PLAIN,
         0,
         1,
         "C:\\PSFONTS\\TRAVEL.PFM",
         true,
         {},
         " Type 1 outlines; TRAVEL.PFM in C:\\PSFONTS; no other file provides this name"},
        {"another type without a file", FT_OTHER, 0, FC_PLAIN, 0, 1, "", false, {}, " Unknown; Unknown"},
        {"a name the code page spells in one byte",
         FT_TRUETYPE,
         0,
         FC_PLAIN,
         0,
         1,
         "C:\\CAF\xC9\\caf\xE9.ttf",
         false,
         {},
         " TrueType outlines; caf\xC3\xA9.ttf in C:\\CAF\xC3\x89"},
    };
    // Each case fills a fresh FontItem, so no field set by one case leaks into the next.
    for (const DetailsCase& c : cases) {
        FontItem font;
        font.m_nType = c.type;
        font.m_bPostScriptOutlines = c.postScript;
        font.m_nContainer = c.container;
        font.m_nFaceIndex = c.face;
        font.m_nFaceCount = c.faces;
        font.m_strFilePath = c.path;
        // Streaming c.name labels a failing comparison with its case.
        EXPECT_EQ(FontStatusDetails(font, c.installed, c.sameName), c.expected) << c.name;
    }
}

} // namespace
