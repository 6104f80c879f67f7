#pragma once
// A run of changes to shared image state made as one (an install or uninstall of many fonts). While
// a BatchScope is open the registry, the session's font table, profiles (ATM.INI), state files
// written with WriteStateFile and the stored font facts are changed in memory, and each file is
// replaced once, atomically, when the outermost scope ends. The scope holds the ImageLock for its
// whole life, so another program on the image neither changes that state meanwhile nor sees half a
// batch. Outside a scope every change is written at once, as before. Scopes nest; the inner ones
// join the outermost.
#include <functional>

namespace platform {

class BatchScope {
public:
    BatchScope();
    ~BatchScope();
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;
};

// Lets the image go for a while inside a batch (a question to the user in the middle of it): what
// the batch holds is written and the lock released, so that other programs are not kept waiting on
// the answer; the lock is taken again at the end, and the batch goes on from the files as they are
// then. Outside a batch it does nothing.
class BatchPause {
public:
    BatchPause();
    ~BatchPause();
    BatchPause(const BatchPause&) = delete;
    BatchPause& operator=(const BatchPause&) = delete;

private:
    bool m_paused = false;
};

// True while a BatchScope is open in this process.
bool InBatch();

// For the stores: the write a store owes for changes it made in memory during the batch. `owner`
// identifies the pending write (a store registers it once per batch, first change first); the
// writes run in that order at the end of the batch, or earlier at FlushBatch. Outside a batch the
// write runs at once.
void DeferUntilBatchEnd(const void* owner, std::function<void()> write);

// Writes everything the batch holds now, so that what follows (a font-change notice, a reader that
// goes to the files) sees it; the batch stays open and gathers again.
void FlushBatch();

} // namespace platform
