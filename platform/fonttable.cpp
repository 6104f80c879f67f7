#include "platform/fonttable.h"

#include "platform/batch.h"
#include "platform/files.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/lock.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/statecache.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "platform/type1store.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace platform {

namespace {

// ---------------------------------------------------------------------------------------------
// Facts of one font file, computed with FreeType.

struct FaceFacts {
    int faceIndex = 0;
    ENUMLOGFONTA logFont{};
    NEWTEXTMETRICA textMetric{};
    std::string faceKey; // lfFaceName in upper case, for matching face names
};

struct FileFacts {
    FileStamp stamp;
    // Computed so soon after the file's last change that its stamp may not tell it from the next
    // version: computed again on the next use, and never stored.
    bool racy = true;
    uint32_t imageTag = 0;        // the image it was computed or read for (it is stored only there)
    uint64_t moment = 0;          // the read moment it was last checked in
    std::vector<FaceFacts> faces; // empty: not a TrueType font
};

FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

void CopyCut(char* field, size_t fieldSize, const std::string& text) {
    size_t n = std::min(text.size(), fieldSize - 1);
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, fieldSize - n);
}

std::string Utf16BeToAnsi(const FT_Byte* p, FT_UInt len) {
    std::string utf8;
    for (FT_UInt i = 0; i + 1 < len; i += 2) {
        char32_t u = (static_cast<char32_t>(p[i]) << 8) | p[i + 1];
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < len) {
            char32_t lo = (static_cast<char32_t>(p[i + 2]) << 8) | p[i + 3];
            if (lo >= 0xDC00 && lo < 0xE000) {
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
        if (FT_Get_Sfnt_Name(face, i, &n) != 0 || n.name_id != nameId || n.string_len == 0) continue;
        int rank = 0;
        std::string text;
        if (n.platform_id == TT_PLATFORM_MICROSOFT &&
            (n.encoding_id == TT_MS_ID_UNICODE_CS || n.encoding_id == TT_MS_ID_SYMBOL_CS ||
             n.encoding_id == TT_MS_ID_UCS_4)) {
            rank = n.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 3 : 2;
            if (rank <= bestRank) continue;
            text = Utf16BeToAnsi(n.string, n.string_len);
        } else if (n.platform_id == TT_PLATFORM_MACINTOSH && n.encoding_id == TT_MAC_ID_ROMAN &&
                   n.language_id == TT_MAC_LANGID_ENGLISH) {
            rank = 1;
            if (rank <= bestRank) continue;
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
    if (fixed) return kFfModern;
    if (!os2) return kFfDontCare;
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
    if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face)) return std::nullopt;
    auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    if (!head || !hhea) return std::nullopt;
    if (os2 && os2->version == 0xFFFF) os2 = nullptr;
    const long upem = head->Units_Per_EM ? head->Units_Per_EM : 2048;

    FaceFacts f;
    f.faceIndex = index;
    std::string family = SfntName(face, TT_NAME_ID_FONT_FAMILY);
    std::string style = SfntName(face, TT_NAME_ID_FONT_SUBFAMILY);
    std::string full = SfntName(face, TT_NAME_ID_FULL_NAME);
    if (family.empty() && face->family_name) family = Utf8ToAnsi(face->family_name);
    if (style.empty() && face->style_name) style = Utf8ToAnsi(face->style_name);
    if (full.empty()) full = style.empty() || EqualNoCase(style, "Regular") ? family : family + " " + style;
    if (family.empty()) return std::nullopt;

    const bool symbol = HasSymbolCmap(face);
    const bool fixed = post ? post->isFixedPitch != 0 : FT_IS_FIXED_WIDTH(face);
    long winAscent = os2 ? os2->usWinAscent : hhea->Ascender;
    long winDescent = os2 ? os2->usWinDescent : -hhea->Descender;
    if (winAscent + winDescent <= 0) {
        winAscent = hhea->Ascender;
        winDescent = -hhea->Descender;
    }

    NEWTEXTMETRICA& tm = f.textMetric;
    tm.tmAscent = Scale(winAscent, upem);
    tm.tmDescent = Scale(winDescent, upem);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - kNominalPixelsPerEm);
    long lineGap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
    tm.tmExternalLeading = std::max(0, Scale(lineGap, upem));
    tm.tmAveCharWidth = os2 && os2->xAvgCharWidth > 0 ? Scale(os2->xAvgCharWidth, upem)
                                                      : Scale(hhea->advance_Width_Max / 2, upem);
    tm.tmMaxCharWidth = Scale(hhea->advance_Width_Max, upem);
    const bool boldStyle = (head->Mac_Style & 1) != 0 || (os2 && (os2->fsSelection & 0x20));
    tm.tmWeight = os2 && os2->usWeightClass ? os2->usWeightClass : (boldStyle ? 700 : 400);
    // Weight classes 1 to 9 are an old way of writing 100 to 900.
    if (tm.tmWeight < 10) tm.tmWeight *= 100;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    CharRange(face, symbol, tm.tmFirstChar, tm.tmLastChar);
    tm.tmBreakChar = tm.tmFirstChar <= 0x20 ? 0x20 : tm.tmFirstChar;
    tm.tmDefaultChar = symbol ? tm.tmFirstChar : static_cast<uint8_t>(tm.tmBreakChar - 1);
    const bool italic = os2 ? (os2->fsSelection & 0x01) != 0 : (head->Mac_Style & 2) != 0;
    tm.tmItalic = italic ? 255 : 0;
    tm.tmUnderlined = os2 && (os2->fsSelection & 0x02) ? 255 : 0;
    tm.tmStruckOut = os2 && (os2->fsSelection & 0x10) ? 255 : 0;
    const uint8_t familyBits = FamilyOf(os2, fixed);
    tm.tmPitchAndFamily = familyBits | kTmpfTrueType | kTmpfVector | (fixed ? 0 : kTmpfFixedPitch);
    tm.tmCharSet = symbol ? kSymbolCharset : kAnsiCharset;
    tm.ntmFlags = (italic ? uint32_t{kNtmItalic} : 0u) | (tm.tmWeight >= 600 ? uint32_t{kNtmBold} : 0u);
    if (tm.ntmFlags == 0) tm.ntmFlags = kNtmRegular;
    tm.ntmSizeEM = static_cast<uint32_t>(upem);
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
    lf.lfPitchAndFamily = familyBits | (fixed ? kFixedPitch : kVariablePitch);
    CopyCut(lf.lfFaceName, sizeof lf.lfFaceName, family);
    CopyCut(f.logFont.elfFullName, sizeof f.logFont.elfFullName, full);
    CopyCut(f.logFont.elfStyle, sizeof f.logFont.elfStyle, style);
    f.faceKey = UpperAnsi(lf.lfFaceName);
    return f;
}

