/*
 * Public operations on the session's font table. AddFontResource and RemoveFontResource take the
 * image lock, load the table, change a file's use count and write the table back, or change the
 * batch's held table when a batch is open. Enumeration and matching go through the snapshot:
 * FacesNamed or AllFaces gather faces, OnePerFamily and Distance narrow them, and Deliver hands
 * copies to the callback. Each entry point that reads facts opens a FactsBatch around its work.
 */
#include "platform/fonttable.h"

#include "platform/batch.h"
#include "platform/factsstore.h"
#include "platform/fontfacts.h"
#include "platform/fontsnapshot.h"
#include "platform/fonttablefile.h"
#include "platform/image.h"
#include "platform/lock.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "platform/type1store.h"

#include <cstring>
#include <unistd.h>

namespace platform {

using namespace fontinternal;

namespace {

// Indexes the batch's table by full name. The files an enumeration of the same table version has
// looked at already give their names from the facts it holds, without another look at each file.
void MakeNameIndex(PendingTable& p) {
    // Facts are borrowed from the snapshot only when it was built for the same root and the same
    // table version as the batch's table; otherwise every file is looked at again.
    const Snapshot& s = TheSnapshot();
    const bool sameTable = s.root == CurrentImage().Root() && !s.version.empty() && s.version == p.version;
    std::vector<const std::string*> keys(p.entries.size());
    // Maps each entry back to its upper-cased path key, so it can be found in the snapshot's
    // byPath.
    for (const auto& [key, at] : p.byPath) keys[at] = &key;
    for (size_t i = 0; i < p.entries.size(); ++i) {
        TableEntry& e = p.entries[i];
        if (e.count == 0) continue;
        const FileFacts* facts = nullptr;
        if (sameTable && keys[i])
            if (auto it = s.byPath.find(*keys[i]); it != s.byPath.end()) facts = s.entries[it->second].facts;
        e.fullNames = facts ? FullNamesIn(*facts) : FullNamesOf(e.path);
        // One full name can lead to several files, listed in table order.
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

// Returns the number of faces in the file, or 0 when the image is invalid, the path has no
// canonical or host form, the file holds no usable face, or the write fails. Adding a file already
// in the table raises its count, so a file added twice needs two removals.
int AddFontResource(const std::string& path) {
    if (!CurrentImage().IsValid()) return 0;
    auto canon = CanonicalFontPath(path);
    if (!canon) return 0;
    ImageLock lock;
    FactsBatch batch;
    const auto host = HostPath(*canon);
    if (!host) return 0;
    const FileFacts& facts = FactsOf(*host);
    const int faces = static_cast<int>(facts.faces.size());
    if (faces == 0) return 0;
    if (InBatch()) return AddInBatch(*canon, facts) ? faces : 0;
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
    // The entry leaves the table only when its count reaches zero; success returns 1 whatever the
    // file holds.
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
    // Without a face name, one face per family over every character set; with one, every face of
    // that name.
    if (!face || !*face) return Deliver(OnePerFamily(AllFaces(), false), proc);
    char cut[kLfFaceSize];
    // Cut like lfFaceName, so a too-long name still meets the key built from the cut field.
    CopyCut(cut, sizeof cut, face);
    return Deliver(FacesNamed(UpperAnsi(cut)), proc);
}

int EnumFontFamiliesEx(const LOGFONTA& filter, const FontEnumProc& proc) {
    if (!CurrentImage().IsValid()) return 1;
    FactsBatch batch;
    char cut[kLfFaceSize];
    // strnlen, because lfFaceName need not be terminated within its field.
    CopyCut(cut, sizeof cut, std::string(filter.lfFaceName, strnlen(filter.lfFaceName, kLfFaceSize)));
    std::vector<FaceRef> faces = cut[0] ? FacesNamed(UpperAnsi(cut)) : OnePerFamily(AllFaces(), true);
    // The default character set keeps every face.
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
    // A weight of 0 or less asks for 400. Because an italic mismatch adds 10000, wanting 700
    // upright picks a regular 400 face (distance 300) over a 700 italic one (10000); on ties the
    // earlier face in table order stays.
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
        // AllFaces gives a file's faces together, so comparing with the last path adds each file
        // once.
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
    // Works on any font file, active or not; the entry exists only to feed MakeActiveFace.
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
    // The image tag survives the reset; the snapshot and retained table are emptied too, since
    // they point into or were built from the cleared facts.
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
