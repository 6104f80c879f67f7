#pragma once
// The font bridge: the image's active fonts shown to every program of the host through fontconfig.
//
// Permanent installs (the registry's Fonts key and ATM.INI [Fonts], what a fresh session loads) are
// symbolic links in $XDG_DATA_HOME/fonts/typestow/<image id>/, a folder fontconfig reads anyway and
// that outlives a reboot. Fonts of the running session only are links in
// $XDG_RUNTIME_DIR/typestow/<image id>/fonts/, a tmpfs the host empties at logout and reboot; the
// bridge's own fontconfig file ($XDG_CONFIG_HOME/fontconfig/conf.d/50-typestow.conf) adds that
// folder. A Type 1 font is linked by its outline (.PFB) with its metrics (.PFM) beside it.
//
// The bridge is switched per image by system.ini [Host] FontBridge; while it is off nothing on the
// host is touched.
#include <functional>
#include <string>
#include <vector>

namespace platform::hostfonts {

struct Folders {
    std::string permanent;  // host folder of the boot-time fonts' links
    std::string session;    // host folder of the session-only fonts' links
    std::string configFile; // the fontconfig file that adds the session folders
};

// A short stable name of the current image, from its root folder.
std::string ImageId();
// The host folders of the current image, from the XDG variables of this process.
Folders FoldersOfImage();

bool Enabled();
// Writes [Host] FontBridge; turning it on refreshes at once, turning it off withdraws every link.
bool SetEnabled(bool on);

struct Change {
    int added = 0;
    int removed = 0;
    bool failed = false; // a folder could not be written (the problem handler was told)
};
// Brings both folders in line with the image's fonts: links missing ones, removes links of fonts
// no longer active and links whose target vanished, and has fontconfig rescan each folder that
// changed. Nothing happens while the bridge is off.
Change Refresh();
// Removes every link of the current image from both folders.
Change Withdraw();

// The lines "typestow-system bridge status" prints.
std::vector<std::string> StatusLines();

// Told once per folder and process when a folder of the bridge cannot be written (UTF-8 text).
// The default writes the text to standard error; an empty handler restores it.
using ProblemHandler = std::function<void(const std::string& text)>;
void SetProblemHandler(ProblemHandler handler);

// The fontconfig file's text for a folder of session fonts.
std::string ConfigText(const std::string& sessionRoot);

} // namespace platform::hostfonts
