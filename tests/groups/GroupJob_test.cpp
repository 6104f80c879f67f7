// The group job: the command line, and the install of a group file's fonts without the main window.
#include "fontdata/tempfolders.h"
#include "groups/GroupJob.h"
#include "groups/groupfile.h"
#include "groups/installgroup.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/registry.h"
#include "tests/support/GroupFiles.h"
#include "tests/support/InstallFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// One command line for ParseCommandLine with the file and mode it must yield; `what` labels the
// case in failure messages.
struct ParseCase {
    const char* what;
    std::string line;
    std::string file;
    int mode;
};

TEST(ParseCommandLine, Cases) {
    // In these cases /P gives mode 1, /T gives 2, any other letter or a bare slash gives 3, and no
    // switch gives 0, while the empty line gives 2. A switch placed first is taken only when the
    // path after it has no period; otherwise the whole line becomes the file.
    const ParseCase cases[] = {
        {"unquoted path with blanks, then /P", "C:\\My Fonts\\Sans.FGP /P", "C:\\My Fonts\\Sans.FGP", 1},
        {"switch before a dotted path is swallowed", "/T C:\\Groups\\Sans.FGP", "/T C:\\Groups\\Sans.FGP", 0},
        {"lower-case switch", "\"C:\\Groups\\Sans.FGP\" /p", "C:\\Groups\\Sans.FGP", 1},
        {"one token", "C:\\Groups\\Sans.FGP", "C:\\Groups\\Sans.FGP", 0},
        {"quoted path, two blanks, /T", "\"C:\\My Fonts\\Sans.FGP\"  /T", "C:\\My Fonts\\Sans.FGP", 2},
        {"any other letter asks", "\"C:\\My Fonts\\Sans.FGP\" /Q", "C:\\My Fonts\\Sans.FGP", 3},
        {"a bare slash asks", "C:\\Sans.FGP /", "C:\\Sans.FGP", 3},
        {"switch first without a period", "/P \"C:\\Groups\\Sans\"", "C:\\Groups\\Sans", 1},
        {"empty line", "", "", 2},
        {"leading blanks", "  C:\\Sans.FGP /T", "C:\\Sans.FGP", 2},
        {"long path cut to 259", "C:\\" + std::string(300, 'a') + ".FGP /P",
         ("C:\\" + std::string(300, 'a')).substr(0, 259), 1},
    };
    for (const auto& c : cases) {
        GroupJob job = ParseCommandLine(c.line);
        EXPECT_EQ(std::string(job.m_szFile), c.file) << c.what;
        EXPECT_EQ(job.m_nMode, c.mode) << c.what;
        // Every parse, the empty line included, must hand back a group object, and it holds no
        // fonts yet.
        ASSERT_TRUE(job.m_pGroup) << c.what;
        EXPECT_EQ(job.m_pGroup->m_pFonts->GetCount(), 0u) << c.what;
    }
}

using platform::kIdAbort;
using platform::kIdCancel;
using platform::kIdIgnore;
using platform::kIdLaunch;
using platform::kIdNo;
using platform::kIdOk;
using platform::kIdYes;

// A group of two DejaVu fonts: one on the CD-ROM drive D:, one on the fixed drive C:.
class RunGroupJobTest : public InstallFixture {
protected:
    // The group file is written at kGroupFile in the 6.1 layout under the name "Job", listing the
    // D: font first; the dialog cases later expect that name.
    RunGroupJobTest() {
        PutTrueType("D:\\FONTS\\sans.ttf");
        PutTrueType("C:\\LOCAL\\bold.ttf", "DejaVuSans-Bold.ttf");
        WriteGroup({{"DejaVu Sans", "D:\\FONTS\\sans.ttf"}, {"DejaVu Sans Bold", "C:\\LOCAL\\bold.ttf"}});
    }
    // Overwrites the group file, so a test can change the font list before calling Run.
    void WriteGroup(const std::vector<GroupFileFont>& fonts) {
        image.WriteFile(kGroupFile, GroupFile6("6.1", "Job", fonts));
    }
    // The job's result; the process's exit status for it is left in `exitStatus`.
    int Run(const std::string& sw) {
        // The path is quoted so a blank in it cannot split it, and the switch follows after one
        // blank.
        GroupJob job = ParseCommandLine("\"" + kGroupFile + "\" " + sw);
        const int result = RunGroupJob(job);
        // The exit status is worked out from the result and the parsed job together, and kept so a
        // test can check it after Run returns.
        exitStatus = ExitStatusOf(result, job);
        return result;
    }
    // The raw temp-install record file, searched by substring in the temporary test.
    std::string Records() const { return image.ReadFile(TempRecordFilePath()); }

