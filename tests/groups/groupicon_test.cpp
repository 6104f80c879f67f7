// Group icons: shortcuts on Windows 95 images, Program Manager items on Windows NT images, the
// Create Group Icon command, the file a Ctrl-drag carries, and the launcher written on the host's
// desktop beside the image's shortcut.
#include "groups/GroupPane.h"
#include "groups/groupfile.h"
#include "groups/groupicon.h"
#include "platform/curdir.h"
#include "platform/desktopentry.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/shelllink.h"
#include "platform/text.h"
#include "resources/strings.h"
#include "tests/support/FakeGroupTree.h"
#include "tests/support/InstallFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestImage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The exact text every failed placement shows in its message box; the tests compare box text
// against it character for character.
const char* const kIconError = "An error has occurred while placing the group on Start menu";

// Fixture pairing the installed image with a fake group tree and a pane bound to it; passing true
// selects the NT image, whose tests expect Program Manager items in place of shortcut files.
class GroupIconTest : public InstallFixture {
protected:
    // The pane is built from tree, so tree must stay declared before pane: members are initialised
    // in declaration order, and swapping them would hand the pane a tree not yet constructed.
    explicit GroupIconTest(bool nt = false) : InstallFixture(nt), pane(tree) {}
    // Makes a group in the program folder, saves it, then appends it to the application's group
    // list, which takes ownership; the returned pointer is owned by the list.
    FontGroup* AddGroup(const std::string& name) {
        auto group = std::make_unique<FontGroup>(app->ProgramFolder(), name);
        SaveGroup(*group, nullptr);
        return app->m_groupList->AddTail(std::move(group));
    }
    // Runs PlaceGroupIcon with a job carrying only the mode; an empty folder lets the placement
    // choose its default folder, as the calls below show by landing on the desktop, and the result
    // is 1 on success and 0 on failure.
    int Place(int mode, const std::string& name, const std::string& folder = {}) {
        GroupJob job;
        job.m_nMode = mode;
        return PlaceGroupIcon(job, name, folder);
    }
    FakeGroupTree tree;
    GroupPane pane;
};

TEST_F(GroupIconTest, ShortcutOfGroupSansInModeThree) {
    FontGroup* sans = AddGroup("Sans");
    EXPECT_EQ(DefaultShortcutFolder(), "C:\\WINDOWS\\Desktop");
    EXPECT_EQ(Place(3, "sans"), 1); // found without regard to case
    // The file is named from the stored name "Sans", not from the lowercase name passed in.
    const std::string path = "C:\\WINDOWS\\Desktop\\Sans.LNK";
    auto bytes = platform::ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->substr(0, 4), std::string("\x4C\0\0\0", 4)); // a shell link's header size
    auto link = platform::DecodeShellLink(*bytes);
    ASSERT_TRUE(link);
    // The link targets the group's saved file in the program folder.
    EXPECT_EQ(link->target, sans->m_strPath);
    EXPECT_EQ(link->target, "C:\\KELVRA\\TYPESTOW\\Sans.FGP");
    EXPECT_EQ(link->arguments, "/Q");
    // Asserted exactly as written, with no blank between the prefix and the group name.
    EXPECT_EQ(link->description, "Shortcut toSans");
    // The working folder is the process's current directory at the time of placement.
    EXPECT_EQ(link->workingFolder, platform::GetCurrentDirectory());
    EXPECT_EQ(link->targetSize, 131u);
    EXPECT_TRUE(ui.boxes.empty());

    // A second icon overwrites the first.
    EXPECT_EQ(Place(1, "Sans"), 1);
    EXPECT_EQ(platform::ReadShellLink(path)->arguments, "/P");
    // The folder is not created: a missing one fails with a single message box, while the existing
    // folder in the next call succeeds despite its trailing backslash.
    EXPECT_EQ(Place(2, "Sans", "C:\\TEMP\\"), 0); // no such folder
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(Place(2, "Sans", "C:\\WINDOWS\\TEMP\\"), 1);
    // Mode 2 carries /T, and the file is named from the group as in the desktop case.
    EXPECT_EQ(platform::ReadShellLink("C:\\WINDOWS\\TEMP\\Sans.LNK")->arguments, "/T");
}

