/*
 * Lists the fonts in one folder as the program's Source scan finds them, one tab-separated line
 * per font: type, full name and file path, in UTF-8. A folder given without a drive letter is
 * first mapped to the Windows path of the image drive that covers it. Then an application object
 * gets a fresh source list and the subfolder flag. ScanSourceFolder fills that list, and the loop
 * prints it.
 */
#include "app/infoscan.h"

#include "app/WFontMgrApp.h"
#include "install/scan.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

const char* TypeText(FontType type) {
    switch (type) {
    case FT_TRUETYPE:
        return "TTF";
    case FT_TYPE1:
        return "ATM";
    default:
        return "Other";
    }
}

} // namespace

int InfoScanCommand(const std::vector<std::string>& args) {
    // --subfolders is accepted only as the sole option before the folder, so args is either {scan,
    // FOLDER} or {scan, --subfolders, FOLDER}.
    const bool subfolders = args.size() == 3 && args[1] == "--subfolders";
    if (args.size() != 2 && !subfolders) {
        std::fputs("usage: typestow-info [--root DIR] scan [--subfolders] FOLDER\n", stderr);
        return 2;
    }
    const std::string& given = args.back();
    std::string folder = platform::Utf8ToAnsi(given);
    if (!platform::HasDriveLetter(folder)) {
        // A host folder is scanned through the drive of the image it lies on: the image's own drives
        // first, else Z:, the host's root folder.
        std::error_code ec;
        std::string host = std::filesystem::absolute(given, ec).lexically_normal().string();
        while (host.size() > 1 && host.back() == '/') host.pop_back();
        auto windowsPath = platform::WindowsPathOf(host);
        if (!windowsPath) {
            std::fprintf(
                stderr,
                "typestow-info: %s lies on no drive of the image (an image made by \"typestow-system "
                "init\" has Z: on /)\n",
                given.c_str());
            return 1;
        }
        folder = *windowsPath;
    }

    platform::ConsoleUi ui;
    WFontMgrApp app(ui);
    // ScanSourceFolder takes only the folder; the list it fills and the subfolder flag are the
    // ones set on app here, and the loop below reads the results back from app.
    app.m_sourceList = std::make_unique<FontList>();
    app.m_bScanSubfolders = subfolders ? 1 : 0;
    ScanSourceFolder(folder);
    for (const FontItem* font : *app.m_sourceList)
        std::printf("%s\t%s\t%s\n", TypeText(font->m_nType),
                    platform::AnsiToUtf8(font->m_strFullName).c_str(),
                    platform::AnsiToUtf8(font->m_strFilePath).c_str());
    return 0;
}
