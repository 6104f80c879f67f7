// Installing and uninstalling K fonts on an image that has N fonts installed permanently: the
// command-line group job (temporary, permanent) and the pane batches (paste, delete), against what a
// Linux user does by hand with the same files: copy them into a folder and run fc-cache on it, or
// remove them and run fc-cache again. The cost of a batch should not grow with N.
//
// The rounds of the sizes take turns, each round on a program started afresh on its image, and each
// batch starts once the disk has written what the steps before left. The growth with N is the median
// of the rounds' ratios.
//
//   bench_install [N ...]      default 2000 10000, K = 1000 (TYPESTOW_BENCH_K changes K)
#include "app/WFontMgrApp.h"
#include "benchimage.h"
#include "groups/FontGroup.h"
#include "groups/GroupJob.h"
#include "groups/groupfile.h"
#include "install/PanePort.h"
#include "install/batches.h"
#include "install/listpanes.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/session.h"
#include "platform/ui.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 5;
constexpr double kFcCachePause = 2.0;
const char* const kNewFolder = "C:\\NEW";

// An installed pane without a window: rows in a vector, every row selected.
class BenchPane : public PanePort {
public:
    explicit BenchPane(std::unique_ptr<FontList>& list) : m_list(list) {}
    std::vector<FontItem*> SelectedFonts() override { return selected; }
    void AddRow(FontItem* font) override {
        rows.push_back(font);
        shown.insert(font);
    }
    // Rows leave in constant time, as a list view's items do: the pane's cost is not the batch's.
    bool RemoveRow(FontItem* font) override { return shown.erase(font) != 0; }
    // As the list pane sorts its rows: those added since the last sort find their places.
    void SortRows() override {
        SortPaneRows(rows, inOrder);
        inOrder = rows.size();
    }
    void Refill() override {
        rows = PaneRowsOf(*m_list, 1);
        shown = {rows.begin(), rows.end()};
        inOrder = rows.size();
    }
    platform::WindowHandle OwnerWindow() override { return this; }
    std::vector<FontItem*> rows; // as last filled, and added to since
    size_t inOrder = 0;
    std::unordered_set<FontItem*> shown;
    std::vector<FontItem*> selected;

private:
    std::unique_ptr<FontList>& m_list;
};

