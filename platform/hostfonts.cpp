#include "platform/hostfonts.h"

#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/lock.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/type1store.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::hostfonts {

namespace {

constexpr const char* kConfigName = "50-typestow.conf";

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v == '/' ? std::string(v) : std::string();
}

std::string HomeDir() {
    const char* h = std::getenv("HOME");
    return h && *h ? std::string(h) : std::string("/tmp");
}

std::string DataHome() {
    std::string d = Env("XDG_DATA_HOME");
    return d.empty() ? HomeDir() + "/.local/share" : d;
}

std::string ConfigHome() {
    std::string d = Env("XDG_CONFIG_HOME");
    return d.empty() ? HomeDir() + "/.config" : d;
}

// Without a runtime folder (no login session) the same place the run command falls back to.
std::string RuntimeDir() {
    std::string d = Env("XDG_RUNTIME_DIR");
    return d.empty() ? "/tmp/runtime-" + std::to_string(::getuid()) : d;
}

// Whoever owns the runtime folder decides what fontconfig reads and where links are removed: it is
// used only as the desktop's own libraries use it, a real folder of this user's that no one else
// may enter. Empty when it can be used, else why not.
std::string UntrustedRuntimeDir() {
    const std::string d = RuntimeDir();
    struct stat st {};
    if (::lstat(d.c_str(), &st) != 0) return {}; // made private when it is first needed
    if (!S_ISDIR(st.st_mode)) return d + " is not a folder";
    if (st.st_uid != ::getuid()) return "the runtime folder " + d + " belongs to another user";
    if ((st.st_mode & 077) != 0) return "the runtime folder " + d + " is open to other users";
    return {};
}

std::string SessionRoot() {
    return RuntimeDir() + "/typestow";
}

uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(uint64_t v, int digits) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return std::string(buf + 16 - digits);
}

ProblemHandler& Handler() {
    static ProblemHandler handler;
    return handler;
}

void Problem(const std::string& folder, const std::string& what) {
    static std::set<std::string> told;
    if (!told.insert(folder).second) return;
    const std::string text = "The fonts cannot be shown to other programs: " + what +
                             ". They stay installed in TYPESTOW; turn the bridge off with "
                             "\"typestow-system bridge off\" to stop this message.";
    if (Handler())
        Handler()(text);
    else
        std::fprintf(stderr, "typestow: %s\n", text.c_str());
}

std::string ErrorText(const std::string& action, const std::string& path, int err) {
    return action + " " + path + " (" + std::strerror(err) + ")";
}

// Makes every missing folder of a path; false with errno set when one cannot be made.
bool MakeFolders(const std::string& path) {
    std::string cur;
    size_t pos = 1;
    while (true) {
        size_t next = path.find('/', pos);
        cur = path.substr(0, next);
        struct stat st;
        if (::stat(cur.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                errno = ENOTDIR;
                return false;
            }
        } else if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        if (next == std::string::npos) return true;
        pos = next + 1;
    }
}

std::string ReadLink(const std::string& path) {
    char buf[4096];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    return n > 0 && static_cast<size_t>(n) < sizeof buf ? std::string(buf, static_cast<size_t>(n))
                                                        : std::string();
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The host files to link, in order, each once.
using Targets = std::vector<std::string>;

void AddTarget(Targets& targets, const std::string& windowsPath) {
    auto host = HostPath(windowsPath);
    if (!host || !IsRegularFile(*host)) return;
    if (std::find(targets.begin(), targets.end(), *host) == targets.end()) targets.push_back(*host);
}

// A Type 1 font is linked by its outline, with the metrics beside it; without an outline fontconfig
// has nothing to read.
void AddType1Targets(Targets& targets, const Type1Record& r) {
    if (r.outlinePath.empty()) return;
    auto outline = HostPath(r.outlinePath);
    if (!outline || !IsRegularFile(*outline)) return;
    AddTarget(targets, r.outlinePath);
    AddTarget(targets, r.metricsPath);
}

// Link name -> target host path.
using LinkSet = std::map<std::string, std::string>;

// Names the links after their files. A link that already points at its file keeps its name, so
// links do not change name as other fonts come and go; a second file of the same name (from
// another folder) gets the name with a tag of its folder.
LinkSet NameLinks(const Targets& targets, const std::map<std::string, std::string>& existing) {
    LinkSet links;
    std::vector<std::string> unnamed;
    for (const std::string& t : targets) {
        auto it = existing.find(t);
        if (it != existing.end() && !links.count(it->second))
            links[it->second] = t;
        else
            unnamed.push_back(t);
    }
    for (const std::string& t : unnamed) {
        std::string name = t.substr(t.rfind('/') + 1);
        if (links.count(name)) {
            const size_t dot = name.rfind('.');
            const std::string tag = "-" + Hex(Fnv1a(t), 8);
            name = dot == std::string::npos || dot == 0 ? name + tag
                                                        : name.substr(0, dot) + tag + name.substr(dot);
        }
        links[name] = t;
    }
    return links;
}

// The links of a folder that point at an existing file: target -> name.
std::map<std::string, std::string> ExistingLinks(const std::string& folder) {
    std::map<std::string, std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string path = folder + "/" + e->d_name;
            struct stat st;
            if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || !IsRegularFile(path)) continue;
            out.emplace(ReadLink(path), e->d_name);
        }
        ::closedir(d);
    }
    return out;
}

