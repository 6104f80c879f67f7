/*
 * Places an icon for a group: on Windows NT an item dropped onto a Program Manager group window,
 * otherwise a .LNK shortcut whose target is the group file with an install switch. When the
 * shortcut goes to the default desktop, a .desktop launcher is also written on the host.
 * PlaceGroupIcon looks the group up by name and picks the route. GroupShellDragFile and
 * GroupShellDragLauncher reuse the same pieces to make the files a Ctrl-drag carries, in the
 * image's temporary folder. Every shortcut path comes from GroupShortcutPath.
 */
#include "groups/groupicon.h"

#include "app/WFontMgrApp.h"
#include "groups/GroupPane.h"
#include "groups/groupfile.h"
#include "platform/curdir.h"
#include "platform/desktopentry.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/shelllink.h"
#include "platform/text.h"
#include "resources/strings.h"

#include <cstdio>

namespace {

// Stops at three characters, so a drive root such as "C:\" keeps its backslash, while "D:\Links\\"
// becomes "D:\Links".
std::string WithoutTrailingBackslash(std::string folder) {
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

} // namespace

const char* GroupIconSwitch(int mode) {
    return mode == 1 ? "/P" : mode == 2 ? "/T" : "/Q";
}

std::string DefaultShortcutFolder() {
    // Example: a system folder "c:\windows\system" becomes "C:\WINDOWS\SYSTEM", is cut to
    // "C:\WINDOWS\" and gives "C:\WINDOWS\Desktop". Without "SYSTEM", the whole folder is kept and
    // a backslash is added before "Desktop".
    std::string folder = platform::UpperAnsi(platform::CurrentImage().SystemDir());
    const size_t at = folder.find("SYSTEM");
    if (at != std::string::npos) folder.resize(at);
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + "Desktop";
}

std::string GroupShortcutPath(const FontGroup& group, const std::string& folder) {
    // Trailing backslashes are stripped and exactly one is put back, so "D:\Links\\" and
    // "D:\Links" both give "D:\Links\<name>.LNK".
    std::string base = WithoutTrailingBackslash(folder.empty() ? DefaultShortcutFolder() : folder);
    if (base.empty() || base.back() != '\\') base += '\\';
    return base + group.m_strName + ".LNK";
}

int MakeGroupShortcut(int mode, const FontGroup& group, const std::string& folder) {
    // The name becomes a file name: one that would climb out of the folder (read from a damaged or
    // foreign group file) makes no shortcut.
    if (group.m_strName.empty() || !IsValidGroupName(group.m_strName) || group.m_strName == "." ||
        group.m_strName == "..")
        return 0;
    platform::ShellLink link;
    link.target = group.m_strPath;
    link.arguments = GroupIconSwitch(mode);
    link.workingFolder = platform::GetCurrentDirectory();
    link.description = std::string(LoadString(IDS_SHORTCUT_TO)) + group.m_strName;
    // The size recorded in the link is that of the first file found at the target path; when none
    // is found the field is left as the link has it.
    auto found = platform::FindFiles(group.m_strPath);
    if (!found.empty()) link.targetSize = static_cast<uint32_t>(found.front().size);
    // The drive type is asked of the path's first two characters, e.g. "C:".
    if (platform::HasDriveLetter(group.m_strPath))
        link.driveType = platform::GetDriveType(group.m_strPath.substr(0, 2));
    return platform::WriteShellLink(GroupShortcutPath(group, folder), link) ? 1 : 0;
}

std::string WriteGroupLauncher(const FontGroup& group, const std::string& target,
                               const std::string& hostFolder) {
    const std::string name = platform::AnsiToUtf8(group.m_strName);
    // The UTF-8 name becomes a host file name, so a name holding '/' or naming "." or ".." makes
    // no launcher.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return {};
    // A target that the image cannot map to a host path gives no launcher.
    if (!platform::HostPath(target)) return {};
    platform::desktop::Launcher launcher;
    launcher.name = name;
    launcher.comment = "Installs the font group " + name;
    launcher.argv = {platform::desktop::SystemToolPath(), "--root", platform::CurrentImage().Root(), "open",
                     platform::AnsiToUtf8(target)};
    launcher.icon = "typestow";
    const std::string path = hostFolder + "/" + name + ".desktop";
    return platform::desktop::WriteLauncher(path, launcher) ? path : std::string();
}

int ChooseProgramManagerGroup(const std::vector<platform::progman::Group>& groups, const std::string& title) {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].title == title) return static_cast<int>(i);
    return groups.empty() ? -1 : 0;
}

