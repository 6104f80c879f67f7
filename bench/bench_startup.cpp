// Start-up with a large font library: an image with N registered TrueType fonts in its Fonts folder
// and G groups of 20 fonts. Measures, each in a fresh process as a user would meet them:
//   (a) the installed-font catalog after a restart (restart + "typestow-info installed"), with no
//       cached font facts, and again with the facts cached before the restart;
//   (b) the catalog once more (warm);
//   (c) the program started up to its main window shown (offscreen), without and with the splash;
// against fc-scan over the same Fonts folder in the same run, with the peak resident memory.
//
//   bench_startup [N G ...]            (default: 2000 100 10000 500)
//   bench_startup --make DIR N G       only build an image (for profiling)
#include "benchimage.h"

#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "platform/image.h"
#include "platform/session.h"
#include "sharedui/welcome.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

double Monotonic() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Run {
    double seconds = -1;
    long peakKb = 0;
    std::string out; // first line of standard output
};

// Runs a program with its standard output caught (first line kept) and its error output dropped.
Run SpawnHere(const std::vector<std::string>& argv) {
    Run run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    // posix_spawn, not fork: a forked child would count this process's memory in its peak.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const double t0 = Monotonic();
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return run;
    }
    char buf[4096];
    ssize_t n;
    bool firstLine = true;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) {
        if (firstLine) {
            run.out.append(buf, size_t(n));
            size_t nl = run.out.find('\n');
            if (nl != std::string::npos) {
                run.out.resize(nl);
                firstLine = false;
            }
        }
    }
    ::close(fds[0]);
    int status = 0;
    rusage ru{};
    ::wait4(pid, &status, 0, &ru);
    const double t1 = Monotonic();
    run.peakKb = ru.ru_maxrss;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) run.seconds = t1 - t0;
    // A start-up child reports the moment its window showed.
    if (run.out.rfind("shown ", 0) == 0 && run.seconds >= 0)
        run.seconds = std::atof(run.out.c_str() + 6) - t0;
    return run;
}

// A child's peak memory counts the memory of the process that started it (the kernel carries it
// over the exec), so programs are started by a small launcher forked before this process grew.
struct Launcher {
    int requests = -1, results = -1;
};
Launcher g_launcher;

bool ReadAll(int fd, void* p, size_t n) {
    auto* c = static_cast<char*>(p);
    while (n > 0) {
        ssize_t r = ::read(fd, c, n);
        if (r <= 0) return false;
        c += r;
        n -= size_t(r);
    }
    return true;
}

bool WriteAll(int fd, const void* p, size_t n) {
    auto* c = static_cast<const char*>(p);
    while (n > 0) {
        ssize_t w = ::write(fd, c, n);
        if (w <= 0) return false;
        c += w;
        n -= size_t(w);
    }
    return true;
}

bool WriteString(int fd, const std::string& s) {
    const uint32_t n = uint32_t(s.size());
    return WriteAll(fd, &n, sizeof n) && WriteAll(fd, s.data(), n);
}

bool ReadString(int fd, std::string& s) {
    uint32_t n = 0;
    if (!ReadAll(fd, &n, sizeof n)) return false;
    s.resize(n);
    return ReadAll(fd, s.data(), n);
}

void StartLauncher() {
    int req[2], res[2];
    if (::pipe(req) != 0 || ::pipe(res) != 0) return;
    if (::fork() == 0) {
        ::close(req[1]);
        ::close(res[0]);
        std::string line;
        while (ReadString(req[0], line) && !line.empty()) {
            std::vector<std::string> argv;
            for (size_t at = 0; at < line.size();) {
                size_t end = line.find('\0', at);
                argv.push_back(line.substr(at, end - at));
                at = end + 1;
            }
            Run r = SpawnHere(argv);
            WriteAll(res[1], &r.seconds, sizeof r.seconds);
            WriteAll(res[1], &r.peakKb, sizeof r.peakKb);
            WriteString(res[1], r.out);
        }
        ::_exit(0);
    }
    ::close(req[0]);
    ::close(res[1]);
    g_launcher.requests = req[1];
    g_launcher.results = res[0];
}

Run Spawn(const std::vector<std::string>& argv) {
    if (g_launcher.requests < 0) return SpawnHere(argv);
    std::string line;
    for (const auto& a : argv) line += a + '\0';
    Run r;
    if (!WriteString(g_launcher.requests, line) ||
        !ReadAll(g_launcher.results, &r.seconds, sizeof r.seconds) ||
        !ReadAll(g_launcher.results, &r.peakKb, sizeof r.peakKb) || !ReadString(g_launcher.results, r.out))
        return Run{};
    return r;
}

std::string SelfPath() {
    return fs::read_symlink("/proc/self/exe").string();
}

std::string ToolPath(const char* name) {
    return (fs::path(SelfPath()).parent_path().parent_path() / name).string();
}

// The child of (c): starts the program as typestow does, and reports once the main window has shown
// and painted.
class ShownWatch : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!m_done && e->type() == QEvent::Paint && o->objectName() == QStringLiteral("mainWindow")) {
            m_done = true;
            std::printf("shown %.6f\n", Monotonic());
            std::fflush(stdout);
            auto* w = static_cast<QWidget*>(o);
            QTimer::singleShot(0, w, [w] { w->close(); });
        }
        return false;
    }

private:
    bool m_done = false;
};

int ShowChild(const std::string& root, bool splash) {
    if (!platform::OpenImage(root)) return 1;
    platform::EnsureSession();
    int argc = 1;
    char name[] = "typestow";
    char* argv[] = {name, nullptr};
    QApplication qapp(argc, argv);
    ShownWatch watch;
    qapp.installEventFilter(&watch);
    QtUiPort ui;
    WFontMgrApp app(ui);
    // Started minimized the program shows no splash, and so no splash's minimum showing time.
    app.AppStartup("", splash ? 1 : 2);
    app.AppShutdown();
    return 0;
}

