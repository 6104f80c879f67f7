#pragma once
// The system image: one host folder holding a Windows-style installation. Every Windows path,
// registry access and font-table call of the program goes through the image opened here.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// GetDriveType numbers.
enum DriveType : unsigned {
    kDriveUnknown = 0,
    kDriveNoRoot = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveRemote = 4,
    kDriveCdRom = 5,
    kDriveRamDisk = 6,
};

struct DriveInfo {
    char letter = 'C'; // upper case
    unsigned type = kDriveFixed;
    std::string hostDir; // absolute host folder, no trailing slash
};

const char* DriveTypeName(unsigned type);
std::optional<unsigned> DriveTypeFromName(const std::string& name);

class Image {
public:
    Image() = default;
    // Reads <root>/system.ini; nullopt when the folder holds no image.
    static std::optional<Image> Load(const std::string& root);

    const std::string& Root() const { return m_root; }
    bool IsValid() const { return !m_root.empty(); }
    bool IsNT() const { return m_nt; }
    unsigned MajorVersion() const { return m_major; }
    unsigned MinorVersion() const { return m_minor; }
    unsigned Build() const { return m_build; }
    const std::string& Processor() const { return m_processor; }
    // Windows paths without a trailing backslash, as the Win32 calls give them.
    const std::string& WindowsDir() const { return m_windowsDir; }
    const std::string& SystemDir() const { return m_systemDir; }
    const std::string& TempDir() const { return m_tempDir; }
    const std::vector<DriveInfo>& Drives() const { return m_drives; }
    const DriveInfo* Drive(char letter) const;

    std::string SystemIniPath() const { return m_root + "/system.ini"; }
    std::string RegistryPath() const { return m_root + "/registry.reg"; }
    std::string SessionDir() const { return m_root + "/session"; }
    // Service flags live in system.ini [Services] and are read afresh each time, since another
    // program (typestow-system) may flip them while this one runs.
    bool ServiceFlag(const std::string& name) const;
    bool SetServiceFlag(const std::string& name, bool on) const;
    // The image's connection to the host's desktop, system.ini [Host], read afresh likewise.
    bool HostFlag(const std::string& name) const;
    bool SetHostFlag(const std::string& name, bool on) const;

private:
    std::string m_root;
    bool m_nt = false;
    unsigned m_major = 4, m_minor = 0, m_build = 950;
    std::string m_processor = "586";
    std::string m_windowsDir, m_systemDir, m_tempDir;
    std::vector<DriveInfo> m_drives;
};

// The image this process works on. Empty (no drives, nothing resolves) until one is opened.
const Image& CurrentImage();
bool OpenImage(const std::string& root);
// $TYPESTOW_SYSTEM when set, else $XDG_DATA_HOME/typestow/system, else ~/.local/share/typestow/system.
std::string ImageRootFromEnvironment();

struct ImageOptions {
    bool nt = false;
    // Host folder mapped as drive H:, empty for none.
    std::string homeDrive;
    // Drive Z: on the host's root folder, so that every host folder has a Windows path.
    bool hostRootDrive = false;
    // [Host] FontBridge and DesktopLaunchers: the image's fonts and group icons reach the host's
    // desktop. Off for throw-away images, so that they never touch the user's fonts or desktop.
    bool hostDesktop = false;
};
// The host's root folder as a drive, and the user's home folder.
constexpr char kHostRootDrive = 'Z';
constexpr char kHomeDrive = 'H';
// The user's own image: H: on the home folder, Z: on the host's root folder, connected to the desktop.
ImageOptions DefaultImageOptions();
// What CreateImage did: made the image, or not and why.
struct CreateImageResult {
    bool ok = false;
    std::string error; // set when not ok
    explicit operator bool() const { return ok; }
};
// Creates an image with drives, folders, registry and the configuration files; sample fonts are
// added by the set-up script. Fails when the folder already holds an image.
CreateImageResult CreateImage(const std::string& root, const ImageOptions& options);
// Brings an image made by an older version up to date: H: and Z: on host folders become remote
// drives. The number of drives changed, or -1 when the image cannot be read or written.
int UpgradeImage(const std::string& root);

} // namespace platform
