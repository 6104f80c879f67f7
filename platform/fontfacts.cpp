/*
 * Computes, with FreeType, the facts Windows would report for each face of a TrueType or OpenType
 * file: the names from the name table, text metrics scaled to the nominal em, a LOGFONT to go with
 * them, and an upper-cased face key for lookups. ComputeFacts opens every face of a file through
 * one shared FreeType library and passes each to FactsOfFace, which reads the head, hhea, OS/2 and
 * post tables and fills both records from them. The results are kept by callers in the
 * process-wide map from FactsCache, whose elements other code points into.
 */
#include "platform/fontfacts.h"

#include "platform/fonttable.h"
#include "platform/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace platform::fontinternal {

// ---------------------------------------------------------------------------------------------
// Facts of one font file, computed with FreeType.

FT_Library Library() {
    // Created on first use and shared by every later call; when FreeType cannot start, the null
    // stays and ComputeFacts reports no faces.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Needs fieldSize of at least one: copies at most fieldSize - 1 bytes and zero-fills the rest, so
// the field is always terminated; a 40-character name in a 32-byte field keeps its first 31
// characters.
void CopyCut(char* field, size_t fieldSize, const std::string& text) {
    size_t n = std::min(text.size(), fieldSize - 1);
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, fieldSize - n);
}

// Reads big-endian code units in pairs of bytes; an odd last byte is ignored, and a U+0000 ends
// the text early.
std::string Utf16BeToAnsi(const FT_Byte* p, FT_UInt len) {
    std::string utf8;
    for (FT_UInt i = 0; i + 1 < len; i += 2) {
        char32_t u = (static_cast<char32_t>(p[i]) << 8) | p[i + 1];
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < len) {
            char32_t lo = (static_cast<char32_t>(p[i + 2]) << 8) | p[i + 3];
            if (lo >= 0xDC00 && lo < 0xE000) {
                // A surrogate pair such as D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600, and the low half is skipped.
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        if (u == 0) break;
        AppendUtf8(utf8, u);
    }
    return Utf8ToAnsi(utf8);
}

// A name of the name table as GDI picks it: Windows platform, US English first, then any Windows
// language, then the Macintosh Roman name (its ASCII part).
std::string SfntName(FT_Face face, FT_UShort nameId) {
    FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    int bestRank = 0;
    std::string best;
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        // Entries that fail to load, belong to another name ID or are empty never compete.
        if (FT_Get_Sfnt_Name(face, i, &n) != 0 || n.name_id != nameId || n.string_len == 0) continue;
        int rank = 0;
        std::string text;
        if (n.platform_id == TT_PLATFORM_MICROSOFT &&
            (n.encoding_id == TT_MS_ID_UNICODE_CS || n.encoding_id == TT_MS_ID_SYMBOL_CS ||
             n.encoding_id == TT_MS_ID_UCS_4)) {
            rank = n.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 3 : 2;
            // Skipping before decoding means a lower or equal rank costs no conversion; among
            // equal ranks the first entry found is kept.
            if (rank <= bestRank) continue;
            text = Utf16BeToAnsi(n.string, n.string_len);
        } else if (n.platform_id == TT_PLATFORM_MACINTOSH && n.encoding_id == TT_MAC_ID_ROMAN &&
                   n.language_id == TT_MAC_LANGID_ENGLISH) {
            rank = 1;
            if (rank <= bestRank) continue;
            // The Macintosh string stops at its first zero byte, and each byte at or above 0x80
            // becomes '?'.
            for (FT_UInt k = 0; k < n.string_len && n.string[k]; ++k)
                text += n.string[k] < 0x80 ? static_cast<char>(n.string[k]) : '?';
        } else {
            continue;
        }
        bestRank = rank;
        best = text;
    }
    return best;
}

int32_t Scale(long units, long upem) {
    // A non-positive units-per-em gives 0 rather than a division by zero.
    if (upem <= 0) return 0;
    return static_cast<int32_t>(std::lround(static_cast<double>(units) * kNominalPixelsPerEm / upem));
}

