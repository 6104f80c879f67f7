/*
 * Builds font files byte by byte so tests can feed the font reader exact, and sometimes damaged,
 * input. The Put helpers write big-endian integers for sfnt data and little-endian ones for PFB
 * and PFM headers. The table builders produce the name, maxp, OS/2 and kern bodies, and
 * TrueTypeBuilder places them behind an offset table and directory. CollectionOf re-packs finished
 * TrueType files into one .ttc. PfbFromPfa and PfmFile produce the Type 1 files.
 */
#include "tests/support/FontFixtures.h"

#include <fstream>
#include <iterator>

namespace fixtures {

// A missing or unreadable file leaves the stream failed, so the iterator range is empty and so is
// the result.
std::string DejaVuFont(const std::string& file) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only the low 16 bits are written, high byte first: 0x1234 appends 0x12 then 0x34, and 0x12345
// loses its top digit.
void PutU16(std::string& out, uint32_t v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v >> 16);
    PutU16(out, v & 0xFFFF);
}

// Low byte first, as PFB and PFM headers need: 150 appends 0x96 0x00 0x00 0x00.
void PutLE32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Each byte gets a zero high byte, so "Ab" becomes 00 41 00 62 and the output is always twice the
// input's length.
std::string Utf16Be(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += '\0';
        out += c;
    }
    return out;
}

// Name IDs 1, 2, 4 and 6 go in that order; platform 3, encoding 1 and language 0x0409 come from
// the NameRecord defaults.
std::vector<NameRecord> EnglishNames(const std::string& family, const std::string& style,
                                     const std::string& full, const std::string& postscript) {
    std::vector<NameRecord> records;
    auto add = [&](uint16_t id, const std::string& text) {
        NameRecord r;
        r.nameId = id;
        r.bytes = Utf16Be(text);
        records.push_back(r);
    };
    add(1, family);
    add(2, style);
    add(4, full);
    add(6, postscript);
    return records;
}

// Format 0 header: the string storage starts after 6 header bytes and 12 bytes per record, so four
// records put it at 54. Each record's offset is the storage size so far, with strings packed in
// record order without padding. A non-negative lengthField is written instead of the real size, so
// a test can store a length that disagrees with the bytes.
std::string NameTable(const std::vector<NameRecord>& records) {
    std::string out, strings;
    PutU16(out, 0);
    PutU16(out, static_cast<uint32_t>(records.size()));
    PutU16(out, static_cast<uint32_t>(6 + 12 * records.size()));
    for (const NameRecord& r : records) {
        PutU16(out, r.platformId);
        PutU16(out, r.encodingId);
        PutU16(out, r.languageId);
        PutU16(out, r.nameId);
        PutU16(out, r.lengthField >= 0 ? static_cast<uint32_t>(r.lengthField)
                                       : static_cast<uint32_t>(r.bytes.size()));
        PutU16(out, static_cast<uint32_t>(strings.size()));
        strings += r.bytes;
    }
    return out + strings;
}

// Version 1.0, then the three counts, then 22 zero bytes for the remaining fields, giving 32 bytes
// in all.
std::string MaxpTable(uint16_t glyphs, uint16_t maxPoints, uint16_t maxContours) {
    std::string out;
    PutU32(out, 0x00010000);
    PutU16(out, glyphs);
    PutU16(out, maxPoints);
    PutU16(out, maxContours);
    out.append(22, '\0');
    return out;
}

// Fields land at fixed offsets by zero-filling up to them: fsType at 8, panose at 32 to 41, first
// and last character at 64 and 66, win ascent and descent at 74 and 76. The result is 78 bytes.
// Width class is always 5.
std::string Os2Table(const Os2& os2) {
    std::string out;
    PutU16(out, 0);
    PutU16(out, os2.avgCharWidth);
    PutU16(out, os2.weight);
    PutU16(out, 5);
    PutU16(out, os2.fsType);
    out.append(32 - out.size(), '\0');
    out.append(reinterpret_cast<const char*>(os2.panose), 10);
    out.append(64 - out.size(), '\0');
    PutU16(out, os2.firstChar);
    PutU16(out, os2.lastChar);
    out.append(74 - out.size(), '\0');
    PutU16(out, os2.winAscent);
    PutU16(out, os2.winDescent);
    return out;
}

