/*
 * Loads an image's system.ini into an Image, filling defaults for every missing setting, and keeps
 * one process-wide current image that OpenImage replaces whole and then sweeps for temporary files
 * left by ended writers. Service and host flags skip the loaded copy and read or rewrite
 * system.ini on each call. CreateImage lays out the folders and writes the configuration files,
 * with system.ini last, and UpgradeImage rewrites the H: and Z: entries of an existing system.ini
 * in place.
 */
#include "platform/image.h"

#include "platform/atm.h"
#include "platform/hostfs.h"
#include "platform/lock.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/text.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

namespace {

// Default-constructed with an empty root, so IsValid is false and no drive resolves until
// OpenImage succeeds.
Image g_image;

// Indexed by the DriveType numbers, so the order must follow the enum from 0 to 6.
const char* const kTypeNames[] = {"unknown", "noroot", "removable", "fixed", "remote", "cdrom", "ramdisk"};

// A relative folder is joined to the root and trailing slashes are trimmed, keeping a lone "/":
// root "/img" with "drives/c/" gives "/img/drives/c", "/" stays "/", and an empty folder stays
// empty.
std::string Absolute(const std::string& root, const std::string& dir) {
    std::string d = dir.empty() || dir[0] == '/' ? dir : root + "/" + dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

// A missing or empty value gives the default, which is also passed to ParseProfileInt as its
// fallback.
unsigned ParseUnsigned(const std::optional<std::string>& s, unsigned def) {
    if (!s || s->empty()) return def;
    return profile::ParseProfileInt(*s, static_cast<int>(def));
}

} // namespace

const char* DriveTypeName(unsigned type) {
    // Any number from 7 up reads as "unknown".
    return type < 7 ? kTypeNames[type] : "unknown";
}

std::optional<unsigned> DriveTypeFromName(const std::string& name) {
    // The search starts at 2, so "unknown" and "noroot" never parse, and a drive in system.ini
    // must be removable through ramdisk; the match ignores case.
    for (unsigned i = 2; i < 7; ++i)
        if (EqualNoCase(name, kTypeNames[i])) return i;
    return std::nullopt;
}

std::optional<Image> Image::Load(const std::string& rootIn) {
    std::error_code ec;
    // Made absolute and lexically normal, with trailing slashes trimmed, so "img/" and "./img"
    // give the same root, which RemoveLeftoversOfEndedWriters later compares against.
    std::string root = std::filesystem::absolute(rootIn, ec).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    auto bytes = host::ReadFile(root + "/system.ini");
    if (!bytes) return std::nullopt;
    ProfileText ini(*bytes);
    Image img;
    img.m_root = root;
    // Only "NT" in any case selects NT; the build and folder defaults below depend on it, so it is
    // read first.
    img.m_nt = EqualNoCase(ini.Get("System", "Platform").value_or("95"), "NT");
    img.m_major = ParseUnsigned(ini.Get("System", "MajorVersion"), 4);
    img.m_minor = ParseUnsigned(ini.Get("System", "MinorVersion"), 0);
    img.m_build = ParseUnsigned(ini.Get("System", "Build"), img.m_nt ? 1381 : 950);
    img.m_processor = ini.Get("System", "Processor").value_or("586");
    img.m_windowsDir = ini.Get("System", "WindowsDir").value_or(img.m_nt ? "C:\\WINNT" : "C:\\WINDOWS");
    // The default is built from the WindowsDir just read: WindowsDir "D:\W" on NT gives
    // "D:\W\SYSTEM32".
    img.m_systemDir =
        ini.Get("System", "SystemDir").value_or(img.m_windowsDir + (img.m_nt ? "\\SYSTEM32" : "\\SYSTEM"));
    img.m_tempDir = ini.Get("System", "TempDir").value_or(img.m_windowsDir + "\\TEMP");
    // Each entry reads "letter=type:folder", e.g. "C=fixed:drives/c" becomes letter 'C', type 3,
    // "<root>/drives/c". Entries with a longer key, a non-letter, no colon or an unknown type are
    // skipped silently; a repeated letter is kept twice and Drive finds the first.
    for (const auto& [letter, value] : ini.Entries("Drives")) {
        if (letter.size() != 1) continue;
        char l = UpperAnsi(letter[0]);
        if (l < 'A' || l > 'Z') continue;
        // The first colon splits, so the folder itself may contain colons.
        size_t colon = value.find(':');
        if (colon == std::string::npos) continue;
        auto type = DriveTypeFromName(value.substr(0, colon));
        if (!type) continue;
        img.m_drives.push_back(DriveInfo{l, *type, Absolute(root, value.substr(colon + 1))});
    }
    return img;
}

// A linear search with the letter upper-cased; the pointer points into this image's drive list.
const DriveInfo* Image::Drive(char letter) const {
    char l = UpperAnsi(letter);
    for (const auto& d : m_drives)
        if (d.letter == l) return &d;
    return nullptr;
}

namespace {

// An unreadable file or a missing key reads as off; a value counts as on when it parses to a
// nonzero integer, with 0 as the parse fallback.
bool ReadFlag(const std::string& iniPath, const char* section, const std::string& name) {
    auto bytes = host::ReadFile(iniPath);
    if (!bytes) return false;
    auto v = ProfileText(*bytes).Get(section, name);
    return v && profile::ParseProfileInt(*v, 0) != 0;
}

// Rereads the whole file so every other entry written since is kept, and replaces it atomically;
// an unreadable file fails without writing.
bool WriteFlag(const std::string& iniPath, const char* section, const std::string& name, bool on) {
    auto bytes = host::ReadFile(iniPath);
    if (!bytes) return false;
    ProfileText ini(*bytes);
    ini.Set(section, name, std::string(on ? "1" : "0"));
    return host::WriteFileAtomic(iniPath, ini.Bytes());
}

} // namespace

bool Image::ServiceFlag(const std::string& name) const {
    return ReadFlag(SystemIniPath(), "Services", name);
}

bool Image::SetServiceFlag(const std::string& name, bool on) const {
    return WriteFlag(SystemIniPath(), "Services", name, on);
}

bool Image::HostFlag(const std::string& name) const {
    return ReadFlag(SystemIniPath(), "Host", name);
}

bool Image::SetHostFlag(const std::string& name, bool on) const {
    return WriteFlag(SystemIniPath(), "Host", name, on);
}

namespace {

// Temporary files of atomic replaces that a killed program never renamed into place: in the image's
// own folders and its drives that lie inside it, never in a host folder mapped as a drive.
void RemoveLeftoversOfEndedWriters(const Image& image) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both paths are resolved through weakly_canonical so a drive that reaches inside the root
    // through links or ".." is still recognised.
    const fs::path root = fs::weakly_canonical(image.Root(), ec);
    // The root, session and cache folders are swept only at their own level.
    host::RemoveLeftoverTemporaryFiles(image.Root());
    host::RemoveLeftoverTemporaryFiles(image.SessionDir());
    host::RemoveLeftoverTemporaryFiles(image.Root() + "/cache");
    for (const DriveInfo& drive : image.Drives()) {
        const fs::path dir = fs::weakly_canonical(drive.hostDir, ec);
        // The trailing "/" keeps "/img2" from counting as inside "/img", and also excludes a drive
        // whose folder is the root itself.
        if (ec || dir.string().rfind(root.string() + "/", 0) != 0) continue;
        host::RemoveLeftoverTemporaryFiles(drive.hostDir);
        // Symbolic links are not followed: they may lead out of the image.
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // Deeper than 8 levels the walk stops descending.
            if (it.depth() > 8) it.disable_recursion_pending();
            std::error_code kind;
            // The iterator does not descend into linked folders itself, but without the is_symlink
            // test a linked folder's contents would still be swept.
            if (it->is_directory(kind) && !it->is_symlink(kind))
                host::RemoveLeftoverTemporaryFiles(it->path().string());
        }
    }
}

} // namespace