bool HasSymbolCmap(FT_Face face) {
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap cm = face->charmaps[i];
        if (cm->platform_id == TT_PLATFORM_MICROSOFT && cm->encoding_id == TT_MS_ID_SYMBOL_CS) return true;
    }
    return false;
}

// Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned ones.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t Cp1252ToUnicode(uint8_t b) {
    return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b;
}

// First and last byte of the single-byte code page that has a glyph: Windows-1252 for text fonts,
// the symbol code page (0xF000 + byte, or the byte itself) for symbol fonts.
void CharRange(FT_Face face, bool symbol, uint8_t& first, uint8_t& last) {
    int lo = -1, hi = -1;
    // Selecting the character map here is what FT_Get_Char_Index below looks up through.
    bool ok = symbol ? FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0
                     : FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
    // A symbol font places its characters at 0xF000 + byte, or (older fonts) at the byte itself;
    // the base that holds more of them is the font's.
    FT_ULong base = 0;
    if (ok && symbol) {
        int high = 0, low = 0;
        for (FT_ULong b = 1; b < 256; ++b) {
            high += FT_Get_Char_Index(face, 0xF000 + b) != 0;
            low += FT_Get_Char_Index(face, b) != 0;
        }
        // A tie goes to the 0xF000 base.
        base = high >= low ? 0xF000 : 0;
    }
    if (ok) {
        for (int b = 1; b < 256; ++b) { // byte 0 is no character
            char32_t u = symbol ? base + b : Cp1252ToUnicode(static_cast<uint8_t>(b));
            if (u != 0 && FT_Get_Char_Index(face, u) != 0) {
                if (lo < 0) lo = b;
                hi = b;
            }
        }
    }
    // When the map cannot be selected or no byte has a glyph, both ends fall back to the space,
    // 0x20.
    if (lo < 0) lo = hi = 0x20;
    first = static_cast<uint8_t>(lo);
    last = static_cast<uint8_t>(hi);
}

enum : uint8_t {
    kFixedPitch = 1,
    kVariablePitch = 2,
    kFfDontCare = 0x00,
    kFfRoman = 0x10,
    kFfSwiss = 0x20,
    kFfModern = 0x30,
    kFfScript = 0x40,
    kFfDecorative = 0x50,
    kTmpfFixedPitch = 0x01, // set for a variable-pitch font, as GDI does
    kTmpfVector = 0x02,
    kTmpfTrueType = 0x04,
    kOutStrokePrecis = 3,
    kClipStrokePrecis = 2,
    kProofQuality = 2,
};
enum : uint32_t { kNtmItalic = 0x01, kNtmBold = 0x20, kNtmRegular = 0x40 };

uint8_t FamilyOf(const TT_OS2* os2, bool fixed) {
    // Fixed pitch wins over every classification: such a face is always reported as modern.
    if (fixed) return kFfModern;
    if (!os2) return kFfDontCare;
    // PANOSE family kind first; for kind 2, serif style values 11 to 13 read as sans serif, so a
    // face with panose[1] = 11 is reported as swiss.
    switch (os2->panose[0]) {
    case 2: // text and display
        return os2->panose[1] >= 11 && os2->panose[1] <= 13 ? kFfSwiss : kFfRoman;
    case 3:
        return kFfScript;
    case 4:
    case 5:
        return kFfDecorative;
    default:
        break;
    }
    // Without a usable PANOSE kind, the class ID in the high byte of sFamilyClass decides;
    // unlisted classes report no family.
    switch (os2->sFamilyClass >> 8) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
        return kFfRoman;
    case 8:
        return kFfSwiss;
    case 10:
        return kFfScript;
    case 9:
    case 12:
        return kFfDecorative;
    default:
        return kFfDontCare;
    }
}

