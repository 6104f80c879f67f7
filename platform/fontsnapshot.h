#pragma once
// A snapshot of the session's font table for enumeration, with the facts of its files. Shared by
// the parts of the font table; not for use outside it.
#include "platform/fontfacts.h"
#include "platform/fonttable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::fontinternal {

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

Snapshot& TheSnapshot();
Snapshot& CurrentSnapshot();

struct FaceRef {
    const SnapshotEntry* entry;
    const FaceFacts* face;
};

std::vector<FaceRef> FacesNamed(const std::string& key);
std::vector<FaceRef> AllFaces();
int Distance(const FaceFacts& f, int32_t weight, bool italic);
std::vector<FaceRef> OnePerFamily(const std::vector<FaceRef>& faces, bool perCharset);
int Deliver(const std::vector<FaceRef>& faces, const FontEnumProc& proc);
ActiveFace MakeActiveFace(const SnapshotEntry& e, const FaceFacts& f);

} // namespace platform::fontinternal