DropPoint ProgramManagerDropPoint(const platform::progman::Group& group) {
    // Example with 32-pixel icons and a 20-pixel menu: an open window at (100,50) takes the drop
    // at (132,102), one icon in and below the menu. A minimised one takes it at (116,66), the
    // centre of its icon.
    const int cx = platform::GetSystemMetrics(platform::kSmCxIcon);
    const int cy = platform::GetSystemMetrics(platform::kSmCyIcon);
    if (group.iconic) return {group.rect.left + cx / 2, group.rect.top + cy / 2};
    return {group.rect.left + cx, group.rect.top + platform::GetSystemMetrics(platform::kSmCyMenu) + cy};
}

std::string ProgramManagerItemText(int mode, const FontGroup& group) {
    return "\"" + group.m_strPath + "\"  " + GroupIconSwitch(mode);
}

int DropOnProgramManager(int mode, const FontGroup& group) {
    if (!platform::progman::IsRunning()) return 0;
    const auto groups = platform::progman::Groups();
    // The window chosen is the one titled like the app's m_strGroupIconFolder.
    const int index = ChooseProgramManagerGroup(groups, TheApp().m_strGroupIconFolder);
    if (index < 0) return 0;
    const DropPoint point = ProgramManagerDropPoint(groups[static_cast<size_t>(index)]);
    const std::string block =
        platform::MakeDropFiles(point.x, point.y, true, {ProgramManagerItemText(mode, group)});
    return platform::progman::PostDropFiles(static_cast<size_t>(index), block) ? 1 : 0;
}

int PlaceGroupIcon(const GroupJob& job, const std::string& name, const std::string& folder) {
    WFontMgrApp& app = TheApp();
    const FontGroup* group = app.m_groupList ? FindGroupByName(*app.m_groupList, name) : nullptr;
    if (!group) return 0;
    const int ok = platform::CurrentImage().IsNT() ? DropOnProgramManager(job.m_nMode, *group)
                                                   : MakeGroupShortcut(job.m_nMode, *group, folder);
    // The image's desktop is seen by nobody: the host's desktop gets a launcher of the same icon.
    if (ok && folder.empty() && !platform::CurrentImage().IsNT() && platform::desktop::LaunchersEnabled() &&
        WriteGroupLauncher(*group, GroupShortcutPath(*group), platform::desktop::UserDesktopFolder()).empty())
        std::fprintf(stderr, "typestow: cannot put a launcher of the group on the desktop (%s)\n",
                     platform::desktop::UserDesktopFolder().c_str());
    // A launcher that cannot be written is only reported on stderr; the result and the error
    // message depend on the icon alone.
    if (!ok)
        app.Ui().MessageBox(app.Ui().ActiveWindow(), LoadString(IDS_GROUP_ICON_FAILED),
                            LoadString(IDS_CAPTION_ERROR), platform::kMbOk | platform::kMbIconError);
    return ok;
}

std::string GroupShellDragFile(const FontGroup& group) {
    const platform::Image& image = platform::CurrentImage();
    if (image.IsNT()) return group.m_strPath;
    // The shortcut goes to the temporary folder, or to the system folder when the image has none.
    // It is made in mode 3, so its switch is "/Q".
    std::string folder = image.TempDir().empty() ? image.SystemDir() : image.TempDir();
    folder = WithoutTrailingBackslash(folder);
    const std::string path = GroupShortcutPath(group, folder);
    // An earlier shortcut of that name is removed first, so nothing is left at the path when the
    // new one cannot be written.
    if (platform::FileExists(path)) platform::DeleteFile(path);
    GroupJob job;
    job.m_nMode = 3;
    // PlaceGroupIcon finds the group again by name in the app's list and shows the error message
    // itself on failure.
    if (!PlaceGroupIcon(job, group.m_strName, folder)) return {};
    return path;
}

std::string GroupShellDragLauncher(const FontGroup& group, const std::string& dragFile) {
    const platform::Image& image = platform::CurrentImage();
    // Uses the same folder choice as GroupShellDragFile, so the launcher lies beside the shortcut,
    // but as a host path.
    const std::string temp = image.TempDir().empty() ? image.SystemDir() : image.TempDir();
    const std::optional<std::string> folder = platform::HostPath(WithoutTrailingBackslash(temp));
    if (!folder || dragFile.empty()) return {};
    return WriteGroupLauncher(group, dragFile, *folder);
}

int DropGroupFileOnProgramManager(size_t groupIndex, DropPoint point, const FontGroup& group) {
    // Unlike ProgramManagerItemText, the item is the bare file path, and the point is where the
    // drag was released.
    const std::string block = platform::MakeDropFiles(point.x, point.y, true, {group.m_strPath});
    return platform::progman::PostDropFiles(groupIndex, block) ? 1 : 0;
}
