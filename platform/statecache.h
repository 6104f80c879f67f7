#pragma once
// Shared image state (registry, profiles, the session's tables) is read by every call but changes
// rarely, and other programs using the image may change it at any time. A file is parsed once and
// the parse kept while the file's stamp (inode, size, modification and change times) stays the
// same. A stamp taken within a moment of the file's last change cannot tell two versions apart
// (file dates tick coarsely, inode numbers get reused), so such a parse is checked against the
// file's bytes again on the next use, until the file has been left alone long enough.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

struct FileStamp {
    bool ok = false; // the path names an existing regular file
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& hostPath);

// A pass that only reads (the installed-font catalog walking thousands of fonts) may see the image
// as it stood at one moment: inside a ReadScope each file is checked once, not on every call. Any
// change of image state by this process (it takes the ImageLock) starts a new moment, so the
// process always sees its own writes.
class ReadScope {
public:
    ReadScope();
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};
// The moment of the current read scope; 0 outside any, when every call checks afresh.
uint64_t CurrentReadMoment();
// Ends the current moment (a new one begins when a scope is open).
void NewReadMoment();
// Wall-clock time in nanoseconds, on the same scale as file dates.
int64_t NowNs();
// True when a stamp read at `readAtNs` may not tell later versions of the file apart from it.
bool IsRacyStamp(const FileStamp& stamp, int64_t readAtNs);

// The parse of one host file, kept while the file stays the same. T is built from the file's bytes
// (a missing file gives nullopt bytes). Safe to share between threads.
template <typename T> class CachedFile {
public:
    using Parse = std::function<std::shared_ptr<const T>(const std::optional<std::string>&)>;
    explicit CachedFile(Parse parse) : m_parse(std::move(parse)) {}

    // The current parse of the file at hostPath.
    std::shared_ptr<const T> Get(const std::string& hostPath) {
        std::lock_guard<std::mutex> guard(m_mutex);
        const uint64_t moment = CurrentReadMoment();
        // Runs of calls ask for one file (the registry, thousands of times): no hashing for those.
        if (!m_last || m_lastPath != hostPath) {
            m_last = &m_slots[hostPath];
            m_lastPath = hostPath;
        }
        Slot& slot = *m_last;
        if (slot.value && moment != 0 && slot.moment == moment) return slot.value;
        const FileStamp stamp = StampOf(hostPath);
        slot.moment = moment;
        if (slot.value && stamp == slot.stamp && !slot.racy) return slot.value;
        const int64_t now = NowNs();
        std::optional<std::string> bytes;
        if (stamp.ok) bytes = ReadBytes(hostPath);
        // The stamp may have moved on while reading; take it again so it describes what was read
        // or older, never newer.
        const FileStamp after = StampOf(hostPath);
        if (!(slot.value && slot.bytes == bytes)) slot.value = m_parse(bytes);
        slot.bytes = std::move(bytes);
        slot.stamp = after == stamp ? stamp : FileStamp{};
        slot.racy = !slot.stamp.ok ? stamp.ok : IsRacyStamp(slot.stamp, now);
        return slot.value;
    }
    // Records what this process has just written to the file (the caller holds the lock that
    // serialises writers), so that the next Get needs no reading.
    void Put(const std::string& hostPath, const std::string& bytes, std::shared_ptr<const T> value) {
        std::lock_guard<std::mutex> guard(m_mutex);
        const int64_t now = NowNs();
        Slot& slot = m_slots[hostPath];
        slot.stamp = StampOf(hostPath);
        slot.bytes = bytes;
        slot.value = std::move(value);
        slot.racy = IsRacyStamp(slot.stamp, now);
        slot.moment = 0;
    }
    // Hands the current parse over: the cache lets go of it, so that a caller that is its only
    // holder may change it in place (a batch, instead of copying a large parse). The file is parsed
    // again on the next Get unless Put or Restore says what it holds by then.
    std::shared_ptr<const T> Take(const std::string& hostPath) {
        std::shared_ptr<const T> value = Get(hostPath);
        std::lock_guard<std::mutex> guard(m_mutex);
        if (Slot& slot = m_slots[hostPath]; slot.value == value) slot.value.reset();
        return value;
    }
    // Gives back a parse taken and left unchanged, while the cache has none since.
    void Restore(const std::string& hostPath, std::shared_ptr<const T> value) {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (Slot& slot = m_slots[hostPath]; !slot.value) slot.value = std::move(value);
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_slots.clear();
        m_last = nullptr;
    }

private:
    static std::optional<std::string> ReadBytes(const std::string& hostPath);
    struct Slot {
        FileStamp stamp;
        bool racy = true;
        uint64_t moment = 0; // the read moment it was last checked in
        std::optional<std::string> bytes;
        std::shared_ptr<const T> value;
    };
    Parse m_parse;
    std::mutex m_mutex;
    std::unordered_map<std::string, Slot> m_slots;
    Slot* m_last = nullptr; // the slot last asked for (map nodes stay put)
    std::string m_lastPath;
};

std::optional<std::string> ReadHostFileForCache(const std::string& hostPath);

template <typename T> std::optional<std::string> CachedFile<T>::ReadBytes(const std::string& hostPath) {
    return ReadHostFileForCache(hostPath);
}

// The entries of one host folder, for finding a name without regard to case: upper-cased Windows
// name -> the first host name (in listing order) that has it. Kept while the folder is unchanged.
// nullopt when nothing in the folder has that name; *folderExists tells whether hostDir is a folder.
std::optional<std::string> FindInFolderNoCase(const std::string& hostDir, const std::string& ansiName,
                                              bool* folderExists = nullptr);

// The stamp of a host folder; ok is false when it is no folder.
FileStamp FolderStampOf(const std::string& hostDir);
// Tells the folder's index of a file this process has just put in the folder (a copy renamed into
// place), so that a run of copies into one folder does not list it again after each. `folderBefore`
// is the folder's stamp from before the change: the index is kept only when it was current then.
// Another program's entry added in the same clock tick as this one's listing or copy is seen when the
// folder is next listed; until then only that name in another letter case could be missed.
void NoteFileAdded(const std::string& hostDir, const std::string& hostName, const FileStamp& folderBefore);

enum class FolderLookup { NoIndex, Exact, OtherCase, Missing };
// Answers from the folder's index alone, when it is current (the folder unchanged since it was
// listed): whether the host name is there as given, another name equals it without regard to case
// (`match` gets it), or neither. NoIndex when there is no current index; nothing is listed then.
// *type gets the entry's kind from the listing (DT_REG, DT_DIR...; DT_UNKNOWN when not known).
FolderLookup LookupInFolderIndex(std::string_view hostDir, std::string_view hostName,
                                 std::string_view ansiName, std::string& match,
                                 unsigned char* type = nullptr);

} // namespace platform
