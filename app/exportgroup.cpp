/*
 * Runs the export-group command. Both arguments become Windows paths, and the group file is read
 * through a temporary application object so the program's own reading rules apply. The group is
 * then exported to a folder, or to a zip named after the group. Errors go to stderr and give
 * status 1; a wrong argument count gives 2.
 */
#include "app/exportgroup.h"

#include "app/WFontMgrApp.h"
#include "app/infogroup.h"
#include "groups/GroupPane.h"
#include "groups/groupexport.h"
#include "groups/groupfile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// A Windows path as given, or the Windows path of a host path (Z: holds the whole host).
std::string WindowsPathOfArgument(const std::string& given) {
    // A path with a drive letter passes through. Any other path is made absolute against the
    // working directory, and an empty result means no drive of the image holds it.
    if (platform::HasDriveLetter(given)) return given;
    std::error_code ec;
    const std::string host =
        std::filesystem::absolute(platform::AnsiToUtf8(given), ec).lexically_normal().string();
    const auto mapped = platform::WindowsPathOf(host);
    return mapped ? *mapped : std::string();
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "typestow-system: %s\n", platform::AnsiToUtf8(text).c_str());
    return 1;
}

} // namespace

int RunExportGroupTool(const std::vector<std::string>& args) {
    // args[0] is the command name itself, so FILE and DIR are args[1] and args[2].
    const bool zip = args.size() == 4 && args[3] == "--zip";
    if (args.size() != 3 && !zip) {
        std::fputs("usage: typestow-system [--root DIR] export-group FILE DIR [--zip]\n", stderr);
        return 2;
    }
    const std::string groupPath = WindowsPathOfArgument(args[1]);
    const std::string folder = WindowsPathOfArgument(args[2]);
    if (groupPath.empty()) return Fail(args[1] + " lies on no drive of the image");
    if (folder.empty()) return Fail(args[2] + " lies on no drive of the image");
    auto file = platform::ReadFile::Open(groupPath);
    if (!file) return Fail("cannot open " + groupPath);
    // Read as the program reads it, with the settings' path rewrite and the copies beside the file.
    platform::ConsoleUi ui;
    const std::unique_ptr<WFontMgrApp> app = AppForGroupFiles(ui);
    FontGroup group;
    ReadGroupFile(*file, groupPath, group);
    std::string target = folder;
    if (zip) {
        // Example: folder "C:\Out" and group "Serif" give "C:\Out\Serif.zip". An invalid or empty
        // group name falls back to "Group.zip".
        if (!target.empty() && target.back() != '\\') target += '\\';
        target +=
            (IsValidGroupName(group.m_strName) && !group.m_strName.empty() ? group.m_strName : "Group") +
            ".zip";
    }
    const GroupExport result = zip ? ExportGroupToZip(group, target) : ExportGroupToFolder(group, target);
    if (!result.ok) return Fail(result.error);
    // A zip export prints the zip's path, a folder export the copied group file; each exported
    // font file follows on its own line.
    std::printf("%s\n", platform::AnsiToUtf8(zip ? target : result.groupFile).c_str());
    for (const std::string& name : result.files) std::printf("%s\n", platform::AnsiToUtf8(name).c_str());
    return 0;
}
