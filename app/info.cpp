/*
 * Dispatches typestow-info commands by their first argument. The font and coverage commands run
 * before any image is opened because they may read a host file. Every other command needs the
 * image and gives 1 when it cannot be opened; no arguments or an unknown command give 2.
 */
#include "app/info.h"

#include "app/infofonts.h"
#include "app/infogroup.h"
#include "app/infoscan.h"

#include "platform/image.h"

#include <cstdio>

int RunInfoTool(const std::string& root, const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fputs(
            "usage: typestow-info [--root DIR] COMMAND\n"
            "  font PATH       the facts of a .ttf/.otf/.ttc/.woff(2) or .pfm file\n"
            "  coverage PATH   the Unicode blocks a font covers: name, covered, size\n"
            "  installed       the installed fonts: P or T, TTF or ATM, full name, file\n"
            "  duplicates [FOLDER]  full names that several installed files (or the folder's) provide\n"
            "  scan [--subfolders] FOLDER\n"
            "                  the fonts a Source folder lists: TTF, ATM or Other, full name, file\n"
            "  group FILE      a group file's name and fonts\n"
            "  find TEXT       the fonts of the four panes whose names hold TEXT: pane (S, P, T or\n"
            "                  G:group), type, full name, file\n",
            stderr);
        // Status 2 marks a usage error throughout the tool, and 1 a failure to open or read.
        return 2;
    }
    // A font file on the host needs no image: the command opens one only for a Windows path.
    if (args[0] == "font") return InfoFontCommand(root, args);
    if (args[0] == "coverage") return InfoCoverageCommand(root, args);
    // The image is opened once here, so each command below works on the current image.
    if (!platform::OpenImage(root)) {
        std::fprintf(stderr, "typestow-info: no system image in %s\n", root.c_str());
        return 1;
    }
    if (args[0] == "installed") return InfoInstalledCommand(args);
    if (args[0] == "duplicates") return InfoDuplicatesCommand(args);
    if (args[0] == "scan") return InfoScanCommand(args);
    if (args[0] == "group") return InfoGroupCommand(args);
    if (args[0] == "find") return InfoFindCommand(args);
    // The unknown name is printed as the terminal gave it.
    std::fprintf(stderr, "typestow-info: unknown command %s (run without arguments for the list)\n",
                 args[0].c_str());
    return 2;
}