    const std::string kGroupFile = "C:\\KELVRA\\TYPESTOW\\Job.FGP";
    int exitStatus = -1;
};

struct CopyCase {
    const char* what;
    int answer;
    int result;
    std::string sansRegistered;
    std::string boldRegistered; // with Yes every font of the group is copied, remote or not
    int exitStatus;
};

TEST_F(RunGroupJobTest, PermanentWithRemoteFontAsksWhetherToCopy) {
    const std::string fonts = FontsDir();
    // Yes copies both files into the Fonts folder, No registers both where they lie, and Cancel
    // installs nothing and ends with the cancelled exit status.
    const CopyCase cases[] = {
        {"Yes", kIdYes, GJ_INSTALLED, fonts + "\\sans.ttf", fonts + "\\bold.ttf", kExitInstalled},
        {"No", kIdNo, GJ_INSTALLED, "D:\\FONTS\\sans.ttf", "C:\\LOCAL\\bold.ttf", kExitInstalled},
        {"Cancel", kIdCancel, GJ_FAILED, "<none>", "<none>", kExitCancelled},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing installed.
        for (const char* name : {"DejaVu Sans (TrueType)", "DejaVu Sans Bold (TrueType)"})
            platform::reg::DeleteValue(platform::FontsRegistryKey(), name);
        // The permanent list is emptied as well, so the count check below sees only this case's
        // installs.
        app->m_permList->RemoveAll();
        ui.boxes.clear();
        // Taken before the run, so the comparison below tells whether this run sent a notice.
        const uint64_t notices = NoticeSequence();

        ui.Answer(c.answer);
        EXPECT_EQ(Run("/P"), c.result);
        EXPECT_EQ(exitStatus, c.exitStatus);
        // Exactly one box, the copy question, and it has no owner window since the job runs
        // without the main window.
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "Copy Remote files to 'Fonts' folder?");
        EXPECT_EQ(ui.boxes[0].caption, "Installing Permanently");
        EXPECT_EQ(ui.boxes[0].flags, unsigned(platform::kMbYesNoCancel | platform::kMbIconQuestion));
        EXPECT_EQ(ui.boxes[0].owner, nullptr);
        EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), c.sansRegistered);
        EXPECT_EQ(Registration("DejaVu Sans Bold (TrueType)"), c.boldRegistered);
        EXPECT_EQ(app->m_permList->GetCount(), c.result == GJ_INSTALLED ? 2u : 0u);
        // Only a successful group install sends the font-change notice.
        EXPECT_EQ(NoticeSequence() > notices, c.result == GJ_INSTALLED);
    }
}

TEST_F(RunGroupJobTest, PermanentWithWarningsOffCopiesNothingAndAsksNothing) {
    app->m_bShowWarnings = 0;
    EXPECT_EQ(Run("/p"), GJ_INSTALLED);
    EXPECT_TRUE(ui.boxes.empty());
    // With warnings off the CD-ROM font stays registered at its D: path.
    EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), "D:\\FONTS\\sans.ttf");
    EXPECT_FALSE(platform::FileExists(FontsDir() + "\\sans.ttf"));
}

