// libFuzzer target: the sfnt reader on a file that starts with the "ttcf" signature.
#include "tests/fuzz/SfntFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzSfnt("ttcf", data, size);
}
