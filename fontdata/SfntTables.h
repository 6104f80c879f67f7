#pragma once
// The tables of one face of an sfnt font, whatever holds them: a plain TrueType or OpenType file, a
// face of a .TTC/.OTC collection, or a WOFF or WOFF2 file whose tables are packed. Every table the
// readers look at is reached through Open(), the one place that reads or unpacks table bytes.
#include "fontdata/ByteSource.h"
#include "fontdata/FontItem.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class SfntTables {
public:
    struct Entry {
        char tag[4] = {};
        uint64_t offset = 0;      // in the file, or in the unpacked stream of a WOFF2 file
        uint32_t length = 0;      // the table's length as it is used
        uint32_t stored = 0;      // its bytes in the file: less than length when a WOFF packs it
        bool transformed = false; // a WOFF2 glyf/loca/hmtx in its packed form: not readable as a table
    };
    // A table's bytes start at `offset` of Source(); unusable when `ok` is false. Valid until the
    // next Open() of the same SfntTables.
    struct Table {
        bool ok = false;
        const ByteSource* file = nullptr; // set when the table is read in place
        MemorySource memory{std::string_view()};
        uint64_t offset = 0;
        const ByteSource& Source() const { return file ? *file : memory; }
    };

    // Reads the directory of the given face (0 for a file holding one font). Any bytes are
    // accepted: a file that is no sfnt font gives what its first bytes say, often no tables.
    SfntTables(const ByteSource& file, int face);
    ~SfntTables();
    SfntTables(const SfntTables&) = delete;
    SfntTables& operator=(const SfntTables&) = delete;

    FontContainer Container() const { return m_container; }
    int FaceCount() const { return m_faceCount; }
    // The face's sfnt version: 0x00010000 or "true" for TrueType outlines, "OTTO" for CFF ones.
    uint32_t SfntVersion() const { return m_sfntVersion; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    Table Open(const Entry& entry);

    // The number of faces a file holds, from its first bytes only: 1 unless it is a collection.
    static int CountFaces(const ByteSource& file);
    // The face as a font file of its own (a face of a collection, or a WOFF's tables unpacked), for
    // drawing it; empty when a table cannot be had (a WOFF2's transformed glyf, a damaged file).
    static std::string PlainFont(const ByteSource& file, int face);

private:
    void ReadSfntDirectory(uint64_t at);
    void ReadCollection(int face);
    void ReadWoff();
    void ReadWoff2(int face);
    bool UnpackWoff2To(uint64_t end);

    const ByteSource& m_file;
    FontContainer m_container = FC_PLAIN;
    int m_faceCount = 1;
    uint32_t m_sfntVersion = 0;
    std::vector<Entry> m_entries;
    std::deque<std::string> m_inflated; // WOFF tables unpacked so far
    // WOFF2: the brotli stream and what has been unpacked of it; decoding stops at the last byte a
    // reader asked for.
    struct Brotli;
    std::unique_ptr<Brotli> m_brotli;
};
