#pragma once
// Benchmark data: a system image whose Fonts folder holds real TrueType files (renamed copies of the
// host's Noto, DejaVu and Liberation fonts, each with names of its own), registered permanently,
// and group files of 20 fonts each. Made at run time, removed by the caller.
#include "platform/image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// A fresh folder under the system's temporary folder, for the caller to remove; empty when it cannot
// be made.
std::string ScratchFolder();

// Creates an image at `root` (which must not exist) and opens it as the current image. Returns false
// with a message on failure.
bool MakeImage(const std::string& root, const platform::ImageOptions& options, std::string& error);

// A scratch folder holding a new image at "<folder>/image", opened as the current image. Answers the
// folder, for the caller to remove, or empty after saying on stderr why, after `program`'s name.
std::string ScratchImage(const char* program);

// The host's .ttf files that serve as originals, sorted; empty when none are installed.
std::vector<std::string> HostTrueTypeFiles();

// The file's name table replaced by one naming the font `family` / `style`, full name `full`.
std::string Renamed(const std::string& font, const std::string& family, const std::string& style,
                    const std::string& full);

struct BenchImage {
    std::string root;        // the image folder
    std::string fontsFolder; // host folder of the Fonts folder
    std::vector<std::string> fullNames;
};

// Creates the image at `root` (which must not exist), opens it as the current image and fills it:
// `fonts` files in the Fonts folder registered in the Fonts key, `groups` groups of 20 of them.
// Families hold four styles each. Only host files of at most `maxOriginalBytes` serve as originals.
// Returns false with a message on failure.
bool MakeBenchImage(const std::string& root, int fonts, int groups, BenchImage& out, std::string& error,
                    uint64_t maxOriginalBytes = UINT64_MAX);

// Wall-clock seconds of a shell command (its output thrown away); negative when it failed.
double TimeCommand(const std::string& command);

} // namespace bench
