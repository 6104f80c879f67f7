/*
 * Checks how WFontMgrApp reads and writes the [config] section of typestow.ini through a scripted
 * UI that records message boxes. Each test first calls LocateSharedConfig(true), then ReadSettings
 * fills the m_ members from the file or with defaults, and WriteSettings stores them back. The
 * file is then checked directly or through profile::GetString. The same settings file persists
 * across the app objects built in one test, so a later ReadSettings sees what an earlier
 * WriteSettings left. The tests show which keys are always written and which are written only when
 * set away from their defaults.
 */
#include "app/WFontMgrApp.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "sharedui/SharedConfig.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each test gets a fresh image and UI. settings is the path ReadSettings is expected to report and
// the file the tests read back.
struct AppFixture : ::testing::Test {
    TestImage image;
    ScriptedUi ui;
    std::string settings = "C:\\KELVRA\\TYPESTOW\\typestow.ini";
};

TEST_F(AppFixture, DefaultsWithoutAFileAndExactlyFiveKeysWritten) {
    WFontMgrApp app(ui);
    // Every test locates the shared configuration before ReadSettings. Here the call must also
    // succeed.
    ASSERT_TRUE(app.Config().LocateSharedConfig(true));
    app.ReadSettings();
    EXPECT_EQ(app.m_strSettingsPath, settings);
    EXPECT_EQ(app.m_nViewType, 1);
    EXPECT_EQ(app.m_bViewFileNames, 0);
    EXPECT_EQ(app.m_bShowWarnings, 1);
    EXPECT_EQ(app.m_strLastFolder, "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(app.m_strGroupIconFolder, "Startup");
    EXPECT_TRUE(ui.boxes.empty());
    app.WriteSettings();
    // Exactly the five keys, in this order with CRLF line ends. The waterfall text, the window
    // place and the two view choices are left out at their defaults.
    EXPECT_EQ(image.ReadFile(settings), "[config]\r\nLastFolder=C:\\WINDOWS\\SYSTEM\r\nViewType=1\r\n"
                                        "ViewFileNames=0\r\nShowWarnings=1\r\nGroupIconFolder=Startup\r\n");
}

TEST_F(AppFixture, ValuesAreNormalisedOnlyWhereTheyMustBe) {
    // ViewType 3 survives even though it is no filter, ShowWarnings 7 becomes 1, and a key the app
    // does not know is still there after a write.
    image.WriteFile(settings, "[config]\r\nViewType=3\r\nShowWarnings=7\r\nLastFolder=C:\\WINDOWS\\Fonts\r\n"
                              "Unknown=kept\r\n");
    WFontMgrApp app(ui);
    app.Config().LocateSharedConfig(true);
    app.ReadSettings();
    EXPECT_EQ(app.m_nViewType, 3);
    EXPECT_EQ(app.m_bShowWarnings, 1);
    EXPECT_EQ(app.m_strLastFolder, "C:\\WINDOWS\\Fonts");
    app.WriteSettings();
    EXPECT_EQ(profile::GetString(settings, "config", "ViewType"), "3");
    EXPECT_EQ(profile::GetString(settings, "config", "ShowWarnings"), "1");
    EXPECT_EQ(profile::GetString(settings, "config", "Unknown"), "kept");
}

TEST_F(AppFixture, UnusableLastFolderFallsBackToTheWindowsFolder) {
    for (int warnings : {0, 1}) {
        image.WriteFile(
            settings, "[config]\r\nLastFolder=C:\\GONE\r\nShowWarnings=" + std::to_string(warnings) + "\r\n");
        // A new ScriptedUi for each pass, so the box count covers this read only.
        ScriptedUi local;
        WFontMgrApp app(local);
        app.Config().LocateSharedConfig(true);
        app.ReadSettings();
        // C:\GONE does not exist, so the folder becomes C:\WINDOWS. This differs from the
        // C:\WINDOWS\SYSTEM used when there is no file at all.
        EXPECT_EQ(app.m_strLastFolder, "C:\\WINDOWS");
        if (warnings) {
            ASSERT_EQ(local.boxes.size(), 1u);
            EXPECT_EQ(local.boxes[0].text, "Current font folder is invalid. Defaulting to Windows folder");
            EXPECT_EQ(local.boxes[0].caption, "Warning");
            // Icon() takes the icon part of the box's flags.
            EXPECT_EQ(local.boxes[0].Icon(), unsigned(kMbIconWarning));
        } else {
            EXPECT_TRUE(local.boxes.empty());
        }
    }
}

TEST_F(AppFixture, LongLastFolderIsCutToItsBuffer) {
    image.WriteFile(settings, "[config]\r\nLastFolder=C:\\" + std::string(300, 'x') + "\r\n");
    WFontMgrApp app(ui);
    app.Config().LocateSharedConfig(true);
    app.ReadSettings();
    // 259 characters cannot name an existing folder here, so the fallback applies; no overrun.
    EXPECT_EQ(app.m_strLastFolder, "C:\\WINDOWS");
}

TEST_F(AppFixture, WaterfallTextAndWindowPlaceAreKeptOnlyOnceTheyAreTheUsersOwn) {
    {
        // The first block writes and the second reads with a new app, so the second block's values
        // can only come from the file.
        WFontMgrApp app(ui);
        app.Config().LocateSharedConfig(true);
        app.ReadSettings();
        EXPECT_EQ(app.m_strWaterfallText, "The quick brown fox jumped over the lazy dog.");
        EXPECT_EQ(app.m_bHasWindowPlace, 0);
        app.m_strWaterfallText = "Sphinx of black quartz";
        app.m_bHasWindowPlace = 1;
        // A negative left edge is kept, since a window may sit on a screen left of the first one.
        app.m_nWindowLeft = -20;
        app.m_nWindowTop = 40;
        app.m_nWindowWidth = 1200;
        app.m_nWindowHeight = 800;
        app.WriteSettings();
    }
    {
        WFontMgrApp app(ui);
        app.Config().LocateSharedConfig(true);
        app.ReadSettings();
        EXPECT_EQ(app.m_strWaterfallText, "Sphinx of black quartz");
        EXPECT_EQ(app.m_bHasWindowPlace, 1);
        EXPECT_EQ(app.m_nWindowLeft, -20);
        EXPECT_EQ(app.m_nWindowWidth, 1200);
        EXPECT_EQ(app.m_nWindowHeight, 800);
        // Back to the sample sentence: the key goes.
        app.m_strWaterfallText = "The quick brown fox jumped over the lazy dog.";
        app.WriteSettings();
        // The "absent" default shows the key was removed, not written with the sample sentence.
        EXPECT_EQ(profile::GetString(settings, "config", "WaterfallText", "absent"), "absent");
    }
    // A place with a value missing or no size is no place.
    for (const char* text :
         {"[config]\r\nWindowLeft=1\r\nWindowTop=2\r\nWindowWidth=300\r\n",
          "[config]\r\nWindowLeft=1\r\nWindowTop=2\r\nWindowWidth=0\r\nWindowHeight=9\r\n"}) {
        // The first text has no WindowHeight and the second a width of 0. Neither may count as a
        // remembered place.
        image.WriteFile(settings, text);
        WFontMgrApp app(ui);
        app.Config().LocateSharedConfig(true);
        app.ReadSettings();
        EXPECT_EQ(app.m_bHasWindowPlace, 0) << text;
    }
}

TEST_F(AppFixture, ViewChoicesOffByDefaultLeaveNoKeyAndOnComeBack) {
    const struct {
        const char* key;
        // A pointer to the member lets one loop run the same on-and-off check for both choices.
        int WFontMgrApp::*member;
    } choices[] = {{"ShowPreviews", &WFontMgrApp::m_bShowPreviews},
                   {"StatusDetails", &WFontMgrApp::m_bStatusDetails}};
    for (const auto& choice : choices) {
        {
            WFontMgrApp app(ui);
            app.Config().LocateSharedConfig(true);
            app.ReadSettings();
            EXPECT_EQ(app.*choice.member, 0) << choice.key;
            app.*choice.member = 1;
            app.WriteSettings();
            // Once on, a choice is written as "1".
            EXPECT_EQ(profile::GetString(settings, "config", choice.key), "1");
        }
        WFontMgrApp app(ui);
        app.Config().LocateSharedConfig(true);
        app.ReadSettings();
        EXPECT_EQ(app.*choice.member, 1) << choice.key;
        app.*choice.member = 0;
        app.WriteSettings();
        // Turned off again, the key is removed rather than written as 0.
        EXPECT_EQ(profile::GetString(settings, "config", choice.key, "absent"), "absent");
    }
}

} // namespace