std::vector<FaceFacts> ComputeFacts(const std::string& hostPath) {
    std::vector<FaceFacts> faces;
    FT_Library lib = Library();
    if (!lib) return faces;
    FT_Long count = 1;
    for (FT_Long i = 0; i < count && i < 64; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, hostPath.c_str(), i, &face) != 0) break;
        if (i == 0) count = face->num_faces;
        if (auto f = FactsOfFace(face, static_cast<int>(i))) faces.push_back(std::move(*f));
        FT_Done_Face(face);
    }
    return faces;
}

std::unordered_map<std::string, FileFacts>& FactsCache() {
    // Never destroyed: tearing down thousands of entries at exit is wasted time.
    static auto& cache = *new std::unordered_map<std::string, FileFacts>;
    return cache;
}

// ---------------------------------------------------------------------------------------------
// The facts cache kept in the image (it outlives the session), so that a later run, even after a
// restart, reads no font file whose facts it already holds. One binary file, replaced atomically;
// a file that does not check out (damaged, cut short, another layout) is ignored and rebuilt.

constexpr char kFactsMagic[8] = {'T', 'S', 'F', 'A', 'C', 'T', 'S', '\n'};
constexpr uint32_t kFactsFormat = 1; // bump when the computed facts change
constexpr size_t kFactsHeader = 8 + 4 * 4 + 8;

struct PersistState {
    std::string root;       // the image the stored facts were read for
    uint32_t imageTag = 0;  // one per image opened in this process
    FileStamp fileStamp;    // of the facts file as last read or written
    bool dirty = false;     // facts of this image computed since
    size_t unsaved = 0;     // how many
    int64_t lastSaveNs = 0; // when this process last stored them
    int depth = 0;          // nesting of FactsBatch
};

PersistState& Persist() {
    static PersistState p;
    return p;
}

std::string FactsFile() {
    return CurrentImage().Root() + "/cache/fontfacts";
}

uint64_t Checksum(const char* p, size_t n) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001B3ull;
    return h ^ (h >> 32);
}

