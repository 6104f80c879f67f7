/*
 * Reads Type 1 metrics files (.PFM) through a ByteSource to fill a FontItem's names, style, size,
 * text metric and logical font. It also finds the .PFB outline beside a metrics file, converts
 * between style text and style codes, and keeps entries in the Fonts section of ATM.INI.
 * ReadPfmInfoFrom takes the names from the PostScript name at the driver-info offset.
 * ReadPfmMetricsFrom builds pixel metrics from the fixed header and copies the family and full
 * names already on the item, so it gives the logical font its names only when run after the name
 * read. The three ATM.INI functions all build their key with AtmIniKey, so a key written by
 * WriteAtmIniEntry is the one HasAtmIniEntry and DeleteAtmIniEntry look up, as long as the full
 * name and style have not changed since.
 */
#include "fontdata/type1.h"

#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

const char* const kAtmIni = "ATM.INI";
const char* const kAtmIniSection = "Fonts";

namespace {

// dfDriverInfo of the PFM extension: the file offset of the PostScript name.
constexpr uint64_t kDriverInfoOffset = 139;
// At most this many bytes are read for the name, so a name with no terminator among them is cut at
// 40 characters.
constexpr size_t kMaxPostScriptName = 40;

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// "bolditalic", "italic", "bold" or nullptr, tested in that order on the lower-cased name.
const char* StyleOfName(const std::string& lower) {
    // The combined words are tested first because any name holding them also holds "italic" or
    // "bold". "medium" counts as bold here: "helvetica-mediumoblique" contains "mediumoblique" and
    // gives bolditalic.
    if (Contains(lower, "bolditalic") || Contains(lower, "mediumitalic") || Contains(lower, "boldoblique") ||
        Contains(lower, "mediumoblique"))
        return "bolditalic";
    if (Contains(lower, "italic") || Contains(lower, "oblique")) return "italic";
    if (Contains(lower, "bold") || Contains(lower, "medium")) return "bold";
    return nullptr;
}

} // namespace

int ReadPfmInfoFrom(FontItem& item, const ByteSource& file) {
    const uint64_t size = file.Size();
    // A file no longer than the offset cannot hold the offset bytes. Returning 0 leaves every
    // field untouched, m_bInfoRead included.
    if (size <= kDriverInfoOffset) return 0;
    uint8_t b[4];
    // A partial offset would point anywhere: treat it like a missing one.
    if (!file.ReadExact(kDriverInfoOffset, b, sizeof b)) return 0;
    // The offset is a little-endian 32-bit value: the bytes 10 00 00 00 give 16.
    const uint32_t driverInfo = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;

    char raw[kMaxPostScriptName];
    // ReadAt may return fewer bytes than asked near the end of the file, or none for an offset
    // past it. The name then ends at the bytes read, and an empty name is still stored.
    size_t got = file.ReadAt(driverInfo, raw, sizeof raw);
    size_t length = 0;
    while (length < got && raw[length] != '\0') ++length;
    std::string name(raw, length);

    item.m_strPostScriptName = name;
    // The name is cut at its first hyphen only when a style word is found. "Times-BoldItalic"
    // gives style bolditalic and the names "Times", while "Courier-Regular" has no style word, so
    // it keeps its whole text as both names and the style stays as it was.
    if (const char* style = StyleOfName(platform::LowerAnsi(name))) {
        item.m_strStyle = style;
        size_t hyphen = name.find('-');
        if (hyphen != std::string::npos) name.resize(hyphen);
    }
    item.m_strFullName = name;
    item.m_strFamilyName = name;
    // Sizes above the largest int32_t are clamped to it rather than wrapped into a negative value.
    item.m_nFileSize = static_cast<int32_t>(std::min<uint64_t>(size, std::numeric_limits<int32_t>::max()));
    item.m_bInfoRead = 1;
    return 1;
}

namespace {

// PFM header fields used for the face records (offsets in the file).
enum : uint64_t {
    // These are offsets into the 99-byte header read in one piece by ReadPfmMetricsFrom. Fields
    // read with Word are two bytes, little-endian; the others are single bytes.
    kPfmAscent = 74,
    kPfmInternalLeading = 76,
    kPfmExternalLeading = 78,
    kPfmItalic = 80,
    kPfmUnderline = 81,
    kPfmStrikeOut = 82,
    kPfmWeight = 83,
    kPfmCharSet = 85,
    kPfmPixHeight = 88,
    kPfmPitchAndFamily = 90,
    kPfmAvgWidth = 91,
    kPfmMaxWidth = 93,
    kPfmFirstChar = 95,
    kPfmLastChar = 96,
    kPfmDefaultChar = 97,
    kPfmBreakChar = 98,
    kPfmHeaderEnd = 99,
    kPfmExtMetricsOffset = 119, // the extended text metrics, whose seventh word is the master units
};
// This em size is used when the extended metrics give none or give zero.
constexpr int kType1Units = 1000;

// Reads a little-endian 16-bit value; the bytes E8 03 give 1000. The caller must keep at + 1
// inside the buffer.
int Word(const uint8_t* h, uint64_t at) {
    return h[at] | h[at + 1] << 8;
}

} // namespace

