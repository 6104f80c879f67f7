#pragma once
// The facts of font files kept in the image (cache/fontfacts), so that they outlive the process and
// the session. Shared by the parts of the font table; not for use outside it.
#include "platform/batch.h"
#include "platform/fontfacts.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::fontinternal {

struct PersistState {
    std::string root;       // the image the stored facts were read for
    uint32_t imageTag = 0;  // one per image opened in this process
    FileStamp fileStamp;    // of the facts file as last read or written
    bool dirty = false;     // facts of this image computed since
    size_t unsaved = 0;     // how many
    int64_t lastSaveNs = 0; // when this process last stored them
    int depth = 0;          // nesting of FactsBatch
};

PersistState& Persist();
std::string FactsFile();
// The stored facts of the current image, read once per image.
void UsePersistentFacts();
// `whenDue`: only when the last store is a while ago or the new facts are many.
void SaveFactsFile(bool whenDue);

// Stores the facts computed during the outermost call once it ends.
class FactsBatch {
public:
    FactsBatch() {
        UsePersistentFacts();
        ++Persist().depth;
    }
    ~FactsBatch() {
        if (--Persist().depth != 0) return;
        // A batch of image changes stores them once, at its end.
        if (InBatch())
            DeferUntilBatchEnd(&Persist(), [] { SaveFactsFile(false); });
        else
            SaveFactsFile(true);
    }
    FactsBatch(const FactsBatch&) = delete;
    FactsBatch& operator=(const FactsBatch&) = delete;
};

uint64_t& FilesRead();
// The facts of a file through the cache; `changed` tells whether they were computed afresh.
const FileFacts& FactsOf(const std::string& hostPath, bool* changed = nullptr);

} // namespace platform::fontinternal
