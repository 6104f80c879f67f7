/*
 * Prints a group file as the program reads it: its name on the first line, then one tab-separated
 * line per font. The command checks its one argument and opens the file either through the image
 * (a path with a drive letter) or straight from the host. It then creates an application object
 * before calling ReadGroupFile, so the application must exist by the time the group is read.
 * AppForGroupFiles yields no object when an application already exists.
 */
#include "app/infogroup.h"

#include "app/WFontMgrApp.h"
#include "groups/groupfile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace {

std::string TypeText(FontType type) {
    if (type == FT_TRUETYPE) return "TTF";
    if (type == FT_TYPE1) return "ATM";
    // Any other type is printed as its number, so an unknown type stays visible instead of passing
    // for one of the two known ones.
    return std::to_string(static_cast<int32_t>(type));
}

} // namespace

std::unique_ptr<WFontMgrApp> AppForGroupFiles(platform::UiPort& ui) {
    // Returns nullptr when an application already exists, so a second one is never created; the
    // caller keeps the returned object alive while group files are read.
    if (HasApp()) return nullptr;
    auto app = std::make_unique<WFontMgrApp>(ui);
    // The result of LocateSharedConfig is not checked here, so a missing shared configuration does
    // not stop the command.
    app->Config().LocateSharedConfig(false);
    return app;
}

int InfoGroupCommand(const std::vector<std::string>& args) {
    // args[0] is the subcommand word and args[1] the file; any other count prints the usage and
    // returns 2, leaving 1 for a file that cannot be opened.
    if (args.size() != 2) {
        std::fputs("usage: typestow-info group FILE\n", stderr);
        return 2;
    }
    // A Windows path of the image, or a host path.
    const std::string ansi = platform::Utf8ToAnsi(args[1]);
    std::unique_ptr<platform::ReadFile> file;
    std::string path;
    if (platform::HasDriveLetter(ansi)) {
        file = OpenGroupFile(ansi);
        path = ansi;
    } else {
        file = platform::ReadFile::OpenHost(args[1]);
        auto windows = platform::WindowsPathOf(args[1]);
        // Without a drive letter the host file is opened, and its path is mapped to the image's
        // Windows path; when no drive covers it, the ANSI text of the argument is used as the
        // path.
        path = windows ? *windows : platform::Utf8ToAnsi(args[1]);
        // A host file over kMaxGroupFileSize is dropped here and so reports "cannot open" with
        // status 1, as a missing file does.
        if (file && file->Size() > kMaxGroupFileSize) file.reset();
    }
    if (!file) {
        std::fprintf(stderr, "typestow-info: cannot open %s\n", args[1].c_str());
        return 1;
    }
    // The group is read as the program reads it, with any path rewrite the settings still ask for.
    platform::ConsoleUi ui;
    // Held until the function returns, so it outlives ReadGroupFile; nullptr when an application
    // already existed.
    const std::unique_ptr<WFontMgrApp> app = AppForGroupFiles(ui);
    FontGroup group;
    ReadGroupFile(*file, path, group);
    std::string out = platform::AnsiToUtf8(group.m_strName) + "\n";
    // Type, full name, style and path are each converted from ANSI to UTF-8, and the whole text
    // goes out in one fputs.
    for (const FontItem* font : *group.m_pFonts)
        out += TypeText(font->m_nType) + "\t" + platform::AnsiToUtf8(font->m_strFullName) + "\t" +
               platform::AnsiToUtf8(font->m_strStyle) + "\t" + platform::AnsiToUtf8(font->m_strFilePath) +
               "\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
