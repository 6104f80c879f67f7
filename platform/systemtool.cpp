/*
 * Implements the typestow-system command line. RunSystemTool picks a command by its first
 * argument, opens the image at the root for every command but init, and hands off to one handler
 * per command; each handler returns the process exit code. Output goes through Print and Error,
 * which turn the image's ANSI text into UTF-8 for the terminal. Usage prints the command list to
 * stderr and gives 2, while Error gives 1. The open command and Program Manager items end in
 * RunProgram, which forks, runs the sibling typestow program with the image root in its
 * environment, and waits for its exit code.
 */
#include "platform/systemtool.h"

#include "platform/atm.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/hostfonts.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/progman.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/shelllink.h"
#include "platform/text.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// Text inside the image is in the ANSI code page, so it is converted to UTF-8 for the host
// terminal, one line per call.
void Print(const std::string& ansi) {
    std::fputs((AnsiToUtf8(ansi) + "\n").c_str(), stdout);
}
// Prefixes the tool's name and returns 1, so a handler can end with return Error(...) and hand the
// exit code straight back.
int Error(const std::string& msg) {
    std::fputs(("typestow-system: " + AnsiToUtf8(msg) + "\n").c_str(), stderr);
    return 1;
}

// Exit code 2 keeps wrong usage apart from a failed command, which gives 1.
int Usage() {
    std::string text =
        "usage: typestow-system [--root DIR] COMMAND\n"
        "  init [--nt] [--bridge]           create a system image (--bridge: with --root, connect it\n"
        "                                   to the desktop as the default image is)\n"
        "  init --upgrade                   bring an older image up to date (host drives are remote)\n"
        "  status                           platform, drives, session, services\n"
        "  restart                          end the running session (as a reboot would)\n"
        "  fonts [add|remove PATH]          the session's active fonts; add or remove a font resource\n"
        "  fonts faces PATH                 full name, family and style of each face of a font file\n"
        "  reg query KEY [VALUE]            show a key's values, or one value\n"
        "  reg set KEY VALUE DATA           set a string value\n"
        "  reg delete KEY VALUE             delete a value\n"
        "  profile get FILE SECTION KEY     read a profile key\n"
        "  profile set FILE SECTION KEY [VALUE]  write a key; no VALUE deletes it\n"
        "  open PATH                        open a .LNK or .FGP file, or progman:GROUP:INDEX\n"
        "  progman                          list Program Manager's groups and items\n"
        "  bridge [status|on|off]           the font bridge: the image's fonts seen by the host's programs\n";
    std::fputs(text.c_str(), stderr);
    return 2;
}

// Renders a registry value as one printable string: a DWORD as eight hex digits (255 gives
// 0x000000ff), binary data as lowercase hex pairs with no separators (bytes 01 AB give 01ab), and
// any other type as its data as stored.
std::string FormatValue(const RegValue& v) {
    if (v.type == kRegDword) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%08x", v.dword);
        return buf;
    }
    if (v.type == kRegBinary) {
        std::string out;
        // Two hex digits and the terminating NUL.
        char buf[4];
        for (unsigned char c : v.data) {
            std::snprintf(buf, sizeof buf, "%02x", c);
            out += buf;
        }
        return out;
    }
    return v.data;
}

int Init(const std::string& root, const std::vector<std::string>& args, bool defaultImage) {
    ImageOptions options = DefaultImageOptions();
    // The default image, whose root came from the environment, is always bridged to the desktop;
    // --bridge asks the same of an image given by --root.
    options.hostDesktop = defaultImage;
    // The upgrade form is recognised only as the sole option; "init --upgrade --nt" reaches the
    // loop below, where --upgrade is unknown and gives Usage.
    if (args.size() == 2 && args[1] == "--upgrade") {
        if (!OpenImage(root)) return Error("no system image in " + root + " (run: typestow-system init)");
        // A negative result is a failure, zero means nothing needed changing, and any other value
        // means the image was changed.
        const int changed = UpgradeImage(root);
        if (changed < 0) return Error("cannot update " + root + "/system.ini");
        std::printf(changed ? "updated the image in %s: host drives are remote drives\n"
                            : "the image in %s is up to date\n",
                    root.c_str());
        return 0;
    }
    // Starts at 1 because args[0] is the command itself; any option other than --nt or --bridge
    // stops with Usage before anything is created.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--nt")
            options.nt = true;
        else if (args[i] == "--bridge")
            options.hostDesktop = true;
        else
            return Usage();
    }
    if (const CreateImageResult made = CreateImage(root, options); !made) return Error(made.error);
    std::printf("created %s image in %s\n", options.nt ? "Windows NT" : "Windows 95", root.c_str());
    return 0;
}

