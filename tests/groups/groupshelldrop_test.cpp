// The end of the Ctrl-drag of a group: on Windows NT a release over a Program Manager group window
// adds the group's file there, without quotes or switch.
#include "groups/groupfile.h"
#include "groups/groupshelldrop.h"
#include "platform/progman.h"
#include "tests/support/InstallFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenWindowKind;
using platform::progman::Group;

TEST(ProgramManagerGroupAt, FrontWindowFirstAndMinimisedOnlyAsItsIcon) {
    const std::vector<Group> groups = {
        {"Startup", {100, 100, 400, 300}, false, {}},
        {"Fonts", {200, 200, 500, 400}, false, {}},
        {"Accessories", {100, 500, 400, 700}, true, {}},
        {"Inside out", {900, 900, 800, 800}, false, {}},
    };
    const struct {
        int x, y;
        int index;
    } cases[] = {
        {100, 100, 0},  // top left corner is inside
        {399, 299, 0},  // last pixel inside
        {400, 250, 1},  // right edge is outside Startup, inside Fonts
        {250, 250, 0},  // both: the first in window order is in front
        {450, 350, 1},  // Fonts alone
        {100, 500, 2},  // the minimised group's icon
        {131, 531, 2},  // its last pixel (32 by 32)
        {132, 520, -1}, // past the icon, inside the restored rectangle
        {850, 850, -1}, // a rectangle turned inside out holds nothing
        {50, 50, -1},   // outside every window
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramManagerGroupAt(groups, c.x, c.y), c.index) << c.x << "," << c.y;
    EXPECT_EQ(ProgramManagerGroupAt({}, 0, 0), -1);
}

class ShellDropTest : public InstallFixture {
protected:
    explicit ShellDropTest(bool nt = true) : InstallFixture(nt) {}
    FontGroup* AddGroup(const std::string& name) {
        auto group = std::make_unique<FontGroup>(app->ProgramFolder(), name);
        SaveGroup(*group, nullptr);
        return app->m_groupList->AddTail(std::move(group));
    }
    static std::vector<std::vector<std::string>> Items() {
        std::vector<std::vector<std::string>> items;
        for (const auto& g : platform::progman::Groups()) items.push_back(g.items);
        return items;
    }
};

TEST_F(ShellDropTest, ReleaseOverAGroupWindowAddsTheFileAlone) {
    FontGroup* sans = AddGroup("Sans");
    ASSERT_TRUE(platform::progman::CreateStore(
        {{"Startup", {100, 100, 400, 300}, false, {}}, {"Fonts", {500, 100, 800, 300}, false, {}}}));
    const std::string file = sans->m_strPath;
    const struct {
        const char* what;
        ShellDragEnd end;
        int result;
        std::vector<std::vector<std::string>> items;
    } cases[] = {
        {"cancelled over Fonts", {false, 600, 200, ScreenWindowKind::Desktop}, 0, {{}, {}}},
        {"over Fonts", {true, 600, 200, ScreenWindowKind::Desktop}, 1, {{}, {file}}},
        {"over Startup", {true, 150, 150, ScreenWindowKind::Desktop}, 1, {{file}, {file}}},
        {"covered by another program's window",
         {true, 150, 150, ScreenWindowKind::Other},
         0,
         {{file}, {file}}},
        {"covered by this program's window", {true, 150, 150, ScreenWindowKind::Own}, 0, {{file}, {file}}},
        {"where the window system cannot tell",
         {true, 150, 150, ScreenWindowKind::Undetermined},
         0,
         {{file}, {file}}},
        {"between the windows", {true, 450, 150, ScreenWindowKind::Desktop}, 0, {{file}, {file}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FinishGroupShellDrag(*sans, c.end), c.result) << c.what;
        EXPECT_EQ(Items(), c.items) << c.what;
    }
    EXPECT_EQ(file, "C:\\KELVRA\\TYPESTOW\\Sans.FGP");
    EXPECT_TRUE(ui.boxes.empty());

    // Program Manager not running: nothing, and no message.
    ASSERT_TRUE(platform::CurrentImage().SetServiceFlag("ProgramManager", false));
    EXPECT_EQ(FinishGroupShellDrag(*sans, {true, 600, 200, ScreenWindowKind::Desktop}), 0);
    EXPECT_TRUE(ui.boxes.empty());
}

class ShellDrop95Test : public ShellDropTest {
protected:
    ShellDrop95Test() : ShellDropTest(false) {}
};

TEST_F(ShellDrop95Test, NothingOnWindows95) {
    FontGroup* sans = AddGroup("Sans");
    // Even with a Program Manager store in the image: on Windows 95 the shell takes the shortcut.
    ASSERT_TRUE(platform::CurrentImage().SetServiceFlag("ProgramManager", true));
    ASSERT_TRUE(platform::progman::CreateStore({{"Startup", {100, 100, 400, 300}, false, {}}}));
    EXPECT_EQ(FinishGroupShellDrag(*sans, {true, 150, 150, ScreenWindowKind::Desktop}), 0);
    EXPECT_TRUE(platform::progman::Groups().at(0).items.empty());
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