double Seconds(const std::function<void()>& work) {
    // What the steps before left for the disk (copies of a thousand fonts, the files of the other
    // library) is written first: a batch is timed on its own, as a user's would run.
    ::sync();
    auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Figure {
    double best = 1e9, worst = 0;
    std::vector<double> rounds; // in round order
    void Add(double s) {
        best = std::min(best, s);
        worst = std::max(worst, s);
        rounds.push_back(s);
    }
};

// The growth from one size to another, taken round by round (the rounds of the sizes ran in turn,
// so each pair met the machine in the same mood), and the median of those ratios: one lucky or
// unlucky round of either size does not move it.
double Growth(const Figure& large, const Figure& small) {
    std::vector<double> ratios;
    for (size_t i = 0; i < large.rounds.size() && i < small.rounds.size(); ++i)
        ratios.push_back(large.rounds[i] / small.rounds[i]);
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    const size_t mid = ratios.size() / 2;
    return ratios.size() % 2 ? ratios[mid] : (ratios[mid - 1] + ratios[mid]) / 2;
}

// Selects the rows of the given full names (the K new fonts) in a pane.
void SelectNew(BenchPane& pane, const std::vector<std::string>& names) {
    pane.Refill();
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    pane.selected.clear();
    for (FontItem* f : pane.rows)
        if (std::binary_search(sorted.begin(), sorted.end(), f->m_strFullName)) pane.selected.push_back(f);
}

// One image with N fonts installed permanently, and K new fonts on C:\NEW with a group file of them.
struct Library {
    int installed = 0;
    std::string root, groupPath, newHost, peerDir;
    std::unique_ptr<FontGroup> group;
    std::vector<std::string> names;
};

bool Prepare(int installed, int k, Library& lib) {
    lib.installed = installed;
    lib.root = (fs::temp_directory_path() /
                ("typestow-bench-install-" + std::to_string(::getpid()) + "-" + std::to_string(installed)))
                   .string();
    lib.peerDir = lib.root + "/peer";
    bench::BenchImage image;
    std::string error;
    // Small originals keep the data quick to make; what is measured does not depend on their size.
    if (!bench::MakeBenchImage(lib.root, installed, 0, image, error, 120 * 1024)) {
        std::fprintf(stderr, "bench_install: %s\n", error.c_str());
        return false;
    }
    lib.newHost = *platform::HostPath(kNewFolder);
    platform::host::MakeDirectories(lib.newHost);
    std::vector<std::string> originals;
    for (const auto& path : bench::HostTrueTypeFiles())
        if (fs::file_size(path) <= 120 * 1024)
            if (auto bytes = platform::host::ReadFile(path)) originals.push_back(std::move(*bytes));
    platform::ConsoleUi ui;
    WFontMgrApp app(ui);
    lib.groupPath = app.ProgramFolder() + "New.FGP";
    lib.group = std::make_unique<FontGroup>(lib.groupPath, "New");
    for (int i = 0; i < k; ++i) {
        char family[40], file[40];
        std::snprintf(family, sizeof family, "Stow New %05d", i);
        std::snprintf(file, sizeof file, "new%05d.ttf", i);
        platform::host::WriteFileAtomic(
            lib.newHost + "/" + file,
            bench::Renamed(originals[size_t(i) % originals.size()], family, "Regular", family));
        auto item = std::make_unique<FontItem>();
        item->m_strFullName = family;
        item->m_strFilePath = std::string(kNewFolder) + "\\" + file;
        item->m_nType = FT_TRUETYPE;
        lib.group->m_pFonts->AddTail(std::move(item));
        lib.names.push_back(family);
    }
    WriteGroupFile(lib.groupPath, *lib.group);
    return true;
}

// One round on the library: each batch once, with its peer. The program starts afresh on the image,
// so that the rounds of the libraries can take turns.
void Round(const Library& lib, std::map<std::string, std::map<int, Figure>>& figures) {
    platform::OpenImage(lib.root);
    platform::EnsureSession();
    platform::ConsoleUi ui;
    auto app = std::make_unique<WFontMgrApp>(ui);
    app->m_bShowWarnings = 0;
    app->m_groupList = std::make_unique<GroupList>();
    app->m_sourceList = std::make_unique<FontList>();
    app->m_clipboard = std::make_unique<FontList>();
    app->m_bFontsChanged = 1;
    app->RefreshInstalledFonts();
    BenchPane permPane(app->m_permList), tempPane(app->m_tempList);

    auto job = [&](const char* sw) {
        GroupJob j = ParseCommandLine("\"" + lib.groupPath + "\" " + sw);
        if (RunGroupJob(j) != GJ_INSTALLED) std::fprintf(stderr, "bench_install: the group job failed\n");
    };
    auto fillClipboard = [&] {
        app->m_clipboard->RemoveAll();
        for (FontItem* f : *lib.group->m_pFonts) app->m_clipboard->AddTail(std::make_unique<FontItem>(*f));
    };
    // The copies of fonts no longer installed go at the program's next start; each round installs
    // new fonts, as the first did, not over copies left from the round before.
    const std::string tempFontHost = *platform::HostPath(app->ProgramFolder() + "TempFont");
    auto dropTempFontCopies = [&] {
        std::error_code ec;
        fs::remove_all(tempFontHost, ec);
    };
    auto peerInstall = [&] {
        fs::remove_all(lib.peerDir);
        return bench::TimeCommand("mkdir -p '" + lib.peerDir + "' && cp '" + lib.newHost + "'/*.ttf '" +
                                  lib.peerDir + "' && fc-cache '" + lib.peerDir + "'");
    };
    auto peerRemove = [&] {
        return bench::TimeCommand("rm '" + lib.peerDir + "'/*.ttf && fc-cache '" + lib.peerDir + "'");
    };

    // What each step left, so that a figure never comes from a step that did nothing.
    auto check = [&](const char* step, size_t perm, size_t temp) {
        if (app->m_permList->GetCount() != perm || app->m_tempList->GetCount() != temp)
            std::fprintf(stderr,
                         "bench_install: after %s: %zu permanent, %zu temporary (expected %zu, %zu)\n", step,
                         app->m_permList->GetCount(), app->m_tempList->GetCount(), perm, temp);
    };
    const size_t n0 = app->m_permList->GetCount(), t0 = app->m_tempList->GetCount(), kk = lib.names.size();
    const int installed = lib.installed;
    auto& f = figures;
    // fc-cache sleeps 2 s after writing a cache, so that later changes get later dates: the figure
    // leaves that pause out, which only makes the peer faster.
    f["peer install (cp + fc-cache)"][installed].Add(peerInstall() - kFcCachePause);
    f["peer uninstall (rm + fc-cache)"][installed].Add(peerRemove() - kFcCachePause);
    f["job temporary"][installed].Add(Seconds([&] { job("/T"); }));
    check("job /T", n0, t0 + kk);
    SelectNew(tempPane, lib.names);
    f["pane delete temporary"][installed].Add(Seconds([&] { DeleteTemporary(tempPane); }));
    check("delete temporary", n0, t0);
    dropTempFontCopies();
    f["job permanent"][installed].Add(Seconds([&] { job("/P"); }));
    check("job /P", n0 + kk, t0);
    SelectNew(permPane, lib.names);
    f["pane delete permanent"][installed].Add(Seconds([&] { DeletePermanent(permPane); }));
    check("delete permanent", n0, t0);
    fillClipboard();
    tempPane.Refill();
    f["pane paste temporary"][installed].Add(Seconds([&] { PasteIntoTemporary(tempPane); }));
    check("paste temporary", n0, t0 + kk);
    SelectNew(tempPane, lib.names);
    DeleteTemporary(tempPane);
    dropTempFontCopies();
    fillClipboard();
    permPane.Refill();
    f["pane paste permanent"][installed].Add(Seconds([&] { PasteIntoPermanent(permPane, tempPane); }));
    check("paste permanent", n0 + kk, t0);
    SelectNew(permPane, lib.names);
    DeletePermanent(permPane);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {2000, 10000};
    const int k = std::getenv("TYPESTOW_BENCH_K") ? std::atoi(std::getenv("TYPESTOW_BENCH_K")) : 1000;
    std::map<std::string, std::map<int, Figure>> figures;
    std::vector<Library> libraries(sizes.size());
    bool made = true;
    for (size_t i = 0; i < sizes.size() && made; ++i) made = Prepare(sizes[i], k, libraries[i]);
    // The libraries take turns round by round, so that a machine that slows down for a while
    // weighs on every size alike.
    if (made)
        for (int round = 0; round < kRounds; ++round)
            for (const Library& lib : libraries) Round(lib, figures);
    for (const Library& lib : libraries) {
        std::error_code ec;
        fs::remove_all(lib.root, ec);
    }
    if (!made) return 1;
    const int first = sizes.front(), last = sizes.back();
    for (int n : sizes) {
        const double peerIn = figures["peer install (cp + fc-cache)"][n].best;
        const double peerOut = figures["peer uninstall (rm + fc-cache)"][n].best;
        std::printf("N=%d K=%d: peer install (cp + fc-cache) %.3f s, peer uninstall (rm + fc-cache) %.3f s\n",
                    n, k, peerIn, peerOut);
        for (const auto& [what, byN] : figures) {
            if (what.rfind("peer", 0) == 0) continue;
            const Figure& fig = byN.at(n);
            const bool removal = what.find("delete") != std::string::npos;
            const double peer = removal ? peerOut : peerIn;
            std::printf("N=%d K=%d: %-22s %.3f s (best of %d, worst %.3f) = %.2fx peer (target 3x)", n, k,
                        what.c_str(), fig.best, kRounds, fig.worst, fig.best / peer);
            if (n == last && last != first)
                std::printf(", %.2fx N=%d (median of the rounds' ratios; best to best %.2fx; target 1.3x)",
                            Growth(fig, byN.at(first)), first, fig.best / byN.at(first).best);
            std::printf("\n");
        }
    }
    return 0;
}