int Status() {
    const Image& img = CurrentImage();
    Print(std::string("Platform: ") + (img.IsNT() ? "Windows NT " : "Windows 95 ") +
          std::to_string(img.MajorVersion()) + "." + std::to_string(img.MinorVersion()) + " build " +
          std::to_string(img.Build()));
    Print("Root: " + img.Root());
    Print("Windows folder: " + img.WindowsDir());
    Print("System folder: " + img.SystemDir());
    for (const auto& d : img.Drives())
        Print(std::string(1, d.letter) + ": " + DriveTypeName(d.type) + " " + d.hostDir);
    Print("Boot id: " + HostBootId());
    // An empty session boot id is shown as none.
    Print("Session: " + (SessionBootId().empty() ? std::string("none") : SessionBootId()));
    Print(std::string("Type 1 service: ") + atm::ServiceStateText(atm::QueryServiceState()));
    Print(std::string("Font bridge: ") + (hostfonts::Enabled() ? "on" : "off"));
    return 0;
}

int Bridge(const std::vector<std::string>& args) {
    // With no verb the bridge state is only shown; on and off change it and then show the
    // resulting state as well.
    const std::string verb = args.size() > 1 ? args[1] : "status";
    if (args.size() > 2) return Usage();
    if (verb == "on" || verb == "off") {
        if (!hostfonts::SetEnabled(verb == "on"))
            return Error("cannot write " + CurrentImage().SystemIniPath());
    } else if (verb != "status") {
        return Usage();
    }
    // These lines are written as they are, without the ANSI-to-UTF-8 conversion that Print
    // applies.
    for (const auto& line : hostfonts::StatusLines()) std::puts(line.c_str());
    return 0;
}

int Fonts(const std::vector<std::string>& args) {
    // "fonts" alone lists the table; every other form takes exactly one verb and one path.
    if (args.size() == 1) {
        for (const auto& line : FontTableListing()) Print(line);
        return 0;
    }
    if (args.size() != 3) return Usage();
    if (args[1] == "faces") {
        auto faces = FacesOfFontFile(args[2]);
        if (faces.empty()) return Error("not a TrueType font file: " + args[2]);
        // One line per face: full name, family name and style, separated by tabs.
        for (const auto& f : faces)
            Print(std::string(f.logFont.elfFullName) + "\t" + f.logFont.elfLogFont.lfFaceName + "\t" +
                  f.logFont.elfStyle);
        return 0;
    }
    if (args[1] == "add") {
        if (!AddFontResource(args[2])) return Error("not a TrueType font file: " + args[2]);
    } else if (args[1] == "remove") {
        if (!RemoveFontResource(args[2])) return Error("not an active font file: " + args[2]);
    } else {
        return Usage();
    }
    // After a successful add or remove, prints FontResourceCount for the path and then the path,
    // separated by a tab.
    Print(std::to_string(FontResourceCount(args[2])) + "\t" + args[2]);
    return 0;
}

