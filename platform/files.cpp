/*
 * Carries out the program's file operations by mapping each program path to a host path and
 * calling POSIX. It covers existence and attributes, copy, move and delete, folder creation and
 * removal, wildcard listing, tree walks, whole-file and positioned reads, and drive queries. Moves
 * and deletes refuse files that FileInUse reports, namely loaded font resources and active Type 1
 * fonts. Inside a batch, state file writes are held in a map keyed by host path and flushed at
 * batch end. ReadStateFile consults that map first, so reads see pending writes.
 */
#include "platform/files.h"

#include "platform/batch.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/statecache.h"
#include "platform/text.h"
#include "platform/type1store.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

// Uses the stat that path resolution already produced when it marks it valid; otherwise it stats
// again. Optionally hands back the host path.
bool HostStat(const std::string& path, struct stat& st, std::string* host = nullptr) {
    bool statValid = false;
    auto h = HostPathStat(path, &st, &statValid);
    if (!h) return false;
    if (host) *host = *h;
    return statValid || ::stat(h->c_str(), &st) == 0;
}

// A path without a slash fails; for "/a" the parent checked is "/".
bool ParentExists(const std::string& host) {
    size_t p = host.rfind('/');
    return p != std::string::npos && host::IsDirectory(p == 0 ? "/" : host.substr(0, p));
}

} // namespace

// In use means font resources are loaded from the path, or its canonical form matches, ignoring
// case, the metrics or outline file of an active Type 1 font. A path that cannot be canonicalized
// is in use only through the first check.
bool FileInUse(const std::string& path) {
    if (FontResourceCount(path) > 0) return true;
    auto canon = CanonicalPath(path);
    if (!canon) return false;
    for (const Type1Record& r : ActiveType1Fonts())
        if (EqualNoCase(r.metricsPath, *canon) || EqualNoCase(r.outlinePath, *canon)) return true;
    return false;
}

// Resolves symbolic links on both sides. A path with nothing there yet counts as inside; an
// unresolvable image root counts as outside. The "/" appended to the root keeps /img from matching
// /img2/x.
bool LeadsOutsideImage(const std::string& path) {
    auto h = HostPath(path);
    if (!h) return false;
    char* real = ::realpath(h->c_str(), nullptr);
    if (!real) return false; // nothing there yet
    std::string resolved = real;
    std::free(real);
    char* rootReal = ::realpath(CurrentImage().Root().c_str(), nullptr);
    if (!rootReal) return true;
    const std::string root = std::string(rootReal) + "/";
    std::free(rootReal);
    return resolved.rfind(root, 0) != 0;
}

uint32_t FileAttributes(const std::string& path) {
    struct stat st {};
    if (!HostStat(path, st)) return kInvalidAttributes;
    uint32_t a = 0;
    if (S_ISDIR(st.st_mode)) a |= kAttrDirectory;
    // Read-only means the owner write bit is clear. Example: mode 0444 gives kAttrReadOnly, and a
    // plain writable file gives kAttrNormal.
    if ((st.st_mode & S_IWUSR) == 0) a |= kAttrReadOnly;
    return a ? a : kAttrNormal;
}