std::optional<FaceFacts> FactsOfFace(FT_Face face, int index) {
    // Only scalable SFNT faces have the tables read below; bitmap-only and other formats give no
    // facts.
    if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face)) return std::nullopt;
    auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    if (!head || !hhea) return std::nullopt;
    // An OS/2 version of 0xFFFF is taken as no OS/2 table, so every later step uses its fallback.
    if (os2 && os2->version == 0xFFFF) os2 = nullptr;
    // A zero units-per-em is replaced by 2048 so that scaling still works.
    const long upem = head->Units_Per_EM ? head->Units_Per_EM : 2048;

    FaceFacts f;
    f.faceIndex = index;
    std::string family = SfntName(face, TT_NAME_ID_FONT_FAMILY);
    std::string style = SfntName(face, TT_NAME_ID_FONT_SUBFAMILY);
    std::string full = SfntName(face, TT_NAME_ID_FULL_NAME);
    if (family.empty() && face->family_name) family = Utf8ToAnsi(face->family_name);
    if (style.empty() && face->style_name) style = Utf8ToAnsi(face->style_name);
    // A missing full name is built from family and style: "Arial" with "Bold" gives "Arial Bold",
    // while "Regular" or no style leaves just "Arial".
    if (full.empty()) full = style.empty() || EqualNoCase(style, "Regular") ? family : family + " " + style;
    // A face with no family name is not reported at all.
    if (family.empty()) return std::nullopt;

    const bool symbol = HasSymbolCmap(face);
    const bool fixed = post ? post->isFixedPitch != 0 : FT_IS_FIXED_WIDTH(face);
    long winAscent = os2 ? os2->usWinAscent : hhea->Ascender;
    long winDescent = os2 ? os2->usWinDescent : -hhea->Descender;
    // OS/2 ascent and descent that sum to nothing are replaced by the hhea values.
    if (winAscent + winDescent <= 0) {
        winAscent = hhea->Ascender;
        winDescent = -hhea->Descender;
    }

    NEWTEXTMETRICA& tm = f.textMetric;
    tm.tmAscent = Scale(winAscent, upem);
    tm.tmDescent = Scale(winDescent, upem);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - kNominalPixelsPerEm);
    // The hhea line gap less whatever the Windows ascent and descent add beyond hhea's: with a gap
    // of 67, a Windows sum of 2300 and an hhea sum of 1854 + 434 = 2288, the gap becomes 55 units.
    long lineGap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
    tm.tmExternalLeading = std::max(0, Scale(lineGap, upem));
    // Without a positive OS/2 average width, half the widest advance is used, here and again for
    // ntmAvgWidth.
    tm.tmAveCharWidth = os2 && os2->xAvgCharWidth > 0 ? Scale(os2->xAvgCharWidth, upem)
                                                      : Scale(hhea->advance_Width_Max / 2, upem);
    tm.tmMaxCharWidth = Scale(hhea->advance_Width_Max, upem);
    // Bold is read from bit 0 of Mac_Style or bit 5 of fsSelection, and is used only when no
    // weight class is given.
    const bool boldStyle = (head->Mac_Style & 1) != 0 || (os2 && (os2->fsSelection & 0x20));
    tm.tmWeight = os2 && os2->usWeightClass ? os2->usWeightClass : (boldStyle ? 700 : 400);
    // Weight classes 1 to 9 are an old way of writing 100 to 900.
    if (tm.tmWeight < 10) tm.tmWeight *= 100;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    CharRange(face, symbol, tm.tmFirstChar, tm.tmLastChar);
    // The break character is the space unless the font's first character lies above it; the
    // default character of a text font is the one just below the break character, so 0x20 gives
    // 0x1F.
    tm.tmBreakChar = tm.tmFirstChar <= 0x20 ? 0x20 : tm.tmFirstChar;
    tm.tmDefaultChar = symbol ? tm.tmFirstChar : static_cast<uint8_t>(tm.tmBreakChar - 1);
    const bool italic = os2 ? (os2->fsSelection & 0x01) != 0 : (head->Mac_Style & 2) != 0;
    tm.tmItalic = italic ? 255 : 0;
    tm.tmUnderlined = os2 && (os2->fsSelection & 0x02) ? 255 : 0;
    tm.tmStruckOut = os2 && (os2->fsSelection & 0x10) ? 255 : 0;
    const uint8_t familyBits = FamilyOf(os2, fixed);
    tm.tmPitchAndFamily = familyBits | kTmpfTrueType | kTmpfVector | (fixed ? 0 : kTmpfFixedPitch);
    tm.tmCharSet = symbol ? kSymbolCharset : kAnsiCharset;
    // A face that is neither italic nor at least weight 600 is flagged regular instead.
    tm.ntmFlags = (italic ? uint32_t{kNtmItalic} : 0u) | (tm.tmWeight >= 600 ? uint32_t{kNtmBold} : 0u);
    if (tm.ntmFlags == 0) tm.ntmFlags = kNtmRegular;
    // CFF outlines mark the face as PostScript OpenType.
    if (const char* format = FT_Get_Font_Format(face); format && std::strcmp(format, "CFF") == 0)
        tm.ntmFlags |= kNtmPsOpenType;
    tm.ntmSizeEM = static_cast<uint32_t>(upem);
    // Unlike the tm fields above, the cell height and average width are kept in font units,
    // unscaled.
    tm.ntmCellHeight = static_cast<uint32_t>(winAscent + winDescent);
    tm.ntmAvgWidth = os2 && os2->xAvgCharWidth > 0 ? static_cast<uint32_t>(os2->xAvgCharWidth)
                                                   : static_cast<uint32_t>(hhea->advance_Width_Max / 2);

    LOGFONTA& lf = f.logFont.elfLogFont;
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfWeight = tm.tmWeight;
    lf.lfItalic = tm.tmItalic;
    lf.lfUnderline = tm.tmUnderlined;
    lf.lfStrikeOut = tm.tmStruckOut;
    lf.lfCharSet = tm.tmCharSet;
    lf.lfOutPrecision = kOutStrokePrecis;
    lf.lfClipPrecision = kClipStrokePrecis;
    lf.lfQuality = kProofQuality;
    // The LOGFONT uses its own pitch values, not the TMPF bit, whose sense is the reverse.
    lf.lfPitchAndFamily = familyBits | (fixed ? kFixedPitch : kVariablePitch);
    CopyCut(lf.lfFaceName, sizeof lf.lfFaceName, family);
    CopyCut(f.logFont.elfFullName, sizeof f.logFont.elfFullName, full);
    CopyCut(f.logFont.elfStyle, sizeof f.logFont.elfStyle, style);
    // Built from the already-cut face name, so a lookup key cut the same way by CopyCut matches
    // even for names longer than the field.
    f.faceKey = UpperAnsi(lf.lfFaceName);
    return f;
}

std::vector<FaceFacts> ComputeFacts(const std::string& hostPath) {
    std::vector<FaceFacts> faces;
    FT_Library lib = Library();
    if (!lib) return faces;
    FT_Long count = 1;
    // At most 64 faces are read; the real count is known only after face 0 has been opened.
    for (FT_Long i = 0; i < count && i < 64; ++i) {
        FT_Face face = nullptr;
        // A face that fails to open stops the loop but keeps the faces already read; faces that
        // FactsOfFace rejects are skipped, so face indexes may have gaps.
        if (FT_New_Face(lib, hostPath.c_str(), i, &face) != 0) break;
        if (i == 0) count = face->num_faces;
        if (auto f = FactsOfFace(face, static_cast<int>(i))) faces.push_back(std::move(*f));
        FT_Done_Face(face);
    }
    return faces;
}

// The map is node-based, so the pointers that snapshot entries keep to its elements stay valid
// while entries are added.
std::unordered_map<std::string, FileFacts>& FactsCache() {
    // Never destroyed: tearing down thousands of entries at exit is wasted time.
    static auto& cache = *new std::unordered_map<std::string, FileFacts>;
    return cache;
}

} // namespace platform::fontinternal
