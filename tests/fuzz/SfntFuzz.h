#pragma once
// The sfnt reader on arbitrary bytes behind a fixed signature, so that each container's reader is
// reached at once: every face the file claims (up to a few) is read, then its Info lines made.
#include "fontdata/SfntTables.h"
#include "fontdata/truetypereader.h"
#include "properties/infolines.h"

#include <cstdlib>
#include <string>

inline int FuzzSfnt(const char* signature, const uint8_t* data, size_t size) {
    std::string bytes(signature, 4);
    bytes.append(reinterpret_cast<const char*>(data), size);
    const MemorySource source(bytes);
    const int faces = SfntTables::CountFaces(source);
    for (int face = 0; face < faces && face < 4; ++face) {
        FontItem item;
        item.m_nType = FT_TRUETYPE;
        item.m_nFaceIndex = face;
        ReadTrueTypeInfo(item, source);
        if (item.m_bInfoRead != 1 || item.m_strFullName.size() > 64) std::abort();
        for (const FontInstance& instance : item.m_instances)
            if (instance.coordinates.size() != item.m_axes.size()) std::abort();
        if (InfoLines(item).size() < 40) std::abort();
    }
    return 0;
}