bool SetFileAttributes(const std::string& path, uint32_t attributes) {
    struct stat st {};
    std::string host;
    if (!HostStat(path, st, &host)) return false;
    mode_t mode = st.st_mode & 07777;
    // Setting read-only clears all three write bits; clearing it restores only the owner's.
    // Example: 0664 becomes 0444, then 0644. Other attribute bits are ignored.
    mode = (attributes & kAttrReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    return ::chmod(host.c_str(), mode) == 0;
}

// Whether the path names a folder (1), something else (0), or nothing (-1). A kind the look that
// resolved the path told (a folder listing or the entry's own attributes) saves another look.
int FolderKind(const std::string& path) {
    unsigned char type = DT_UNKNOWN;
    auto h = HostPathType(path, &type);
    if (!h) return -1;
    if (type == DT_REG) return 0;
    if (type == DT_DIR) return 1;
    // Links and unknown kinds reach this stat, which follows links, so a link to a folder counts
    // as a folder.
    struct stat st {};
    if (::stat(h->c_str(), &st) != 0) return -1;
    return S_ISDIR(st.st_mode) ? 1 : 0;
}

bool FileExists(const std::string& path) {
    return FolderKind(path) == 0;
}

bool FolderExists(const std::string& path) {
    return FolderKind(path) == 1;
}

// The source must not be a folder, and the destination's parent must exist. An existing
// destination is replaced only when failIfExists is false and it is writable and not a folder.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    auto src = HostPath(from), dst = HostPath(to);
    if (!src || !dst || !ParentExists(*dst)) return false;
    struct stat st {};
    if (::stat(src->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (host::Exists(*dst) && (failIfExists || host::IsReadOnly(*dst) || host::IsDirectory(*dst)))
        return false;
    const size_t slash = dst->rfind('/');
    const std::string folder = dst->substr(0, slash);
    // Read before the copy, so NoteFileAdded receives the folder's stamp from before the addition.
    const FileStamp folderBefore = FolderStampOf(folder);
    // A batch of copies does not wait for the disk after each one, as cp does not: a copy cut short
    // by a power loss is no font and is passed over, and its original is still where it was.
    if (!host::CopyFileAtomic(*src, *dst, !InBatch())) return false;
    NoteFileAdded(folder, dst->substr(slash + 1), folderBefore);
    return true;
}

// Never overwrites, and refuses sources that are in use. rename is tried first. Only on EXDEV is a
// file, never a folder, copied and its original unlinked.
bool MoveFile(const std::string& from, const std::string& to) {
    auto src = HostPath(from), dst = HostPath(to);
    if (!src || !dst || !host::Exists(*src) || host::Exists(*dst) || !ParentExists(*dst)) return false;
    if (FileInUse(from)) return false;
    if (::rename(src->c_str(), dst->c_str()) == 0) return true;
    if (errno != EXDEV || host::IsDirectory(*src)) return false;
    // Across host file systems: copy, then remove the original.
    if (!host::CopyFileAtomic(*src, *dst)) return false;
    ::unlink(src->c_str());
    return true;
}

bool DeleteFile(const std::string& path) {
    auto h = HostPath(path);
    struct stat st {};
    if (!h || ::stat(h->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // A file without the owner write bit is treated as read-only and is kept.
    if ((st.st_mode & S_IWUSR) == 0 || FileInUse(path)) return false;
    return ::unlink(h->c_str()) == 0;
}

bool CreateFolder(const std::string& path) {
    auto h = HostPath(path);
    if (!h || host::Exists(*h)) return false;
    // Creates one level only; the mode is still subject to the umask.
    return ::mkdir(h->c_str(), 0755) == 0;
}

bool RemoveFolder(const std::string& path) {
    auto h = HostPath(path);
    // rmdir fails on a folder that is not empty.
    return h && host::IsDirectory(*h) && ::rmdir(h->c_str()) == 0;
}

// Case-insensitive through UpperAnsi. On a mismatch the last star absorbs one more character.
// Example: "a*c" against "abbc" retries at n=2, then at n=3, where 'c' matches. "README" against
// "*.*" ends with ".*" unmatched, which the special case accepts.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
    // Iterative wildcard match with one backtrack point.
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || UpperAnsi(pattern[p]) == UpperAnsi(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // "*.*" also matches names without a period, as on Windows.
    if (p + 2 == pattern.size() && pattern.compare(p, 2, ".*") == 0) return true;
    return p == pattern.size();
}

// Lists the folder and every folder below it, without trailing backslashes, depth first in name
// order. Works only for drive-letter paths.
std::vector<std::string> FolderTree(const std::string& folder) {
    std::vector<std::string> tree;
    auto top = HostPath(folder);
    const DriveInfo* drive = HasDriveLetter(folder) ? CurrentImage().Drive(folder[0]) : nullptr;
    if (!top || !drive) return tree;
    std::error_code ec;
    const std::filesystem::path driveRoot = std::filesystem::weakly_canonical(drive->hostDir, ec);
    auto onDrive = [&](const std::string& host) {
        std::error_code e;
        const std::string real = std::filesystem::weakly_canonical(host, e).string();
        const std::string root = driveRoot.string();
        // A drive rooted at "/" is handled apart, since root + "/" would be "//".
        return !e && (root == "/" || real == root || real.starts_with(root + "/"));
    };
    std::set<std::pair<dev_t, ino_t>> seen;
    struct Pending {
        std::string windows, host;
    };
    std::vector<Pending> pending{{WithTrailingBackslash(folder), *top}};
    // Drops the trailing backslash, so the first entry matches the form later entries are joined
    // in.
    pending.front().windows.pop_back();
    while (!pending.empty()) {
        Pending at = std::move(pending.back());
        pending.pop_back();
        struct stat st {};
        if (::stat(at.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        // Keyed by device and inode, so a link back to a folder already walked is not listed
        // again.
        if (!seen.insert({st.st_dev, st.st_ino}).second) continue;
        tree.push_back(at.windows);
        DIR* d = ::opendir(at.host.c_str());
        if (!d) continue;
        std::vector<Pending> below;
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            // Plain files are skipped without a stat; unknown kinds are kept for the stat at the
            // next pop.
            if (e->d_type != DT_DIR && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
            Pending sub{at.windows + "\\" + WindowsNameOf(name), at.host + "/" + name};
            if (sub.windows.size() >= kMaxPath) continue;
            // Links and unknown kinds are followed only when they resolve within the drive's host
            // folder.
            if (e->d_type != DT_DIR && !onDrive(sub.host)) continue;
            below.push_back(std::move(sub));
        }
        ::closedir(d);
        // Walked in name order, depth first, so that the list reads like the folders do.
        std::sort(below.begin(), below.end(),
                  [](const Pending& a, const Pending& b) { return a.windows > b.windows; });
        // Sorted in descending order and pushed onto a stack, so the smallest name is popped
        // first.
        for (Pending& p : below) pending.push_back(std::move(p));
    }
    return tree;
}

// With no folder part, the pattern itself is resolved and opened. "." and ".." never appear,
// entries that fail stat are skipped, and the order is that of readdir.
std::vector<FoundFile> FindFiles(const std::string& pattern) {
    std::vector<FoundFile> out;
    std::string folder = FolderOf(pattern);
    std::string mask = FileNameOf(pattern);
    auto h = HostPath(folder.empty() ? pattern : folder);
    if (!h) return out;
    DIR* d = ::opendir(h->c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string hostName = e->d_name;
        if (hostName == "." || hostName == "..") continue;
        std::string name = WindowsNameOf(hostName);
        if (!MatchesPattern(name, mask)) continue;
        struct stat st {};
        if (::stat((*h + "/" + hostName).c_str(), &st) != 0) continue;
        FoundFile f;
        f.name = name;
        f.size = static_cast<uint64_t>(st.st_size);
        f.mtime = st.st_mtime;
        f.attributes = S_ISDIR(st.st_mode) ? uint32_t(kAttrDirectory) : 0u;
        if ((st.st_mode & S_IWUSR) == 0) f.attributes |= kAttrReadOnly;
        if (!f.attributes) f.attributes = kAttrNormal;
        out.push_back(std::move(f));
    }
    ::closedir(d);
    return out;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    auto h = HostPath(path);
    if (!h) return std::nullopt;
    return host::ReadFile(*h);
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    auto h = HostPath(path);
    // Creates no folders; the parent must already exist.
    if (!h || !ParentExists(*h)) return false;
    return host::WriteFileAtomic(*h, bytes);
}

namespace {
// State files replaced during the open batch and not yet written, by host path.
std::map<std::string, std::string>& PendingStateFiles() {
    // Allocated and never freed, so the map stays usable during static destruction.
    static auto& pending = *new std::map<std::string, std::string>;
    return pending;
}

void WritePendingStateFiles() {
    // Moved out and cleared before writing, so state written during the flush starts a fresh map.
    // Write failures are not reported.
    auto pending = std::move(PendingStateFiles());
    PendingStateFiles().clear();
    for (const auto& [hostPath, bytes] : pending) host::WriteFileAtomic(hostPath, bytes);
}
} // namespace

std::optional<std::string> ReadStateFile(const std::string& path) {
    auto h = HostPath(path);
    if (!h) return std::nullopt;
    // A pending write wins, so reads within a batch see the last write.
    if (auto it = PendingStateFiles().find(*h); it != PendingStateFiles().end()) return it->second;
    return host::ReadFile(*h);
}

bool WriteStateFile(const std::string& path, const std::string& bytes) {
    if (!InBatch()) return WriteWholeFile(path, bytes);
    auto h = HostPath(path);
    // Checked now because the real write happens at batch end and its result is lost.
    if (!h || !ParentExists(*h) || host::IsReadOnly(*h) || host::IsDirectory(*h)) return false;
    PendingStateFiles()[*h] = bytes;
    DeferUntilBatchEnd(&PendingStateFiles(), WritePendingStateFiles);
    return true;
}

std::unique_ptr<ReadFile> ReadFile::Open(const std::string& path) {
    auto h = HostPath(path);
    if (!h) return nullptr;
    return OpenHost(*h);
}

// Refuses folders. The size is taken once, at open.
std::unique_ptr<ReadFile> ReadFile::OpenHost(const std::string& hostPath) {
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ReadFile>(new ReadFile(fd, static_cast<uint64_t>(st.st_size)));
}

ReadFile::~ReadFile() {
    ::close(m_fd);
}

// Retries on EINTR and on short reads. It returns fewer than n bytes at end of file or on error,
// and 0 for an offset at or past the size recorded at open.
size_t ReadFile::ReadAt(uint64_t offset, void* buffer, size_t n) const {
    if (offset >= m_size) return 0;
    size_t done = 0;
    while (done < n) {
        ssize_t r =
            ::pread(m_fd, static_cast<char*>(buffer) + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<size_t>(r);
    }
    return done;
}

unsigned GetDriveType(const std::string& root) {
    // Accepts "C:" or "C:\"; anything without a colon in second place has no root.
    if (root.size() < 2 || root[1] != ':') return kDriveNoRoot;
    const DriveInfo* d = CurrentImage().Drive(root[0]);
    if (!d) return kDriveNoRoot;
    return d->type;
}

// Free space counts blocks available to unprivileged users times the fragment size. Example: 1000
// blocks of 4096 bytes give 4,096,000. A CD-ROM drive reports nothing free.
bool GetDiskFreeSpace(const std::string& root, uint64_t& freeBytes, uint64_t& totalBytes) {
    if (root.size() < 2) return false;
    const DriveInfo* d = CurrentImage().Drive(root[0]);
    struct statvfs vfs {};
    if (!d || ::statvfs(d->hostDir.c_str(), &vfs) != 0) return false;
    freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    if (d->type == kDriveCdRom) freeBytes = 0;
    return true;
}

uint32_t LogicalDrives() {
    uint32_t mask = 0;
    // Bit 0 stands for A. Example: drives A and C give 5.
    for (const auto& d : CurrentImage().Drives()) mask |= 1u << (d.letter - 'A');
    return mask;
}

} // namespace platform
