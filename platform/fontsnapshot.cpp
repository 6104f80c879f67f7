#include "platform/fontsnapshot.h"

#include "platform/factsstore.h"
#include "platform/fonttablefile.h"
#include "platform/image.h"
#include "platform/lock.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cstdlib>
#include <unordered_map>

namespace platform::fontinternal {

// ---------------------------------------------------------------------------------------------
// A snapshot of the table for enumeration, reloaded only when the table file changes.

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

} // namespace platform::fontinternal
