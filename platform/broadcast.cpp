/*
 * Announces font changes both to the image and to listeners in this process. Each post or send
 * first bumps a counter in the session's fontchange file, after flushing any open batch, and
 * refreshes the host fonts, so other programs see the change through FontsChangedSince. A send
 * tells the listeners at once. A post only counts up, and DispatchPostedFontChanges later gives
 * one notice for each post.
 */
#include "platform/broadcast.h"

#include "platform/batch.h"
#include "platform/hostfonts.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/lock.h"
#include "platform/session.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::vector<FontChangeListener*>& Listeners() {
    static std::vector<FontChangeListener*> listeners;
    return listeners;
}

int g_pending = 0;

std::string SequenceFile() {
    return CurrentImage().SessionDir() + "/fontchange";
}

void Notify() {
    // A listener may remove itself (or another) while being told.
    std::vector<FontChangeListener*> copy = Listeners();
    // Checks membership again before each call, so a listener removed by an earlier one is
    // skipped; one added meanwhile waits for the next notice.
    for (FontChangeListener* l : copy) {
        auto& now = Listeners();
        if (std::find(now.begin(), now.end(), l) != now.end()) l->OnFontChange();
    }
}

void Bump() {
    if (!CurrentImage().IsValid()) return;
    // The lock spans both reading and writing the counter, so each of two programs bumping at once
    // adds its own one.
    ImageLock lock;
    // Whoever the notice reaches reads what the batch so far has changed.
    FlushBatch();
    EnsureSession();
    SetFontChangeSequence(FontChangeSequence() + 1);
    // One batch, one notice: the host's programs see the batch's fonts from here on.
    hostfonts::Refresh();
}

} // namespace

void AddFontChangeListener(FontChangeListener* listener) {
    auto& l = Listeners();
    if (listener && std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

void RemoveFontChangeListener(FontChangeListener* listener) {
    std::erase(Listeners(), listener);
}

int PostFontChange() {
    Bump();
    ++g_pending;
    return 1;
}

int SendFontChange() {
    Bump();
    Notify();
    return 1;
}

int DispatchPostedFontChanges() {
    int delivered = 0;
    // Two posts before a dispatch give two notices, not one.
    while (g_pending > 0) {
        --g_pending;
        Notify();
        ++delivered;
    }
    return delivered;
}

int PendingPostedFontChanges() {
    return g_pending;
}

uint64_t FontChangeSequence() {
    if (!CurrentImage().IsValid()) return 0;
    auto bytes = host::ReadFile(SequenceFile());
    if (!bytes) return 0;
    return std::strtoull(bytes->c_str(), nullptr, 10);
}

bool SetFontChangeSequence(uint64_t value) {
    if (!CurrentImage().IsValid()) return false;
    ImageLock lock;
    return host::WriteFileAtomic(SequenceFile(), std::to_string(value) + "\n");
}

bool FontsChangedSince(uint64_t seen) {
    return FontChangeSequence() != seen;
}

} // namespace platform
