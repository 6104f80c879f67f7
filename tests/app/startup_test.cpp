// Start-up and shut-down: what comes in before what, with and without a command line.
#include "fontdata/tempfolders.h"
#include "fontdata/temprecords.h"
#include "groups/GroupJob.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "tests/support/GroupFiles.h"
#include "tests/support/InstallFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace {

using Events = std::vector<std::string>;

// The settings file and the group file of two fonts sit in the program's folder of the image.
const std::string kFolder = "C:\\KELVRA\\TYPESTOW\\";
const std::string kSettings = kFolder + "typestow.ini";
const std::string kJob = kFolder + "Job.FGP";

class StartupTest : public InstallFixture {
protected:
    StartupTest() {
        // One font installed permanently, one font file in the Source folder, one group file of
        // two fonts on the CD-ROM drive.
        const std::string serif = FontsDir() + "\\serif.ttf";
        PutTrueType(serif, "DejaVuSerif.ttf");
        // The registry entry together with AddFontResource makes the serif font permanent, which
        // is what Progress looks for in m_permList.
        platform::reg::SetString(platform::FontsRegistryKey(), "DejaVu Serif (TrueType)", serif);
        platform::AddFontResource(serif);
        PutTrueType("C:\\SRC\\mono.ttf", "DejaVuSansMono.ttf");
        // LastFolder points the Source scan at C:\SRC, where mono.ttf lies.
        platform::profile::Write(kSettings, "config", std::string("LastFolder"), std::string("C:\\SRC"));
        PutTrueType("D:\\FONTS\\sans.ttf");
        PutTrueType("D:\\FONTS\\bold.ttf", "DejaVuSans-Bold.ttf");
        image.WriteFile(kJob, GroupFile6("6.1", "Job",
                                         {{"DejaVu Sans", "D:\\FONTS\\sans.ttf"},
                                          {"DejaVu Sans Bold", "D:\\FONTS\\bold.ttf"}}));
    }

    // Where start-up has got to, as seen from inside a window it opened.
    std::string Progress() const {
        // Builds one word per stage, or "-" for a stage not yet reached. Callbacks call it from
        // inside a window, so the result shows how far start-up had got when that window opened.
        std::string p;
        p += app->m_strSettingsPath.empty() ? "-" : "settings ";
        p += app->m_permList && FindFontByFullName(*app->m_permList, "DejaVu Serif") ? "installed " : "- ";
        p += app->m_groupList && app->m_groupList->GetCount() ? "groups " : "- ";
        p += app->m_sourceList && app->m_sourceList->GetCount() ? "source" : "-";
        return p;
    }
};

// The splash comes first, then one status text per stage, and the splash closes before the main
// window opens.
const Events kSplashRun = {"splash: Enumerating Installed Fonts", "status: Reading the Groups",
                           "status: Reading Fonts from Current Folder", "close splash", "main window"};

TEST_F(StartupTest, WithoutCommandLineEverythingComesInBeforeTheMainWindow) {
    std::string seen;
    ui.onMainWindow = [&] {
        seen = Progress();
        // By the time the main window opens, the splash is already gone.
        EXPECT_EQ(app->m_bSplashShown, 0);
    };
    EXPECT_EQ(app->AppStartup(""), 0);
    EXPECT_EQ(ui.events, kSplashRun);
    EXPECT_EQ(seen, "settings installed groups source");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StartupTest, BlankCommandLineIsNoCommandLine) {
    // A line of spaces takes the same path as an empty one.
    app->AppStartup("   ");
    EXPECT_EQ(ui.events, kSplashRun);
}

TEST_F(StartupTest, SettingsAreReadWhileTheSplashIsUp) {
    platform::profile::Write(kSettings, "config", std::string("LastFolder"), std::string("C:\\GONE"));
    app->AppStartup("");
    ASSERT_GE(ui.events.size(), 2u);
    EXPECT_EQ(ui.events[0], "splash: Enumerating Installed Fonts");
    // The folder warning comes right after the splash and before any status text, so the settings
    // are read while the splash is up.
    EXPECT_EQ(ui.events[1], "box: Current font folder is invalid. Defaulting to Windows folder");
}

TEST_F(StartupTest, HiddenOrMinimizedStartShowsNoSplash) {
    // For each of these show states only the main window is recorded: no splash and no status
    // texts.
    for (int showState : {0, 2, 6, 7}) {
        ui.events.clear();
        app.reset();
        // A new app for each show state, each one shut down before the next.
        app = std::make_unique<WFontMgrApp>(ui);
        app->AppStartup("", showState);
        EXPECT_EQ(ui.events, Events{"main window"}) << showState;
        app->AppShutdown();
    }
    // A splash window that could not be made: no status texts either.
    ui.events.clear();
    // With no splash window, the splash event is still recorded but neither status texts nor a
    // close follow it.
    ui.m_splashAvailable = false;
    app.reset();
    app = std::make_unique<WFontMgrApp>(ui);
    app->AppStartup("", 1);
    EXPECT_EQ(ui.events, (Events{"splash: Enumerating Installed Fonts", "main window"}));
}