struct Wanted {
    Targets permanent, session;
};

Wanted WantedLinks() {
    Wanted w;
    std::set<std::string> bootTrueType;
    for (const std::string& path : BootTimeTrueTypeFiles()) {
        bootTrueType.insert(LowerAnsi(path));
        AddTarget(w.permanent, path);
    }
    std::set<std::string> bootType1;
    for (const Type1Record& r : BootTimeType1Fonts()) {
        bootType1.insert(LowerAnsi(r.outlinePath));
        AddType1Targets(w.permanent, r);
    }
    for (const ActiveFontFile& f : ActiveFontFiles())
        if (!bootTrueType.count(LowerAnsi(f.path))) AddTarget(w.session, f.path);
    for (const Type1Record& r : ActiveType1Fonts())
        if (!bootType1.count(LowerAnsi(r.outlinePath))) AddType1Targets(w.session, r);
    return w;
}

// fontconfig rescans the folders that changed, so that the next program to look has a fresh cache.
void Rescan(const std::vector<std::string>& folders) {
    if (folders.empty()) return;
    FcConfig* config = FcInitLoadConfig();
    if (!config) return;
    for (const std::string& f : folders) {
        const auto* dir = reinterpret_cast<const FcChar8*>(f.c_str());
        FcDirCacheUnlink(dir, config);
        if (FcCache* cache = FcDirCacheRead(dir, FcTrue, config)) FcDirCacheUnload(cache);
    }
    FcConfigDestroy(config);
}

// Brings one folder in line with the wanted links; the folders that changed are added to `changed`
// (with the parents a new folder appeared in).
void Sync(const std::string& folder, const std::string& top, const Targets& targets, Change& change,
          std::vector<std::string>& changed) {
    bool touched = false;
    const LinkSet wanted = NameLinks(targets, ExistingLinks(folder));
    if (!wanted.empty() && !host::IsDirectory(folder)) {
        if (!MakeFolders(folder)) {
            change.failed = true;
            Problem(folder, ErrorText("cannot create the folder", folder, errno));
            return;
        }
        // Each new folder is a new entry of its parent.
        for (std::string f = folder; f.size() > top.size(); f = f.substr(0, f.rfind('/')))
            changed.push_back(f.substr(0, f.rfind('/')));
    }
    std::set<std::string> present;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "/" + name;
            struct stat st;
            if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue; // not ours
            auto it = wanted.find(name);
            if (it != wanted.end() && ReadLink(path) == it->second && IsRegularFile(path)) {
                present.insert(name);
                continue;
            }
            if (::unlink(path.c_str()) == 0) {
                ++change.removed;
                touched = true;
            } else {
                change.failed = true;
                Problem(folder, ErrorText("cannot remove", path, errno));
            }
        }
        ::closedir(d);
    }
    for (const auto& [name, target] : wanted) {
        if (present.count(name)) continue;
        const std::string path = folder + "/" + name;
        if (::symlink(target.c_str(), path.c_str()) == 0) {
            ++change.added;
            touched = true;
        } else if (errno != EEXIST) { // EEXIST: a file of the user's own; left alone
            change.failed = true;
            Problem(folder, ErrorText("cannot link", path, errno));
            break;
        }
    }
    if (touched) changed.push_back(folder);
}

