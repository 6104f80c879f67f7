#include "platform/hostfs.h"

#include <atomic>
#include <cerrno>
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
// never see half a file.
template <typename Fill> bool ReplaceAtomic(const std::string& hostPath, Fill&& fill) {
    struct stat st {};
    bool existed = ::stat(hostPath.c_str(), &st) == 0;
    if (existed && (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) return false;
    static std::atomic<unsigned> counter{0};
    std::string tmp = hostPath + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd =
        ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? (st.st_mode & 07777) : 0644);
    if (fd < 0) return false;
    if (!fill(fd)) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0 || ::rename(tmp.c_str(), hostPath.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace

bool WriteFileAtomic(const std::string& hostPath, const std::string& bytes) {
    return ReplaceAtomic(hostPath, [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

bool CopyFileAtomic(const std::string& fromHostPath, const std::string& toHostPath) {
    int from = ::open(fromHostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    struct stat st {};
    const bool ok = ::fstat(from, &st) == 0 && S_ISREG(st.st_mode) &&
                    ReplaceAtomic(toHostPath, [&](int to) { return CopyContents(from, to); });
    ::close(from);
    return ok;
}

} // namespace platform::host