TEST_F(GroupIconTest, SwitchesOfTheModes) {
    const struct {
        int mode;
        const char* sw;
    } cases[] = {{1, "/P"}, {2, "/T"}, {3, "/Q"}, {0, "/Q"}, {7, "/Q"}};
    // Mode 1 gives /P and mode 2 gives /T; every other value tried, 0 and 7 included, falls back
    // to /Q.
    for (const auto& c : cases) EXPECT_STREQ(GroupIconSwitch(c.mode), c.sw) << c.mode;
}

TEST_F(GroupIconTest, FailuresShowTheMessageAndUnknownNamesDoNothing) {
    AddGroup("Sans");
    image.WriteFile("C:\\WINDOWS\\Desktop\\Sans.LNK", "old");
    // A read-only shortcut already in place makes the write fail, so the test can check the
    // message, its buttons and that the old file survives.
    ASSERT_TRUE(platform::SetFileAttributes("C:\\WINDOWS\\Desktop\\Sans.LNK", platform::kAttrReadOnly));
    EXPECT_EQ(Place(3, "Sans"), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kIconError);
    // The error box offers only an OK button.
    EXPECT_EQ(ui.boxes[0].Buttons(), platform::kMbOk);
    EXPECT_EQ(image.ReadFile("C:\\WINDOWS\\Desktop\\Sans.LNK"), "old");

    ui.boxes.clear();
    // An unknown group name returns 0 but, unlike a write failure, shows no message.
    EXPECT_EQ(Place(3, "Nobody"), 0);
    EXPECT_TRUE(ui.boxes.empty());

    // A name read from a foreign file never leads the shortcut out of its folder.
    FontGroup* odd = AddGroup("Odd");
    // The name is changed after saving and then used for the lookup, so the group is found by a
    // name holding ".." parts.
    odd->m_strName = "..\\..\\Evil";
    EXPECT_EQ(Place(3, "..\\..\\Evil"), 0);
    EXPECT_EQ(ui.boxes.size(), 1u);
    // The placement refuses it with the usual error box, and nothing is written at the drive root.
    EXPECT_FALSE(image.Exists("C:\\Evil.LNK"));
}

TEST_F(GroupIconTest, CreateGroupIconAsksForTheTypeOnGroupNodes) {
    AddGroup("Sans");
    auto font = std::make_unique<FontItem>();
    // A font with the group's label gives a child node "Sans" under the group "Sans", so selection
    // has to go by node kind, not by label.
    font->m_strFullName = "Sans"; // a font labelled like a group
    font->m_strFilePath = "C:\\F\\s.ttf";
    font->m_nType = FT_TRUETYPE;
    app->m_groupList->GetAt(0)->m_pFonts->AddTail(std::move(font));
    pane.RefillGroupTree();

    // Queued answers to the icon-type prompt, consumed front to back: nullopt cancels, while 2 and
    // 1 are modes.
    ui.iconTypeAnswers = {std::nullopt, 2, 1};
    pane.CreateGroupIcon(); // nothing selected
    tree.Select(tree.Find("Sans", "Sans"));
    pane.CreateGroupIcon(); // a font node names no group
    // Neither call reached the prompt: all three answers are still queued.
    EXPECT_EQ(ui.iconTypeAnswers.size(), 3u);

    tree.Select(tree.Find("Sans"));
    // Each command takes one queued answer; the first, nullopt, cancels and writes no shortcut.
    pane.OnPaneCommand(32793); // cancelled
    EXPECT_FALSE(image.Exists("C:\\WINDOWS\\Desktop\\Sans.LNK"));
    // The next answer, 2, yields /T; the last, 1, yields /P and overwrites the same file.
    pane.OnPaneCommand(32793);
    EXPECT_EQ(platform::ReadShellLink("C:\\WINDOWS\\Desktop\\Sans.LNK")->arguments, "/T");
    pane.OnPaneCommand(32793);
    EXPECT_EQ(platform::ReadShellLink("C:\\WINDOWS\\Desktop\\Sans.LNK")->arguments, "/P");
    // m_waitDepth back at 0 shows that every increment made during the commands was matched, the
    // cancelled one included.
    EXPECT_EQ(ui.m_waitDepth, 0);
}

