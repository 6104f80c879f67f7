/*
 * Fills a FontItem from an sfnt file. SfntTables locates the face's table directory, and
 * ReadTrueTypeInfo walks its entries, flags each known tag and hands maxp, name, OS/2 and kern to
 * readers that take fixed offsets from small buffers and keep whatever a short read covers. fvar
 * is parsed after the walk, once the name table entry is known, so axis and instance names can be
 * looked up by id. EnsureTrueTypeInfo is the lazy entry point: it opens the file, resolves a
 * collection face from its full name, then reads.
 */
#include "fontdata/truetypereader.h"

#include "fontdata/SfntTables.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Size of one name record; the code reads the language at byte 4, name id at 6, string length at 8
// and string offset at 10.
constexpr size_t kNameRecord = 12;
// A name string longer than this is taken as this long: its odd bytes give at most 64 characters.
constexpr size_t kMaxNameBytes = 128;
// Directory entries and name records are read in batches of this many, so a file claiming 65535 of
// them costs no more memory than a small one.
constexpr size_t kBatch = 64;

// Glyph count, maximum points and maximum contours sit at bytes 4, 6 and 8; a short read sets only
// the fields it fully covers.
void ReadMaxp(FontItem& item, const ByteSource& file, uint64_t table) {
    uint8_t b[10];
    size_t got = file.ReadAt(table, b, sizeof b);
    if (got >= 6) item.m_nGlyphs = U16(b + 4);
    if (got >= 8) item.m_nMaxPoints = U16(b + 6);
    if (got >= 10) item.m_nMaxContours = U16(b + 8);
}

// Each UTF-16BE code unit gives its low byte; a zero byte gives nothing.
std::string LowBytes(const uint8_t* bytes, size_t count) {
    // Starting at index 1 takes each unit's second byte, so "\0A\0B" gives "AB", and an odd count
    // drops the last byte.
    std::string s;
    for (size_t i = 1; i < count; i += 2)
        if (bytes[i] != 0) s += static_cast<char>(bytes[i]);
    return s;
}

void ReadName(FontItem& item, const ByteSource& file, uint64_t table) {
    // The header and the first batch of records come in one read; later batches reuse the buffer
    // from its start.
    uint8_t buf[6 + kBatch * kNameRecord];
    size_t got = file.ReadAt(table, buf, sizeof buf);
    if (got < 6) return;
    const unsigned count = U16(buf + 2);
    // String offsets in the records are relative to this storage start, which is itself relative
    // to the table.
    const uint64_t strings = table + U16(buf + 4);

    // Every matching record empties its target and fills it again, so the last record of each name
    // decides: remember those and read only their strings.
    struct Wanted {
        bool found = false;
        uint64_t start = 0;
        size_t length = 0;
    } wanted[4];
    // Slots follow the order of targets below: ids 1, 2, 4 and 6 fill family, style, full name and
    // PostScript name.
    auto slotOf = [](unsigned nameId) {
        switch (nameId) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        case 6:
            return 3;
        default:
            return -1;
        }
    };

    const uint8_t* rec = buf + 6;
    // Only whole records count; a partial record at the end of the first read is fetched again
    // with the next batch.
    size_t inBuffer = (got - 6) / kNameRecord;
    uint64_t next = table + 6 + inBuffer * kNameRecord;
    for (unsigned i = 0; i < count; ++i) {
        if (inBuffer == 0) {
            // Never asks for more records than the header still claims.
            size_t n = std::min<size_t>(kBatch, count - i);
            got = file.ReadAt(next, buf, n * kNameRecord);
            inBuffer = got / kNameRecord;
            if (inBuffer == 0) break; // the records run past the end of the file
            rec = buf;
            next += inBuffer * kNameRecord;
        }
        const unsigned language = U16(rec + 4);
        const int slot = slotOf(U16(rec + 6));
        // Only the language id is checked, so a record of any platform with 0x0409 takes the slot.
        if (language == 0x0409 && slot >= 0) {
            wanted[slot].found = true;
            wanted[slot].start = strings + U16(rec + 10);
            wanted[slot].length = std::min<size_t>(U16(rec + 8), kMaxNameBytes);
        }
        rec += kNameRecord;
        --inBuffer;
    }

    std::string* targets[4] = {&item.m_strFamilyName, &item.m_strStyle, &item.m_strFullName,
                               &item.m_strPostScriptName};
    // The strings of one font usually lie close together: one read covers them all.
    uint64_t lo = std::numeric_limits<uint64_t>::max(), hi = 0;
    for (const Wanted& w : wanted)
        if (w.found) {
            lo = std::min(lo, w.start);
            hi = std::max(hi, w.start + w.length);
        }
    // lo stays above hi only when nothing was found, and then every target keeps its old value.
    if (lo > hi) return;
    uint8_t block[1024];
    size_t blockLength = 0;
    // For example, strings at 100 (20 bytes) and 300 (40 bytes) give lo 100 and hi 340, a 240-byte
    // span, so one read covers both.
    const bool together = hi - lo <= sizeof block;
    if (together) blockLength = file.ReadAt(lo, block, static_cast<size_t>(hi - lo));
    for (int s = 0; s < 4; ++s) {
        const Wanted& w = wanted[s];
        if (!w.found) continue;
        if (together) {
            uint64_t from = w.start - lo;
            // Guards a short block read: a string starting beyond what arrived becomes empty, and
            // one cut off keeps only the bytes read.
            size_t have = from < blockLength ? std::min<size_t>(w.length, blockLength - from) : 0;
            *targets[s] = LowBytes(block + from, have);
        } else {
            // w.length was capped at kMaxNameBytes, so the read fits this buffer.
            uint8_t bytes[kMaxNameBytes];
            *targets[s] = LowBytes(bytes, file.ReadAt(w.start, bytes, w.length));
        }
    }
}