int Reg(const std::vector<std::string>& args) {
    // Every reg form names a verb and a key, so fewer than three arguments cannot be a command.
    if (args.size() < 3) return Usage();
    const std::string& verb = args[1];
    const std::string& key = args[2];
    if (verb == "query") {
        if (args.size() == 4) {
            RegValue v;
            if (reg::QueryValue(key, args[3], v) != kRegOk) return Error("value not found: " + args[3]);
            Print(FormatValue(v));
            return 0;
        }
        // The key is checked before listing, so a missing key is an error rather than an empty
        // listing.
        if (!reg::KeyExists(key)) return Error("key not found: " + key);
        // The unnamed value is shown as (default); subkeys follow the values, each with a trailing
        // backslash to set it apart.
        for (const auto& v : reg::EnumValues(key))
            Print((v.name.empty() ? std::string("(default)") : v.name) + "\t" + FormatValue(v));
        for (const auto& s : reg::EnumSubkeys(key)) Print(s + "\\");
        return 0;
    }
    if (verb == "set" && args.size() == 5) {
        // set takes exactly KEY VALUE DATA and always writes a string value.
        if (reg::SetString(key, args[3], args[4]) != kRegOk) return Error("cannot write the registry");
        return 0;
    }
    if (verb == "delete" && args.size() == 4) {
        // Any failure of DeleteValue is reported as a missing value.
        if (reg::DeleteValue(key, args[3]) != kRegOk) return Error("value not found: " + args[3]);
        return 0;
    }
    return Usage();
}

int Profile(const std::vector<std::string>& args) {
    if (args.size() < 5) return Usage();
    if (args[1] == "get" && args.size() == 5) {
        std::string out;
        // The default is empty, so a missing key prints an empty line; 4096 is the size given for
        // the result.
        profile::GetString(args[2], args[3], args[4], "", out, 4096);
        Print(out);
        return 0;
    }
    if (args[1] == "set" && (args.size() == 5 || args.size() == 6)) {
        std::optional<std::string> value;
        // With five arguments value stays nullopt, the form the usage text gives for deleting the
        // key.
        if (args.size() == 6) value = args[5];
        if (!profile::Write(args[2], args[3], args[4], value)) return Error("cannot write " + args[2]);
        return 0;
    }
    return Usage();
}

int Progman() {
    if (!progman::IsRunning()) return Error("Program Manager is not running");
    auto groups = progman::Groups();
    // Groups and items are numbered from 1, the same numbers that open progman:GROUP:INDEX takes.
    for (size_t i = 0; i < groups.size(); ++i) {
        const auto& g = groups[i];
        // The window's screen rectangle: where a Ctrl-dragged group can be dropped.
        const std::string rect = std::to_string(g.rect.left) + "," + std::to_string(g.rect.top) + "," +
                                 std::to_string(g.rect.right) + "," + std::to_string(g.rect.bottom);
        // Tab-separated: number, title, the rectangle as left,top,right,bottom, and a marker when
        // the group window is minimised.
        Print(std::to_string(i + 1) + "\t" + g.title + "\t" + rect + (g.iconic ? "\t(minimised)" : ""));
        for (size_t k = 0; k < g.items.size(); ++k) Print("\t" + std::to_string(k + 1) + "\t" + g.items[k]);
    }
    return 0;
}

