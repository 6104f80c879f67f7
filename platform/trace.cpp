#include "platform/trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

bool TraceEnabled() {
    static const bool enabled = [] {
        const char* v = std::getenv("TYPESTOW_DEBUG");
        return v && *v && std::string_view(v) != "0";
    }();
    return enabled;
}

void Trace(std::string_view where, std::string_view what) {
    if (!TraceEnabled()) return;
    std::string line = "typestow: ";
    line.append(where).append(": ").append(what).push_back('\n');
    // One write per line, so lines of several threads or processes do not interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace platform
