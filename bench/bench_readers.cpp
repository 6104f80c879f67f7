// The TrueType reader over a folder of 3,000 or more real fonts (copies of the host's Noto, DejaVu and
// Liberation files made at run time), against fc-scan on the same folder in the same run. Both run
// once untimed first, so both are measured with a warm page cache; the best of three runs counts.
//
// usage: bench_readers [MIN_FILES]   (default 3000)
#include "fontdata/FontItem.h"
#include "platform/image.h"

#include "benchimage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Turns the host's TrueType file list into paths; an empty result makes main stop with an install
// hint before anything is copied.
std::vector<fs::path> SourceFonts() {
    const std::vector<std::string> files = bench::HostTrueTypeFiles();
    return {files.begin(), files.end()};
}

// read counts the files EnsureTrueTypeInfo accepted; named counts, separately, those that came out
// with a full name.
struct ReaderRun {
    double seconds = 0;
    size_t read = 0, named = 0;
};

// Each path gets a fresh FontItem, so nothing read in one run or for one file is reused by the
// next; the time spans the whole loop, not each file.
ReaderRun RunReader(const std::vector<std::string>& paths) {
    ReaderRun run;
    auto start = Clock::now();
    for (const std::string& path : paths) {
        FontItem item;
        item.m_strFilePath = path;
        item.m_nType = FT_TRUETYPE;
        if (item.EnsureTrueTypeInfo()) ++run.read;
        if (!item.m_strFullName.empty()) ++run.named;
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

struct ScanRun {
    double seconds = 0;
    size_t files = 0;
};

// The time covers the shell, fc-scan and the write of the listing; the file count is the number of
// lines fc-scan wrote to the listing.
ScanRun RunFcScan(const std::string& folder, const std::string& listing) {
    ScanRun run;
    const std::string cmd = "fc-scan --format '%{file}\\n' '" + folder + "' > '" + listing + "'";
    auto start = Clock::now();
    int status = std::system(cmd.c_str());
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A failed scan gives back a run with zero seconds and zero files.
    if (status != 0) return {};
    std::ifstream in(listing);
    std::string line;
    while (std::getline(in, line)) ++run.files;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    // A size that does not parse as a number comes out as 0 from strtoul.
    const size_t minimum = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 3000;
    const std::vector<fs::path> sources = SourceFonts();
    if (sources.empty()) {
        std::fprintf(stderr,
                     "bench_readers: no TrueType files (apt-get install fonts-noto-core fonts-dejavu-core "
                     "fonts-liberation)\n");
        return 1;
    }
    if (std::system("command -v fc-scan > /dev/null") != 0) {
        std::fprintf(stderr, "bench_readers: fc-scan is missing (apt-get install fontconfig)\n");
        return 1;
    }

    const std::string scratch = bench::ScratchFolder();
    if (scratch.empty()) return 1;
    const std::string fonts = scratch + "/fonts";
    fs::create_directories(fonts);

    // Copies under new names until the folder holds enough files.
    const size_t rounds = (minimum + sources.size() - 1) / sources.size();
    std::vector<std::string> names;
    // rounds is the ceiling of minimum over the originals: 3,000 wanted from 700 originals gives
    // (3000 + 699) / 700 = 5 rounds, 3,500 copies.
    for (size_t r = 0; r < rounds; ++r)
        for (const fs::path& src : sources) {
            // The round number in the name keeps a file's copies from different rounds apart.
            std::string name = src.stem().string() + "-" + std::to_string(r) + ".ttf";
            fs::copy_file(src, fonts + "/" + name);
            names.push_back(name);
        }

    // The folder is the image's drive H:, so the reader goes through the program's own path mapping.
    platform::ImageOptions options;
    options.homeDrive = fonts;
    std::string error;
    if (!bench::MakeImage(scratch + "/image", options, error)) {
        std::fprintf(stderr, "bench_readers: cannot create an image: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> paths;
    // The reader gets drive paths, so each file it opens is found through the image's mapping of
    // H: to the fonts folder.
    for (const std::string& name : names) paths.push_back("H:\\" + name);

    std::printf("%zu TrueType files (%zu originals, %zu copies each) in %s\n", paths.size(), sources.size(),
                rounds, fonts.c_str());
    const std::string listing = scratch + "/fc-scan.txt";
    RunReader(paths);
    RunFcScan(fonts, listing);

    ReaderRun reader;
    ScanRun scan;
    // Reader and scan alternate inside each try; the first try seeds both bests, and later tries
    // replace them only when faster.
    for (int i = 0; i < 3; ++i) {
        ReaderRun r = RunReader(paths);
        if (i == 0 || r.seconds < reader.seconds) reader = r;
        ScanRun s = RunFcScan(fonts, listing);
        if (i == 0 || s.seconds < scan.seconds) scan = s;
    }

    // The rate counts only the files the reader accepted, so files it could not read do not raise
    // it.
    const double readerRate = reader.read / reader.seconds;
    const double scanRate = scan.files / scan.seconds;
    std::printf("EnsureTrueTypeInfo: %zu files read, %zu with a full name, %.3f s, %.0f files/s\n",
                reader.read, reader.named, reader.seconds, readerRate);
    std::printf("fc-scan:            %zu files scanned, %.3f s, %.0f files/s\n", scan.files, scan.seconds,
                scanRate);
    // A scan rate of zero gives a ratio of 0, so the target is reported as not met.
    const double ratio = scanRate > 0 ? readerRate / scanRate : 0;
    std::printf("ratio: %.1fx fc-scan (target 8x: %s)\n", ratio, ratio >= 8 ? "met" : "NOT met");

    std::error_code ec;
    fs::remove_all(scratch, ec);
    // The exit status is 0 only when every copied file was read.
    return reader.read == paths.size() ? 0 : 1;
}
