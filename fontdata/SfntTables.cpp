/*
 * Reads the first four bytes to pick the container, then fills in the chosen face's table
 * directory, sfnt version and face count. Tables of plain files and collections are read where
 * they lie. Open() inflates WOFF tables with zlib into m_inflated and, for WOFF2, decodes the
 * single brotli stream only as far as the end of the table asked for. PlainFont() rebuilds a
 * standalone sfnt from a face by writing a fresh directory followed by every table padded to four
 * bytes. Directories are read in fixed batches, so a count claimed by the file does not decide how
 * much memory is taken up front.
 */
#include "fontdata/SfntTables.h"

#include <brotli/decode.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// The first character goes to the high byte, so a tag compares equal to the four bytes as they
// stand, big-endian, in the file.
constexpr uint32_t Tag(const char (&s)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8 | static_cast<uint8_t>(s[3]);
}

constexpr uint32_t kCollectionTag = Tag("ttcf");
constexpr uint32_t kWoffTag = Tag("wOFF");
constexpr uint32_t kWoff2Tag = Tag("wOF2");

// Record sizes on disk: an sfnt table record, then the WOFF header and table entry, then the WOFF2
// header.
constexpr size_t kSfntEntry = 16;
constexpr size_t kWoffHeader = 44;
constexpr size_t kWoffEntry = 20;
constexpr size_t kWoff2Header = 48;
// Entries are read in batches of this many, so a file claiming 65535 of them costs no more memory
// up front than a small one.
constexpr size_t kBatch = 64;
// No table, and no WOFF2 stream up to the tables the readers want, is unpacked beyond this: the
// tables the facts come from are small, and a damaged length must not take the memory.
constexpr uint64_t kMaxUnpacked = 64u << 20;
// Faces of a collection beyond this are not listed: no real collection comes near it.
constexpr uint32_t kMaxFaces = 4096;

// The tags a WOFF2 directory entry names by a 6-bit index.
constexpr const char* kWoff2KnownTags[63] = {
    "cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "cvt ", "fpgm", "glyf", "loca", "prep",
    "CFF ", "VORG", "EBDT", "EBLC", "gasp", "hdmx", "kern", "LTSH", "PCLT", "VDMX", "vhea", "vmtx", "BASE",
    "GDEF", "GPOS", "GSUB", "EBSC", "JSTF", "MATH", "CBDT", "CBLC", "COLR", "CPAL", "SVG ", "sbix", "acnt",
    "avar", "bdat", "bloc", "bsln", "cvar", "fdsc", "feat", "fmtx", "fvar", "gvar", "hsty", "just", "lcar",
    "mort", "morx", "opbd", "prop", "trak", "Zapf", "Silf", "Glat", "Gloc", "Feat", "Sill"};

// Reads a WOFF2 header's variable-length fields in order, through a small window of the file.
class Cursor {
public:
    Cursor(const ByteSource& file, uint64_t at) : m_file(file), m_at(at) {}
    uint64_t Position() const { return m_at; }
    bool Failed() const { return m_failed; }
    uint8_t Byte() {
        // The window is refilled only once it is used up; a read that returns nothing marks the
        // cursor failed and yields 0, as does every later byte.
        if (m_pos == m_have) {
            m_windowStart = m_at;
            m_have = m_file.ReadAt(m_at, m_window, sizeof m_window);
            m_pos = 0;
            if (m_have == 0) {
                m_failed = true;
                return 0;
            }
        }
        ++m_at;
        return m_window[m_pos++];
    }
    uint32_t U32Value() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return v;
    }
    // UIntBase128: at most five bytes of seven bits, no leading zeros, no overflow.
    uint32_t Base128() {
        uint32_t v = 0;
        for (int i = 0; i < 5; ++i) {
            const uint8_t b = Byte();
            // A first byte of 0x80 would be a leading zero, and top bits already set in v would be
            // lost by the next 7-bit shift; bytes 0x81 0x00 give 128.
            if ((i == 0 && b == 0x80) || (v & 0xFE000000u)) {
                m_failed = true;
                return 0;
            }
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        // A fifth byte still carrying the continuation bit.
        m_failed = true;
        return 0;
    }
    // 255UInt16.
    uint16_t Value255() {
        // Code 253 is followed by a two-byte big-endian value, 255 adds 253 to the next byte and
        // 254 adds 506, so 255 then 10 gives 263 and 254 then 10 gives 516; any other code is the
        // value itself.
        const uint8_t code = Byte();
        if (code == 253) {
            const uint8_t hi = Byte();
            return static_cast<uint16_t>(hi << 8 | Byte());
        }
        if (code == 255) return static_cast<uint16_t>(253 + Byte());
        if (code == 254) return static_cast<uint16_t>(506 + Byte());
        return code;
    }

private:
    const ByteSource& m_file;
    uint64_t m_at;
    uint8_t m_window[512];
    uint64_t m_windowStart = 0;
    size_t m_have = 0, m_pos = 0;
    bool m_failed = false;
};

} // namespace