// A negative nTablesField writes the real subtable count. Each subtable's length defaults to 14 +
// 6 * nPairs, so 2 pairs give 26. The body is padded or cut to that length, and never below the
// 8-byte header, so a declared length of 4 still writes 8 bytes while storing 4.
std::string KernTable(const std::vector<KernSubtable>& subtables, int nTablesField) {
    std::string out;
    PutU16(out, 0);
    PutU16(out,
           nTablesField >= 0 ? static_cast<uint32_t>(nTablesField) : static_cast<uint32_t>(subtables.size()));
    for (const KernSubtable& s : subtables) {
        const uint32_t natural = 14 + 6u * s.nPairs;
        const uint32_t length = s.length ? s.length : natural;
        std::string sub;
        PutU16(sub, 0);
        PutU16(sub, length);
        PutU16(sub, s.coverage);
        PutU16(sub, s.nPairs);
        sub.resize(length < 8 ? 8 : length, '\0');
        out += sub;
    }
    return out;
}

// Entries keep the order of the calls; Build writes the directory in that order, without sorting
// tags.
TrueTypeBuilder& TrueTypeBuilder::Table(const std::string& tag, const std::string& data) {
    m_entries.push_back({tag, data});
    return *this;
}

// Takes a directory slot but adds nothing to the body, so the offset can point anywhere, even past
// the end of the file.
TrueTypeBuilder& TrueTypeBuilder::RawEntry(const std::string& tag, uint32_t offset, uint32_t length) {
    m_entries.push_back({tag, {}, true, offset, length});
    return *this;
}

TrueTypeBuilder& TrueTypeBuilder::NumTablesField(uint16_t n) {
    m_numTables = n;
    return *this;
}

// The search fields are written as zeros. The first table starts after 12 header bytes and 16 per
// directory entry, counted from the real entries even when NumTablesField overrides the stored
// count: ten tables start at 172. Tags are padded with spaces or cut to 4 characters. Checksums
// are zero. The length is the unpadded size, while the body is padded to 4 bytes so the next
// offset stays aligned.
std::string TrueTypeBuilder::Build() const {
    std::string out;
    PutU32(out, 0x00010000);
    PutU16(out,
           m_numTables >= 0 ? static_cast<uint32_t>(m_numTables) : static_cast<uint32_t>(m_entries.size()));
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, 0);
    uint32_t offset = static_cast<uint32_t>(12 + 16 * m_entries.size());
    std::string body;
    for (const Entry& e : m_entries) {
        std::string tag = e.tag;
        tag.resize(4, ' ');
        out += tag;
        PutU32(out, 0);
        if (e.raw) {
            PutU32(out, e.offset);
            PutU32(out, e.length);
            continue;
        }
        PutU32(out, offset + static_cast<uint32_t>(body.size()));
        PutU32(out, static_cast<uint32_t>(e.data.size()));
        body += e.data;
        while (body.size() % 4) body += '\0';
    }
    return out + body;
}

// Each input's table count is read from its byte 4. The header is 12 bytes plus 4 per font, then
// each font's directory of 12 + 16 * tables. With two ten-table fonts, the directories sit at 20
// and 192 and the data starts at 364. Tag and checksum are copied and only the offset is
// rewritten. Every source offset must lie inside its font, or substr throws std::out_of_range.
std::string CollectionOf(const std::vector<std::string>& fonts) {
    auto u16 = [](const std::string& b, size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) << 8 | static_cast<uint8_t>(b[at + 1]));
    };
    auto u32 = [&](const std::string& b, size_t at) { return u16(b, at) << 16 | u16(b, at + 2); };
    std::string out = "ttcf";
    PutU32(out, 0x00010000);
    PutU32(out, static_cast<uint32_t>(fonts.size()));
    // The directories follow the header, the tables follow the directories.
    uint32_t dataAt = static_cast<uint32_t>(12 + 4 * fonts.size());
    for (const std::string& font : fonts) {
        PutU32(out, dataAt);
        dataAt += 12 + 16 * u16(font, 4);
    }
    std::string data;
    for (const std::string& font : fonts) {
        const uint32_t tables = u16(font, 4);
        out += font.substr(0, 12);
        for (uint32_t t = 0; t < tables; ++t) {
            const size_t record = 12 + 16 * t;
            const uint32_t offset = u32(font, record + 8), length = u32(font, record + 12);
            out += font.substr(record, 8);
            PutU32(out, dataAt + static_cast<uint32_t>(data.size()));
            PutU32(out, length);
            data += font.substr(offset, length);
            while (data.size() % 4) data += '\0';
        }
    }
    return out + data;
}