void ReadOs2(FontItem& item, const ByteSource& file, uint64_t table) {
    uint8_t b[78];
    size_t got = file.ReadAt(table, b, sizeof b);
    // Bit 0x0002 of the 16-bit value at byte 8 marks the font as not embeddable.
    if (got >= 10) item.m_bEmbeddable = (U16(b + 8) & 0x0002) ? 0 : 1;
    if (got >= 42) {
        for (int i = 0; i < 10; ++i) item.m_panose[i] = b[32 + i];
        item.m_bHasPanose = 1;
    }
    // Text metrics already on the item win; the OS/2 values only fill them when none are present.
    if (got >= 78 && !item.m_bHasTextMetric) {
        platform::NEWTEXTMETRICA& tm = item.m_textMetric;
        tm.tmAveCharWidth = U16(b + 2);
        tm.tmWeight = U16(b + 4);
        tm.tmFirstChar = b[65];
        // Only the low byte of each 16-bit character index at 64 and 66 is kept.
        tm.tmLastChar = b[67];
        tm.tmAscent = U16(b + 74);
        tm.tmDescent = U16(b + 76);
        item.m_bHasTextMetric = 1;
    }
}

void ReadKern(FontItem& item, const ByteSource& file, uint64_t table) {
    uint8_t b[4];
    if (!file.ReadExact(table, b, sizeof b)) return;
    // The subtable count is at byte 2 of the header; each subtable then starts with a length at 2
    // and coverage at 4.
    const unsigned subtables = U16(b + 2);
    uint64_t at = table + 4;
    for (unsigned i = 0; i < subtables; ++i) {
        uint8_t sub[8];
        size_t got = file.ReadAt(at, sub, sizeof sub);
        if (got < 6) return; // past the end of the file
        const unsigned length = U16(sub + 2);
        // A zero high coverage byte picks the first such subtable; its pair count at 6 is kept
        // only if all 8 bytes arrived, and the walk stops either way.
        if ((U16(sub + 4) >> 8) == 0) {
            if (got == 8) item.m_nKernPairs = U16(sub + 6);
            return;
        }
        // A zero length would visit the same subtable again, with the same answer.
        if (length == 0) return;
        // Other subtables are skipped by their 16-bit length.
        at += length;
    }
}

// The returned index matches kTableTags and item.m_bTable.
int KnownTag(const char* tag) {
    for (int t = 0; t < kTableCount; ++t)
        if (std::memcmp(tag, kTableTags[t], 4) == 0) return t;
    return -1;
}

int32_t Fixed(const uint8_t* p) {
    // Signed 16.16 fixed point: dividing by 65536.0 turns 0x00018000 into 1.5.
    return static_cast<int32_t>(U32(p));
}