// `next` points into `input`, which still holds `inputLeft` unread compressed bytes.
struct SfntTables::Brotli {
    BrotliDecoderState* state = nullptr;
    uint64_t inputAt = 0;  // next byte of the compressed stream in the file
    uint64_t inputEnd = 0; // end of the compressed stream in the file
    std::string unpacked;  // the stream's output so far
    bool finished = false; // ended, or damaged: no more output will come
    uint8_t input[1 << 16];
    size_t inputLeft = 0;
    const uint8_t* next = input;
    ~Brotli() {
        if (state) BrotliDecoderDestroyInstance(state);
    }
};

SfntTables::SfntTables(const ByteSource& file, int face) : m_file(file) {
    uint8_t head[4];
    // A file shorter than four bytes gets signature 0 and is treated as a plain file, which only
    // face 0 reads; a non-zero face of a non-collection gets no entries.
    const uint32_t signature = file.ReadExact(0, head, sizeof head) ? U32(head) : 0;
    if (signature == kCollectionTag)
        ReadCollection(face);
    else if (signature == kWoffTag)
        ReadWoff();
    else if (signature == kWoff2Tag)
        ReadWoff2(face);
    else if (face == 0)
        ReadSfntDirectory(0);
}

SfntTables::~SfntTables() = default;

int SfntTables::CountFaces(const ByteSource& file) {
    uint8_t head[12];
    if (!file.ReadExact(0, head, sizeof head)) return 1;
    const uint32_t signature = U32(head);
    if (signature == kCollectionTag) {
        // Only faces whose directory offset lies inside the file count.
        const uint64_t room = file.Size() > 12 ? (file.Size() - 12) / 4 : 0;
        return static_cast<int>(std::min<uint64_t>({U32(head + 8), room, kMaxFaces}));
    }
    if (signature == kWoff2Tag) {
        // Only the WOFF2 directory tells whether the file holds a collection, so it is read in
        // full.
        SfntTables tables(file, 0);
        return tables.FaceCount();
    }
    return 1;
}

std::string SfntTables::PlainFont(const ByteSource& file, int face) {
    SfntTables tables(file, face);
    const std::vector<Entry>& entries = tables.Entries();
    // The directory's table count is a 16-bit field.
    if (entries.empty() || entries.size() > 0xFFFF) return {};
    std::string out;
    auto put16 = [&out](unsigned v) {
        out += static_cast<char>(v >> 8);
        out += static_cast<char>(v);
    };
    auto put32 = [&](uint32_t v) {
        put16(v >> 16);
        put16(v & 0xFFFF);
    };
    const unsigned count = static_cast<unsigned>(entries.size());
    unsigned power = 1, log2 = 0;
    while (power * 2 <= count) power *= 2, ++log2;
    put32(tables.SfntVersion());
    put16(count);
    put16(power * 16);
    put16(log2);
    put16(count * 16 - power * 16);
    // The first table follows the 12-byte header and 16 bytes per table record.
    uint64_t offset = 12 + 16 * uint64_t{count};
    for (const Entry& e : entries) {
        out.append(e.tag, 4);
        put32(0); // checksums are not checked by the readers this is for
        put32(static_cast<uint32_t>(offset));
        put32(e.length);
        // Each table starts on a four-byte boundary; a total past 256 MiB or any transformed table
        // yields an empty result, which also keeps every offset within 32 bits.
        offset += (uint64_t{e.length} + 3) & ~uint64_t{3};
        if (e.transformed || offset > kMaxUnpacked * 4) return {};
    }
    for (const Entry& e : entries) {
        const Table t = tables.Open(e);
        const size_t at = out.size();
        out.resize(at + e.length);
        if (!t.ok || !t.Source().ReadExact(t.offset, out.data() + at, e.length)) return {};
        out.resize((out.size() + 3) & ~size_t{3}, '\0');
    }
    return out;
}