// Ten tables; only OS/2, maxp and name carry content, and the rest are zero-filled blocks of
// plausible size.
std::string SimpleTrueType(const std::string& family, const std::string& style, const std::string& full,
                           const std::string& postscript) {
    return TrueTypeBuilder()
        .Table("OS/2", Os2Table({}))
        .Table("cmap", std::string(4, '\0'))
        .Table("glyf", std::string(4, '\0'))
        .Table("head", std::string(54, '\0'))
        .Table("hhea", std::string(36, '\0'))
        .Table("hmtx", std::string(4, '\0'))
        .Table("loca", std::string(4, '\0'))
        .Table("maxp", MaxpTable(10, 40, 4))
        .Table("name", NameTable(EnglishNames(family, style, full, postscript)))
        .Table("post", std::string(32, '\0'))
        .Build();
}

// The head is 54 bytes: 1000 units per em, bounding box (0,0)-(900,800) and short loca offsets.
// The hhea table declares two horizontal metrics, one per glyph.
std::string SymbolTrueType(const std::string& family) {
    std::string head;
    PutU32(head, 0x00010000);
    PutU32(head, 0x00010000);
    PutU32(head, 0);          // checksum adjustment
    PutU32(head, 0x5F0F3CF5); // magic
    PutU16(head, 0);
    PutU16(head, 1000); // units per em
    head.append(16, '\0');
    for (uint32_t v : {0u, 0u, 900u, 800u}) PutU16(head, v); // bounding box
    PutU16(head, 0);
    PutU16(head, 8);
    PutU16(head, 2);
    PutU16(head, 0); // short loca offsets
    PutU16(head, 0);
    std::string hhea;
    PutU32(hhea, 0x00010000);
    PutU16(hhea, 800);
    PutU16(hhea, static_cast<uint16_t>(-200));
    PutU16(hhea, 0);
    PutU16(hhea, 1000);
    PutU16(hhea, 100);
    PutU16(hhea, 100);
    PutU16(hhea, 900);
    PutU16(hhea, 1);
    hhea.append(2 + 2 + 8 + 2, '\0');
    PutU16(hhea, 2); // metrics of both glyphs
    std::string hmtx;
    for (int g = 0; g < 2; ++g) {
        PutU16(hmtx, 1000);
        PutU16(hmtx, 100);
    }
    // Glyph 1: the square (100,0)-(900,800), four on-curve points.
    std::string glyf;
    // One contour whose last point index is 3, and no instructions. Flag 0x01 marks each point
    // on-curve with 16-bit deltas. The x deltas 100, 800, 0, -800 and y deltas 0, 0, 800, 0 trace
    // (100,0), (900,0), (900,800), (100,800).
    PutU16(glyf, 1);
    for (uint32_t v : {100u, 0u, 900u, 800u}) PutU16(glyf, v);
    PutU16(glyf, 3);
    PutU16(glyf, 0);
    glyf.append(4, '\x01');
    for (int v : {100, 800, 0, -800}) PutU16(glyf, static_cast<uint16_t>(v));
    for (int v : {0, 0, 800, 0}) PutU16(glyf, static_cast<uint16_t>(v));
    // The 34 glyph bytes become 36, so the short loca stores 0, 0, 18: glyph 0 is empty and glyph
    // 1 spans all 36 bytes.
    glyf.append(glyf.size() % 4 ? 4 - glyf.size() % 4 : 0, '\0');
    std::string loca;
    for (uint32_t v : {0u, 0u, static_cast<uint32_t>(glyf.size() / 2)}) PutU16(loca, v);
    std::string cmap;
    PutU16(cmap, 0);
    PutU16(cmap, 1);
    PutU16(cmap, 3);
    PutU16(cmap, 0); // symbol
    PutU32(cmap, 12);
    PutU16(cmap, 4);
    PutU16(cmap, 0); // the length, set below
    PutU16(cmap, 0);
    // The cmap has two segments, so segCountX2 is 4, searchRange 4, entrySelector 1 and rangeShift
    // 0. The second segment is the required 0xFFFF terminator, whose delta of 1 wraps it to glyph
    // 0.
    for (uint32_t v : {4u, 4u, 1u, 0u}) PutU16(cmap, v);
    for (uint32_t v : {0xF0FFu, 0xFFFFu, 0u, 0xF020u, 0xFFFFu}) PutU16(cmap, v);
    PutU16(cmap, 0); // first segment: no delta, its glyphs from the array below
    PutU16(cmap, 1);
    PutU16(cmap, 4); // the array starts right after the two range offsets
    PutU16(cmap, 0);
    // 224 entries, one for each code from 0xF020 to 0xF0FF, all mapping to glyph 1.
    for (int code = 0xF020; code <= 0xF0FF; ++code) PutU16(cmap, 1);
    // The subtable length is everything after the 12-byte cmap header: 32 header and segment bytes
    // plus 448 array bytes give 480, written big-endian at bytes 14 and 15.
    cmap.replace(14, 2,
                 std::string{static_cast<char>((cmap.size() - 12) >> 8),
                             static_cast<char>((cmap.size() - 12) & 0xFF)});
    Os2 os2;
    os2.firstChar = 0xF020;
    os2.lastChar = 0xF0FF;
    os2.winAscent = 800;
    os2.winDescent = 200;
    std::string post;
    PutU32(post, 0x00030000);
    post.append(28, '\0');
    return TrueTypeBuilder()
        .Table("OS/2", Os2Table(os2))
        .Table("cmap", cmap)
        .Table("glyf", glyf)
        .Table("head", head)
        .Table("hhea", hhea)
        .Table("hmtx", hmtx)
        .Table("loca", loca)
        .Table("maxp", MaxpTable(2, 4, 1))
        .Table("name", NameTable(EnglishNames(family, "Regular", family, family)))
        .Table("post", post)
        .Build();
}