template <typename T> void Append(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T> bool Take(const std::string& in, size_t& at, T& v) {
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

// The entries of a facts file; nullopt when the file does not check out.
std::optional<std::vector<std::pair<std::string, FileFacts>>> ParseFactsFile(const std::string& bytes) {
    if (bytes.size() < kFactsHeader || std::memcmp(bytes.data(), kFactsMagic, 8) != 0) return std::nullopt;
    size_t at = 8;
    uint32_t format = 0, elfSize = 0, tmSize = 0, count = 0;
    uint64_t sum = 0;
    Take(bytes, at, format);
    Take(bytes, at, elfSize);
    Take(bytes, at, tmSize);
    Take(bytes, at, count);
    Take(bytes, at, sum);
    if (format != kFactsFormat || elfSize != sizeof(ENUMLOGFONTA) || tmSize != sizeof(NEWTEXTMETRICA))
        return std::nullopt;
    if (Checksum(bytes.data() + at, bytes.size() - at) != sum) return std::nullopt;
    std::vector<std::pair<std::string, FileFacts>> out;
    if (count > (bytes.size() - at) / 8) return std::nullopt;
    out.reserve(count);
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t pathSize = 0, faceCount = 0;
        FileFacts facts;
        if (!Take(bytes, at, pathSize) || pathSize == 0 || bytes.size() - at < pathSize) return std::nullopt;
        std::string path = bytes.substr(at, pathSize);
        at += pathSize;
        if (!Take(bytes, at, facts.stamp.device) || !Take(bytes, at, facts.stamp.inode) ||
            !Take(bytes, at, facts.stamp.size) || !Take(bytes, at, facts.stamp.mtimeNs) ||
            !Take(bytes, at, facts.stamp.ctimeNs) || !Take(bytes, at, faceCount) || faceCount > 64)
            return std::nullopt;
        facts.stamp.ok = true;
        facts.racy = false;
        for (uint32_t k = 0; k < faceCount; ++k) {
            FaceFacts f;
            int32_t index = 0;
            if (!Take(bytes, at, index) || !Take(bytes, at, f.logFont) || !Take(bytes, at, f.textMetric))
                return std::nullopt;
            f.faceIndex = index;
            f.logFont.elfLogFont.lfFaceName[kLfFaceSize - 1] = '\0';
            f.logFont.elfFullName[sizeof f.logFont.elfFullName - 1] = '\0';
            f.logFont.elfStyle[sizeof f.logFont.elfStyle - 1] = '\0';
            f.faceKey = UpperAnsi(f.logFont.elfLogFont.lfFaceName);
            facts.faces.push_back(std::move(f));
        }
        out.emplace_back(std::move(path), std::move(facts));
    }
    if (at != bytes.size()) return std::nullopt;
    return out;
}

// Takes the stored facts of files this process does not know yet.
void MergeFactsFile(PersistState& p) {
    const std::string file = FactsFile();
    const FileStamp stamp = StampOf(file);
    if (stamp == p.fileStamp) return;
    p.fileStamp = stamp;
    if (!stamp.ok) return;
    auto bytes = host::ReadFile(file);
    if (!bytes) return;
    auto entries = ParseFactsFile(*bytes);
    if (!entries) return;
    auto& cache = FactsCache();
    for (auto& [path, facts] : *entries) {
        facts.imageTag = p.imageTag;
        cache.try_emplace(std::move(path), std::move(facts));
    }
}

// The stored facts of the current image, read once per image.
void UsePersistentFacts() {
    PersistState& p = Persist();
    const std::string& root = CurrentImage().Root();
    if (p.root == root || root.empty()) return;
    p.root = root;
    ++p.imageTag;
    p.fileStamp = FileStamp{};
    p.dirty = false;
    MergeFactsFile(p);
}

// `whenDue`: only when the last store is a while ago or the new facts are many.
void SaveFactsFile(bool whenDue) {
    PersistState& p = Persist();
    if (!p.dirty || p.root != CurrentImage().Root() || p.root.empty()) return;
    // Storing writes every entry: a run of single additions outside a batch stores once in a while,
    // or once the new facts are a good part of the whole, not once per font.
    const int64_t now = NowNs();
    if (whenDue && p.lastSaveNs != 0 && now - p.lastSaveNs < 2'000'000'000 &&
        p.unsaved * 16 < FactsCache().size())
        return;
    p.dirty = false;
    p.unsaved = 0;
    p.lastSaveNs = now;
    // Another program may have stored facts since: keep them.
    MergeFactsFile(p);
    std::string body;
    uint32_t count = 0;
    for (const auto& [path, facts] : FactsCache()) {
        if (!facts.stamp.ok || facts.racy || facts.imageTag != p.imageTag) continue;
        Append(body, static_cast<uint32_t>(path.size()));
        body += path;
        Append(body, facts.stamp.device);
        Append(body, facts.stamp.inode);
        Append(body, facts.stamp.size);
        Append(body, facts.stamp.mtimeNs);
        Append(body, facts.stamp.ctimeNs);
        Append(body, static_cast<uint32_t>(facts.faces.size()));
        for (const auto& f : facts.faces) {
            Append(body, static_cast<int32_t>(f.faceIndex));
            Append(body, f.logFont);
            Append(body, f.textMetric);
        }
        ++count;
    }
    std::string bytes(kFactsMagic, 8);
    Append(bytes, kFactsFormat);
    Append(bytes, static_cast<uint32_t>(sizeof(ENUMLOGFONTA)));
    Append(bytes, static_cast<uint32_t>(sizeof(NEWTEXTMETRICA)));
    Append(bytes, count);
    Append(bytes, Checksum(body.data(), body.size()));
    bytes += body;
    const std::string file = FactsFile();
    host::MakeDirectories(file.substr(0, file.rfind('/')));
    // A cache that cannot be written (read-only image) only costs time.
    if (host::WriteFileAtomic(file, bytes)) p.fileStamp = StampOf(file);
}

// Stores the facts computed during the outermost call once it ends.
class FactsBatch {
public:
    FactsBatch() {
        UsePersistentFacts();
        ++Persist().depth;
    }
    ~FactsBatch() {
        if (--Persist().depth != 0) return;
        // A batch of image changes stores them once, at its end.
        if (InBatch())
            DeferUntilBatchEnd(&Persist(), [] { SaveFactsFile(false); });
        else
            SaveFactsFile(true);
    }
    FactsBatch(const FactsBatch&) = delete;
    FactsBatch& operator=(const FactsBatch&) = delete;
};

uint64_t& FilesRead() {
    static uint64_t count = 0;
    return count;
}

// The facts of a file through the cache; `changed` tells whether they were computed afresh.
const FileFacts& FactsOf(const std::string& hostPath, bool* changed = nullptr) {
    UsePersistentFacts();
    const uint64_t moment = CurrentReadMoment();
    FileFacts& slot = FactsCache()[hostPath];
    if (moment != 0 && slot.moment == moment) {
        if (changed) *changed = false;
        return slot;
    }
    const FileStamp stamp = StampOf(hostPath);
    slot.moment = moment;
    if (slot.stamp.ok && slot.stamp == stamp && !slot.racy) {
        if (changed) *changed = false;
        return slot;
    }
    const int64_t now = NowNs();
    if (stamp.ok) ++FilesRead();
    slot.faces = stamp.ok ? ComputeFacts(hostPath) : std::vector<FaceFacts>{};
    // A stamp that moved while reading may not describe what was read.
    slot.stamp = stamp.ok && StampOf(hostPath) == stamp ? stamp : FileStamp{};
    slot.racy = IsRacyStamp(slot.stamp, now);
    slot.imageTag = Persist().imageTag;
    if (!slot.racy) {
        Persist().dirty = true;
        ++Persist().unsaved;
    }
    if (changed) *changed = true;
    return slot;
}

// ---------------------------------------------------------------------------------------------
// The table file of the session: a header line, then "count<TAB>Windows path" per file.

constexpr const char* kTableHeader = "TYPESTOW FONT TABLE 1";

struct TableEntry {
    std::string path;
    int count = 0;
    std::vector<std::string> fullNames; // those it is indexed under, once a batch's name index is made
};

std::string TableFile() {
    return CurrentImage().SessionDir() + "/fonttable";
}

// The first line of the table file, which names its version; empty when there is none.
std::string TableVersion(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buf[64];
    ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    ::close(fd);
    if (n <= 0) return {};
    std::string line(buf, static_cast<size_t>(n));
    size_t nl = line.find('\n');
    return nl == std::string::npos ? std::string() : line.substr(0, nl);
}

std::optional<std::vector<TableEntry>> ParseTable(const std::string& bytes) {
    std::vector<TableEntry> entries;
    std::vector<std::string> lines = Split(bytes, '\n');
    if (lines.empty()) return std::nullopt;
    auto strip = [](std::string s) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        return s;
    };
    const std::string header = strip(lines[0]);
    const size_t hl = std::strlen(kTableHeader);
    if (header.compare(0, hl, kTableHeader) != 0 || (header.size() > hl && header[hl] != ' '))
        return std::nullopt;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line = strip(lines[i]);
        if (line.empty()) continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) return std::nullopt;
        char* end = nullptr;
        std::string num = line.substr(0, tab);
        long n = std::strtol(num.c_str(), &end, 10);
        if (*end != '\0' || n <= 0 || n > 1000000000L) return std::nullopt;
        TableEntry e{line.substr(tab + 1), static_cast<int>(n), {}};
        if (!HasDriveLetter(e.path)) return std::nullopt;
        entries.push_back(std::move(e));
    }
    return entries;
}