// Runs the program beside this tool with one command line, as the shell would start it.
int RunProgram(const std::string& root, const std::string& commandLine) {
    char self[4096];
    // readlink does not NUL-terminate, so n is taken as the length; one byte is left spare, and a
    // result of 0 or an error ends here.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return Error("cannot find the program");
    std::string dir(self, static_cast<size_t>(n));
    // Drops the last path component, so /opt/ts/bin/typestow-system gives /opt/ts/bin and the
    // program /opt/ts/bin/typestow.
    dir = dir.substr(0, dir.rfind('/'));
    const std::string program = dir + "/typestow";
    ::setenv("TYPESTOW_SYSTEM", root.c_str(), 1);
    // The whole command line, converted to UTF-8, becomes the child's single argument;
    // TYPESTOW_SYSTEM, set in this process just above, reaches the child by inheritance.
    const std::string arg = AnsiToUtf8(commandLine);
    // Flushing first keeps buffered output from being written twice, once by each process after
    // the fork.
    std::fflush(stdout);
    pid_t child = ::fork();
    // In the child only: execl returns only on failure, and _exit with 127 then leaves without
    // running exit handlers or flushing the inherited buffers again.
    if (child == 0) {
        ::execl(program.c_str(), program.c_str(), arg.c_str(), static_cast<char*>(nullptr));
        std::perror(program.c_str());
        ::_exit(127);
    }
    int status = 0;
    // A failed fork or wait is reported as a failure to start; a child that did not exit normally,
    // such as one killed by a signal, counts as exit code 1, and otherwise the child's own exit
    // code is returned.
    if (child < 0 || ::waitpid(child, &status, 0) < 0) return Error("cannot start " + program);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Declared ahead because Open, defined first, calls it.
int OpenFile(const std::string& root, const std::string& path);

int Open(const std::string& root, const std::vector<std::string>& args) {
    if (args.size() != 2) return Usage();
    const std::string& path = args[1];
    // Splits at the last colon, so a group title may itself hold colons: progman:Main:Tools:2
    // opens item 2 of group Main:Tools.
    if (path.rfind("progman:", 0) == 0) {
        const std::string rest = path.substr(8);
        const size_t colon = rest.rfind(':');
        if (colon == std::string::npos) return Usage();
        const std::string title = rest.substr(0, colon);
        // atoi gives 0 for a non-number, which the range check below rejects like any index below
        // 1.
        const int index = std::atoi(rest.substr(colon + 1).c_str());
        if (!progman::IsRunning()) return Error("Program Manager is not running");
        for (const auto& g : progman::Groups()) {
            // The first group whose title matches without regard to case decides; a bad index
            // there is an error even if a later group has the same title.
            if (!EqualNoCase(g.title, title)) continue;
            if (index < 1 || static_cast<size_t>(index) > g.items.size()) return Error("no item " + rest);
            return RunProgram(root, g.items[static_cast<size_t>(index) - 1]);
        }
        return Error("no Program Manager group " + title);
    }
    // A host path (a shortcut or group file a file manager hands over) is opened through the drive
    // that holds it.
    std::string windowsPath = path;
    // Only an absolute host path without a drive letter is mapped; anything else is taken as a
    // Windows path already.
    if (!HasDriveLetter(path) && !path.empty() && path[0] == '/') {
        auto mapped = WindowsPathOf(AnsiToUtf8(path));
        if (!mapped) return Error(path + " lies on no drive of the image");
        windowsPath = *mapped;
    }
    return OpenFile(root, windowsPath);
}

int OpenFile(const std::string& root, const std::string& path) {
    const std::string ext = ExtensionOf(path);
    // A shortcut is opened only when it points at a .FGP file, which then runs with the shortcut's
    // arguments.
    if (EqualNoCase(ext, "LNK")) {
        if (!FileExists(path)) return Error("file not found: " + path);
        auto link = ReadShellLink(path);
        if (!link) return Error("damaged or not a shortcut: " + path);
        if (!EqualNoCase(ExtensionOf(link->target), "FGP")) return Error("no program opens " + link->target);
        return RunProgram(root, ShellCommandLine(link->target, link->arguments));
    }
    if (EqualNoCase(ext, "FGP")) {
        if (!FileExists(path)) return Error("file not found: " + path);
        return RunProgram(root, ShellCommandLine(path, ""));
    }
    return Error("no program opens " + path);
}

} // namespace

// init comes before OpenImage because it creates the image that the other commands need; an
// unknown command ends in Usage.
int RunSystemTool(const std::string& root, const std::vector<std::string>& args, bool defaultImage) {
    if (args.empty()) return Usage();
    if (args[0] == "init") return Init(root, args, defaultImage);
    if (!OpenImage(root)) return Error("no system image in " + root + " (run: typestow-system init)");
    if (args[0] == "status") return Status();
    if (args[0] == "reg") return Reg(args);
    if (args[0] == "fonts") return Fonts(args);
    if (args[0] == "profile") return Profile(args);
    if (args[0] == "open") return Open(root, args);
    if (args[0] == "progman") return Progman();
    if (args[0] == "bridge") return Bridge(args);
    if (args[0] == "restart") {
        if (!RestartSession()) return Error("cannot restart the session");
        Print("session restarted");
        return 0;
    }
    return Usage();
}

} // namespace platform