// The fontconfig file that adds the session folders; rewritten only when its text differs.
void WriteConfig(const Folders& folders, Change& change) {
    const std::string text = ConfigText(SessionRoot());
    if (auto old = host::ReadFile(folders.configFile); old && *old == text) return;
    const std::string dir = folders.configFile.substr(0, folders.configFile.rfind('/'));
    if (!MakeFolders(dir)) {
        change.failed = true;
        Problem(dir, ErrorText("cannot create the folder", dir, errno));
        return;
    }
    if (!host::WriteFileAtomic(folders.configFile, text)) {
        change.failed = true;
        Problem(dir, "cannot write " + folders.configFile);
    }
}

std::string XmlEscaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

size_t CountLinks(const std::string& folder) {
    size_t n = 0;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            struct stat st;
            if (::lstat((folder + "/" + e->d_name).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ++n;
        }
        ::closedir(d);
    }
    return n;
}

} // namespace

std::string ImageId() {
    return Hex(Fnv1a(CurrentImage().Root()), 16);
}

Folders FoldersOfImage() {
    Folders f;
    f.permanent = DataHome() + "/fonts/typestow/" + ImageId();
    f.session = SessionRoot() + "/" + ImageId() + "/fonts";
    f.configFile = ConfigHome() + "/fontconfig/conf.d/" + kConfigName;
    return f;
}

std::string ConfigText(const std::string& sessionRoot) {
    return "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<!-- Written by TYPESTOW: fonts installed only until its system image restarts. -->\n"
           "<fontconfig>\n"
           "  <dir>" +
           XmlEscaped(sessionRoot) +
           "</dir>\n"
           "</fontconfig>\n";
}

bool Enabled() {
    return CurrentImage().IsValid() && CurrentImage().HostFlag("FontBridge");
}

bool SetEnabled(bool on) {
    const Image& img = CurrentImage();
    if (!img.IsValid()) return false;
    {
        ImageLock lock;
        if (!img.SetHostFlag("FontBridge", on)) return false;
    }
    if (on)
        Refresh();
    else
        Withdraw();
    return true;
}

Change Refresh() {
    Change change;
    if (!CurrentImage().IsValid() || !Enabled()) return change;
    ImageLock lock;
    const Folders folders = FoldersOfImage();
    const Wanted wanted = WantedLinks();
    std::vector<std::string> changed;
    Sync(folders.permanent, DataHome() + "/fonts", wanted.permanent, change, changed);
    // A runtime folder made here (no login session provided one) is private, as the real one is.
    if (!wanted.session.empty() && !host::IsDirectory(RuntimeDir())) ::mkdir(RuntimeDir().c_str(), 0700);
    if (const std::string why = UntrustedRuntimeDir(); !why.empty()) {
        if (!wanted.session.empty()) {
            Problem(RuntimeDir(), why);
            change.failed = true;
        }
    } else {
        Sync(folders.session, SessionRoot(), wanted.session, change, changed);
        if (!wanted.session.empty()) WriteConfig(folders, change);
    }
    Rescan(changed);
    return change;
}

Change Withdraw() {
    Change change;
    if (!CurrentImage().IsValid()) return change;
    ImageLock lock;
    const Folders folders = FoldersOfImage();
    std::vector<std::string> changed;
    Sync(folders.permanent, DataHome() + "/fonts", {}, change, changed);
    if (UntrustedRuntimeDir().empty()) Sync(folders.session, SessionRoot(), {}, change, changed);
    Rescan(changed);
    return change;
}

std::vector<std::string> StatusLines() {
    const Folders f = FoldersOfImage();
    std::vector<std::string> lines;
    lines.push_back(std::string("Font bridge: ") + (Enabled() ? "on" : "off"));
    lines.push_back("Permanent fonts: " + f.permanent + " (" + std::to_string(CountLinks(f.permanent)) +
                    " links)");
    lines.push_back("Session fonts: " + f.session + " (" + std::to_string(CountLinks(f.session)) + " links)");
    lines.push_back("fontconfig file: " + f.configFile +
                    (host::Exists(f.configFile) ? "" : " (not written yet)"));
    return lines;
}

void SetProblemHandler(ProblemHandler handler) {
    Handler() = std::move(handler);
}

} // namespace platform::hostfonts