// `version` gets the first line written.
bool WriteTable(const std::vector<TableEntry>& entries, std::string* version = nullptr) {
    // Every version of the table carries a fresh random tag in its first line, so that a reader can
    // tell versions apart by that line alone (dates are too coarse, inode numbers get reused).
    // Drawn afresh each time: a generator's state would be shared by forked processes.
    std::random_device random;
    char tag[24];
    std::snprintf(tag, sizeof tag, " %08x%08x", static_cast<unsigned>(random()),
                  static_cast<unsigned>(random()));
    const std::string header = std::string(kTableHeader) + tag;
    size_t size = header.size() + 1;
    for (const auto& e : entries) size += e.path.size() + 13;
    std::string bytes;
    bytes.reserve(size);
    bytes += header;
    bytes += '\n';
    char count[16];
    for (const auto& e : entries) {
        bytes.append(count, static_cast<size_t>(std::snprintf(count, sizeof count, "%d\t", e.count)));
        bytes += e.path;
        bytes += '\n';
    }
    if (!host::WriteFileAtomic(TableFile(), bytes)) return false;
    if (version) *version = header;
    return true;
}

// Resolves a path the way AddFontResourceA takes it: a bare file name lives in the Fonts folder.
std::optional<std::string> CanonicalFontPath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::string p = path;
    if (!HasDriveLetter(p) && p.find_first_of("\\/") == std::string::npos) p = JoinPath(FontsFolder(), p);
    auto canon = CanonicalPath(p);
    if (!canon || canon->size() >= kMaxPath || canon->back() == '\\') return std::nullopt;
    return canon;
}

std::vector<TableEntry>::iterator FindEntry(std::vector<TableEntry>& entries, const std::string& canon) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const TableEntry& e) { return EqualNoCase(e.path, canon); });
}

// Number of faces the file holds; 0 when it is not a TrueType font.
int FaceCountOf(const std::string& windowsPath) {
    auto host = HostPath(windowsPath);
    if (!host) return 0;
    return static_cast<int>(FactsOf(*host).faces.size());
}

std::vector<TableEntry> BootEntries() {
    std::vector<TableEntry> entries;
    std::unordered_map<std::string, size_t> byPath; // upper-cased path -> entry
    const Image& img = CurrentImage();
    for (const RegValue& v : reg::EnumValues(FontsRegistryKey())) {
        if (v.type != kRegSz || v.data.empty()) continue;
        std::string data = v.data;
        std::string path;
        if (data.size() > 1 && data[1] == ':') {
            path = data;
        } else {
            // As the installed-font catalog resolves registration data: the Fonts folder, the system
            // folder, then the Windows System folder; a .FOT registration names its .TTF file.
            const std::string candidates[] = {img.WindowsDir() + "\\Fonts\\" + data,
                                              img.SystemDir() + "\\" + data,
                                              img.WindowsDir() + "\\System\\" + data};
            path = candidates[2];
            for (const auto& c : candidates) {
                if (FileExists(c)) {
                    path = c;
                    break;
                }
            }
            size_t dot = path.rfind('.');
            size_t slash = path.rfind('\\');
            if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                path = path.substr(0, dot + 1) + "TTF";
        }
        auto canon = CanonicalFontPath(path);
        if (!canon || FaceCountOf(*canon) == 0) continue;
        auto [it, added] = byPath.try_emplace(UpperAnsi(*canon), entries.size());
        if (!added)
            ++entries[it->second].count;
        else
            entries.push_back(TableEntry{*canon, 1, {}});
    }
    return entries;
}