void SfntTables::ReadSfntDirectory(uint64_t at) {
    uint8_t buf[12 + kBatch * kSfntEntry];
    size_t got = m_file.ReadAt(at, buf, sizeof buf);
    // Six bytes are enough for the version and count; when fewer than 12 arrive, no entry is
    // buffered and the loop reads from at + 12.
    if (got < 6) return;
    m_sfntVersion = U32(buf);
    const unsigned count = U16(buf + 4);
    const uint8_t* entry = buf + 12;
    size_t inBuffer = got >= 12 ? (got - 12) / kSfntEntry : 0;
    // The file position just past the entries already in the buffer.
    uint64_t next = at + 12 + inBuffer * kSfntEntry;
    m_entries.reserve(std::min<size_t>(count, kBatch));
    for (unsigned i = 0; i < count; ++i) {
        if (inBuffer == 0) {
            const size_t n = std::min<size_t>(kBatch, count - i);
            got = m_file.ReadAt(next, buf, n * kSfntEntry);
            inBuffer = got / kSfntEntry;
            if (inBuffer == 0) break; // the directory runs past the end of the file
            entry = buf;
            next += inBuffer * kSfntEntry;
        }
        Entry e;
        std::memcpy(e.tag, entry, 4);
        // The checksum at bytes 4 to 8 is skipped; a plain table is stored as it is used, so
        // stored equals length.
        e.offset = U32(entry + 8);
        e.length = e.stored = U32(entry + 12);
        m_entries.push_back(e);
        entry += kSfntEntry;
        --inBuffer;
    }
}

void SfntTables::ReadCollection(int face) {
    m_container = FC_COLLECTION;
    m_faceCount = CountFaces(m_file);
    // A face out of range leaves no entries, though the face count is kept.
    if (face < 0 || face >= m_faceCount) return;
    uint8_t offset[4];
    if (m_file.ReadExact(12 + 4 * static_cast<uint64_t>(face), offset, sizeof offset))
        ReadSfntDirectory(U32(offset));
}

void SfntTables::ReadWoff() {
    m_container = FC_WOFF;
    uint8_t buf[kBatch * kWoffEntry];
    if (!m_file.ReadExact(0, buf, kWoffHeader)) return;
    m_sfntVersion = U32(buf + 4);
    const unsigned count = U16(buf + 12);
    uint64_t next = kWoffHeader;
    // A short read adds only the whole entries it gave and continues after them; a read giving
    // none ends the directory.
    for (unsigned i = 0; i < count;) {
        const size_t n = std::min<size_t>(kBatch, count - i);
        const size_t got = m_file.ReadAt(next, buf, n * kWoffEntry) / kWoffEntry;
        if (got == 0) break;
        for (size_t k = 0; k < got; ++k) {
            const uint8_t* entry = buf + k * kWoffEntry;
            Entry e;
            std::memcpy(e.tag, entry, 4);
            // A WOFF entry holds tag, offset, packed length, unpacked length and checksum, in that
            // order.
            e.offset = U32(entry + 4);
            e.stored = U32(entry + 8);
            e.length = U32(entry + 12);
            m_entries.push_back(e);
        }
        i += static_cast<unsigned>(got);
        next += got * kWoffEntry;
    }
}

void SfntTables::ReadWoff2(int face) {
    m_container = FC_WOFF2;
    uint8_t header[kWoff2Header];
    if (!m_file.ReadExact(0, header, sizeof header)) return;
    m_sfntVersion = U32(header + 4);
    const unsigned count = U16(header + 12);
    const uint32_t compressed = U32(header + 20);

    // The directory of the whole file: each table's place in the unpacked stream follows from the
    // lengths of the tables before it.
    Cursor cursor(m_file, kWoff2Header);
    std::vector<Entry> all;
    uint64_t streamOffset = 0;
    for (unsigned i = 0; i < count && !cursor.Failed(); ++i) {
        const uint8_t flags = cursor.Byte();
        Entry e;
        // The low six bits index the known tags; 63 means the tag follows as four bytes.
        const unsigned known = flags & 0x3F;
        if (known == 0x3F) {
            const uint32_t tag = cursor.U32Value();
            for (int b = 0; b < 4; ++b) e.tag[b] = static_cast<char>(tag >> (24 - 8 * b));
        } else if (known < 63) {
            std::memcpy(e.tag, kWoff2KnownTags[known], 4);
        }
        const unsigned version = flags >> 6;
        const uint32_t original = cursor.Base128();
        const bool glyfOrLoca = std::memcmp(e.tag, "glyf", 4) == 0 || std::memcmp(e.tag, "loca", 4) == 0;
        // For glyf and loca, version 0 means transformed; for every other table any non-zero
        // version does.
        e.transformed = glyfOrLoca ? version == 0 : version != 0;
        // A transformed table gives a second length, the size it takes in the stream.
        e.length = e.transformed ? cursor.Base128() : original;
        e.stored = e.length;
        // Tables lie back to back in the decoded stream, so each starts at the sum of the lengths
        // before it.
        e.offset = streamOffset;
        streamOffset += e.length;
        all.push_back(e);
    }
    // A damaged directory leaves no entries and no brotli stream.
    if (cursor.Failed()) return;

    if (m_sfntVersion == kCollectionTag) {
        m_container = FC_COLLECTION;
        cursor.U32Value(); // version
        const unsigned faces = cursor.Value255();
        m_faceCount = static_cast<int>(std::min<unsigned>(faces, kMaxFaces));
        // Every face record is walked, even past the capped count, because the compressed stream
        // begins only after the last of them.
        for (unsigned f = 0; f < faces && !cursor.Failed(); ++f) {
            const unsigned tables = cursor.Value255();
            const uint32_t flavour = cursor.U32Value();
            for (unsigned t = 0; t < tables && !cursor.Failed(); ++t) {
                const unsigned index = cursor.Value255();
                // An index beyond the directory is ignored.
                if (static_cast<int>(f) == face && index < all.size()) m_entries.push_back(all[index]);
            }
            if (static_cast<int>(f) == face) m_sfntVersion = flavour;
        }
        if (cursor.Failed()) {
            m_entries.clear();
            return;
        }
    } else if (face == 0) {
        m_entries = std::move(all);
    }

    m_brotli = std::make_unique<Brotli>();
    // The compressed stream begins right after the header, the directory and any collection
    // directory.
    m_brotli->inputAt = cursor.Position();
    m_brotli->inputEnd = cursor.Position() + compressed;
}

