/*
 * Implements typestow-info's font commands. Each checks its argument count (usage, status 2) and
 * resolves paths between host and Windows forms through the image where needed. Output lines are
 * converted from the code page to UTF-8 on stdout. The installed and find commands build a
 * throwaway WFontMgrApp on a console UI and fill its lists as the program would, then walk them in
 * display order. Find also reads the settings, scans the Source folder and loads every group.
 */
#include "app/infofonts.h"

#include "app/WFontMgrApp.h"

#include "fontdata/SfntTables.h"
#include "fontdata/truetypereader.h"
#include "fontdata/type1.h"
#include "groups/groupfile.h"
#include "install/duplicates.h"
#include "install/findrows.h"
#include "install/scan.h"
#include "platform/collate.h"
#include "platform/fonttable.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/session.h"
#include "platform/text.h"
#include "properties/coverage.h"
#include "properties/infolines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Type 1 prints as ATM, TrueType as TTF, and any other type as Other.
const char* TypeText(const FontItem& font) {
    return font.m_nType == FT_TYPE1 ? "ATM" : font.m_nType == FT_TRUETYPE ? "TTF" : "Other";
}

void PrintLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::printf("%s\n", platform::AnsiToUtf8(line).c_str());
}

// Callers pass the extension already lowered, so "TTF" matches after LowerAnsi.
bool IsSfntExtension(const std::string& ext) {
    for (const char* known : {"ttf", "otf", "ttc", "otc", "woff", "woff2"})
        if (ext == known) return true;
    return false;
}

} // namespace

int InfoFontCommand(const std::string& root, const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fputs("usage: typestow-info [--root DIR] font PATH\n", stderr);
        return 2;
    }
    const std::string& given = args[1];
    const std::string ansi = platform::Utf8ToAnsi(given);
    // A drive letter decides the path's kind: only a Windows path needs the image before the file
    // opens.
    const bool windowsPath = platform::HasDriveLetter(ansi);
    if (windowsPath && !platform::OpenImage(root)) {
        std::fprintf(stderr, "typestow-info: no system image in %s\n", root.c_str());
        return 1;
    }
    const std::string ext = platform::LowerAnsi(platform::ExtensionOf(ansi));
    const bool sfnt = IsSfntExtension(ext);
    // The check goes by extension alone; the contents are not examined before opening.
    if (!sfnt && ext != "pfm") {
        std::fprintf(stderr, "typestow-info: %s is neither a TrueType or OpenType font nor a .pfm file\n",
                     given.c_str());
        return 2;
    }
    auto file = windowsPath ? platform::ReadFile::Open(ansi) : platform::ReadFile::OpenHost(given);
    if (!file) {
        std::fprintf(stderr, "typestow-info: cannot open %s\n", given.c_str());
        return 1;
    }

    FontItem item;
    item.m_strFilePath = ansi;
    // A host file is named by its Windows path when an image holds it (Z: holds every host file).
    if (!windowsPath && platform::OpenImage(root)) {
        std::error_code ec;
        const std::string host = std::filesystem::absolute(given, ec).lexically_normal().string();
        if (auto mapped = platform::WindowsPathOf(host)) item.m_strFilePath = *mapped;
    }
    if (sfnt) {
        // Every face of a collection, one after another.
        item.m_nType = FT_TRUETYPE;
        const FileSource source(*file);
        // Each face gets its own copy of the item with its index, so one face's reading does not
        // carry into the next, and a blank line separates faces. With zero faces nothing is
        // printed and the status is still 0.
        const int faces = SfntTables::CountFaces(source);
        for (int face = 0; face < faces; ++face) {
            FontItem faceItem = item;
            faceItem.m_nFaceIndex = face;
            ReadTrueTypeInfo(faceItem, source);
            if (face > 0) std::printf("\n");
            PrintLines(InfoLines(faceItem));
        }
        // Returning here means the shared print below runs only for the .pfm case.
        return 0;
    } else {
        item.m_nType = FT_TYPE1;
        if (!ReadPfmInfoFrom(item, FileSource(*file))) {
            std::fprintf(stderr, "typestow-info: %s holds no PostScript name\n", given.c_str());
            return 1;
        }
    }
    PrintLines(InfoLines(item));
    return 0;
}

int InfoCoverageCommand(const std::string& root, const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fputs("usage: typestow-info [--root DIR] coverage PATH[#FACE]\n", stderr);
        return 2;
    }
    std::string given = args[1];
    int face = 0;
    // The face suffix is taken only when one or more digits, and nothing else, follow the last
    // '#'. So "a#b.ttf" or a trailing "#" stays part of the path, while "Font.ttc#2" reads face 2
    // of "Font.ttc".
    const size_t hash = given.rfind('#');
    if (hash != std::string::npos && hash + 1 < given.size() &&
        given.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
        face = std::atoi(given.c_str() + hash + 1);
        given.resize(hash);
    }
    std::string host = given;
    const std::string ansi = platform::Utf8ToAnsi(given);
    // This maps the other way from the font command: a Windows path becomes its host path, because
    // ReadCharacterMap is handed a host path.
    if (platform::HasDriveLetter(ansi)) {
        const auto mapped = platform::OpenImage(root) ? platform::HostPath(ansi) : std::nullopt;
        if (!mapped) {
            std::fprintf(stderr, "typestow-info: %s lies on no drive of the image in %s\n", given.c_str(),
                         root.c_str());
            return 1;
        }
        host = *mapped;
    }
    const auto codes = ReadCharacterMap(host, face);
    if (!codes) {
        // The message names the argument as given, face suffix included.
        std::fprintf(stderr, "typestow-info: %s is not a font file that can be read\n", args[1].c_str());
        return 1;
    }
    for (const std::string& line : CoverageBlockLines(MeasureCoverage(*codes)))
        std::printf("%s\n", line.c_str());
    return 0;
}