TEST_F(StartupTest, TemporaryGroupJobReportsAndEndsAndShutDownKeepsItsCopies) {
    // /T installs the group temporarily without opening the main window; the only event is the
    // notice box.
    app->AppStartup("\"" + kJob + "\" /T");
    EXPECT_EQ(ui.events, Events{"box: Selected Fonts have been installed successfully"});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Notice");
    EXPECT_EQ(ui.boxes[0].flags, unsigned(platform::kMbOk | platform::kMbIconInformation));
    // No groups read, no folder scanned.
    EXPECT_EQ(app->m_groupList->GetCount(), 0u);
    EXPECT_EQ(app->m_sourceList->GetCount(), 0u);
    // Only the temporary list is filled, with the group's two fonts.
    EXPECT_EQ(app->m_tempList->GetCount(), 2u);

    // Shut-down clears every list and the clipboard but keeps the font copies and their two
    // records.
    app->AppShutdown();
    EXPECT_FALSE(app->m_permList || app->m_tempList || app->m_groupList || app->m_sourceList ||
                 app->m_clipboard);
    EXPECT_TRUE(platform::FileExists(TempFontDir() + "\\sans.ttf"));
    EXPECT_TRUE(platform::FileExists(TempFontDir() + "\\bold.ttf"));
    const auto records = ParseTempInstallRecords(image.ReadFile(TempRecordFilePath()));
    ASSERT_EQ(records.size(), 2u);
    // The settings are written after a group job too.
    EXPECT_EQ(platform::profile::GetString(kSettings, "config", "ShowWarnings"), "1");
    EXPECT_EQ(platform::profile::GetString(kSettings, "config", "GroupIconFolder"), "Startup");

    // The next run finds both fonts installed temporarily.
    app.reset();
    app = std::make_unique<WFontMgrApp>(ui);
    // With m_bFontsChanged set, RefreshInstalledFonts on a new app finds both fonts again as
    // temporary.
    app->m_bFontsChanged = 1;
    app->RefreshInstalledFonts();
    ASSERT_TRUE(app->m_tempList);
    EXPECT_EQ(app->m_tempList->GetCount(), 2u);
}

TEST_F(StartupTest, FailedGroupJobReportsAndEnds) {
    // A group file that does not exist, and a switch placed before the file name, both end with
    // the same error box.
    for (const std::string& line : {std::string("C:\\KELVRA\\TYPESTOW\\None.FGP /P"), "/T " + kJob}) {
        ui.events.clear();
        ui.boxes.clear();
        app.reset();
        app = std::make_unique<WFontMgrApp>(ui);
        app->AppStartup(line);
        EXPECT_EQ(ui.events, Events{"box: Unable to install some of the fonts."}) << line;
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].caption, "Error");
        EXPECT_EQ(ui.boxes[0].flags, unsigned(platform::kMbOk | platform::kMbIconError));
        app->AppShutdown();
    }
}

TEST_F(StartupTest, LaunchFromTheDialogOpensTheMainWindowWithTheSplashFirst) {
    std::string atDialog, atMain;
    ui.onDialog = [&](const platform::InstallGroupRequest&) { atDialog = Progress(); };
    ui.onMainWindow = [&] { atMain = Progress(); };
    ui.dialogAnswers.push_back({platform::kIdLaunch, 2, {0}});
    // /Q goes through the dialog, and Launch then runs the whole start-up after it.
    app->AppStartup("\"" + kJob + "\" /Q");
    Events expected = {"dialog: Job"};
    expected.insert(expected.end(), kSplashRun.begin(), kSplashRun.end());
    EXPECT_EQ(ui.events, expected);
    // The group job runs after the installed lists are built and before the groups are read.
    EXPECT_EQ(atDialog, "settings installed - -");
    EXPECT_EQ(atMain, "settings installed groups source");
    // Launching from the dialog installed nothing temporarily.
    EXPECT_EQ(app->m_tempList->GetCount(), 0u);
}

TEST_F(StartupTest, CancelledDialogEndsSilently) {
    // No dialog answer is queued, so the dialog ends cancelled and nothing follows it.
    app->AppStartup(kJob); // no switch: ask
    EXPECT_EQ(ui.events, Events{"dialog: Job"});
    app->AppShutdown();
}

