// The Source folder scan over a folder of real TrueType files, against fc-scan on the same folder in
// the same run. The files are copied at run time from Debian's Noto, DejaVu and Liberation packages,
// repeated under new names until the folder holds the count asked for.
//
// Then the same scan over a folder of mixed .ttf, .otf and .ttc files (a third of each, linked from
// Debian's Cantarell, URW and Noto CJK packages), against a TrueType-only folder of the same size
// linked the same way: the time per listed font, whose ratio should stay within 1.25.
//
//   bench_scan [FILES...]   (default: 3000 10000; the mixed run takes the first count)
#include "app/WFontMgrApp.h"
#include "install/scan.h"
#include "platform/image.h"
#include "platform/paths.h"

#include "benchimage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SilentUi : public platform::UiPort {
public:
    int MessageBox(platform::WindowHandle, const std::string&, const std::string&, unsigned) override {
        return platform::kIdOk;
    }
};

std::vector<fs::path> SourceFonts() {
    const std::vector<std::string> files = bench::HostTrueTypeFiles();
    return {files.begin(), files.end()};
}

// Fills the folder with `count` copies, cycling through the sources.
bool MakeCorpus(const fs::path& folder, const std::vector<fs::path>& sources, size_t count) {
    fs::create_directories(folder);
    for (size_t i = 0; i < count; ++i) {
        const fs::path& from = sources[i % sources.size()];
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "f%05zu_", i);
        std::error_code ec;
        fs::copy_file(from, folder / (prefix + from.filename().string()), ec);
        if (ec) return false;
    }
    return true;
}

std::vector<fs::path> FilesUnder(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == extension) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

// Fills the folder with `count` symbolic links, taking the source lists in turn: the collections
// are large, and links let every kind be read from the page cache alike.
bool LinkCorpus(const fs::path& folder, const std::vector<std::vector<fs::path>>& kinds, size_t count) {
    fs::create_directories(folder);
    for (size_t i = 0; i < count; ++i) {
        const std::vector<fs::path>& sources = kinds[i % kinds.size()];
        const fs::path& from = sources[(i / kinds.size()) % sources.size()];
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "f%05zu_", i);
        std::error_code ec;
        fs::create_symlink(from, folder / (prefix + from.filename().string()), ec);
        if (ec) return false;
    }
    return true;
}

template <typename F> double BestSeconds(int runs, F f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, s);
    }
    return best;
}

int RunFcScan(const fs::path& folder) {
    std::string cmd = "fc-scan --format '%{file}\\n' '" + folder.string() + "' > /dev/null 2>&1";
    return std::system(cmd.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<size_t> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::strtoul(argv[i], nullptr, 10));
    if (counts.empty()) counts = {3000, 10000};

    const std::vector<fs::path> sources = SourceFonts();
    if (sources.empty()) {
        std::fputs("bench_scan: no TrueType files under /usr/share/fonts/truetype (install fonts-noto-core, "
                   "fonts-dejavu-core, fonts-liberation)\n",
                   stderr);
        return 1;
    }
    if (RunFcScan(fs::temp_directory_path()) != 0) {
        std::fputs("bench_scan: fc-scan is not available (install fontconfig)\n", stderr);
        return 1;
    }
    const fs::path scratch = bench::ScratchFolder();
    if (scratch.empty()) return 1;

    std::printf("%-8s %14s %14s %8s\n", "files", "scan files/s", "fc-scan files/s", "ratio");
    int status = 0;
    for (size_t count : counts) {
        const fs::path corpus = scratch / ("corpus" + std::to_string(count));
        const fs::path root = scratch / ("image" + std::to_string(count));
        if (!MakeCorpus(corpus, sources, count)) {
            std::fprintf(stderr, "bench_scan: cannot copy the fonts into %s\n", corpus.c_str());
            status = 1;
            break;
        }
        platform::ImageOptions options;
        options.homeDrive = corpus.string(); // the folder is drive H:
        std::string error;
        if (!bench::MakeImage(root.string(), options, error)) {
            std::fprintf(stderr, "bench_scan: %s\n", error.c_str());
            status = 1;
            break;
        }

        SilentUi ui;
        WFontMgrApp app(ui);
        app.m_sourceList = std::make_unique<FontList>();
        size_t listed = 0;
        auto scan = [&] {
            ScanSourceFolder("H:\\");
            listed = app.m_sourceList->GetCount();
        };
        auto fcScan = [&] { RunFcScan(corpus); };
        scan(); // warm the page cache for both
        fcScan();
        const double scanSeconds = BestSeconds(3, scan);
        const double fcSeconds = BestSeconds(3, fcScan);
        if (listed != count) std::fprintf(stderr, "bench_scan: listed %zu of %zu files\n", listed, count);
        const double scanRate = count / scanSeconds, fcRate = count / fcSeconds;
        std::printf("%-8zu %14.0f %14.0f %7.1fx\n", count, scanRate, fcRate, scanRate / fcRate);
        std::fflush(stdout);
        app.m_sourceList->RemoveAll();
        std::error_code ec;
        fs::remove_all(corpus, ec);
    }

    // Mixed kinds against TrueType only, per listed font.
    const std::vector<fs::path> otf = FilesUnder("/usr/share/fonts/opentype", ".otf");
    const std::vector<fs::path> ttc = FilesUnder("/usr/share/fonts/opentype", ".ttc");
    if (status == 0 && !otf.empty() && !ttc.empty()) {
        const size_t count = counts.front();
        const fs::path mixed = scratch / "mixed", plain = scratch / "plain";
        if (!LinkCorpus(mixed, {sources, otf, ttc}, count) || !LinkCorpus(plain, {sources}, count)) {
            std::fprintf(stderr, "bench_scan: cannot link the fonts into %s\n", scratch.c_str());
            status = 1;
        } else {
            platform::ImageOptions options;
            options.hostRootDrive = true;
            const fs::path root = scratch / "image-mixed";
            std::string error;
            if (!bench::MakeImage(root.string(), options, error)) {
                std::fprintf(stderr, "bench_scan: %s\n", error.c_str());
                return 1;
            }
            SilentUi ui;
            WFontMgrApp app(ui);
            app.m_sourceList = std::make_unique<FontList>();
            auto perFont = [&](const fs::path& folder, size_t& fonts) {
                const std::string windows = *platform::WindowsPathOf(folder.string());
                auto scan = [&] {
                    ScanSourceFolder(windows);
                    fonts = app.m_sourceList->GetCount();
                };
                scan();
                return BestSeconds(3, scan) / std::max<size_t>(fonts, 1);
            };
            size_t mixedFonts = 0, plainFonts = 0;
            const double plainPerFont = perFont(plain, plainFonts);
            const double mixedPerFont = perFont(mixed, mixedFonts);
            const double ratio = mixedPerFont / plainPerFont;
            std::printf(
                "mixed %zu files (.ttf/.otf/.ttc): %zu fonts, %.1f us/font; TrueType only: %zu fonts, "
                "%.1f us/font; ratio %.2f (limit 1.25) %s\n",
                count, mixedFonts, mixedPerFont * 1e6, plainFonts, plainPerFont * 1e6, ratio,
                ratio <= 1.25 ? "ok" : "TOO SLOW");
            app.m_sourceList->RemoveAll();
        }
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return status;
}