// The table for a change: the session made current, a missing or damaged table rebuilt from the
// boot-time fonts. The caller holds the ImageLock.
// `version` gets the table's first line.
std::vector<TableEntry> TableForChange(std::string* version = nullptr) {
    EnsureSession();
    if (auto bytes = host::ReadFile(TableFile())) {
        if (auto entries = ParseTable(*bytes)) {
            if (version) *version = bytes->substr(0, std::min(bytes->find('\n'), bytes->size()));
            return *entries;
        }
    }
    std::vector<TableEntry> entries = BootEntries();
    // The change at hand writes the table again, and says so when that fails too.
    if (!WriteTable(entries, version)) Trace("font table", "cannot write the rebuilt " + TableFile());
    return entries;
}

// The table as a batch changes it: loaded at its first change, written once at its end. A removed
// file keeps its place with count 0 until then, so that a removal moves no other entry.
struct PendingTable {
    bool held = false;
    bool changed = false;
    std::string file;
    std::vector<TableEntry> entries;
    std::unordered_map<std::string, size_t> byPath; // upper-cased path -> its live entry
    // Full name -> the active files that hold a face of it, in table order; made at the first
    // question and kept up to date by the batch's adds and removals.
    bool namesMade = false;
    std::unordered_map<std::string, std::vector<std::string>> filesByFullName;
    std::string version; // the first line of the table file the entries were read from or written to
};