// How a script that started the program sees the group job end: the exit status, with the boxes
// and the Install Font Group dialog answered from the environment.
TEST_F(StartupTest, ExitStatusOfTheGroupJob) {
    // The program built next to the tests. Without it the case is skipped.
    const std::string program = std::string(TYPESTOW_BINARY_DIR) + "/typestow";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "built without the widgets";
    const struct {
        const char* what;
        std::string arguments;
        const char* answers; // TYPESTOW_ANSWERS
        const char* dialog;  // TYPESTOW_GROUP_DIALOG
        int status;
    } cases[] = {
        {"a group file that cannot be read", "'C:\\KELVRA\\TYPESTOW\\None.FGP' /T", "", "", 1},
        {"the remote-copy question cancelled", "'" + kJob + "' /P", "Cancel", "", 2},
        {"the Install Font Group dialog cancelled", "'" + kJob + "'", "", "Cancel", 2},
        {"the main window launched from the dialog", "'" + kJob + "' /Q", "", "Launch", 0},
        {"installed temporarily", "'" + kJob + "' /T", "", "", 0},
    };
    for (const auto& c : cases) {
        // TYPESTOW_SYSTEM points the program at this image, with console boxes and the answers
        // taken from the environment. Paths are single-quoted for the shell, and 2>&1 puts stderr
        // into the output shown on failure.
        const std::string command =
            "TYPESTOW_SYSTEM='" + image.Root() + "' TYPESTOW_UI=console TYPESTOW_ANSWERS=" + c.answers +
            " TYPESTOW_GROUP_DIALOG=" + c.dialog + " '" + program + "' " + c.arguments + " 2>&1";
        std::string output;
        int status = -1;
        // Reads until end of file. status stays -1 when popen fails or the program did not exit
        // normally.
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[512];
            while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
            const int wait = ::pclose(pipe);
            if (WIFEXITED(wait)) status = WEXITSTATUS(wait);
        }
        EXPECT_EQ(status, c.status) << c.what << "\n" << output;
    }
    // The last job installed both fonts temporarily.
    EXPECT_EQ(platform::FontResourceCount(TempFontDir() + "\\sans.ttf"), 1);
}

TEST_F(StartupTest, ShutDownWritesSettingsThenTidiesTempFontAndRecords) {
    // A font installed temporarily earlier in this session, with its copy and record.
    ui.onMainWindow = [&] {
        // Run from inside the main window, the job installs both fonts temporarily with copies and
        // records while the app is up.
        GroupJob job = ParseCommandLine("\"" + kJob + "\" /T");
        ASSERT_EQ(RunGroupJob(job), GJ_INSTALLED);
        // A copy and a record of a font that is no longer installed.
        PutTrueType(TempFontDir() + "\\stale.ttf", "DejaVuSansMono-Bold.ttf");
        std::string records = image.ReadFile(TempRecordFilePath());
        // The extra record names a font whose copy stale.ttf exists but is not installed.
        image.WriteFile(TempRecordFilePath(), records + MakeTempInstallRecord("Stale", "D:\\STALE.TTF"));
        // A change made during the session, which shut-down must write.
        app->m_strLastFolder = "C:\\KELVRA";
    };
    app->AppStartup("");
    app->AppShutdown();
    EXPECT_EQ(platform::profile::GetString(kSettings, "config", "LastFolder"), "C:\\KELVRA");
    // Shut-down removes the stale copy and its record but keeps the two fonts installed in this
    // session.
    EXPECT_FALSE(platform::FileExists(TempFontDir() + "\\stale.ttf"));
    EXPECT_TRUE(platform::FileExists(TempFontDir() + "\\sans.ttf"));
    const auto records = ParseTempInstallRecords(image.ReadFile(TempRecordFilePath()));
    ASSERT_EQ(records.size(), 2u);
    for (const auto& r : records) EXPECT_NE(r.name.substr(0, 5), "Stale");
}

TEST_F(StartupTest, MissingConfigurationEndsBeforeAnythingElse) {
    // Without kelvraapp.ini start-up stops at its error box, and nothing more happens.
    ASSERT_TRUE(platform::DeleteFile("C:\\KELVRA\\kelvraapp.ini"));
    platform::DeleteFile(kSettings);
    app->AppStartup("");
    ASSERT_EQ(ui.events.size(), 1u);
    EXPECT_EQ(ui.events[0].substr(0, 20), "box: Could not open ");
    EXPECT_EQ(app->ExitStatus(), 1); // a program that could not start did not succeed
    app->AppShutdown();
    // Shut-down after a failed start writes no settings file.
    EXPECT_FALSE(image.Exists(kSettings));
}

} // namespace