// The axes and named instances of "fvar", with the name ids that name them.
struct Variations {
    std::vector<FontAxis> axes;
    std::vector<unsigned> axisNameIds;
    std::vector<FontInstance> instances;
    std::vector<unsigned> instanceNameIds;
};

// A face has at most a few dozen of each; more are not listed.
constexpr unsigned kMaxVariationEntries = 256;

Variations ReadFvar(const ByteSource& file, uint64_t table) {
    Variations v;
    uint8_t h[16];
    if (!file.ReadExact(table, h, sizeof h)) return v;
    // Header fields: axis array offset at 4, axis count at 8, axis record size at 10, instance
    // count at 12, instance record size at 14.
    const unsigned axesOffset = U16(h + 4), axisCount = std::min<unsigned>(U16(h + 8), kMaxVariationEntries);
    const unsigned axisSize = U16(h + 10),
                   instanceCount = std::min<unsigned>(U16(h + 12), kMaxVariationEntries);
    const unsigned instanceSize = U16(h + 14);
    // The size checks make each record hold the 20 axis bytes or the coordinates parsed; because
    // the counts are capped, 4 + 4 * axisCount cannot overflow.
    if (axisSize < 20 || instanceSize < 4 + 4 * axisCount) return v;
    for (unsigned i = 0; i < axisCount; ++i) {
        uint8_t a[20];
        // A failed axis read returns the axes gathered so far with no instances; axes and name ids
        // stay equal in length.
        if (!file.ReadExact(table + axesOffset + uint64_t{i} * axisSize, a, sizeof a)) return v;
        FontAxis axis;
        axis.tag.assign(reinterpret_cast<const char*>(a), 4);
        axis.minimum = Fixed(a + 4) / 65536.0;
        axis.defaultValue = Fixed(a + 8) / 65536.0;
        axis.maximum = Fixed(a + 12) / 65536.0;
        v.axes.push_back(axis);
        v.axisNameIds.push_back(U16(a + 18));
    }
    // Instance records follow the axis array directly.
    const uint64_t instances = table + axesOffset + uint64_t{axisCount} * axisSize;
    std::vector<uint8_t> record(instanceSize);
    for (unsigned i = 0; i < instanceCount; ++i) {
        // Each instance record is read whole, but only its first 4 + 4 * axisCount bytes are used;
        // a failed read keeps earlier instances.
        if (!file.ReadExact(instances + uint64_t{i} * instanceSize, record.data(), record.size())) break;
        FontInstance instance;
        for (unsigned a = 0; a < axisCount; ++a)
            instance.coordinates.push_back(Fixed(&record[4 + 4 * a]) / 65536.0);
        v.instances.push_back(std::move(instance));
        // The instance's name id is its first 16-bit value.
        v.instanceNameIds.push_back(U16(record.data()));
    }
    return v;
}

// The US English strings of the given name ids (low bytes, as the other names), in the order asked.
std::vector<std::string> ReadNamesById(const ByteSource& file, uint64_t table,
                                       const std::vector<unsigned>& ids) {
    // Unlike ReadName, each record is read on its own; ids never matched keep an empty string, and
    // a later matching record overwrites an earlier one.
    std::vector<std::string> names(ids.size());
    uint8_t h[6];
    if (!file.ReadExact(table, h, sizeof h)) return names;
    const unsigned count = U16(h + 2);
    const uint64_t strings = table + U16(h + 4);
    for (unsigned i = 0; i < count; ++i) {
        uint8_t rec[kNameRecord];
        if (!file.ReadExact(table + 6 + uint64_t{i} * kNameRecord, rec, sizeof rec)) break;
        if (U16(rec + 4) != 0x0409) continue;
        const unsigned id = U16(rec + 6);
        // Every position asking for the id is filled, so repeated ids each get the string.
        for (size_t k = 0; k < ids.size(); ++k) {
            if (ids[k] != id) continue;
            uint8_t bytes[kMaxNameBytes];
            const size_t length = std::min<size_t>(U16(rec + 8), kMaxNameBytes);
            names[k] = LowBytes(bytes, file.ReadAt(strings + U16(rec + 10), bytes, length));
        }
    }
    return names;
}

} // namespace

