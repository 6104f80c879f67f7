#include "platform/statecache.h"

#include "platform/hostfs.h"
#include "platform/text.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

int64_t Ns(const timespec& ts) {
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// File dates come from the kernel's coarse clock, which lags the fine one by up to a tick (a few
// milliseconds); a change within this margin of a read might leave the date as it was.
constexpr int64_t kRacyMarginNs = 50'000'000;

FileStamp StampFrom(const struct stat& st) {
    FileStamp s;
    s.ok = true;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<uint64_t>(st.st_size);
    s.mtimeNs = Ns(st.st_mtim);
    s.ctimeNs = Ns(st.st_ctim);
    return s;
}

struct FolderIndex {
    FileStamp stamp;
    bool racy = true;
    uint64_t moment = 0; // the read moment it was last checked in
    struct Entry {
        std::string first;      // the first host name listed with this key
        unsigned char type = 0; // its d_type
        bool others = false;    // other host names share the key
    };
    std::unordered_map<std::string, Entry> byName; // upper-cased Windows name -> entry
};

std::mutex g_folderMutex;

std::atomic<int> g_scopeDepth{0};
std::atomic<uint64_t> g_moment{1};
// Never destroyed: tearing down thousands of entries at exit is wasted time.
// Found by a view of the folder's path, without making a string of it.
struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using FolderMap = std::unordered_map<std::string, FolderIndex, PathHash, std::equal_to<>>;
FolderMap& g_folders = *new FolderMap;

FileStamp FolderStamp(const std::string& hostDir) {
    struct stat st {};
    if (::stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return StampFrom(st);
}

} // namespace

ReadScope::ReadScope() {
    if (g_scopeDepth++ == 0) ++g_moment;
}

ReadScope::~ReadScope() {
    --g_scopeDepth;
}

uint64_t CurrentReadMoment() {
    return g_scopeDepth > 0 ? g_moment.load() : 0;
}

void NewReadMoment() {
    ++g_moment;
}

FileStamp StampOf(const std::string& hostPath) {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return StampFrom(st);
}

int64_t NowNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return Ns(ts);
}

bool IsRacyStamp(const FileStamp& stamp, int64_t readAtNs) {
    if (!stamp.ok) return true;
    const int64_t latest = stamp.mtimeNs > stamp.ctimeNs ? stamp.mtimeNs : stamp.ctimeNs;
    return latest >= readAtNs - kRacyMarginNs;
}

std::optional<std::string> ReadHostFileForCache(const std::string& hostPath) {
    return host::ReadFile(hostPath);
}

std::optional<std::string> FindInFolderNoCase(const std::string& hostDir, const std::string& ansiName,
                                              bool* folderExists) {
    std::lock_guard<std::mutex> guard(g_folderMutex);
    const uint64_t moment = CurrentReadMoment();
    if (auto it = g_folders.find(hostDir);
        it != g_folders.end() && moment != 0 && it->second.moment == moment) {
        if (folderExists) *folderExists = true;
        auto found = it->second.byName.find(UpperAnsi(ansiName));
        if (found == it->second.byName.end()) return std::nullopt;
        return found->second.first;
    }
    const FileStamp stamp = FolderStamp(hostDir);
    if (folderExists) *folderExists = stamp.ok;
    if (!stamp.ok) {
        g_folders.erase(hostDir);
        return std::nullopt;
    }
    FolderIndex& index = g_folders[hostDir];
    index.moment = moment;
    if (index.racy || !(index.stamp == stamp)) {
        const int64_t now = NowNs();
        index.byName.clear();
        if (DIR* d = ::opendir(hostDir.c_str())) {
            while (dirent* e = ::readdir(d)) {
                const char* n = e->d_name;
                if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
                // The first entry of a name wins, as a walk of the listing would find it.
                auto [entry, added] = index.byName.try_emplace(UpperAnsi(WindowsNameOf(n)));
                if (added) {
                    entry->second.first = n;
                    entry->second.type = e->d_type;
                } else {
                    entry->second.others = true;
                }
            }
            ::closedir(d);
        }
        const FileStamp after = FolderStamp(hostDir);
        index.stamp = after == stamp ? stamp : FileStamp{};
        index.racy = IsRacyStamp(index.stamp, now);
    }
    auto it = index.byName.find(UpperAnsi(ansiName));
    if (it == index.byName.end()) return std::nullopt;
    return it->second.first;
}

FileStamp FolderStampOf(const std::string& hostDir) {
    return FolderStamp(hostDir);
}

void NoteFileAdded(const std::string& hostDir, const std::string& hostName, const FileStamp& folderBefore) {
    std::lock_guard<std::mutex> guard(g_folderMutex);
    auto it = g_folders.find(hostDir);
    if (it == g_folders.end()) return;
    FolderIndex& index = it->second;
    // An index made within a tick of the folder's last change is taken as current too: a run of
    // copies changes the folder every tick, so its listing never grows old enough to be sure of.
    if (!index.stamp.ok || !folderBefore.ok || !(index.stamp == folderBefore)) return;
    const FileStamp after = FolderStamp(hostDir);
    auto [entry, added] = index.byName.try_emplace(UpperAnsi(WindowsNameOf(hostName)));
    if (added) {
        entry->second.first = hostName;
        entry->second.type = DT_REG;
    } else if (entry->second.first != hostName) {
        // Which of the two a listing gives first is not known: the next use lists the folder.
        index.racy = true;
        return;
    }
    // The change is this process's own: the index holds it, though the date is too recent to tell.
    index.stamp = after;
    index.racy = !after.ok;
    index.moment = 0;
}

FolderLookup LookupInFolderIndex(std::string_view hostDir, std::string_view hostName,
                                 std::string_view ansiName, std::string& match, unsigned char* type) {
    if (type) *type = DT_UNKNOWN;
    std::lock_guard<std::mutex> guard(g_folderMutex);
    auto it = g_folders.find(hostDir);
    if (it == g_folders.end() || it->second.racy) return FolderLookup::NoIndex;
    const uint64_t moment = CurrentReadMoment();
    if (moment == 0 || it->second.moment != moment) {
        const FileStamp stamp = FolderStamp(it->first);
        if (!stamp.ok || !(stamp == it->second.stamp)) return FolderLookup::NoIndex;
        it->second.moment = moment;
    }
    const FolderIndex& index = it->second;
    const std::string key = UpperAnsi(ansiName);
    auto found = index.byName.find(key);
    if (found == index.byName.end()) return FolderLookup::Missing;
    const FolderIndex::Entry& entry = found->second;
    if (entry.first == hostName) {
        if (type) *type = entry.type;
        return FolderLookup::Exact;
    }
    // The name as given may be listed after another of its key, or under a key of its own (a
    // name the code page cannot hold): one look at it settles that.
    const bool ascii = std::all_of(hostName.begin(), hostName.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (entry.others || (!ascii && UpperAnsi(WindowsNameOf(hostName)) != key)) return FolderLookup::NoIndex;
    match = entry.first;
    if (type) *type = entry.type;
    return FolderLookup::OtherCase;
}

} // namespace platform
