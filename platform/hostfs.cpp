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

bool WriteFileAtomic(const std::string& hostPath, const std::string& bytes) {
    struct stat st {};
    bool existed = ::stat(hostPath.c_str(), &st) == 0;
    if (existed && (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) return false;
    static std::atomic<unsigned> counter{0};
    std::string tmp =
        hostPath + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd =
        ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? (st.st_mode & 07777) : 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data reaches the disk before the name does: a power loss after the rename must not leave
    // an empty file in place of the old one.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced || ::rename(tmp.c_str(), hostPath.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolderOf(hostPath);
    return true;
}

} // namespace platform::host
