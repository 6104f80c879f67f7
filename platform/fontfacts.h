#pragma once
// The facts of font files that the session's font table enumerates, computed with FreeType. Shared
// by the parts of the font table; not for use outside it.
#include "platform/gdi.h"
#include "platform/statecache.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::fontinternal {

struct FaceFacts {
    int faceIndex = 0;
    ENUMLOGFONTA logFont{};
    NEWTEXTMETRICA textMetric{};
    std::string faceKey; // lfFaceName in upper case, for matching face names
};

struct FileFacts {
    FileStamp stamp;
    // Computed so soon after the file's last change that its stamp may not tell it from the next
    // version: computed again on the next use, and never stored.
    bool racy = true;
    uint32_t imageTag = 0;        // the image it was computed or read for (it is stored only there)
    uint64_t moment = 0;          // the read moment it was last checked in
    std::vector<FaceFacts> faces; // empty: not a TrueType font
};

void CopyCut(char* field, size_t fieldSize, const std::string& text);
std::vector<FaceFacts> ComputeFacts(const std::string& hostPath);
std::unordered_map<std::string, FileFacts>& FactsCache();

} // namespace platform::fontinternal