TEST_F(GroupIconTest, ShellDragOfAGroupCarriesAFreshShortcutInTheTemporaryFolder) {
    FontGroup* sans = AddGroup("Sans");
    // A stale file at the drag path must be replaced, not reused.
    image.WriteFile("C:\\WINDOWS\\TEMP\\Sans.LNK", "stale");
    // On the Windows 95 image the drag file is a new shortcut named after the group in the
    // temporary folder.
    const std::string file = GroupShellDragFile(*sans);
    EXPECT_EQ(file, "C:\\WINDOWS\\TEMP\\Sans.LNK");
    auto link = platform::ReadShellLink(file);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->arguments, "/Q");
    EXPECT_EQ(link->target, sans->m_strPath);

    auto font = std::make_unique<FontItem>();
    font->m_strFullName = "A";
    font->m_nType = FT_TRUETYPE;
    sans->m_pFonts->AddTail(std::move(font));
    pane.RefillGroupTree();
    tree.Select(tree.Find("Sans"));
    // Only a group node gives a drag group; a font node or no selection gives null.
    EXPECT_EQ(pane.ShellDragGroup(), sans);
    tree.Select(tree.Find("Sans", "A")); // a selected font node drags nothing
    EXPECT_EQ(pane.ShellDragGroup(), nullptr);
    tree.Select(nullptr);
    EXPECT_EQ(pane.ShellDragGroup(), nullptr);
}

class GroupIconNtTest : public GroupIconTest {
protected:
    GroupIconNtTest() : GroupIconTest(true) {}
    // Item texts of the Program Manager group at that index; at() throws when the index is out of
    // range.
    std::vector<std::string> Items(size_t group) { return platform::progman::Groups().at(group).items; }
};

TEST_F(GroupIconNtTest, ItemLandsInTheStartupGroupWithTheQuotedPathAndSwitch) {
    FontGroup* sans = AddGroup("Sans");
    EXPECT_EQ(DefaultShortcutFolder(), "C:\\WINNT\\Desktop");
    // On NT the group icon folder setting names the Program Manager group, and the folder passed
    // to Place is ignored.
    app->m_strGroupIconFolder = "Startup";
    EXPECT_EQ(Place(2, "Sans", "C:\\ignored"), 1);
    // The item is the quoted group path, two blanks, then the mode's switch;
    // ProgramManagerItemText builds the same string.
    EXPECT_EQ(Items(0), (std::vector<std::string>{"\"" + sans->m_strPath + "\"  /T"}));
    EXPECT_EQ(ProgramManagerItemText(2, *sans), "\"C:\\KELVRA\\TYPESTOW\\Sans.FGP\"  /T");
    // No shortcut file is written on NT.
    EXPECT_FALSE(image.Exists("C:\\WINNT\\Desktop\\Sans.LNK"));

    // The Ctrl-drag carries the group file itself.
    EXPECT_EQ(GroupShellDragFile(*sans), sans->m_strPath);
    // The drop adds the bare group path, unquoted and without a switch, as an item of group 1.
    EXPECT_EQ(DropGroupFileOnProgramManager(1, {5, 6}, *sans), 1);
    EXPECT_EQ(Items(1), (std::vector<std::string>{sans->m_strPath}));
}

TEST_F(GroupIconNtTest, GroupChoiceByTitle) {
    using platform::progman::Group;
    // Builds groups with only their titles set; the other fields keep their defaults.
    const auto groups = [](std::vector<std::string> titles) {
        std::vector<Group> out;
        for (auto& t : titles) out.push_back(Group{t, {}, false, {}});
        return out;
    };
    const struct {
        const char* what;
        std::vector<Group> groups;
        std::string title;
        int chosen;
    } cases[] = {
        {"Startup found", groups({"Main", "Startup"}), "Startup", 1},
        {"title compared exactly", groups({"Main", "startup"}), "Startup", 0},
        {"no such title: the first", groups({"Main", "Games"}), "Startup", 0},
        {"GroupIconFolder Fonts", groups({"Startup", "Fonts"}), "Fonts", 1},
        {"no group window", {}, "Startup", -1},
    };
    // The result is the index of the first group whose title matches exactly, case included; with
    // no match it is 0 whenever any group exists, and -1 when there is none.
    for (const auto& c : cases) EXPECT_EQ(ChooseProgramManagerGroup(c.groups, c.title), c.chosen) << c.what;
}

TEST_F(GroupIconNtTest, GroupIconFolderFontsChoosesTheFontsGroup) {
    // Startup sits at index 0 and Fonts at index 1; with the folder set to Fonts, the item lands
    // only in the second group.
    ASSERT_TRUE(platform::progman::CreateStore(
        {{"Startup", {0, 0, 100, 100}, false, {}}, {"Fonts", {50, 60, 300, 300}, false, {}}}));
    AddGroup("Sans");
    app->m_strGroupIconFolder = "Fonts";
    EXPECT_EQ(Place(1, "Sans"), 1);
    EXPECT_TRUE(Items(0).empty());
    EXPECT_EQ(Items(1).size(), 1u);
}