int InfoDuplicatesCommand(const std::vector<std::string>& args) {
    if (args.size() > 2) {
        std::fputs("usage: typestow-info [--root DIR] duplicates [FOLDER]\n", stderr);
        return 2;
    }
    std::string folder;
    // Without FOLDER only the installed files are checked, and an empty folder is passed on.
    if (args.size() == 2) {
        folder = platform::Utf8ToAnsi(args[1]);
        if (!platform::HasDriveLetter(folder)) {
            std::error_code ec;
            const auto mapped =
                platform::WindowsPathOf(std::filesystem::absolute(args[1], ec).lexically_normal().string());
            if (!mapped) {
                std::fprintf(stderr, "typestow-info: %s lies on no drive of the image\n", args[1].c_str());
                return 1;
            }
            folder = *mapped;
        }
        // The existence test comes after mapping, so a host folder outside every drive has already
        // failed with 1.
        if (!platform::FolderExists(folder)) {
            std::fprintf(stderr, "typestow-info: no folder %s\n", args[1].c_str());
            return 1;
        }
    }
    // The session is readied only after the arguments pass, so a usage error starts nothing.
    platform::EnsureSession();
    PrintLines(DuplicateLines(FindDuplicates(folder)));
    return 0;
}

int InfoInstalledCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fputs("usage: typestow-info [--root DIR] installed\n", stderr);
        return 2;
    }
    platform::EnsureSession();
    platform::ConsoleUi ui;
    WFontMgrApp app(ui);
    app.m_bFontsChanged = 1;
    app.RefreshInstalledFonts();
    std::vector<std::string> lines;
    auto list = [&](const FontList& fonts, const char* where) {
        for (const FontItem* f : InDisplayOrder(fonts)) {
            // A temporary font is listed from the session by its name alone (the window learns its
            // file when it tidies the TempFont folder, which this tool must not do): the session
            // knows the file that holds it.
            std::string file = f->m_strFilePath;
            // Only a TrueType entry without a file is looked up, and the first of the session's
            // files for that full name is shown. With none, the file column stays empty.
            if (file.empty() && f->m_nType == FT_TRUETYPE)
                if (const auto files = platform::ActiveFilesOfFullName(f->m_strFullName); !files.empty())
                    file = files.front();
            lines.push_back(std::string(where) + "\t" + (f->m_nType == FT_TYPE1 ? "ATM" : "TTF") + "\t" +
                            f->m_strFullName + "\t" + file);
        }
    };
    // Permanent rows come before temporary ones, each tagged by the list it came from.
    list(*app.m_permList, "P");
    list(*app.m_tempList, "T");
    PrintLines(lines);
    return 0;
}

int InfoFindCommand(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fputs("usage: typestow-info [--root DIR] find TEXT\n", stderr);
        return 2;
    }
    const FindText find(platform::Utf8ToAnsi(args[1]));
    platform::EnsureSession();
    platform::ConsoleUi ui;
    WFontMgrApp app(ui);
    // The panes as the program would fill them: the settings name the Source folder and whether it
    // shows file names.
    if (!app.Config().LocateSharedConfig(false)) {
        std::fputs("typestow-info: the image has no shared configuration\n", stderr);
        return 1;
    }
    app.ReadSettings();
    // Fresh empty lists are made here because the refresh, scan and group load below fill them
    // through these pointers.
    app.m_permList = std::make_unique<FontList>();
    app.m_tempList = std::make_unique<FontList>();
    app.m_sourceList = std::make_unique<FontList>();
    app.m_groupList = std::make_unique<GroupList>();
    app.m_bFontsChanged = 1;
    app.RefreshInstalledFonts();
    ScanSourceFolder(app.m_strLastFolder);
    LoadAllGroups(*app.m_groupList);

    std::vector<std::string> lines;
    auto line = [&](const std::string& pane, const FontItem& font) {
        lines.push_back(pane + "\t" + TypeText(font) + "\t" + font.m_strFullName + "\t" + font.m_strFilePath);
    };
    auto pane = [&](const FontList& fonts, const char* where, bool fileNames) {
        for (const FontItem* f : InDisplayOrder(fonts))
            if (IsFound(*f, find, fileNames)) line(where, *f);
    };
    // Only the Source pane matches file names, and only when the settings show them; the installed
    // panes match names alone.
    pane(*app.m_sourceList, "S", app.m_bViewFileNames != 0);
    pane(*app.m_permList, "P", false);
    pane(*app.m_tempList, "T", false);
    // Groups in the pane's order of their names.
    std::vector<const FontGroup*> groups;
    for (const FontGroup* group : *app.m_groupList) groups.push_back(group);
    // The stable sort keeps groups whose names compare equal regardless of case in the list's own
    // order.
    std::stable_sort(groups.begin(), groups.end(), [](const FontGroup* a, const FontGroup* b) {
        return platform::CompareStringAnsiNoCase(a->m_strName, b->m_strName) < 0;
    });
    for (const FontGroup* group : groups) {
        // A group whose own name holds the text lists all its fonts; otherwise only its matching
        // fonts appear. Each is tagged "G:" plus the group name.
        const bool everyFont = find.IsIn(group->m_strName);
        for (const FontItem* f : InDisplayOrder(*group->m_pFonts))
            if (everyFont || IsFound(*f, find, false)) line("G:" + group->m_strName, *f);
    }
    PrintLines(lines);
    return 0;
}
