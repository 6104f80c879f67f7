// Group icons on the host's desktop: the launcher written beside the image's shortcut, its command
// line, and the desktop folder it goes to.
#include "groups/GroupFile.h"
#include "groups/GroupIcon.h"
#include "platform/desktopentry.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tests/support/InstallFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::desktop::ExecLine;
using platform::desktop::SplitExecLine;

namespace {

// Reads the whole file as bytes; a missing file gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value of a key of a desktop entry file, empty when it has none.
std::string EntryValue(const std::string& text, const std::string& key) {
    // Matching only after a newline keeps a key from matching the end of a longer key; the first
    // line of the file is never searched.
    size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    at += key.size() + 2;
    return text.substr(at, text.find('\n', at) - at);
}

// Single-quotes for the shell, each ' becoming '\''.
std::string ShellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// desktop-file-validate's verdict: empty when the file passes, else what it printed.
std::string Validate(const std::string& path) {
    std::string out;
    // Captures the tool's stdout and stderr together; a nonzero exit with no output becomes
    // "failed".
    if (FILE* p = ::popen(("desktop-file-validate " + ShellQuoted(path) + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        if (::pclose(p) != 0 && out.empty()) out = "failed";
    }
    return out;
}

bool HaveValidator() {
    return std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0;
}

// Same launcher setup as the group icon fixture, built directly on the install fixture with its
// own helpers for adding groups and placing icons.
class GroupLauncher : public InstallFixture {
protected:
    explicit GroupLauncher(bool nt = false) : InstallFixture(nt) {
        desktop = home.Path() + "/Bureau de travail";
        fs::create_directories(home.Path() + "/config");
        std::ofstream(home.Path() + "/config/user-dirs.dirs")
            << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
               "XDG_DESKTOP_DIR=\"$HOME/Bureau de travail\"\n";
        env.Set("HOME", home.Path());
        env.Set("XDG_CONFIG_HOME", home.Path() + "/config");
        env.Set("TYPESTOW_SYSTEM_TOOL", std::string(TYPESTOW_BINARY_DIR) + "/typestow-system");
    }
    FontGroup* AddGroup(const std::string& name) {
        auto group = std::make_unique<FontGroup>(app->ProgramFolder(), name);
        SaveGroup(*group, nullptr);
        return app->m_groupList->AddTail(std::move(group));
    }
    // An empty folder leaves the placement to choose its default folder.
    int Place(int mode, const std::string& name, const std::string& folder = {}) {
        GroupJob job;
        job.m_nMode = mode;
        return PlaceGroupIcon(job, name, folder);
    }
    TempDir home;
    ScopedEnv env;
    std::string desktop;
};

class GroupLauncherNt : public GroupLauncher {
protected:
    GroupLauncherNt() : GroupLauncher(true) {}
};

} // namespace

// Each argv must render to exactly the given line and split back to the same argv, so writing and
// reading stay inverse.
TEST(DesktopEntry, ExecLinesQuoteWhatNeedsItAndReadBack) {
    const struct {
        std::vector<std::string> argv;
        const char* line; // as written in the file
    } cases[] = {
        {{"/usr/bin/typestow-system", "open", "/tmp/a.LNK"}, "/usr/bin/typestow-system open /tmp/a.LNK"},
        {{"/bin/x", "with blank"}, "/bin/x \"with blank\""},
        {{"/bin/x", "it's"}, "/bin/x \"it's\""},
        {{"/bin/x", "say \"hi\""}, "/bin/x \"say \\\\\"hi\\\\\"\""},
        {{"/bin/x", "a\\b"}, "/bin/x \"a\\\\\\\\b\""},
        {{"/bin/x", "$HOME`x`"}, "/bin/x \"\\\\$HOME\\\\`x\\\\`\""},
        {{"/bin/x", "100%", "%f"}, "/bin/x 100%% %%f"},
        {{"/bin/x", "Caf\xC3\xA9 \xC3\xBC"}, "/bin/x \"Caf\xC3\xA9 \xC3\xBC\""},
        {{"/bin/x", ""}, "/bin/x \"\""},
    };
    for (const auto& c : cases) {
        auto line = ExecLine(c.argv);
        ASSERT_TRUE(line) << c.line;
        EXPECT_EQ(*line, c.line);
        EXPECT_EQ(SplitExecLine(*line), c.argv) << c.line;
    }
    // An argument holding a newline cannot be written, so ExecLine returns no value.
    EXPECT_FALSE(ExecLine({"/bin/x", "two\nlines"}));
    // An unterminated quote, an escaped q inside quotes and a trailing backslash all fail to
    // split.
    for (const char* bad : {"/bin/x \"open", "/bin/x \"a\\\\qb\"", "/bin/x \\"})
        EXPECT_FALSE(SplitExecLine(bad)) << bad;
}

TEST(DesktopEntry, DesktopFolderFromTheUserDirsFile) {
    TempDir home;
    ScopedEnv env;
    env.Set("HOME", home.Path());
    env.Set("XDG_CONFIG_HOME", home.Path() + "/cfg");
    // Without a user-dirs file the desktop is $HOME/Desktop.
    EXPECT_EQ(platform::desktop::UserDesktopFolder(), home.Path() + "/Desktop") << "no file: ~/Desktop";
    fs::create_directories(home.Path() + "/cfg");
    const struct {
        const char* line;
        std::string folder;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"", home.Path() + "/Schreibtisch"},
        {"XDG_DESKTOP_DIR=\"/srv/desk/\"", "/srv/desk"},
        {"XDG_DESKTOP_DIR=\"relative\"", home.Path() + "/Desktop"},
        {"# XDG_DESKTOP_DIR=\"/nope\"", home.Path() + "/Desktop"},
    };
    for (const auto& c : cases) {
        // Each pass truncates and rewrites the file, with another key first, so only the desktop
        // line of this case is read.
        std::ofstream(home.Path() + "/cfg/user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
                                                           << c.line << "\n";
        EXPECT_EQ(platform::desktop::UserDesktopFolder(), c.folder) << c.line;
    }
}

// With the image's launchers on, each icon of a group also writes "<group>.desktop" on the user's
// desktop, opening the shortcut with the image tool; a second icon replaces it.
TEST_F(GroupLauncher, IconOnTheDesktopOpensTheShortcut) {
    // Turns on the host flag that lets group icons write launchers on the host desktop.
    ASSERT_TRUE(platform::CurrentImage().SetHostFlag("DesktopLaunchers", true));
    const std::string name = "Caf\xE9 'Sans' & co"; // Windows-1252
    AddGroup(name);
    EXPECT_EQ(Place(2, name), 1);
    const std::string launcher = desktop + "/" + platform::AnsiToUtf8(name) + ".desktop";
    ASSERT_TRUE(fs::exists(launcher));
    const std::string text = Slurp(launcher);
    EXPECT_EQ(EntryValue(text, "Name"), platform::AnsiToUtf8(name));
    EXPECT_EQ(EntryValue(text, "Icon"), "typestow");
    const std::string shortcut = "C:\\WINDOWS\\Desktop\\" + name + ".LNK";
    const std::vector<std::string> argv{std::string(TYPESTOW_BINARY_DIR) + "/typestow-system", "--root",
                                        image.Root(), "open", platform::AnsiToUtf8(shortcut)};
    EXPECT_EQ(SplitExecLine(EntryValue(text, "Exec")), argv);
    struct stat st;
    ASSERT_EQ(::stat(launcher.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR) << "desktops run only executable launchers";
    if (HaveValidator()) EXPECT_EQ(Validate(launcher), "");

    // Another icon of the group replaces the launcher; an icon in another folder writes none.
    std::ofstream(launcher) << "old";
    // Placing again must restore the original content over "old".
    EXPECT_EQ(Place(1, name), 1);
    EXPECT_EQ(Slurp(launcher), text);
    EXPECT_EQ(std::distance(fs::directory_iterator(desktop), fs::directory_iterator()), 1);
    // A shortcut placed in TEMP adds no launcher to the desktop.
    EXPECT_EQ(Place(1, name, "C:\\WINDOWS\\TEMP"), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(desktop), fs::directory_iterator()), 1);

    // The Ctrl-drag carries a launcher of the shortcut it makes, in the image's temporary folder.
    const std::string dragFile = GroupShellDragFile(*app->m_groupList->GetAt(0));
    const std::string dragLauncher = GroupShellDragLauncher(*app->m_groupList->GetAt(0), dragFile);
    // The drag launcher sits in the host folder behind the image's TEMP.
    EXPECT_EQ(dragLauncher, image.Host("C:\\WINDOWS\\TEMP") + "/" + platform::AnsiToUtf8(name) + ".desktop");
    EXPECT_EQ(SplitExecLine(EntryValue(Slurp(dragLauncher), "Exec"))->back(), platform::AnsiToUtf8(dragFile));
    if (HaveValidator()) EXPECT_EQ(Validate(dragLauncher), "");
}

// Images made for tests (and with the launchers off) never touch the user's desktop.
TEST_F(GroupLauncher, NoLauncherWhileTheImageKeepsToItself) {
    AddGroup("Sans");
    // With the flag off, the shortcut is still written inside the image, but the desktop folder is
    // not created.
    EXPECT_EQ(Place(2, "Sans"), 1);
    EXPECT_TRUE(image.Exists("C:\\WINDOWS\\Desktop\\Sans.LNK"));
    EXPECT_FALSE(fs::exists(desktop));
}

TEST_F(GroupLauncherNt, ProgramManagerItemsMakeNoLauncherTheDragCarriesOneForTheGroupFile) {
    ASSERT_TRUE(platform::CurrentImage().SetHostFlag("DesktopLaunchers", true));
    FontGroup* sans = AddGroup("Sans");
    EXPECT_EQ(Place(2, "Sans"), 1);
    EXPECT_FALSE(fs::exists(desktop));
    const std::string dragLauncher = GroupShellDragLauncher(*sans, GroupShellDragFile(*sans));
    ASSERT_FALSE(dragLauncher.empty());
    // On NT the drag launcher's last argument is the group file itself rather than a shortcut.
    EXPECT_EQ(SplitExecLine(EntryValue(Slurp(dragLauncher), "Exec"))->back(), sans->m_strPath);
}