// The clear text runs through "eexec" and the line breaks after it. The encrypted part ends at the
// first run of 64 '0' characters, or at the end of the text when there is none, which leaves the
// last segment empty.
std::string PfbFromPfa(const std::string& pfa) {
    size_t eexec = pfa.find("eexec");
    if (eexec == std::string::npos) return {};
    size_t clear = eexec + 5;
    while (clear < pfa.size() && (pfa[clear] == '\r' || pfa[clear] == '\n')) ++clear;
    // The encrypted part runs up to the trailer of zeros, in hex or (.t1 files) already binary.
    size_t trailer = pfa.find(std::string(64, '0'), clear);
    if (trailer == std::string::npos) trailer = pfa.size();
    auto hexValue = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    // The encrypted part counts as hex only when its first four characters are hex digits.
    // Decoding skips any other character, such as line breaks, and drops an odd last nibble.
    bool hex = trailer - clear >= 4;
    for (size_t i = clear; hex && i < clear + 4; ++i) hex = hexValue(pfa[i]) >= 0;
    std::string binary;
    if (hex) {
        int nibble = -1;
        for (size_t i = clear; i < trailer; ++i) {
            const int v = hexValue(pfa[i]);
            if (v < 0) continue;
            if (nibble < 0) {
                nibble = v;
            } else {
                binary += static_cast<char>(nibble << 4 | v);
                nibble = -1;
            }
        }
    } else {
        binary = pfa.substr(clear, trailer - clear);
    }
    // Each segment is 0x80, its type (1 for text, 2 for binary) and a little-endian length. The
    // 0x80 0x03 mark ends the file.
    auto segment = [](uint8_t type, const std::string& data) {
        std::string out = {'\x80', static_cast<char>(type)};
        PutLE32(out, static_cast<uint32_t>(data.size()));
        return out + data;
    };
    return segment(1, pfa.substr(0, clear)) + segment(2, binary) + segment(1, pfa.substr(trailer)) +
           "\x80\x03";
}

// Bytes 0 and 1 hold 00 01. dfDriverInfo at 139 holds 147, the header size, so the name starts
// right after the header.
std::string PfmFile(const std::string& postscriptName, bool terminate) {
    std::string out(147, '\0');
    out[0] = 0x00;
    out[1] = 0x01; // dfVersion 0x0100
    std::string offset;
    PutLE32(offset, static_cast<uint32_t>(out.size()));
    out.replace(139, 4, offset);
    out += postscriptName;
    if (terminate) out += '\0';
    return out;
}

// Sizes below 143 cut off part or all of the dfDriverInfo field at 139.
std::string PfmTruncated(size_t size) {
    return PfmFile("Helvetica").substr(0, size);
}

} // namespace fixtures