int ReadPfmMetricsFrom(FontItem& item, const ByteSource& file) {
    // The whole fixed header must be present; a shorter file returns 0 and leaves the item
    // unchanged.
    uint8_t h[kPfmHeaderEnd];
    if (!file.ReadExact(0, h, sizeof h)) return 0;
    // The units the metrics are given in; Type 1 fonts use 1000 per em.
    int units = kType1Units;
    uint8_t b[4];
    if (file.ReadExact(kPfmExtMetricsOffset, b, sizeof b)) {
        const uint32_t ext = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                             static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
        uint8_t w[2];
        // The units are the word 12 bytes into the extended metrics. A zero offset, an unreadable
        // word or a zero value keeps 1000.
        if (ext != 0 && file.ReadExact(uint64_t{ext} + 12, w, sizeof w) && Word(w, 0) > 0) units = Word(w, 0);
    }
    // Converts font units to pixels at the nominal em and rounds to the nearest value. At 16
    // pixels per em and 1000 units, an ascent of 800 gives 12.8, which is stored as 13.
    auto px = [units](int value) {
        return static_cast<int32_t>(
            std::lround(static_cast<double>(value) * platform::kNominalPixelsPerEm / units));
    };
    platform::NEWTEXTMETRICA tm{};
    tm.tmAscent = px(Word(h, kPfmAscent));
    // A zero pixel height falls back to one em. The height is never below the ascent, so the
    // descent computed next is never negative.
    tm.tmHeight = std::max(px(Word(h, kPfmPixHeight) ? Word(h, kPfmPixHeight) : units), tm.tmAscent);
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = px(Word(h, kPfmInternalLeading));
    tm.tmExternalLeading = px(Word(h, kPfmExternalLeading));
    tm.tmAveCharWidth = px(Word(h, kPfmAvgWidth));
    tm.tmMaxCharWidth = px(Word(h, kPfmMaxWidth));
    // A zero weight becomes 400.
    tm.tmWeight = Word(h, kPfmWeight) ? Word(h, kPfmWeight) : 400;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = h[kPfmFirstChar];
    tm.tmLastChar = h[kPfmLastChar];
    tm.tmDefaultChar = h[kPfmDefaultChar];
    tm.tmBreakChar = h[kPfmBreakChar];
    // Any nonzero flag byte becomes 255.
    tm.tmItalic = h[kPfmItalic] ? 255 : 0;
    tm.tmUnderlined = h[kPfmUnderline] ? 255 : 0;
    tm.tmStruckOut = h[kPfmStrikeOut] ? 255 : 0;
    tm.tmPitchAndFamily = h[kPfmPitchAndFamily];
    tm.tmCharSet = h[kPfmCharSet];
    tm.ntmSizeEM = static_cast<uint32_t>(units);
    // A text metric or logical font the item already holds is kept as it is; only a missing one is
    // filled here.
    if (!item.m_bHasTextMetric) item.SetFromTextMetric(tm);
    if (!item.m_bHasLogFont) {
        platform::ENUMLOGFONTA elf{};
        platform::LOGFONTA& lf = elf.elfLogFont;
        lf.lfHeight = tm.tmHeight;
        lf.lfWeight = tm.tmWeight;
        lf.lfItalic = tm.tmItalic;
        lf.lfUnderline = tm.tmUnderlined;
        lf.lfStrikeOut = tm.tmStruckOut;
        lf.lfCharSet = tm.tmCharSet;
        // Only the high four bits of the header's pitch-and-family byte go into the logical font.
        lf.lfPitchAndFamily = tm.tmPitchAndFamily & 0xF0;
        // elf is zero-initialised, and each copy stops one byte short of its buffer, so a
        // terminator always remains and a longer name is cut there.
        std::memcpy(lf.lfFaceName, item.m_strFamilyName.data(),
                    std::min(item.m_strFamilyName.size(), sizeof lf.lfFaceName - 1));
        std::memcpy(elf.elfFullName, item.m_strFullName.data(),
                    std::min(item.m_strFullName.size(), sizeof elf.elfFullName - 1));
        // The names stay as the .PFM gave them, whatever their length.
        item.m_logFont = elf;
        item.m_bHasLogFont = 1;
    }
    return 1;
}

