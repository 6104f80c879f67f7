/*
 * Keeps one batch state for the whole process: a nesting depth, the ImageLock taken when the
 * outermost BatchScope opens, and the writes the stores have deferred, one per owner. Inner scopes
 * only count depth. Closing the outermost scope runs every pending write and only then drops the
 * lock. BatchPause flushes and drops the lock in the middle of a batch, and takes it again on
 * exit.
 */
#include "platform/batch.h"

#include "platform/lock.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct PendingWrite {
    const void* owner;
    std::function<void()> write;
};

struct BatchState {
    int depth = 0;
    std::unique_ptr<ImageLock> lock;
    std::vector<PendingWrite> pending;
};

BatchState& State() {
    static BatchState state;
    return state;
}

} // namespace

BatchScope::BatchScope() {
    BatchState& s = State();
    if (s.depth++ == 0) s.lock = std::make_unique<ImageLock>();
}

BatchScope::~BatchScope() {
    BatchState& s = State();
    if (s.depth > 1) {
        --s.depth;
        return;
    }
    // The writes still count as the batch's (they may register again while they run): the scope
    // closes only once they are done.
    FlushBatch();
    s.depth = 0;
    s.lock.reset();
}

BatchPause::BatchPause() {
    BatchState& s = State();
    if (s.depth == 0 || !s.lock) return;
    FlushBatch();
    s.lock.reset();
    m_paused = true;
}

BatchPause::~BatchPause() {
    if (m_paused) State().lock = std::make_unique<ImageLock>();
}

bool InBatch() {
    return State().depth > 0;
}

void DeferUntilBatchEnd(const void* owner, std::function<void()> write) {
    BatchState& s = State();
    if (s.depth == 0) {
        write();
        return;
    }
    // An owner already queued keeps its first place and its first closure; the closure passed in
    // this call is dropped.
    for (const PendingWrite& p : s.pending)
        if (p.owner == owner) return;
    s.pending.push_back(PendingWrite{owner, std::move(write)});
}

void FlushBatch() {
    BatchState& s = State();
    // Loops because a write may register new writes while it runs; those go into the emptied list
    // and run in the next pass.
    while (!s.pending.empty()) {
        std::vector<PendingWrite> writes = std::move(s.pending);
        s.pending.clear();
        for (PendingWrite& p : writes) p.write();
    }
}

} // namespace platform