TEST_F(GroupIconNtTest, NoGroupWindowOrNoProgramManagerIsAnError) {
    AddGroup("Sans");
    // An empty store means no group window to place the item in.
    ASSERT_TRUE(platform::progman::CreateStore({}));
    EXPECT_EQ(Place(3, "Sans"), 0);
    // With the ProgramManager service flag off, placement fails too; each of the two failures
    // shows the same box.
    ASSERT_TRUE(platform::CurrentImage().SetServiceFlag("ProgramManager", false));
    EXPECT_EQ(Place(3, "Sans"), 0);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, kIconError);
    EXPECT_EQ(ui.boxes[1].text, kIconError);
}

TEST_F(GroupIconNtTest, DropPointFromTheGroupWindow) {
    const int cx = platform::GetSystemMetrics(platform::kSmCxIcon);
    const int cy = platform::GetSystemMetrics(platform::kSmCyIcon);
    const int menu = platform::GetSystemMetrics(platform::kSmCyMenu);
    platform::progman::Group open{"Main", {10, 20, 300, 200}, false, {}};
    platform::progman::Group iconic{"Games", {11, 21, 300, 200}, true, {}};
    // For an open window the point is one icon width right of the left edge and one menu bar plus
    // one icon height below the top: left 10 and top 20 give x = 10 + cx and y = 20 + menu + cy.
    DropPoint p = ProgramManagerDropPoint(open);
    EXPECT_EQ(p.x, 10 + cx);
    EXPECT_EQ(p.y, 20 + menu + cy);
    // For an iconic window the point is half an icon from its corner, using integer halves: 11 +
    // cx / 2 and 21 + cy / 2.
    p = ProgramManagerDropPoint(iconic);
    EXPECT_EQ(p.x, 11 + cx / 2);
    EXPECT_EQ(p.y, 21 + cy / 2);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Group icons on the host's desktop: the launcher written beside the image's shortcut.

namespace fs = std::filesystem;
using platform::desktop::SplitExecLine;

namespace {

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value of a key of a desktop entry file, empty when it has none.
std::string EntryValue(const std::string& text, const std::string& key) {
    // Searching for a newline before the key matches only keys at a line start, so "Name" never
    // matches inside another key, and a key on the file's first line is never found.
    size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    // Skips the newline, the key and the "="; with no final newline, find returns npos and substr
    // takes the rest of the text.
    at += key.size() + 2;
    return text.substr(at, text.find('\n', at) - at);
}

// Wraps the text in single quotes for the shell, turning each ' into '\'' so that "it's" becomes
// 'it'\''s' and a path with blanks reaches popen as one word.
std::string ShellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// desktop-file-validate's verdict: empty when the file passes, else what it printed.
std::string Validate(const std::string& path) {
    std::string out;
    // Errors are merged into the captured output, so whatever the tool complains about becomes the
    // returned text.
    if (FILE* p = ::popen(("desktop-file-validate " + ShellQuoted(path) + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        // A nonzero exit with no output still counts as a failure.
        if (::pclose(p) != 0 && out.empty()) out = "failed";
    }
    return out;
}

bool HaveValidator() {
    // command -v checks whether the tool is on PATH, so validation is skipped where it is not
    // installed.
    return std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0;
}

class GroupLauncher : public GroupIconTest {
protected:
    explicit GroupLauncher(bool nt = false) : GroupIconTest(nt) {
        // The user-dirs file below puts the desktop in this folder with blanks in its name; the
        // folder is not created, so its absence proves nothing was written.
        desktop = home.Path() + "/Bureau de travail";
        fs::create_directories(home.Path() + "/config");
        std::ofstream(home.Path() + "/config/user-dirs.dirs")
            << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
               "XDG_DESKTOP_DIR=\"$HOME/Bureau de travail\"\n";
        // HOME and XDG_CONFIG_HOME point the desktop lookup at the temporary home; the tool
        // variable names the program expected first in each Exec line.
        env.Set("HOME", home.Path());
        env.Set("XDG_CONFIG_HOME", home.Path() + "/config");
        env.Set("TYPESTOW_SYSTEM_TOOL", std::string(TYPESTOW_BINARY_DIR) + "/typestow-system");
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

// With the image's launchers on, each icon of a group also writes "<group>.desktop" on the user's
// desktop, opening the shortcut with the image tool; a second icon replaces it.
TEST_F(GroupLauncher, IconOnTheDesktopOpensTheShortcut) {
    // Launchers are written only with this host flag on; the next test leaves it off.
    ASSERT_TRUE(platform::CurrentImage().SetHostFlag("DesktopLaunchers", true));
    // The blank, single quotes and ampersand exercise the quoting of both the Exec line and the
    // file name.
    const std::string name = "Caf\xE9 'Sans' & co"; // Windows-1252
    AddGroup(name);
    EXPECT_EQ(Place(2, name), 1);
    // The launcher's file name and its Name key use the group name converted to UTF-8.
    const std::string launcher = desktop + "/" + platform::AnsiToUtf8(name) + ".desktop";
    ASSERT_TRUE(fs::exists(launcher));
    const std::string text = Slurp(launcher);
    EXPECT_EQ(EntryValue(text, "Name"), platform::AnsiToUtf8(name));
    EXPECT_EQ(EntryValue(text, "Icon"), "typestow");
    const std::string shortcut = "C:\\WINDOWS\\Desktop\\" + name + ".LNK";
    // Expected argv: the tool, --root with the image root, open, then the shortcut's image path in
    // UTF-8.
    const std::vector<std::string> argv{std::string(TYPESTOW_BINARY_DIR) + "/typestow-system", "--root",
                                        image.Root(), "open", platform::AnsiToUtf8(shortcut)};
    EXPECT_EQ(SplitExecLine(EntryValue(text, "Exec")), argv);
    struct stat st;
    ASSERT_EQ(::stat(launcher.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR) << "desktops run only executable launchers";
    if (HaveValidator()) {
        EXPECT_EQ(Validate(launcher), "");
    }

    // Another icon of the group replaces the launcher; an icon in another folder writes none.
    std::ofstream(launcher) << "old";
    EXPECT_EQ(Place(1, name), 1);
    EXPECT_EQ(Slurp(launcher), text);
    // The desktop holds exactly one entry, and a shortcut placed in TEMP adds none.
    EXPECT_EQ(std::distance(fs::directory_iterator(desktop), fs::directory_iterator()), 1);
    EXPECT_EQ(Place(1, name, "C:\\WINDOWS\\TEMP"), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(desktop), fs::directory_iterator()), 1);

    // The Ctrl-drag carries a launcher of the shortcut it makes, in the image's temporary folder.
    const std::string dragFile = GroupShellDragFile(*app->m_groupList->GetAt(0));
    const std::string dragLauncher = GroupShellDragLauncher(*app->m_groupList->GetAt(0), dragFile);
    // The drag launcher is written in the host folder behind the image's TEMP, and its Exec ends
    // with the drag shortcut's path.
    EXPECT_EQ(dragLauncher, image.Host("C:\\WINDOWS\\TEMP") + "/" + platform::AnsiToUtf8(name) + ".desktop");
    EXPECT_EQ(SplitExecLine(EntryValue(Slurp(dragLauncher), "Exec"))->back(), platform::AnsiToUtf8(dragFile));
    if (HaveValidator()) {
        EXPECT_EQ(Validate(dragLauncher), "");
    }
}

// Images made for tests (and with the launchers off) never touch the user's desktop.
TEST_F(GroupLauncher, NoLauncherWhileTheImageKeepsToItself) {
    // The host flag is never set here, so the desktop folder is not even created.
    AddGroup("Sans");
    EXPECT_EQ(Place(2, "Sans"), 1);
    EXPECT_TRUE(image.Exists("C:\\WINDOWS\\Desktop\\Sans.LNK"));
    EXPECT_FALSE(fs::exists(desktop));
}

TEST_F(GroupLauncherNt, ProgramManagerItemsMakeNoLauncherTheDragCarriesOneForTheGroupFile) {
    // On NT a Program Manager item writes no launcher, yet the drag still gets one whose last
    // argument is the group file itself.
    ASSERT_TRUE(platform::CurrentImage().SetHostFlag("DesktopLaunchers", true));
    FontGroup* sans = AddGroup("Sans");
    EXPECT_EQ(Place(2, "Sans"), 1);
    EXPECT_FALSE(fs::exists(desktop));
    const std::string dragLauncher = GroupShellDragLauncher(*sans, GroupShellDragFile(*sans));
    ASSERT_FALSE(dragLauncher.empty());
    EXPECT_EQ(SplitExecLine(EntryValue(Slurp(dragLauncher), "Exec"))->back(), sans->m_strPath);
}
