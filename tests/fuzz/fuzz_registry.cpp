// Registry text: parse, query, edit and write back any bytes without a fault.
#include "platform/registry.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The same edits on two parses of the bytes, one of them written out before the edits: a line kept
// from that first write must never outlive a change of its value.
void Edit(platform::RegistryText& text) {
    for (const auto& sub : text.Subkeys("")) {
        for (const auto& v : text.Values(sub)) {
            text.Find(sub, v.name);
            platform::RegValue changed = v;
            changed.data += "x";
            ++changed.dword;
            text.Set(sub, changed);
        }
    }
    text.Set("SOFTWARE\\A", platform::RegValue{"n", platform::kRegSz, "d\\\"", 0});
    text.DeleteValue("SOFTWARE\\A", "n");
    text.DeleteKey("SOFTWARE");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::RegistryText text(bytes), fresh(bytes);
    text.Bytes();
    Edit(text);
    Edit(fresh);
    const std::string written = text.Bytes();
    if (written != fresh.Bytes()) __builtin_trap();
    platform::RegistryText again(written);
    again.Bytes();
    return 0;
}
