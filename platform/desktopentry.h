#pragma once
// Launchers on the host's desktop: freedesktop.org desktop entries (.desktop files) whose command
// runs one of our programs. Text here is UTF-8, as the host's files are.
#include <optional>
#include <string>
#include <vector>

namespace platform::desktop {

// The user's desktop folder: XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (as
// "xdg-user-dir DESKTOP" reads it), else ~/Desktop.
std::string UserDesktopFolder();

// True when the current image puts launchers on the host's desktop (system.ini [Host]
// DesktopLaunchers); images made for tests leave the user's desktop alone.
bool LaunchersEnabled();

// typestow-system as a launcher should run it: $TYPESTOW_SYSTEM_TOOL, else the one beside this
// program, else the name alone (found on the PATH).
std::string SystemToolPath();

// The Exec value of a command line: each argument quoted where it needs it, "%" doubled, and the
// value escaped as a desktop entry string. Nullopt when an argument holds a line end, which no
// Exec line can carry.
std::optional<std::string> ExecLine(const std::vector<std::string>& argv);
// The arguments of an Exec value as a launcher would run them (field codes are kept as they are).
// Nullopt for a malformed value (an open quote, a stray escape).
std::optional<std::vector<std::string>> SplitExecLine(const std::string& value);

struct Launcher {
    std::string name;
    std::string comment;
    std::vector<std::string> argv;
    std::string icon;
};
// Writes the launcher (replacing one of that name), executable, as desktops want of a launcher they
// trust. False when it cannot be written.
bool WriteLauncher(const std::string& hostPath, const Launcher& launcher);

} // namespace platform::desktop
