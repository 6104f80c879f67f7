/*
 * Builds the status-line details for a selected font row and caches which installed files share a
 * full name. FontStatusDetails joins the font's kind, its file and folder, and for an installed
 * font the same-name list that the caller obtains from SameNameFiles::OthersOf. The cache is
 * rebuilt from the duplicate finder when the platform's font-change sequence has moved on or after
 * Forget.
 */
#include "app/statusdetails.h"

#include "fontdata/flavour.h"
#include "install/duplicates.h"
#include "platform/broadcast.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "resources/strings.h"

namespace {

// A folder as the user reads it: without the backslash after it, except at a drive's root.
std::string ShownFolder(const std::string& path) {
    std::string folder = platform::FolderOf(path);
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return platform::AnsiToUtf8(folder);
}

// A path with the file's real name, where the code page needed an alias.
std::string ShownPath(const std::string& path) {
    std::string folder = platform::AnsiToUtf8(platform::FolderOf(path));
    // Only the folder part goes through the ANSI to UTF-8 conversion; HostNameOf supplies the name
    // part.
    return folder + platform::HostNameOf(path);
}

} // namespace

std::string FontKindText(const FontItem& font) {
    switch (font.m_nType) {
    case FT_TRUETYPE:
        return FlavourText(font);
    case FT_TYPE1:
        return LoadString(IDS_STATUS_TYPE1);
    default:
        return LoadString(IDS_UNKNOWN);
    }
}

std::string FontStatusDetails(const FontItem& font, bool installed,
                              const std::vector<std::string>& sameName) {
    // FontKindText's result is treated as ANSI text and converted before it is joined.
    std::string text = " " + platform::AnsiToUtf8(FontKindText(font)) + "; ";
    if (font.m_strFilePath.empty())
        text += LoadString(IDS_UNKNOWN);
    else
        text += FormatString(IDS_STATUS_FILE_IN_FOLDER,
                             {platform::HostNameOf(font.m_strFilePath), ShownFolder(font.m_strFilePath)});
    if (!installed) return text;
    text += "; ";
    // With three other files, the text names the first and gives 2 as the count of the rest.
    if (sameName.empty())
        text += LoadString(IDS_STATUS_NAME_ALONE);
    else if (sameName.size() == 1)
        text += FormatString(IDS_STATUS_SAME_NAME, {ShownPath(sameName.front())});
    else
        text += FormatString(IDS_STATUS_SAME_NAME_MORE,
                             {ShownPath(sameName.front()), std::to_string(sameName.size() - 1)});
    return text;
}

std::vector<std::string> SameNameFiles::OthersOf(const FontItem& font) {
    const uint64_t sequence = platform::FontChangeSequence();
    // The cache is rebuilt on first use, after Forget, or when the font-change sequence differs
    // from the one recorded at the last rebuild.
    if (!m_bValid || sequence != m_nSequence) {
        m_files.clear();
        // The versions of the files are not needed here, and reading them costs most of the time.
        for (const DuplicateFont& duplicate : FindDuplicates({}, false))
            for (const DuplicateFile& file : duplicate.files)
                m_files[duplicate.fullName].push_back(file.path);
        m_nSequence = sequence;
        m_bValid = true;
    }
    std::vector<std::string> others;
    const auto it = m_files.find(font.m_strFullName);
    if (it == m_files.end()) return others;
    // The font's own file is dropped by a case-insensitive path comparison, so a name found only
    // in that file gives an empty list.
    for (const std::string& path : it->second)
        if (!platform::EqualNoCase(path, font.m_strFilePath)) others.push_back(path);
    return others;
}