const Image& CurrentImage() {
    return g_image;
}

// On failure the current image stays as it was; the sweep runs once per successful open.
bool OpenImage(const std::string& root) {
    auto img = Image::Load(root);
    if (!img) return false;
    g_image = std::move(*img);
    RemoveLeftoversOfEndedWriters(g_image);
    return true;
}

std::string ImageRootFromEnvironment() {
    // A non-empty TYPESTOW_SYSTEM wins; empty variables count as unset at each step, and /tmp is
    // the last resort without HOME.
    if (const char* env = std::getenv("TYPESTOW_SYSTEM"); env && *env) return env;
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        base = "/tmp";
    return base + "/typestow/system";
}

ImageOptions DefaultImageOptions() {
    ImageOptions options;
    // Without HOME no H: drive is made.
    if (const char* home = std::getenv("HOME"); home && *home) options.homeDrive = home;
    options.hostRootDrive = true;
    options.hostDesktop = true;
    return options;
}

CreateImageResult CreateImage(const std::string& rootIn, const ImageOptions& options) {
    auto fail = [](const std::string& why) { return CreateImageResult{false, why}; };
    std::error_code ec;
    std::string root = std::filesystem::absolute(rootIn, ec).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // Only system.ini marks an existing image; since it is written last, a creation that stopped
    // midway can be retried.
    if (host::Exists(root + "/system.ini")) return fail("an image already exists in " + root);
    const bool nt = options.nt;
    const std::string win = nt ? "WINNT" : "WINDOWS";
    const std::string sys = nt ? "SYSTEM32" : "SYSTEM";
    const std::string c = root + "/drives/c";
    // For 95 sys and "SYSTEM" name the same folder; NT gets both SYSTEM32 and SYSTEM.
    for (const std::string& dir :
         {c + "/" + win + "/" + sys, c + "/" + win + "/SYSTEM", c + "/" + win + "/Fonts",
          c + "/" + win + "/Desktop", c + "/" + win + "/TEMP", c + "/KELVRA/TYPESTOW",
          root + "/drives/d/FONTS", root + "/session"}) {
        if (!host::MakeDirectories(dir)) return fail("cannot create " + dir);
    }

    ProfileText ini;
    ini.Set("System", "Platform", std::string(nt ? "NT" : "95"));
    ini.Set("System", "MajorVersion", std::string("4"));
    ini.Set("System", "MinorVersion", std::string(nt ? "0" : "0"));
    ini.Set("System", "Build", std::string(nt ? "1381" : "950"));
    ini.Set("System", "Processor", std::string("586"));
    ini.Set("System", "WindowsDir", "C:\\" + win);
    ini.Set("System", "SystemDir", "C:\\" + win + "\\" + sys);
    ini.Set("System", "TempDir", "C:\\" + win + "\\TEMP");
    // Drive folders are stored relative to the root; Load makes them absolute.
    ini.Set("Drives", "C", std::string("fixed:drives/c"));
    ini.Set("Drives", "D", std::string("cdrom:drives/d"));
    // Host folders are not part of the Windows machine: a permanent install from them asks to copy.
    if (!options.homeDrive.empty())
        ini.Set("Drives", std::string(1, kHomeDrive), "remote:" + options.homeDrive);
    if (options.hostRootDrive) ini.Set("Drives", std::string(1, kHostRootDrive), std::string("remote:/"));
    ini.Set("Services", "ATM", std::string("1"));
    ini.Set("Services", "ProgramManager", std::string(nt ? "1" : "0"));
    ini.Set("Host", "FontBridge", std::string(options.hostDesktop ? "1" : "0"));
    ini.Set("Host", "DesktopLaunchers", std::string(options.hostDesktop ? "1" : "0"));

    RegistryText reg;
    reg.Set("SOFTWARE\\Kelvra\\Pictavo\\6.0", RegValue{"ConfigDir", kRegSz, "C:\\KELVRA\\", 0});
    std::string cv = nt ? "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
                        : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    reg.Set(cv, RegValue{"ProductName", kRegSz, nt ? "Microsoft Windows NT" : "Microsoft Windows 95", 0});
    reg.Set(cv, RegValue{"VersionNumber", kRegSz, nt ? "4.0" : "4.00.950", 0});
    reg.CreateKey(cv + "\\Fonts");

    ProfileText config;
    config.Set("Config", "TypestowDir", std::string("C:\\KELVRA\\TYPESTOW"));
    config.Set("Debug", "3DLook", std::string("1"));

    ProfileText atm;
    atm.Set("Settings", "ATM", std::string("On"));
    atm.Set("Fonts", std::nullopt, std::nullopt);
    // The text ends with an explicit empty [Fonts] header appended after the profile's own bytes.
    std::string atmBytes = atm.Bytes() + "\r\n[Fonts]\r\n";

    if (nt) {
        // Program Manager starts with its usual groups, "Startup" first.
        ProfileText progman;
        const char* const titles[] = {"Startup", "Main", "Accessories"};
        progman.Set("Groups", std::string("Count"), std::string("3"));
        for (int i = 0; i < 3; ++i) {
            const std::string section = "Group" + std::to_string(i + 1);
            // Each group is 300 by 200, shifted 40 right and 30 down from the last: the third is
            // "90,70,390,270", and only it is iconic.
            const int left = 10 + 40 * i, top = 10 + 30 * i;
            progman.Set(section, std::string("Title"), std::string(titles[i]));
            progman.Set(section, std::string("Rect"),
                        std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(left + 300) +
                            "," + std::to_string(top + 200));
            progman.Set(section, std::string("Iconic"), std::string(i == 2 ? "1" : "0"));
            progman.Set(section, std::string("Items"), std::string("0"));
        }
        // PROGMAN.INI is written only for NT images.
        if (!host::WriteFileAtomic(c + "/" + win + "/PROGMAN.INI", progman.Bytes()))
            return fail("cannot write the Program Manager groups");
    }
    if (!host::WriteFileAtomic(c + "/KELVRA/kelvraapp.ini", config.Bytes()) ||
        !host::WriteFileAtomic(c + "/" + win + "/ATM.INI", atmBytes) ||
        !host::WriteFileAtomic(root + "/registry.reg", reg.Bytes()) ||
        !host::WriteFileAtomic(root + "/system.ini", ini.Bytes()))
        return fail("cannot write the image files in " + root);
    // The Type 1 service; without a built library the image simply has none.
    atm::InstallLibrary(c + "/" + win + "/" + sys);
    return CreateImageResult{true, {}};
}

int UpgradeImage(const std::string& rootIn) {
    std::error_code ec;
    std::string root = std::filesystem::absolute(rootIn, ec).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    const std::string path = root + "/system.ini";
    // The read, change and write below all happen while this lock object lives.
    ImageLock lock;
    auto bytes = host::ReadFile(path);
    // -1 for an unreadable file or a failed write; 0 when nothing matched, and then the file is
    // left unwritten.
    if (!bytes) return -1;
    ProfileText ini(*bytes);
    int changed = 0;
    for (const char letter : {kHomeDrive, kHostRootDrive}) {
        const std::string key(1, letter);
        const std::string value = ini.Get("Drives", key).value_or("");
        const size_t colon = value.find(':');
        // Only the host folders an image was made with (absolute paths); a drive inside the image stays.
        if (colon == std::string::npos || !EqualNoCase(value.substr(0, colon), "fixed") ||
            value.compare(colon + 1, 1, "/") != 0)
            continue;
        ini.Set("Drives", key, "remote:" + value.substr(colon + 1));
        ++changed;
    }
    if (changed && !host::WriteFileAtomic(path, ini.Bytes())) return -1;
    return changed;
}

} // namespace platform