double Best(int runs, const std::vector<std::string>& argv, long* peakKb = nullptr) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        Run r = Spawn(argv);
        if (r.seconds < 0) return -1;
        best = std::min(best, r.seconds);
        if (peakKb) *peakKb = std::max(*peakKb, r.peakKb);
    }
    return best;
}

int Case(int fonts, int groups) {
    const std::string tmpl = bench::ScratchFolder();
    if (tmpl.empty()) return 1;
    const std::string root = tmpl + "/image";
    bench::BenchImage image;
    std::string error;
    const double m0 = Monotonic();
    if (!bench::MakeBenchImage(root, fonts, groups, image, error)) {
        std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
        return 1;
    }
    std::printf("N=%d G=%d: image made in %.1f s\n", fonts, groups, Monotonic() - m0);
    std::fflush(stdout);

    const std::string sys = ToolPath("typestow-system"), info = ToolPath("typestow-info");
    const std::vector<std::string> restart = {sys, "--root", root, "restart"};
    const std::vector<std::string> installed = {info, "--root", root, "installed"};
    const std::string cacheDir = root + "/cache";

    // The peer, best of two (the first also brings the files into the page cache for both).
    const double peer = Best(2, {"/usr/bin/fc-scan", "--format", "%{file}\n", image.fontsFolder});

    // (a) cold: no facts cached anywhere, the session started afresh.
    fs::remove_all(cacheDir);
    long peakInfo = 0;
    Run r1 = Spawn(restart);
    Run a1 = Spawn(installed);
    peakInfo = std::max(peakInfo, a1.peakKb);
    const double coldRestart = r1.seconds, coldCatalog = a1.seconds;
    // (a) after a restart with the facts of an earlier run cached.
    double warmRestart = 1e30, warmRestartCatalog = 1e30;
    for (int i = 0; i < 2; ++i) {
        Run r = Spawn(restart);
        Run a = Spawn(installed);
        warmRestart = std::min(warmRestart, r.seconds);
        warmRestartCatalog = std::min(warmRestartCatalog, a.seconds);
    }
    // (b) the catalog again.
    const double warm = Best(3, installed, &peakInfo);
    // (c) start-up to the main window, as the user starts it (with the splash, which stays up at
    // least its minimum time), and the same work without the splash.
    long peakStart = 0;
    const double startup = Best(3, {SelfPath(), "--show", root}, &peakStart);
    const double startupWork = Best(3, {SelfPath(), "--show-nosplash", root}, &peakStart);

    if (coldRestart < 0 || coldCatalog < 0 || warm < 0 || startup < 0 || startupWork < 0 || peer <= 0) {
        std::fprintf(stderr,
                     "bench_startup: a run failed (restart %.3f, catalog %.3f, warm %.3f, start %.3f)\n",
                     coldRestart, coldCatalog, warm, startup);
        return 1;
    }
    const double a = coldRestart + coldCatalog;
    std::printf("N=%d G=%d: fc-scan %.3f s\n", fonts, groups, peer);
    std::printf("N=%d G=%d: (a) restart + catalog, nothing cached: %.3f s (%.3f + %.3f) = %.2fx fc-scan "
                "(target 1.5x)\n",
                fonts, groups, a, coldRestart, coldCatalog, a / peer);
    std::printf("N=%d G=%d: (a) restart + catalog, facts cached:   %.3f s (%.3f + %.3f) = %.2fx fc-scan\n",
                fonts, groups, warmRestart + warmRestartCatalog, warmRestart, warmRestartCatalog,
                (warmRestart + warmRestartCatalog) / peer);
    std::printf("N=%d G=%d: (b) catalog again: %.3f s = %.1f%% of fc-scan (target under 10%%)\n", fonts,
                groups, warm, 100 * warm / peer);
    std::printf("N=%d G=%d: (c) start-up to the main window, without the splash: %.3f s (target %s)\n", fonts,
                groups, startupWork, fonts <= 2000 ? "1 s" : "3 s");
    std::printf(
        "N=%d G=%d: (c) start-up to the main window, with the splash (shown at least %.1f s): %.3f s\n",
        fonts, groups, kSplashMinimumMs / 1000.0, startup);
    std::printf("N=%d G=%d: peak resident memory: catalog %.1f MB, start-up %.1f MB (target under 200 MB)\n",
                fonts, groups, peakInfo / 1024.0, peakStart / 1024.0);
    std::fflush(stdout);
    std::error_code ec;
    fs::remove_all(tmpl, ec);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::strcmp(argv[1], "--show") == 0 || std::strcmp(argv[1], "--show-nosplash") == 0)) {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return ShowChild(argv[2], std::strcmp(argv[1], "--show") == 0);
    }
    if (argc == 5 && std::strcmp(argv[1], "--make") == 0) {
        bench::BenchImage image;
        std::string error;
        if (!bench::MakeBenchImage(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), image, error)) {
            std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", image.fontsFolder.c_str());
        return 0;
    }
    StartLauncher();
    std::vector<int> args;
    for (int i = 1; i < argc; ++i) args.push_back(std::atoi(argv[i]));
    if (args.empty() || args.size() % 2) args = {2000, 100, 10000, 500};
    int rc = 0;
    for (size_t i = 0; i + 1 < args.size(); i += 2) rc |= Case(args[i], args[i + 1]);
    WriteString(g_launcher.requests, std::string());
    ::wait(nullptr);
    return rc;
}