// The full names of a file's faces, each once.
std::vector<std::string> FullNamesIn(const FileFacts& facts) {
    std::vector<std::string> names;
    for (const FaceFacts& f : facts.faces) {
        std::string name(f.logFont.elfFullName, strnlen(f.logFont.elfFullName, sizeof f.logFont.elfFullName));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

// The full names of the faces of an active file, each once.
std::vector<std::string> FullNamesOf(const std::string& windowsPath) {
    auto host = HostPath(windowsPath);
    if (!host) return {};
    return FullNamesIn(FactsOf(*host));
}

PendingTable& ThePendingTable() {
    static PendingTable& p = *new PendingTable;
    return p;
}

// The table as this process's last batch left it, with its indexes. The next batch takes it up
// again while the file still holds that version, instead of parsing and indexing the whole table.
PendingTable& RetainedTable() {
    static PendingTable& p = *new PendingTable;
    return p;
}

// Drops the entries a batch removed, keeping the path index in step without building it again.
void DropRemovedEntries(PendingTable& p) {
    constexpr size_t kGone = static_cast<size_t>(-1);
    std::vector<size_t> moved(p.entries.size(), kGone);
    size_t kept = 0;
    for (size_t i = 0; i < p.entries.size(); ++i) {
        if (p.entries[i].count == 0) continue;
        moved[i] = kept;
        if (kept != i) p.entries[kept] = std::move(p.entries[i]);
        ++kept;
    }
    p.entries.resize(kept);
    for (auto it = p.byPath.begin(); it != p.byPath.end();) {
        if (moved[it->second] == kGone) {
            it = p.byPath.erase(it);
        } else {
            it->second = moved[it->second];
            ++it;
        }
    }
}

void WritePendingTable() {
    PendingTable p = std::move(ThePendingTable());
    ThePendingTable() = PendingTable{};
    RetainedTable() = PendingTable{};
    if (!p.held) return;
    if (p.changed) {
        DropRemovedEntries(p);
        // Each change of the batch was refused already when the file could not be written; what
        // fails only now (a full disk) leaves the table as it was before the batch.
        if (!WriteTable(p.entries, &p.version)) {
            Trace("font table", "cannot write " + p.file + " at the end of a batch");
            return;
        }
    }
    p.held = false;
    p.changed = false;
    RetainedTable() = std::move(p);
}

// The table of the open batch, for a change; the caller holds the ImageLock.
PendingTable& BatchTable() {
    PendingTable& p = ThePendingTable();
    const std::string file = TableFile();
    if (p.held && p.file != file) WritePendingTable();
    if (!p.held) {
        PendingTable kept = std::move(RetainedTable());
        RetainedTable() = PendingTable{};
        EnsureSession(); // a restart replaces the table
        if (kept.file == file && !kept.version.empty() && TableVersion(file) == kept.version) {
            p = std::move(kept);
        } else {
            p.entries = TableForChange(&p.version);
            p.file = file;
            for (size_t i = 0; i < p.entries.size(); ++i)
                p.byPath.try_emplace(UpperAnsi(p.entries[i].path), i);
        }
        p.held = true;
        // Let go at the end of the batch, written or not.
        DeferUntilBatchEnd(&p, WritePendingTable);
    }
    return p;
}

int AddInBatch(const std::string& canon) {
    PendingTable& p = BatchTable();
    // Refused now, as the write at the end of the batch would be.
    if (host::IsReadOnly(p.file)) return 0;
    const std::string key = UpperAnsi(canon);
    auto it = p.byPath.find(key);
    if (it != p.byPath.end() && p.entries[it->second].count > 0) {
        ++p.entries[it->second].count;
    } else {
        // A file removed earlier in the batch comes back at the end, as a fresh add would.
        p.byPath[key] = p.entries.size();
        p.entries.push_back(TableEntry{canon, 1, {}});
        if (p.namesMade) {
            TableEntry& added = p.entries.back();
            added.fullNames = FullNamesOf(canon);
            for (const std::string& name : added.fullNames) p.filesByFullName[name].push_back(canon);
        }
    }
    p.changed = true;
    return 1;
}

int RemoveInBatch(const std::string& canon) {
    PendingTable& p = BatchTable();
    if (host::IsReadOnly(p.file)) return 0;
    auto it = p.byPath.find(UpperAnsi(canon));
    if (it == p.byPath.end() || p.entries[it->second].count == 0) return 0;
    TableEntry& e = p.entries[it->second];
    // Out of the index under the names it went in by: the file itself may have changed since.
    if (--e.count == 0 && p.namesMade)
        for (const std::string& name : e.fullNames) std::erase(p.filesByFullName[name], e.path);
    p.changed = true;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// A snapshot of the table for enumeration, reloaded only when the table file changes.

struct SnapshotEntry {
    std::string path;
    std::string hostPath;
    int count = 0;
    const FileFacts* facts = nullptr; // points into the cache (node-based map: stable)
    uint64_t moment = 0;              // the read moment its facts were last checked in
};

struct Snapshot {
    std::string root;
    std::string version;
    // The table file's stamp when `version` was read; while it holds (and is not racy) the version
    // line need not be read again.
    FileStamp tableStamp;
    bool tableRacy = true;
    uint64_t moment = 0; // the read moment the table was last checked in
    std::vector<SnapshotEntry> entries;
    std::unordered_map<std::string, size_t> byPath; // upper-cased Windows path -> entry
    bool factsPending = true;                       // some entries have not had their facts yet
    bool indexDirty = true;
    std::unordered_map<std::string, std::vector<size_t>> byFace;
};

Snapshot& TheSnapshot() {
    static Snapshot& s = *new Snapshot; // never destroyed, as the facts it points into
    return s;
}

Snapshot& CurrentSnapshot() {
    // A reader sees the table as this process changed it: what a batch holds is written first.
    if (ThePendingTable().held) {
        ImageLock lock;
        WritePendingTable();
    }
    Snapshot& s = TheSnapshot();
    const std::string file = TableFile();
    const bool sameRoot = s.root == CurrentImage().Root();
    const uint64_t moment = CurrentReadMoment();
    if (sameRoot && !s.version.empty() && moment != 0 && s.moment == moment) return s;
    s.moment = moment;
    int64_t now = NowNs();
    FileStamp stamp = StampOf(file);
    if (sameRoot && !s.version.empty() && stamp.ok && stamp == s.tableStamp && !s.tableRacy) return s;
    std::string version = TableVersion(file);
    if (!version.empty() && s.version == version && sameRoot) {
        s.tableStamp = stamp;
        s.tableRacy = IsRacyStamp(stamp, now);
        return s;
    }
    std::vector<TableEntry> entries;
    {
        ImageLock lock;
        entries = TableForChange();
        now = NowNs();
        stamp = StampOf(file);
        version = TableVersion(file);
    }
    s.root = CurrentImage().Root();
    s.version = version;
    s.tableStamp = stamp;
    s.tableRacy = IsRacyStamp(stamp, now);
    s.entries.clear();
    s.byPath.clear();
    for (auto& e : entries) {
        SnapshotEntry se;
        se.path = e.path;
        se.count = e.count;
        if (auto host = HostPath(e.path)) se.hostPath = *host;
        s.byPath.try_emplace(UpperAnsi(se.path), s.entries.size());
        s.entries.push_back(std::move(se));
    }
    s.factsPending = true;
    s.indexDirty = true;
    return s;
}

// Brings one entry's facts up to date; true when they changed.
bool Refresh(Snapshot& s, SnapshotEntry& e) {
    if (e.hostPath.empty()) return false;
    // Checked already at this moment: the cache would answer the same without a look.
    const uint64_t moment = CurrentReadMoment();
    if (e.facts && moment != 0 && e.moment == moment) return false;
    e.moment = moment;
    bool changed = false;
    e.facts = &FactsOf(e.hostPath, &changed);
    if (changed) s.indexDirty = true;
    return changed;
}

void RebuildIndex(Snapshot& s) {
    s.byFace.clear();
    for (size_t i = 0; i < s.entries.size(); ++i) {
        const SnapshotEntry& e = s.entries[i];
        if (!e.facts) continue;
        std::string last;
        for (const auto& f : e.facts->faces) {
            if (f.faceKey == last) continue;
            auto& list = s.byFace[f.faceKey];
            if (list.empty() || list.back() != i) list.push_back(i);
            last = f.faceKey;
        }
    }
    s.indexDirty = false;
}

struct FaceRef {
    const SnapshotEntry* entry;
    const FaceFacts* face;
};

// Every active face of one face name (upper case), in table order.
std::vector<FaceRef> FacesNamed(const std::string& key) {
    Snapshot& s = CurrentSnapshot();
    std::vector<size_t> candidates;
    if (s.factsPending) {
        for (auto& e : s.entries)
            if (!e.facts) Refresh(s, e);
        s.factsPending = false;
    }
    if (s.indexDirty) RebuildIndex(s);
    if (auto it = s.byFace.find(key); it != s.byFace.end()) candidates = it->second;
    // A file whose facts changed may have left this face name; its new facts decide.
    for (size_t i : candidates) Refresh(s, s.entries[i]);
    std::vector<FaceRef> out;
    for (size_t i : candidates) {
        const SnapshotEntry& e = s.entries[i];
        if (!e.facts) continue;
        for (const auto& f : e.facts->faces)
            if (f.faceKey == key) out.push_back(FaceRef{&e, &f});
    }
    return out;
}

// Every active face, every file's facts checked against its date.
std::vector<FaceRef> AllFaces() {
    Snapshot& s = CurrentSnapshot();
    for (auto& e : s.entries) Refresh(s, e);
    s.factsPending = false;
    std::vector<FaceRef> out;
    for (const auto& e : s.entries) {
        if (!e.facts) continue;
        for (const auto& f : e.facts->faces) out.push_back(FaceRef{&e, &f});
    }
    return out;
}

int Distance(const FaceFacts& f, int32_t weight, bool italic) {
    int d = std::abs(f.textMetric.tmWeight - weight);
    if ((f.textMetric.tmItalic != 0) != italic) d += 10000;
    return d;
}

// One face per family (and character set, when asked): the most regular style, in table order.
std::vector<FaceRef> OnePerFamily(const std::vector<FaceRef>& faces, bool perCharset) {
    std::vector<FaceRef> out;
    std::unordered_map<std::string, size_t> seen; // face name (and character set) -> its place in out
    for (const auto& ref : faces) {
        std::string key = ref.face->faceKey;
        if (perCharset) key += '\0' + std::to_string(ref.face->textMetric.tmCharSet);
        auto [it, added] = seen.try_emplace(std::move(key), out.size());
        if (added)
            out.push_back(ref);
        else if (Distance(*ref.face, 400, false) < Distance(*out[it->second].face, 400, false))
            out[it->second] = ref;
    }
    return out;
}

int Deliver(const std::vector<FaceRef>& faces, const FontEnumProc& proc) {
    // The callback may change the table; hand it copies.
    std::vector<std::pair<ENUMLOGFONTA, NEWTEXTMETRICA>> records;
    records.reserve(faces.size());
    for (const auto& r : faces) records.emplace_back(r.face->logFont, r.face->textMetric);
    int result = 1;
    for (const auto& [elf, tm] : records) {
        result = proc(elf, tm, kTrueTypeFontType);
        if (result == 0) break;
    }
    return result;
}

ActiveFace MakeActiveFace(const SnapshotEntry& e, const FaceFacts& f) {
    ActiveFace a;
    a.windowsPath = e.path;
    a.hostPath = e.hostPath;
    a.faceIndex = f.faceIndex;
    a.logFont = f.logFont;
    a.textMetric = f.textMetric;
    return a;
}

// Indexes the batch's table by full name. The files an enumeration of the same table version has
// looked at already give their names from the facts it holds, without another look at each file.
void MakeNameIndex(PendingTable& p) {
    const Snapshot& s = TheSnapshot();
    const bool sameTable = s.root == CurrentImage().Root() && !s.version.empty() && s.version == p.version;
    std::vector<const std::string*> keys(p.entries.size());
    for (const auto& [key, at] : p.byPath) keys[at] = &key;
    for (size_t i = 0; i < p.entries.size(); ++i) {
        TableEntry& e = p.entries[i];
        if (e.count == 0) continue;
        const FileFacts* facts = nullptr;
        if (sameTable && keys[i])
            if (auto it = s.byPath.find(*keys[i]); it != s.byPath.end()) facts = s.entries[it->second].facts;
        e.fullNames = facts ? FullNamesIn(*facts) : FullNamesOf(e.path);
        for (const std::string& name : e.fullNames) p.filesByFullName[name].push_back(e.path);
    }
    p.namesMade = true;
}

} // namespace

std::string FontsRegistryKey() {
    return CurrentImage().IsNT() ? "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
                                 : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts";
}

std::string FontsFolder() {
    return CurrentImage().WindowsDir() + (CurrentImage().IsNT() ? "\\SYSTEM" : "\\Fonts");
}

int AddFontResource(const std::string& path) {
    if (!CurrentImage().IsValid()) return 0;
    auto canon = CanonicalFontPath(path);
    if (!canon) return 0;
    ImageLock lock;
    FactsBatch batch;
    int faces = FaceCountOf(*canon);
    if (faces == 0) return 0;
    if (InBatch()) return AddInBatch(*canon) ? faces : 0;
    std::vector<TableEntry> entries = TableForChange();
    auto it = FindEntry(entries, *canon);
    if (it != entries.end())
        ++it->count;
    else
        entries.push_back(TableEntry{*canon, 1, {}});
    return WriteTable(entries) ? faces : 0;
}

int RemoveFontResource(const std::string& path) {
    if (!CurrentImage().IsValid()) return 0;
    auto canon = CanonicalFontPath(path);
    if (!canon) return 0;
    ImageLock lock;
    if (InBatch()) return RemoveInBatch(*canon);
    std::vector<TableEntry> entries = TableForChange();
    auto it = FindEntry(entries, *canon);
    if (it == entries.end()) return 0;
    if (--it->count == 0) entries.erase(it);
    return WriteTable(entries) ? 1 : 0;
}

int FontResourceCount(const std::string& path) {
    auto canon = CanonicalFontPath(path);
    if (!canon || !CurrentImage().IsValid()) return 0;
    // Inside a batch, from the table it holds, without writing it.
    if (const PendingTable& p = ThePendingTable(); p.held) {
        auto it = p.byPath.find(UpperAnsi(*canon));
        return it == p.byPath.end() ? 0 : p.entries[it->second].count;
    }
    const Snapshot& s = CurrentSnapshot();
    auto it = s.byPath.find(UpperAnsi(*canon));
    return it == s.byPath.end() ? 0 : s.entries[it->second].count;
}

std::vector<ActiveFontFile> ActiveFontFiles() {
    std::vector<ActiveFontFile> out;
    if (!CurrentImage().IsValid()) return out;
    for (const auto& e : CurrentSnapshot().entries) out.push_back(ActiveFontFile{e.path, e.count});
    return out;
}

int EnumFontFamilies(const char* face, const FontEnumProc& proc) {
    if (!CurrentImage().IsValid()) return 1;
    FactsBatch batch;
    if (!face || !*face) return Deliver(OnePerFamily(AllFaces(), false), proc);
    char cut[kLfFaceSize];
    CopyCut(cut, sizeof cut, face);
    return Deliver(FacesNamed(UpperAnsi(cut)), proc);
}

int EnumFontFamiliesEx(const LOGFONTA& filter, const FontEnumProc& proc) {
    if (!CurrentImage().IsValid()) return 1;
    FactsBatch batch;
    char cut[kLfFaceSize];
    CopyCut(cut, sizeof cut, std::string(filter.lfFaceName, strnlen(filter.lfFaceName, kLfFaceSize)));
    std::vector<FaceRef> faces = cut[0] ? FacesNamed(UpperAnsi(cut)) : OnePerFamily(AllFaces(), true);
    if (filter.lfCharSet != kDefaultCharset) {
        std::erase_if(faces,
                      [&](const FaceRef& r) { return r.face->textMetric.tmCharSet != filter.lfCharSet; });
    }
    return Deliver(faces, proc);
}

std::optional<ActiveFace> MatchActiveFace(const LOGFONTA& wanted) {
    if (!CurrentImage().IsValid()) return std::nullopt;
    FactsBatch batch;
    char cut[kLfFaceSize];
    CopyCut(cut, sizeof cut, std::string(wanted.lfFaceName, strnlen(wanted.lfFaceName, kLfFaceSize)));
    if (!cut[0]) return std::nullopt;
    std::vector<FaceRef> faces = FacesNamed(UpperAnsi(cut));
    const FaceRef* best = nullptr;
    int32_t weight = wanted.lfWeight > 0 ? wanted.lfWeight : 400;
    for (const auto& r : faces)
        if (!best || Distance(*r.face, weight, wanted.lfItalic != 0) <
                         Distance(*best->face, weight, wanted.lfItalic != 0))
            best = &r;
    if (!best) return std::nullopt;
    return MakeActiveFace(*best->entry, *best->face);
}

std::vector<std::string> ActiveFilesOfFullName(const std::string& fullName) {
    std::vector<std::string> out;
    if (!CurrentImage().IsValid() || fullName.empty()) return out;
    // Enumeration gives a full name cut to its field.
    const std::string wanted = fullName.substr(0, sizeof(ENUMLOGFONTA::elfFullName) - 1);
    FactsBatch batch;
    if (InBatch()) {
        // Asked for each font of a batch: answered from an index of the batch's table, not by a
        // look at every active file each time.
        ImageLock lock;
        PendingTable& p = BatchTable();
        if (!p.namesMade) MakeNameIndex(p);
        auto it = p.filesByFullName.find(wanted);
        return it == p.filesByFullName.end() ? out : it->second;
    }
    for (const FaceRef& r : AllFaces()) {
        const char* full = r.face->logFont.elfFullName;
        if (wanted != std::string_view(full, strnlen(full, sizeof r.face->logFont.elfFullName))) continue;
        if (out.empty() || out.back() != r.entry->path) out.push_back(r.entry->path);
    }
    return out;
}

std::vector<ActiveFace> FacesOfFontFile(const std::string& path) {
    std::vector<ActiveFace> out;
    auto canon = CanonicalFontPath(path);
    if (!canon) return out;
    auto host = HostPath(*canon);
    if (!host) return out;
    FactsBatch batch;
    SnapshotEntry e;
    e.path = *canon;
    e.hostPath = *host;
    for (const auto& f : FactsOf(*host).faces) out.push_back(MakeActiveFace(e, f));
    return out;
}

void LoadBootTimeTrueTypeFonts() {
    if (!CurrentImage().IsValid()) return;
    ImageLock lock;
    FactsBatch batch;
    // A session that cannot keep its table starts without one; the first change rebuilds it.
    if (!WriteTable(BootEntries())) Trace("font table", "cannot write " + TableFile() + " at session start");
}

std::vector<std::string> FontTableListing() {
    std::vector<std::string> lines;
    std::vector<ActiveFontFile> files = ActiveFontFiles();
    lines.push_back("TrueType fonts: " + std::to_string(files.size()) +
                    (files.size() == 1 ? " file" : " files"));
    for (const auto& f : files) lines.push_back("  " + std::to_string(f.count) + "\t" + f.path);
    std::vector<Type1Record> type1 = ActiveType1Fonts();
    lines.push_back("Type 1 fonts: " + std::to_string(type1.size()));
    for (const auto& r : type1)
        lines.push_back("  " + r.menuName + "\t" + std::to_string(r.style) + "\t" + r.metricsPath + "\t" +
                        r.outlinePath);
    return lines;
}

// For the host font bridge: the files a fresh session would load, without touching the table.
std::vector<std::string> BootTimeTrueTypeFiles() {
    std::vector<std::string> out;
    if (!CurrentImage().IsValid()) return out;
    for (const auto& e : BootEntries()) out.push_back(e.path);
    return out;
}

void ClearFontFactsCache(bool stored) {
    FactsCache().clear();
    if (stored && CurrentImage().IsValid()) ::unlink(FactsFile().c_str());
    const uint32_t tag = Persist().imageTag;
    Persist() = PersistState{};
    Persist().imageTag = tag; // so that no forgotten entry passes for this image's
    Snapshot& s = TheSnapshot();
    s = Snapshot{};
    RetainedTable() = PendingTable{}; // its name index came from the facts
}

uint64_t FontFilesReadForFacts() {
    return FilesRead();
}

} // namespace platform