TEST_F(RunGroupJobTest, TemporaryCopiesIntoTempFontAndRecordsEachFont) {
    const uint64_t notices = NoticeSequence();
    EXPECT_EQ(Run("/T"), GJ_INSTALLED);
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(app->m_tempList->GetCount(), 2u);
    EXPECT_TRUE(platform::FileExists(TempFontDir() + "\\sans.ttf"));
    EXPECT_TRUE(platform::FileExists(TempFontDir() + "\\bold.ttf"));
    // The TempFont copy is counted once by ActiveCount and gets no registry value of its own.
    EXPECT_EQ(ActiveCount(TempFontDir() + "\\sans.ttf"), 1);
    EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), "<none>");
    const std::string records = Records();
    EXPECT_NE(records.find("DejaVu Sans Bold"), std::string::npos);
    // The record keeps the font's original path on D:, not the TempFont copy.
    EXPECT_NE(records.find("D:\\FONTS\\sans.ttf"), std::string::npos);
    EXPECT_GT(NoticeSequence(), notices);
}

TEST_F(RunGroupJobTest, UnreadableGroupFileFails) {
    // Bigger than any group could be: not read at all (the file is sparse, so it is cheap to make).
    image.WriteFile("C:\\KELVRA\\TYPESTOW\\Huge.FGP", GroupFile6("6.1", "Huge", {}));
    // Growing the file one byte past kMaxGroupFileSize makes it too big to read.
    ASSERT_EQ(::truncate(image.Host("C:\\KELVRA\\TYPESTOW\\Huge.FGP").c_str(), kMaxGroupFileSize + 1), 0);
    // Each line fails: no file at all, a file that does not exist, the oversized file, a leading
    // switch swallowed into the path, and a folder instead of a group file.
    for (const std::string& line :
         {std::string(""), std::string("C:\\KELVRA\\TYPESTOW\\None.FGP /T"),
          std::string("C:\\KELVRA\\TYPESTOW\\Huge.FGP /P"), std::string("/T C:\\KELVRA\\TYPESTOW\\Job.FGP"),
          std::string("C:\\KELVRA /T")}) {
        GroupJob job = ParseCommandLine(line);
        EXPECT_EQ(RunGroupJob(job), GJ_FAILED) << line;
        EXPECT_EQ(ExitStatusOf(GJ_FAILED, job), kExitFailed) << line;
    }
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.events.empty()) << "no dialog for a file that cannot be read";
}

// The answers are queued in order for the boxes the run shows; presentInstalled says whether both
// fonts that exist end up registered.
struct MissingCase {
    const char* what;
    int warnings;
    std::vector<int> answers;
    int result;
    bool presentInstalled; // the two fonts whose files exist
    int exitStatus;        // stopped by the user, or failed
};

// A group whose first font file is gone.
TEST_F(RunGroupJobTest, MissingFontFile) {
    // Ignore is followed by No, which answers the copy question that comes next because the group
    // holds a CD-ROM font. Without warnings the present fonts are installed, yet the whole run
    // still reports failure.
    const MissingCase cases[] = {
        {"Abort stops before anything is installed", 1, {kIdAbort}, GJ_FAILED, false, kExitCancelled},
        {"Ignore installs the others", 1, {kIdIgnore, kIdNo}, GJ_INSTALLED, true, kExitInstalled},
        {"without warnings the missing font fails alone", 0, {}, GJ_FAILED, true, kExitFailed},
    };
    // The missing font comes first, so an Abort ends the run before either present font is
    // touched.
    WriteGroup({{"Gone", "C:\\GONE.TTF"},
                {"DejaVu Sans", "D:\\FONTS\\sans.ttf"},
                {"DejaVu Sans Bold", "C:\\LOCAL\\bold.ttf"}});
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"DejaVu Sans (TrueType)", "DejaVu Sans Bold (TrueType)"})
            platform::reg::DeleteValue(platform::FontsRegistryKey(), name);
        ui.boxes.clear();
        app->m_bShowWarnings = c.warnings;
        for (int a : c.answers) ui.Answer(a);
        EXPECT_EQ(Run("/P"), c.result);
        EXPECT_EQ(exitStatus, c.exitStatus);
        EXPECT_EQ(Registration("DejaVu Sans (TrueType)") != "<none>", c.presentInstalled);
        EXPECT_EQ(Registration("DejaVu Sans Bold (TrueType)") != "<none>", c.presentInstalled);
        if (c.warnings) {
            ASSERT_FALSE(ui.boxes.empty());
            EXPECT_EQ(ui.boxes[0].text, "Some fonts have invalid fontfiles.");
        }
        // No queued answer is left over, so each case used exactly the boxes it expected.
        EXPECT_EQ(ui.PendingAnswers(), 0u);
    }
}

