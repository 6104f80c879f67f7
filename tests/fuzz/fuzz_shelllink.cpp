// Shell links and file-drop blocks: decode any bytes without a fault; what decodes re-encodes to the
// same link. Besides the raw bytes, the input is also laid over a well-formed link just after its
// header, so every run reaches the link info block and the strings without first having to find
// the header's class id.
#include "platform/progman.h"
#include "platform/shelllink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void DecodeAndRoundTrip(const std::string& bytes) {
    auto link = platform::DecodeShellLink(bytes);
    if (!link) return;
    auto again = platform::DecodeShellLink(platform::EncodeShellLink(*link));
    Check(again.has_value());
    Check(again->target == link->target && again->arguments == link->arguments);
    Check(again->workingFolder == link->workingFolder && again->description == link->description);
    Check(again->targetSize == link->targetSize && again->driveType == link->driveType);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    DecodeAndRoundTrip(bytes);

    static const std::string kHeader = [] {
        platform::ShellLink sample;
        sample.target = "C:\\A.FGP";
        sample.arguments = "/Q";
        return platform::EncodeShellLink(sample).substr(0, 0x4C);
    }();
    DecodeAndRoundTrip(kHeader + bytes);
    // The same with every optional part flagged: id list, relative path, icon and wide strings.
    std::string all = kHeader + bytes;
    all[0x14] = static_cast<char>(0xFF);
    DecodeAndRoundTrip(all);

    platform::ParseDropFiles(bytes);
    return 0;
}
