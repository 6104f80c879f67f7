/*
 * Sets up install tests around a WFontMgrApp built on a test image and a Qt UI port. It gives the
 * app empty lists and starts the session at construction. Helpers put TrueType and Type 1 files
 * into the image and build the matching FontItem records. Queries then read back what installing
 * changed: the resource count, the registry value, the ATM.INI entry and the font-change notice
 * sequence.
 */
#include "tests/support/InstallFixture.h"

#include "fontdata/tempfolders.h"
#include "platform/broadcast.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "tests/support/FontFixtures.h"

#include <cstring>
#include <stdexcept>

namespace {

// 200 zero bytes with the name at 150 and at most 40 name bytes, so at least ten zeros after it
// end the name. The offset is copied in the host's byte order.
std::string PfmBytes(const std::string& postScriptName) {
    std::string bytes(200, '\0');
    const uint32_t offset = 150; // dfDriverInfo at 139 names where the PostScript name starts
    std::memcpy(&bytes[139], &offset, 4);
    std::memcpy(&bytes[offset], postScriptName.data(), std::min<size_t>(postScriptName.size(), 40));
    return bytes;
}

} // namespace

// Replaces all five lists, releasing whatever the app held before.
void GiveEmptyLists(WFontMgrApp& app) {
    app.m_permList = std::make_unique<FontList>();
    app.m_tempList = std::make_unique<FontList>();
    app.m_groupList = std::make_unique<GroupList>();
    app.m_sourceList = std::make_unique<FontList>();
    app.m_clipboard = std::make_unique<FontList>();
}

InstallFixture::InstallFixture(bool nt)
    : image(nt), app(std::make_unique<WFontMgrApp>(ui)), permPane(app->m_permList),
      tempPane(app->m_tempList) {
    GiveEmptyLists(*app);
    // The session starts now, as it would at boot, not at the first font-table call of a test.
    platform::EnsureSession();
}

// Throws when the host lacks the DejaVu file rather than writing an empty font into the image.
void InstallFixture::PutTrueType(const std::string& windowsPath, const std::string& dejaVuFile) {
    const std::string bytes = fixtures::DejaVuFont(dejaVuFile);
    if (bytes.empty()) throw std::runtime_error("missing " + dejaVuFile);
    image.WriteFile(windowsPath, bytes);
}

// The .pfb is found by swapping the extension after the last dot, so "A.PFM" gets "A.pfb" beside
// it; its content is only a Type 1 header line.
void InstallFixture::PutType1(const std::string& pfmPath, const std::string& postScriptName,
                              bool withOutline) {
    image.WriteFile(pfmPath, PfmBytes(postScriptName));
    if (withOutline) image.WriteFile(pfmPath.substr(0, pfmPath.rfind('.')) + ".pfb", "%!PS-AdobeFont-1.0\n");
}

std::unique_ptr<FontItem> InstallFixture::TrueType(const std::string& fullName, const std::string& path) {
    auto font = std::make_unique<FontItem>();
    font->m_strFullName = fullName;
    font->m_strFilePath = path;
    font->m_nType = FT_TRUETYPE;
    return font;
}

std::unique_ptr<FontItem> InstallFixture::Type1(const std::string& fullName, const std::string& style,
                                                const std::string& pfmPath) {
    auto font = std::make_unique<FontItem>();
    font->m_strFullName = fullName;
    font->m_strStyle = style;
    font->m_strFilePath = pfmPath;
    font->m_nType = FT_TYPE1;
    return font;
}

std::string InstallFixture::FontsDir() const {
    return platform::FontsFolder();
}

std::string InstallFixture::TempFontDir() const {
    return app->ProgramFolder() + "TempFont";
}

int InstallFixture::ActiveCount(const std::string& path) {
    return platform::FontResourceCount(path);
}

std::string InstallFixture::Registration(const std::string& valueName) {
    std::string data;
    return platform::reg::QueryString(platform::FontsRegistryKey(), valueName, data) == platform::kRegOk
               ? data
               : "<none>";
}

std::string InstallFixture::AtmIniValue(const std::string& key) {
    return platform::profile::GetString("ATM.INI", "Fonts", key, "<none>");
}

uint64_t InstallFixture::NoticeSequence() {
    return platform::FontChangeSequence();
}