int ReadPfmMetrics(FontItem& item) {
    auto file = platform::ReadFile::Open(item.m_strFilePath);
    if (!file) return 0;
    return ReadPfmMetricsFrom(item, FileSource(*file));
}

OutlineFile OutlineFileToDraw(const FontItem& item) {
    // Only Type 1 items with a path are drawn from an outline; anything else gets an empty
    // OutlineFile.
    if (item.m_nType != FT_TYPE1 || item.m_strFilePath.empty()) return {};
    OutlineFile file;
    file.path = OutlinePathOf(item.m_strFilePath);
    // For a path without an extension, OutlinePathOf returns the metrics path itself, so that case
    // is rejected like a missing .PFB.
    if (file.path == item.m_strFilePath || !platform::FileExists(file.path)) return {};
    // The metrics are in pixels at the nominal em.
    const platform::NEWTEXTMETRICA& tm = item.m_textMetric;
    // Ascent and descent stay 0 unless the item holds a text metric with a positive ascent and a
    // non-negative descent. For example, an ascent of 13 at 16 pixels per em gives 0.8125 em.
    if (item.m_bHasTextMetric && tm.tmAscent > 0 && tm.tmDescent >= 0) {
        file.ascent = static_cast<double>(tm.tmAscent) / platform::kNominalPixelsPerEm;
        file.descent = static_cast<double>(tm.tmDescent) / platform::kNominalPixelsPerEm;
    }
    return file;
}

int FontItem::ReadPfmInfo() {
    auto file = platform::ReadFile::Open(m_strFilePath);
    if (!file) {
        // Treated as read: the item keeps whatever names it already had.
        m_bInfoRead = 1;
        return 1;
    }
    // A file that opens but is too short returns 0 and leaves m_bInfoRead unset.
    return ReadPfmInfoFrom(*this, FileSource(*file));
}

std::string OutlinePathOf(const std::string& metricsPath) {
    // Only a period in the file name marks an extension; one in a folder name does not.
    size_t dot = metricsPath.rfind('.');
    size_t slash = metricsPath.find_last_of("\\/");
    // "C:\fonts.d\TIMES" has its last period before the last backslash, so it comes back
    // unchanged. "C:\psfonts\TIMES.PFM" gives "C:\psfonts\TIMES.pfb".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return metricsPath;
    return metricsPath.substr(0, dot + 1) + "pfb";
}

// StyleTextOf(StyleCodeOf(s)) returns s for each of the three style names.
int StyleCodeOf(const std::string& style) {
    if (style == "bold") return 2;
    if (style == "italic") return 1;
    if (style == "bolditalic") return 3;
    return 0;
}

int StyleCodeOfLogFont(const platform::LOGFONTA& logFont) {
    // Weight 700 with italic set gives 2 + 1 = 3. A weight of exactly 500 counts as not bold.
    return (logFont.lfWeight > 500 ? 2 : 0) + (logFont.lfItalic ? 1 : 0);
}

const char* StyleTextOf(int code) {
    switch (code) {
    case 1:
        return "italic";
    case 2:
        return "bold";
    case 3:
        return "bolditalic";
    default:
        return "";
    }
}

std::string AtmIniKey(const FontItem& item) {
    // An item without a style is keyed by its full name alone, such as "Times"; with bold, the key
    // is "Times,bold".
    if (item.m_strStyle.empty()) return item.m_strFullName;
    return item.m_strFullName + "," + item.m_strStyle;
}

std::string AtmIniValue(const FontItem& item) {
    // The .PFB half is derived with OutlinePathOf and is not checked to exist.
    return item.m_strFilePath + "," + OutlinePathOf(item.m_strFilePath);
}

bool WriteAtmIniEntry(const FontItem& item) {
    return platform::profile::Write(kAtmIni, kAtmIniSection, AtmIniKey(item), AtmIniValue(item));
}

void DeleteAtmIniEntry(const FontItem& item) {
    // No value is passed for the key. Unlike WriteAtmIniEntry, the result of the write is
    // discarded.
    platform::profile::Write(kAtmIni, kAtmIniSection, AtmIniKey(item), std::nullopt);
}

bool HasAtmIniEntry(const FontItem& item) {
    std::string value;
    // The default is empty, so a missing key and a key whose value is empty both give false.
    platform::profile::GetString(kAtmIni, kAtmIniSection, AtmIniKey(item), "", value, 260);
    return !value.empty();
}