// Decodes until at least `end` bytes are unpacked or no more will come; each call resumes where
// the last one stopped, and the decoder is created on first use.
bool SfntTables::UnpackWoff2To(uint64_t end) {
    Brotli& b = *m_brotli;
    if (end > kMaxUnpacked) return false;
    if (!b.state && !b.finished) {
        b.state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
        if (!b.state) b.finished = true;
    }
    while (b.unpacked.size() < end && !b.finished) {
        if (b.inputLeft == 0) {
            // Refills the input buffer, never reading past the end of the compressed stream.
            const uint64_t left = b.inputEnd > b.inputAt ? b.inputEnd - b.inputAt : 0;
            b.inputLeft = m_file.ReadAt(b.inputAt, b.input,
                                        static_cast<size_t>(std::min<uint64_t>(left, sizeof b.input)));
            b.inputAt += b.inputLeft;
            b.next = b.input;
        }
        const size_t before = b.unpacked.size();
        // Only the missing bytes are asked for, so decoding stops at `end`; the string is grown
        // for them and then shrunk by whatever room is left over.
        size_t room = static_cast<size_t>(end - before);
        b.unpacked.resize(before + room);
        auto* out = reinterpret_cast<uint8_t*>(b.unpacked.data() + before);
        const size_t inputBefore = b.inputLeft;
        const BrotliDecoderResult r =
            BrotliDecoderDecompressStream(b.state, &b.inputLeft, &b.next, &room, &out, nullptr);
        b.unpacked.resize(b.unpacked.size() - room);
        if (r == BROTLI_DECODER_RESULT_ERROR || r == BROTLI_DECODER_RESULT_SUCCESS)
            b.finished = true;
        else if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT && inputBefore == 0 && b.inputLeft == 0)
            b.finished = true; // the file ends inside the stream
    }
    return b.unpacked.size() >= end;
}

SfntTables::Table SfntTables::Open(const Entry& entry) {
    Table t;
    // A WOFF2 collection has its container set to FC_COLLECTION, but its tables are in the brotli
    // stream; m_brotli tells it apart from a plain collection.
    switch (m_container == FC_COLLECTION && m_brotli ? FC_WOFF2 : m_container) {
    case FC_PLAIN:
    case FC_COLLECTION:
        t.file = &m_file;
        t.offset = entry.offset;
        t.ok = true;
        break;
    case FC_WOFF:
        if (entry.stored == entry.length) {
            t.file = &m_file;
            t.offset = entry.offset;
            t.ok = true;
        } else if (entry.stored < entry.length && entry.length <= kMaxUnpacked) {
            std::string packed(entry.stored, '\0');
            if (!m_file.ReadExact(entry.offset, packed.data(), packed.size())) break;
            // A deque keeps earlier inflated tables where they are when another is added.
            std::string& table = m_inflated.emplace_back(entry.length, '\0');
            // uncompress takes the room available and gives back the length it produced.
            uLongf length = entry.length;
            const int rc = uncompress(reinterpret_cast<Bytef*>(table.data()), &length,
                                      reinterpret_cast<const Bytef*>(packed.data()), packed.size());
            if (rc != Z_OK) {
                m_inflated.pop_back();
                break;
            }
            table.resize(length);
            t.memory = MemorySource(table);
            t.ok = true;
        }
        break;
    case FC_WOFF2:
        if (entry.transformed || !m_brotli || !UnpackWoff2To(entry.offset + entry.length)) break;
        // A view into the unpacked string: a later decode may grow that string and move it, which
        // is why a Table lasts only until the next Open().
        t.memory = MemorySource(std::string_view(m_brotli->unpacked).substr(entry.offset, entry.length));
        t.ok = true;
        break;
    }
    return t;
}
