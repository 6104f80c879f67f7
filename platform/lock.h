#pragma once
// Serialises read-modify-write of shared image state (registry, profiles, font table...) between
// the programs using one image. Re-entrant within a process.
#include <mutex>
#include <string>

namespace platform {

// An advisory lock on one file of the image's root, held by at most one flock of this process and
// re-entrant within it. A lock file that cannot be written is still locked through a read-only
// descriptor; one that cannot be opened at all (a damaged image) lets the holder go on unlocked:
// each file is still replaced atomically, so nothing is left half-written, and the trace channel
// says so, since another program writing at the same time could then lose a change.
class ProcessLock {
public:
    explicit ProcessLock(const char* fileName) : m_fileName(fileName) {}
    void Acquire();
    void Release();

private:
    const char* m_fileName;
    std::recursive_mutex m_mutex;
    int m_depth = 0;
    int m_fd = -1;
};

class ImageLock {
public:
    ImageLock();
    ~ImageLock();
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;
};

} // namespace platform
