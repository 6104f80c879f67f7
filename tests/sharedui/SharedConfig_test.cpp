// The shared configuration: where its folder is, the program folders it names, and the 3-D look.
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "sharedui/SharedConfig.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The file is written here in mixed case, while ConfigFile() reports it in upper case. The reads
// in the later tests still find the values written to it.
const std::string kConfigFile = "C:\\KELVRA\\kelvraapp.ini";

TEST(SharedConfig, LocatesTheFolderAndReportsWhatIsMissing) {
    TestImage image;
    {
        ScriptedUi ui;
        SharedConfig config(ui);
        EXPECT_TRUE(config.LocateSharedConfig(true));
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(config.GetConfigFolder(), "C:\\KELVRA\\");
        EXPECT_EQ(config.ConfigFile(), "C:\\KELVRA\\KELVRAAPP.INI");
        EXPECT_EQ(config.GetProgramFolder("Typestow"), "C:\\KELVRA\\TYPESTOW\\");
        EXPECT_EQ(config.GetProgramFolder("Typestow", 19), ""); // 19 bytes cannot hold 18 + NUL
        // A program with no folder entry of its own falls back to the configuration folder itself.
        EXPECT_EQ(config.GetProgramFolder("Other"), "C:\\KELVRA\\");
    }
    // A folder value without its backslash gets one; the file must exist there.
    reg::SetString(kConfigKey, kConfigValue, "C:\\ELSEWHERE");
    {
        ScriptedUi ui;
        SharedConfig config(ui);
        // The failure shows exactly one box, naming the file it tried with the backslash added and
        // the registry key and value to check. The folder stays empty.
        EXPECT_FALSE(config.LocateSharedConfig(true));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].caption, "Kelvra");
        EXPECT_EQ(ui.boxes[0].text,
                  "Could not open C:\\ELSEWHERE\\KELVRAAPP.INI.\n\nPlease check Key: "
                  "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvra\\Pictavo\\6.0\"  Value: \"ConfigDir\"  "
                  "in the Registry.");
        EXPECT_EQ(ui.boxes[0].Icon(), unsigned(kMbIconWarning));
        EXPECT_EQ(config.GetConfigFolder(), "");
    }
    reg::DeleteValue(kConfigKey, kConfigValue);
    {
        ScriptedUi ui;
        SharedConfig config(ui);
        EXPECT_FALSE(config.LocateSharedConfig(true));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "Key: \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvra\\Pictavo\\6.0\"  Value: "
                                    "\"ConfigDir\"  not found in the Registry.");
        // With false it fails silently: the box count stays at 1.
        EXPECT_FALSE(config.LocateSharedConfig(false));
        EXPECT_EQ(ui.boxes.size(), 1u);
    }
}

// Relative values are joined to the configuration folder and come back lower-cased with ".."
// resolved. For example, "Sub\..\Other\" gives "c:\kelvra\other\". Drive-qualified values are kept
// as written, with a trailing backslash added when missing.
TEST(SharedConfig, ProgramFolderValuesResolveAgainstTheConfigurationFolder) {
    TestImage image;
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {"TYPESTOW", "c:\\kelvra\\typestow\\"},
        {"Sub\\..\\Other\\", "c:\\kelvra\\other\\"},
        {"D:\\Fonts", "D:\\Fonts\\"},
        {"C:\\KELVRA\\TYPESTOW\\", "C:\\KELVRA\\TYPESTOW\\"},
    };
    // Each case writes TypestowDir under [Config] and then builds a new SharedConfig to read it.
    for (const auto& c : cases) {
        profile::Write(kConfigFile, "Config", std::string("TypestowDir"), std::string(c.value));
        ScriptedUi ui;
        SharedConfig config(ui);
        EXPECT_EQ(config.GetProgramFolder("Typestow"), c.expected) << c.value;
    }
}

TEST(SharedConfig, ThreeDimensionalLookFollowsTheSettingAndTheDisplay) {
    TestImage image;
    ScriptedUi ui;
    SharedConfig config(ui);
    // With no 3DLook setting the look is on, but an argument of 8 turns it off.
    EXPECT_TRUE(config.Use3DLook());
    EXPECT_FALSE(config.Use3DLook(8));
    profile::Write(kConfigFile, "Debug", std::string("3DLook"), std::string("0"));
    // A new SharedConfig is built after 3DLook=0 is written to the [Debug] section, and it reports
    // the look as off.
    SharedConfig again(ui);
    EXPECT_FALSE(again.Use3DLook());
}

} // namespace
