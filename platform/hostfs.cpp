#include "platform/hostfs.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::host {

std::optional<std::string> ReadFile(const std::string& hostPath) {
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    // One buffer of the file's size: growing it by doubling would copy and touch twice the memory.
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size) + 1);
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

bool IsReadOnly(const std::string& hostPath) {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0;
}

bool Exists(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectories(const std::string& hostPath) {
    std::error_code ec;
    std::filesystem::create_directories(hostPath, ec);
    return IsDirectory(hostPath);
}

namespace {

constexpr const char* kTemporaryMark = ".~";

// Flushes a folder's entries, so that a rename in it survives a power loss.
void SyncFolderOf(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : hostPath.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The process id of a temporary name "NAME.~PID-N", or 0 when the name is not one.
pid_t WriterOfTemporaryName(const std::string& name) {
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return 0;
    const size_t dash = name.find('-', mark + 2);
    if (dash == std::string::npos || dash == mark + 2 || dash + 1 == name.size()) return 0;
    auto digits = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return to - from <= 9;
    };
    if (!digits(mark + 2, dash) || !digits(dash + 1, name.size())) return 0;
    return static_cast<pid_t>(std::stol(name.substr(mark + 2, dash - mark - 2)));
}

bool WriteAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The bytes of `from` (at its current offset) into `to`: the kernel's copy where the file systems
// allow it, else through a small buffer, never the whole file in memory.
bool CopyContents(int from, int to) {
    bool kernel = true;
    for (;;) {
        ssize_t n = -1;
        if (kernel) {
            n = ::copy_file_range(from, nullptr, to, nullptr, 1u << 30, 0);
            if (n < 0 && errno == EINTR) continue;
            // Not offered between these files (another file system, an old kernel): copy by hand.
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                kernel = false;
                continue;
            }
        } else {
            char buf[65536];
            n = ::read(from, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0 && !WriteAll(to, buf, static_cast<size_t>(n))) return false;
        }
        if (n < 0) return false;
        if (n == 0) return true;
    }
}

// Fills a temporary file beside the target with `fill` and renames it over the target, so readers
// never see half a file. With `durable` the data reaches the disk before the name does, and the
// folder after it: a power loss after the rename must not leave an empty file in place of the old one.
template <typename Fill> bool ReplaceAtomic(const std::string& hostPath, bool durable, Fill&& fill) {
    struct stat st {};
    bool existed = ::stat(hostPath.c_str(), &st) == 0;
    if (existed && (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) return false;
    static std::atomic<unsigned> counter{0};
    std::string tmp =
        hostPath + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd =
        ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? (st.st_mode & 07777) : 0644);
    if (fd < 0) return false;
    if (!fill(fd)) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    const bool synced = !durable || ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced || ::rename(tmp.c_str(), hostPath.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (durable) SyncFolderOf(hostPath);
    return true;
}

} // namespace

int RemoveLeftoverTemporaryFiles(const std::string& hostFolder) {
    DIR* d = ::opendir(hostFolder.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        const pid_t writer = WriterOfTemporaryName(e->d_name);
        // A writer that still runs may be about to rename its file into place.
        if (writer <= 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
        const std::string path = hostFolder + "/" + e->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

bool WriteFileAtomic(const std::string& hostPath, const std::string& bytes, bool durable) {
    return ReplaceAtomic(hostPath, durable, [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

bool CopyFileAtomic(const std::string& fromHostPath, const std::string& toHostPath, bool durable) {
    int from = ::open(fromHostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    struct stat st {};
    const bool ok = ::fstat(from, &st) == 0 && S_ISREG(st.st_mode) &&
                    ReplaceAtomic(toHostPath, durable, [&](int to) { return CopyContents(from, to); });
    ::close(from);
    return ok;
}

} // namespace platform::host
