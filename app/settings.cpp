// The settings store: "typestow.ini" in the program folder, read once at start-up and written once
// at shut-down.
#include "app/WFontMgrApp.h"

#include "platform/files.h"
#include "platform/image.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "resources/strings.h"

#include <iterator>
#include <optional>

namespace {
const char* const kSection = "config";
// The main window's place, written once the window has been open.
const char* const kWindowKeys[] = {"WindowLeft", "WindowTop", "WindowWidth", "WindowHeight"};
} // namespace

void WFontMgrApp::ReadSettings() {
    namespace profile = platform::profile;
    m_strSettingsPath = ProgramFolder() + "typestow.ini";
    m_nViewType = static_cast<int>(profile::GetInt(m_strSettingsPath, kSection, "ViewType", 1));
    m_bViewFileNames = static_cast<int>(profile::GetInt(m_strSettingsPath, kSection, "ViewFileNames", 0));
    m_bShowWarnings = profile::GetInt(m_strSettingsPath, kSection, "ShowWarnings", 1) != 0 ? 1 : 0;
    m_bScanSubfolders = profile::GetInt(m_strSettingsPath, kSection, "ScanSubfolders", 0) != 0 ? 1 : 0;

    const auto& image = platform::CurrentImage();
    profile::GetString(m_strSettingsPath, kSection, "LastFolder", image.SystemDir(), m_strLastFolder, 260);
    if (platform::FileAttributes(m_strLastFolder) == platform::kInvalidAttributes) {
        if (m_bShowWarnings)
            m_ui.MessageBox(m_ui.ActiveWindow(), LoadString(IDS_FOLDER_INVALID),
                            LoadString(IDS_CAPTION_WARNING), platform::kMbOk | platform::kMbIconWarning);
        m_strLastFolder = image.WindowsDir();
    }
    profile::GetString(m_strSettingsPath, kSection, "GroupIconFolder", "Startup", m_strGroupIconFolder, 260);
    profile::GetString(m_strSettingsPath, kSection, "WaterfallText", LoadString(IDS_SAMPLE_TEXT),
                       m_strWaterfallText, 260);
    m_bShowPreviews = profile::GetInt(m_strSettingsPath, kSection, "ShowPreviews", 0) != 0 ? 1 : 0;
    m_bStatusDetails = profile::GetInt(m_strSettingsPath, kSection, "StatusDetails", 0) != 0 ? 1 : 0;
    // The window's place counts only when all four values are there and the size is a size.
    const auto entries = profile::Entries(m_strSettingsPath, kSection);
    int found = 0;
    for (const char* key : kWindowKeys)
        for (const auto& [name, value] : entries)
            if (platform::CompareNoCase(name, key) == 0) ++found;
    m_nWindowLeft = static_cast<int>(profile::GetInt(m_strSettingsPath, kSection, "WindowLeft", 0));
    m_nWindowTop = static_cast<int>(profile::GetInt(m_strSettingsPath, kSection, "WindowTop", 0));
    m_nWindowWidth = static_cast<int>(profile::GetInt(m_strSettingsPath, kSection, "WindowWidth", 0));
    m_nWindowHeight = static_cast<int>(profile::GetInt(m_strSettingsPath, kSection, "WindowHeight", 0));
    m_bHasWindowPlace = found == 4 && m_nWindowWidth > 0 && m_nWindowHeight > 0 && m_nWindowWidth < 100000 &&
                        m_nWindowHeight < 100000;
}

void WFontMgrApp::WriteSettings() {
    namespace profile = platform::profile;
    // A failed write at shut-down is not reported.
    profile::Write(m_strSettingsPath, kSection, std::string("LastFolder"), m_strLastFolder);
    profile::Write(m_strSettingsPath, kSection, std::string("ViewType"), std::to_string(m_nViewType));
    profile::Write(m_strSettingsPath, kSection, std::string("ViewFileNames"),
                   std::to_string(m_bViewFileNames));
    profile::Write(m_strSettingsPath, kSection, std::string("ShowWarnings"),
                   std::string(m_bShowWarnings ? "1" : "0"));
    profile::Write(m_strSettingsPath, kSection, std::string("GroupIconFolder"), m_strGroupIconFolder);
    // A settings file that never had the setting keeps the keys it always had.
    if (m_bScanSubfolders ||
        profile::GetInt(m_strSettingsPath, kSection, "ScanSubfolders", -1) != static_cast<unsigned>(-1))
        profile::Write(m_strSettingsPath, kSection, std::string("ScanSubfolders"),
                       std::string(m_bScanSubfolders ? "1" : "0"));
    // Only a text of the user's own is kept; the sample sentence leaves the file as it was.
    const bool ownText = m_strWaterfallText != LoadString(IDS_SAMPLE_TEXT);
    profile::Write(m_strSettingsPath, kSection, std::string("WaterfallText"),
                   ownText ? std::optional<std::string>(m_strWaterfallText) : std::nullopt);
    // Off is the default and leaves no key behind.
    profile::Write(m_strSettingsPath, kSection, std::string("ShowPreviews"),
                   m_bShowPreviews ? std::optional<std::string>("1") : std::nullopt);
    profile::Write(m_strSettingsPath, kSection, std::string("StatusDetails"),
                   m_bStatusDetails ? std::optional<std::string>("1") : std::nullopt);
    if (m_bHasWindowPlace) {
        const int values[] = {m_nWindowLeft, m_nWindowTop, m_nWindowWidth, m_nWindowHeight};
        for (size_t i = 0; i < std::size(kWindowKeys); ++i)
            profile::Write(m_strSettingsPath, kSection, std::string(kWindowKeys[i]),
                           std::to_string(values[i]));
    }
}
