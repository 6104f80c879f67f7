/*
 * Converts between Windows paths over the image's drives and host paths, and splits Windows paths
 * into folder, name and extension. CanonicalPath first collapses separators, "." and "..". Resolve
 * then maps the drive letter to its host folder and tries several lookups in turn: the folder
 * index, one lstat of the exact name, a case-insensitive search of the last folder, and finally a
 * walk that matches each component without regard to case until one is missing. WindowsPathOf goes
 * the other way, choosing the drive whose host folder is the longest matching prefix.
 */
#include "platform/paths.h"

#include "platform/image.h"
#include "platform/statecache.h"
#include "platform/text.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace platform {

// Only an ASCII letter followed by a colon counts: "C:" and "c:x" do, while "1:" and a path
// starting with a backslash do not.
bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string FolderOf(std::string_view path) {
    size_t p = path.find_last_of("\\/");
    // With no separator, only a drive prefix is a folder: "C:x.ini" gives "C:", while "x.ini"
    // gives an empty string.
    if (p == std::string_view::npos)
        return HasDriveLetter(path) ? std::string(path.substr(0, 2)) : std::string();
    return std::string(path.substr(0, p + 1));
}

std::string FileNameOf(std::string_view path) {
    size_t p = path.find_last_of("\\/");
    // Without a separator, a drive prefix is cut off: "C:x.ini" gives "x.ini".
    if (p == std::string_view::npos) p = HasDriveLetter(path) ? 1 : std::string_view::npos;
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string CopyTargetName(std::string_view path) {
    // An empty name, as for "C:\A\", also gives an empty result, since find_first_not_of then
    // finds nothing.
    std::string name = FileNameOf(path);
    // Only dots and blanks: the folder itself or its parent, never a file's name.
    if (name.find_first_not_of(". ") == std::string::npos) return {};
    return name;
}

std::string BaseNameOf(std::string_view path) {
    std::string name = FileNameOf(path);
    // The last period splits the name, so "a.b.c" gives "a.b", and a name whose only period comes
    // first, such as ".x", gives an empty base.
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtensionOf(std::string_view path) {
    std::string name = FileNameOf(path);
    // "a.b.c" gives "c", and "readme." gives an empty extension, the same as "readme".
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string WithTrailingBackslash(std::string_view path) {
    std::string s(path);
    // Only a backslash counts as trailing: "C:\A/" becomes "C:\A/\", and an empty path becomes
    // "\".
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    // The name is appended as given, so a name that starts with a backslash leaves a doubled
    // separator.
    return WithTrailingBackslash(folder) + std::string(name);
}

namespace {

// A path with a drive, a backslash after it, and nothing to collapse (no "/", "\\\\", "." or "..")
// is its own canonical form.
bool IsAlreadyCanonical(std::string_view path) {
    // The fast path needs "X:\" at the start, since callers have checked only the drive letter. A
    // trailing backslash passes, because nothing follows it.
    if (path.size() < 3 || path[2] != '\\') return false;
    for (size_t i = 2; i < path.size(); ++i) {
        if (path[i] == '/') return false;
        if (path[i] != '\\' || i + 1 == path.size()) continue;
        const char next = path[i + 1];
        if (next == '\\') return false;
        if (next == '.') { // "." or ".." as a whole part
            // j steps over a second period, and the part is "." or ".." only when the next
            // character ends it, so "\.x" and "\..x" pass.
            size_t j = i + 2;
            if (j < path.size() && path[j] == '.') ++j;
            if (j == path.size() || path[j] == '\\') return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> CanonicalPath(std::string_view path) {
    // Drive-relative input is rooted: "C:x" has no backslash at position 2, takes the slow path
    // and becomes "C:\x".
    if (!HasDriveLetter(path)) return std::nullopt;
    if (IsAlreadyCanonical(path)) return std::string(path);
    std::string drive(path.substr(0, 2));
    std::vector<std::string> parts;
    size_t i = 2;
    // Running up to size inclusive lets the last part be read up to the end, and a trailing
    // separator yields an empty part that is skipped. Example: "C:\a\.\b\..\c/" keeps a and c and
    // gives "C:\a\c\".
    while (i <= path.size()) {
        size_t j = path.find_first_of("\\/", i);
        if (j == std::string_view::npos) j = path.size();
        std::string part(path.substr(i, j - i));
        if (part == "..") {
            // A ".." at the root, as in "C:\..\x", has nothing to pop.
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    // A drive with no parts comes out as "C:\", with a single backslash whatever was written after
    // it.
    std::string out = drive + "\\";
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k) out += '\\';
        out += parts[k];
    }
    // Keep a trailing separator the caller wrote, it marks a folder.
    if (!parts.empty() && (path.back() == '\\' || path.back() == '/')) out += '\\';
    return out;
}

namespace {

bool HostExists(const std::string& p) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is missing still counts as existing.
    return ::lstat(p.c_str(), &st) == 0;
}

} // namespace

namespace {

std::optional<std::string> Resolve(const std::string& windowsPath, struct stat* st, bool* statValid,
                                   unsigned char* type) {
    // Outputs are reset first, so every return that never looks at an entry leaves them as not
    // known.
    if (statValid) *statValid = false;
    if (type) *type = DT_UNKNOWN;
    // A path of exactly kMaxPath bytes is refused too.
    if (windowsPath.size() >= kMaxPath) return std::nullopt;
    auto canon = CanonicalPath(windowsPath);
    if (!canon) return std::nullopt;
    const DriveInfo* drive = CurrentImage().Drive((*canon)[0]);
    if (!drive) return std::nullopt;
    std::string host = drive->hostDir;
    // Most paths name an existing file, as given or in another case, in an existing folder: the
    // folder's index, or one look at the exact name, settles them.
    {
        std::string exact;
        exact.reserve(host.size() + canon->size() + 8);
        exact = host;
        // A drive on the host's root folder ends in the separator already.
        const std::string_view rest = std::string_view(*canon).substr(host.back() == '/' ? 3 : 2);
        // Pure ASCII is copied without conversion; any other text goes through AnsiToUtf8 first.
        if (std::all_of(rest.begin(), rest.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            for (char c : rest) exact += c == '\\' ? '/' : c;
        } else {
            for (char c : AnsiToUtf8(rest)) exact += c == '\\' ? '/' : c;
        }
        while (exact.size() > host.size() && exact.back() == '/') exact.pop_back();
        // Trailing separators were stripped, but never into the host folder, so this slash
        // precedes the last component. It lies inside the host folder only for a drive root, and
        // then inFolder is false.
        const size_t slash = exact.rfind('/');
        const size_t lastPart = canon->find_last_not_of('\\');
        const bool inFolder =
            slash != std::string::npos && slash >= host.size() && lastPart != std::string::npos;
        // The folder index is skipped when the caller wants attributes, because only lstat fills
        // *st. Exact and Missing both keep the name as given: a missing name is a new one.
        if (inFolder && !st) {
            const size_t partStart = canon->find_last_of('\\', lastPart) + 1;
            const std::string_view part =
                std::string_view(*canon).substr(partStart, lastPart + 1 - partStart);
            std::string match;
            switch (LookupInFolderIndex(std::string_view(exact).substr(0, slash),
                                        std::string_view(exact).substr(slash + 1), part, match, type)) {
            case FolderLookup::Exact:
            case FolderLookup::Missing:
                return exact;
            case FolderLookup::OtherCase:
                // OtherCase swaps in the stored spelling of the last component only; the folder
                // part stays as written.
                exact.replace(slash + 1, std::string::npos, match);
                return exact;
            case FolderLookup::NoIndex:
                break;
            }
        }
        const std::string folder = inFolder ? exact.substr(0, slash) : std::string();
        const std::string part = inFolder ? FileNameOf(canon->substr(0, lastPart + 1)) : std::string();
        struct stat own {};
        struct stat& look = st ? *st : own;
        // A symbolic link still resolves, but its lstat attributes describe the link itself, so
        // statValid stays false for it.
        if (::lstat(exact.c_str(), &look) == 0) {
            if (statValid) *statValid = !S_ISLNK(look.st_mode);
            if (type) *type = S_ISREG(look.st_mode) ? DT_REG : S_ISDIR(look.st_mode) ? DT_DIR : DT_UNKNOWN;
            return exact;
        }
        if (inFolder) {
            bool folderExists = false;
            // part is the last component in its Windows form, matched without regard to case. An
            // existing folder with no match means a new file there, whose name is kept as given.
            if (auto match = FindInFolderNoCase(folder, part, &folderExists)) return folder + "/" + *match;
            if (folderExists) return exact;
        }
    }
    bool exists = true;
    // The slow walk starts after "X:\" and checks each component against the host path built so
    // far. Once one is missing, later ones are appended as given, since nothing exists below a
    // missing folder. This walk sets neither *st nor *type.
    size_t i = 3;
    while (i < canon->size()) {
        size_t j = canon->find('\\', i);
        if (j == std::string::npos) j = canon->size();
        std::string part = canon->substr(i, j - i);
        i = j + 1;
        if (part.empty()) continue;
        std::string utf8 = AnsiToUtf8(part);
        // A drive on the host's root folder ends in the separator already.
        const std::string sep = host.back() == '/' ? "" : "/";
        if (exists && !HostExists(host + sep + utf8)) {
            if (auto match = FindInFolderNoCase(host, part))
                utf8 = *match;
            else
                exists = false;
        }
        host += sep + utf8;
    }
    return host;
}

} // namespace

std::optional<std::string> HostPath(const std::string& windowsPath) {
    return Resolve(windowsPath, nullptr, nullptr, nullptr);
}

std::optional<std::string> HostPathStat(const std::string& windowsPath, struct stat* st, bool* statValid) {
    return Resolve(windowsPath, st, statValid, nullptr);
}

std::optional<std::string> HostPathType(const std::string& windowsPath, unsigned char* type) {
    return Resolve(windowsPath, nullptr, nullptr, type);
}

std::string HostNameOf(const std::string& windowsPath) {
    const std::string name = FileNameOf(windowsPath);
    // Only an alias differs from its host name in more than the encoding.
    if (name.find('~') == std::string::npos) return AnsiToUtf8(name);
    // Only names with '~' cost a lookup. If the path does not resolve, the name is just
    // re-encoded.
    const auto host = HostPath(windowsPath);
    if (!host) return AnsiToUtf8(name);
    // The last host component is the name as found on disk, which can be spelt differently from
    // the alias.
    return host->substr(host->rfind('/') + 1);
}

std::optional<std::string> WindowsPathOf(const std::string& hostPath) {
    const DriveInfo* best = nullptr;
    // The longest drive folder that is a prefix ending at a '/' boundary wins. With C on "/img/c"
    // and D on "/img/c/d", "/img/c/d/x" maps to "D:\x", while "/img/cd" matches neither; a drive
    // on "/" matches every absolute path.
    for (const auto& d : CurrentImage().Drives()) {
        const std::string& h = d.hostDir;
        if (hostPath == h || (hostPath.size() > h.size() && hostPath.compare(0, h.size(), h) == 0 &&
                              (hostPath[h.size()] == '/' || h == "/"))) {
            if (!best || d.hostDir.size() > best->hostDir.size()) best = &d;
        }
    }
    if (!best) return std::nullopt;
    std::string rest = hostPath.substr(best->hostDir.size());
    std::string out = std::string(1, best->letter) + ":";
    // Each part by its Windows name, so that a name the code page cannot spell maps back.
    for (const std::string& part : Split(rest, '/'))
        if (!part.empty()) out += '\\' + WindowsNameOf(part);
    // A drive folder itself gives "C:" with no parts, which becomes "C:\" here.
    if (out.size() == 2) out += '\\';
    if (out.size() >= 3 && out[2] != '\\') out.insert(2, "\\");
    return out;
}

} // namespace platform
