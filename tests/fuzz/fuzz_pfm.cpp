// libFuzzer target: the PFM reader on arbitrary bytes.
#include "fontdata/type1.h"

#include <cstdlib>

// Each input goes through the name reader and then the metrics reader, each into its own fresh
// FontItem, so the metrics checks never depend on what the name read left behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FontItem item;
    int result =
        ReadPfmInfoFrom(item, MemorySource(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (result != 0 && result != 1) std::abort();
    if (item.m_strPostScriptName.size() > 40 || item.m_strFullName.size() > item.m_strPostScriptName.size())
        std::abort();
    if (result == 1 && item.m_strFullName != item.m_strFamilyName) std::abort();
    StyleCodeOf(item.m_strStyle);
    FontItem metrics;
    const int read = ReadPfmMetricsFrom(
        metrics, MemorySource(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (read != 0 && read != 1) std::abort();
    // A successful metrics read must set the text-metric flag and report a height no smaller than
    // the ascent.
    if (read == 1 &&
        (!metrics.m_bHasTextMetric || metrics.m_textMetric.tmHeight < metrics.m_textMetric.tmAscent))
        std::abort();
    return 0;
}
