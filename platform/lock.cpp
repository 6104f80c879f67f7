#include "platform/lock.h"

#include "platform/image.h"
#include "platform/statecache.h"
#include "platform/trace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

void ProcessLock::Acquire() {
    m_mutex.lock();
    if (m_depth++ != 0) return;
    const std::string path = CurrentImage().Root() + "/" + m_fileName;
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        Trace("lock", "cannot open " + path + " (" + std::strerror(errno) + "): going on without it");
        return;
    }
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void ProcessLock::Release() {
    if (--m_depth == 0 && m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
    m_mutex.unlock();
}

namespace {
ProcessLock& TheImageLock() {
    static ProcessLock& lock = *new ProcessLock(".lock"); // never destroyed: locks may outlive main
    return lock;
}
} // namespace

ImageLock::ImageLock() {
    TheImageLock().Acquire();
    // What this process changes under the lock it must see at once, also inside a read scope.
    NewReadMoment();
}

ImageLock::~ImageLock() {
    NewReadMoment();
    TheImageLock().Release();
}

} // namespace platform