void ReadTrueTypeInfo(FontItem& item, const ByteSource& file) {
    const uint64_t size = file.Size();
    // The size is clamped so a file over 2 GiB records INT32_MAX rather than wrapping.
    item.m_nFileSize = static_cast<int32_t>(std::min<uint64_t>(size, std::numeric_limits<int32_t>::max()));

    SfntTables tables(file, item.m_nFaceIndex);
    item.m_nContainer = tables.Container();
    item.m_nFaceCount = tables.FaceCount();
    // Either the "OTTO" version or a CFF or CFF2 table marks PostScript outlines.
    bool postScript = tables.SfntVersion() == 0x4F54544Fu; // "OTTO"
    const SfntTables::Entry* fvar = nullptr;
    const SfntTables::Entry* name = nullptr;
    for (const SfntTables::Entry& entry : tables.Entries()) {
        const std::string_view tag(entry.tag, 4);
        if (tag == "CFF " || tag == "CFF2") postScript = true;
        // fvar is only remembered here because its names need the name entry, which may come later
        // in the directory.
        if (tag == "fvar") fvar = &entry;
        const int known = KnownTag(entry.tag);
        if (known < 0) continue;
        item.m_bTable[known] = 1;
        // Other known tags are only flagged, not parsed.
        void (*read)(FontItem&, const ByteSource&, uint64_t) = nullptr;
        if (tag == "maxp")
            read = ReadMaxp;
        else if (tag == "name")
            read = ReadName, name = &entry;
        else if (tag == "OS/2")
            read = ReadOs2;
        else if (tag == "kern")
            read = ReadKern;
        if (!read) continue;
        const SfntTables::Table table = tables.Open(entry);
        // Readers get the source and offset that Open returns rather than the raw file, and an
        // entry that fails to open is skipped.
        if (table.ok) read(item, table.Source(), table.offset);
    }
    item.m_bPostScriptOutlines = postScript ? 1 : 0;

    if (fvar) {
        const SfntTables::Table table = tables.Open(*fvar);
        Variations v = table.ok ? ReadFvar(table.Source(), table.offset) : Variations{};
        // found has one entry per id, axes first and instances after, which the indexing below
        // relies on.
        if (name && !(v.axes.empty() && v.instances.empty())) {
            std::vector<unsigned> ids = v.axisNameIds;
            ids.insert(ids.end(), v.instanceNameIds.begin(), v.instanceNameIds.end());
            const SfntTables::Table names = tables.Open(*name);
            if (names.ok) {
                const std::vector<std::string> found = ReadNamesById(names.Source(), names.offset, ids);
                for (size_t a = 0; a < v.axes.size(); ++a) v.axes[a].name = found[a];
                for (size_t i = 0; i < v.instances.size(); ++i)
                    v.instances[i].name = found[v.axes.size() + i];
            }
        }
        // Axes and instances are stored even when their names could not be read; without fvar the
        // item's lists are left untouched.
        item.m_axes = std::move(v.axes);
        item.m_instances = std::move(v.instances);
    }
    // Set even when tables failed to read, so EnsureTrueTypeInfo does not retry.
    item.m_bInfoRead = 1;
}

// Returns 1 once info is present, either read before or read now, and 0 only if the file cannot be
// opened.
int FontItem::EnsureTrueTypeInfo() {
    if (m_bInfoRead) return 1;
    auto file = platform::ReadFile::Open(m_strFilePath);
    if (!file) return 0;
    FileSource source(*file);
    // An installed face of a collection comes with its full name from the font table but without its
    // index: the face whose name it is decides.
    if (m_nFaceIndex == 0 && !m_strFullName.empty()) {
        const int faces = SfntTables::CountFaces(source);
        // Face 0 is the default, so the search starts at 1; each probe is a full read, and with no
        // match the index stays 0.
        for (int face = 1; face < faces; ++face) {
            FontItem probe;
            probe.m_nFaceIndex = face;
            ReadTrueTypeInfo(probe, source);
            if (probe.m_strFullName == m_strFullName) {
                m_nFaceIndex = face;
                break;
            }
        }
    }
    // The final read fills this item for the chosen face and sets m_bInfoRead.
    ReadTrueTypeInfo(*this, source);
    return 1;
}
