#include "platform/fonttablefile.h"

#include "platform/batch.h"
#include "platform/factsstore.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/text.h"
#include "platform/trace.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace platform::fontinternal {

// ---------------------------------------------------------------------------------------------
// The table file of the session: a header line, then "count<TAB>Windows path" per file.

constexpr const char* kTableHeader = "TYPESTOW FONT TABLE 1";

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
bool WriteTable(const std::vector<TableEntry>& entries, std::string* version) {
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
        if (e.count == 0) continue; // removed by a batch, its place kept
        bytes.append(count, std::to_chars(count, count + sizeof count, e.count).ptr);
        bytes += '\t';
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
std::vector<TableEntry> TableForChange(std::string* version) {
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
        // Removed entries keep their places (the next batch takes the table up again) until they
        // are many: dropping them moves every entry after the first.
        const auto removed = std::count_if(p.entries.begin(), p.entries.end(),
                                           [](const TableEntry& e) { return e.count == 0; });
        if (static_cast<size_t>(removed) * 2 > p.entries.size()) DropRemovedEntries(p);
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
        p.readOnly = host::IsReadOnly(file);
        // Let go at the end of the batch, written or not.
        DeferUntilBatchEnd(&p, WritePendingTable);
    }
    return p;
}

int AddInBatch(const std::string& canon, const FileFacts& facts) {
    PendingTable& p = BatchTable();
    // Refused now, as the write at the end of the batch would be.
    if (p.readOnly) return 0;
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
            added.fullNames = FullNamesIn(facts);
            for (const std::string& name : added.fullNames) p.filesByFullName[name].push_back(canon);
        }
    }
    p.changed = true;
    return 1;
}

int RemoveInBatch(const std::string& canon) {
    PendingTable& p = BatchTable();
    if (p.readOnly) return 0;
    auto it = p.byPath.find(UpperAnsi(canon));
    if (it == p.byPath.end() || p.entries[it->second].count == 0) return 0;
    TableEntry& e = p.entries[it->second];
    // Out of the index under the names it went in by: the file itself may have changed since.
    if (--e.count == 0 && p.namesMade)
        for (const std::string& name : e.fullNames) std::erase(p.filesByFullName[name], e.path);
    p.changed = true;
    return 1;
}

} // namespace platform::fontinternal