// The choice pushed for the install dialog, then the answers for boxes that follow it; in these
// cases 1 goes with Add Perm and 2 with Add Temp, and the list holds the indexes of the chosen
// fonts.
struct DialogCase {
    const char* what;
    std::string sw;
    platform::InstallGroupChoice choice;
    std::vector<int> answers; // message boxes after the dialog
    int result;
    size_t permanent, temporary;
    int exitStatus;
};

TEST_F(RunGroupJobTest, AskingThroughTheDialog) {
    const DialogCase cases[] = {
        {"Launch installs nothing", "/Q", {kIdLaunch, 2, {0, 1}}, {}, GJ_LAUNCH, 0, 0, kExitInstalled},
        {"Cancel installs nothing", "", {kIdCancel, 2, {0}}, {}, GJ_CANCELLED, 0, 0, kExitCancelled},
        {"Add Temp with the first font", "/Q", {kIdOk, 2, {0}}, {}, GJ_INSTALLED, 0, 1, kExitInstalled},
        {"Add Temp with nothing chosen", "", {kIdOk, 2, {}}, {}, GJ_INSTALLED, 0, 0, kExitInstalled},
        // The local font alone is chosen, but the group holds a CD-ROM font: the question comes.
        {"Add Perm asks about the whole group",
         "/Q",
         {kIdOk, 1, {1}},
         {kIdNo},
         GJ_INSTALLED,
         1,
         0,
         kExitInstalled},
        {"Add Perm, question cancelled",
         "/Q",
         {kIdOk, 1, {0, 1}},
         {kIdCancel},
         GJ_FAILED,
         0,
         0,
         kExitCancelled},
    };
    // Lists, boxes and events are reset per case but the registry is not, so the local font
    // installed by the Add Perm case is still registered for the checks after the loop.
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        app->m_permList->RemoveAll();
        app->m_tempList->RemoveAll();
        ui.boxes.clear();
        ui.events.clear();
        ui.dialogAnswers.push_back(c.choice);
        for (int a : c.answers) ui.Answer(a);
        EXPECT_EQ(Run(c.sw), c.result);
        EXPECT_EQ(exitStatus, c.exitStatus);
        ASSERT_FALSE(ui.events.empty());
        // The first event is the dialog, labelled with the group name read from the file.
        EXPECT_EQ(ui.events[0], "dialog: Job");
        // The box count equals the answers queued, so a case with no answers must show no box at
        // all.
        EXPECT_EQ(ui.boxes.size(), c.answers.size());
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        EXPECT_EQ(app->m_permList->GetCount(), c.permanent);
        EXPECT_EQ(app->m_tempList->GetCount(), c.temporary);
    }
    // The chosen font was the one installed.
    EXPECT_EQ(Registration("DejaVu Sans Bold (TrueType)"), "C:\\LOCAL\\bold.ttf");
    EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), "<none>");
}

TEST_F(RunGroupJobTest, AskAndInstallShowsTheGroupItIsGiven) {
    GroupJob job;
    FontGroup other(std::string(), "Other");
    ui.dialogAnswers.push_back({kIdCancel, 2, {}});
    // AskAndInstall shows the group it is passed, not one taken from the default job.
    EXPECT_EQ(AskAndInstall(job, &other), GJ_CANCELLED);
    EXPECT_EQ(ui.events.back(), "dialog: Other");
}

} // namespace
