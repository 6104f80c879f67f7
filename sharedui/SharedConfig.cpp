/*
 * Finds the shared configuration folder through a registry value and checks that the ini file it
 * names is there, then answers folder queries from that ini. LocateSharedConfig must succeed
 * first; the other methods call it silently. Only success is cached, so after the first success
 * the registry and file system are not consulted again for the location. Program folders come from
 * the "Config" section and are resolved against the configuration folder when they are relative.
 * Every result is rejected when it would not fit a caller's buffer of `size` bytes.
 */
#include "sharedui/SharedConfig.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "resources/strings.h"

const char* const kConfigKey = "SOFTWARE\\Kelvra\\Pictavo\\6.0";
const char* const kConfigValue = "ConfigDir";

namespace {

// Returns "" when s plus a terminating NUL would exceed size. With size 260, strings of up to 259
// characters pass.
std::string FitOrEmpty(const std::string& s, size_t size) {
    return s.size() + 1 > size ? std::string() : s;
}

} // namespace

bool SharedConfig::LocateSharedConfig(bool report) {
    // Only success is cached, so a failed lookup is tried again on every call and picks up a
    // registry value added later.
    if (m_located) return true;
    const unsigned flags = platform::kMbOk | platform::kMbIconWarning | platform::kMbTaskModal;
    std::string folder;
    long rc = platform::reg::QueryString(kConfigKey, kConfigValue, folder, platform::kMaxPath);
    // A value that exists but is empty counts as missing.
    if (rc != platform::kRegOk || folder.empty()) {
        if (report)
            m_ui.MessageBox(nullptr, FormatString(IDS_CONFIG_VALUE_MISSING, {kConfigKey, kConfigValue}),
                            LoadString(IDS_CONFIG_CAPTION), flags);
        return false;
    }
    // The trailing backslash is added before the file name, so the join is well formed whether or
    // not the registry value ended in one.
    folder = platform::WithTrailingBackslash(folder);
    std::string file = platform::UpperAnsi(folder + "kelvraapp.ini");
    if (!platform::FileExists(file)) {
        if (report)
            m_ui.MessageBox(nullptr, FormatString(IDS_CONFIG_FILE_MISSING, {file, kConfigKey, kConfigValue}),
                            LoadString(IDS_CONFIG_CAPTION), flags);
        m_folder.clear();
        return false;
    }
    m_folder = folder;
    m_configFile = file;
    m_located = true;
    return true;
}

std::string SharedConfig::GetConfigFolder(size_t size) {
    if (!LocateSharedConfig(false)) return {};
    return FitOrEmpty(platform::UpperAnsi(m_folder), size);
}

std::string SharedConfig::ResolveFolder(const std::string& value) const {
    // A value with a drive letter is used as it stands. Any other value is taken relative to the
    // configuration folder, and its leading backslashes are stripped so it cannot become
    // root-relative. Example: m_folder "C:\CFG\" with value "\Fonts" gives the canonical form of
    // "c:\cfg\fonts". If canonicalisation fails, the raw value is returned.
    if (platform::HasDriveLetter(value)) return value;
    std::string folder = m_folder;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    std::string relative = value;
    while (!relative.empty() && relative.front() == '\\') relative.erase(0, 1);
    auto canon = platform::CanonicalPath(platform::LowerAnsi(folder + "\\" + relative));
    return canon ? *canon : value;
}

std::string SharedConfig::GetProgramFolder(const std::string& programName, size_t size) {
    if (!LocateSharedConfig(false)) return {};
    std::string value = platform::profile::GetString(m_configFile, "Config", programName + "Dir");
    // An empty entry means the program lives in the configuration folder itself.
    std::string folder = value.empty() ? m_folder : ResolveFolder(value);
    return FitOrEmpty(platform::WithTrailingBackslash(folder), size);
}

std::string SharedConfig::GetProgramsFolder(size_t size) {
    // The programs folder is read once and cached; later calls only check it against `size`. A
    // failed location leaves m_programsRead false, so the read is tried again.
    if (!m_programsRead) {
        if (!LocateSharedConfig(false)) return {};
        std::string value = platform::profile::GetString(m_configFile, "Config", "ProgramsDir");
        m_programsFolder = platform::UpperAnsi(
            platform::WithTrailingBackslash(value.empty() ? m_folder : ResolveFolder(value)));
        m_programsRead = true;
    }
    return FitOrEmpty(m_programsFolder, size);
}

bool SharedConfig::Use3DLook(int displayColours) {
    // m_3dLook is -1 until first asked, then 0 or 1. Without a configuration the look is on, and a
    // missing "3DLook" key also means on.
    if (m_3dLook < 0) {
        m_3dLook = LocateSharedConfig(false)
                       ? (platform::profile::GetInt(m_configFile, "Debug", "3DLook", 1) != 0 ? 1 : 0)
                       : 1;
    }
    // Fewer than 16 display colours turn the look off whatever the setting, and the cached setting
    // is kept for later calls.
    return displayColours >= 16 && m_3dLook != 0;
}
