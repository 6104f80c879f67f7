// A batch gathers its writes of shared image state; what it leaves behind must be exactly what the
// same operations leave when each writes at once: the registry, ATM.INI, the temporary-install
// records, the session's font table and what "typestow-info installed" prints.
#include "app/WFontMgrApp.h"
#include "app/infofonts.h"
#include "fontdata/tempfolders.h"
#include "fontdata/type1.h"
#include "groups/GroupJob.h"
#include "install/batches.h"
#include "install/engine.h"
#include "platform/batch.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/lock.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "tests/support/FakePane.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/GroupFiles.h"
#include "tests/support/InstallFixture.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Windows path of the group file that the group-job cases write and then name on the command line.
const char* const kGroupFile = "C:\\KELVRA\\TYPESTOW\\Job.FGP";

// One image with the application and its lists, as the program has them after start-up.
struct Env {
    // Members are built in declaration order: ui is bound before app is made from it, and both
    // panes read app's lists, so app must stay declared above them.
    TestImage image;
    ScriptedUi ownUi;
    // Refers to ownUi unless the constructor is given another ScriptedUi.
    ScriptedUi& ui;
    std::unique_ptr<WFontMgrApp> app;
    FakePane permPane{app->m_permList};
    FakePane tempPane{app->m_tempList};

    // The user's answers come from `asker` when given.
    explicit Env(ScriptedUi* asker = nullptr)
        : ui(asker ? *asker : ownUi), app(std::make_unique<WFontMgrApp>(ui)) {
        GiveEmptyLists(*app);
        platform::EnsureSession();
        Put("C:\\NEW\\sans.ttf", "DejaVuSans.ttf");
        Put("C:\\NEW\\bold.ttf", "DejaVuSans-Bold.ttf");
        Put("C:\\NEW\\mono.ttf", "DejaVuSansMono.ttf");
        Put("D:\\CD\\serif.ttf", "DejaVuSerif.ttf");
        image.WriteFile("C:\\NEW\\notafont.ttf", std::string(4096, 'x'));
        image.WriteFile("C:\\T1\\FOO.PFM", fixtures::PfmFile("Foo-Regular"));
        image.WriteFile("C:\\T1\\FOO.PFB", "%!PS-AdobeFont-1.0\n");
    }
    // Copies a DejaVu fixture into the image and throws when the fixture comes back empty, so a
    // missing fixture stops the test instead of leaving an empty font file.
    void Put(const std::string& windowsPath, const std::string& dejaVuFile) {
        const std::string bytes = fixtures::DejaVuFont(dejaVuFile);
        if (bytes.empty()) throw std::runtime_error("missing " + dejaVuFile);
        image.WriteFile(windowsPath, bytes);
    }
};

// A TrueType list item with only its full name, path and type set.
std::unique_ptr<FontItem> TrueType(const std::string& fullName, const std::string& path) {
    auto font = std::make_unique<FontItem>();
    font->m_strFullName = fullName;
    font->m_strFilePath = path;
    font->m_nType = FT_TRUETYPE;
    return font;
}

// The Type 1 item points at the .PFM that Env writes.
std::unique_ptr<FontItem> Type1Font() {
    auto font = std::make_unique<FontItem>();
    font->m_strFullName = "Foo";
    font->m_strFilePath = "C:\\T1\\FOO.PFM";
    font->m_nType = FT_TYPE1;
    return font;
}

// What a run leaves in the image.
struct Outcome {
    // Each field holds a whole file or the printed output as text, so two runs can be compared
    // field by field.
    std::string registry, atmIni, records, table, installed;
};

std::string HostFileOrNone(const std::string& hostPath) {
    return platform::host::ReadFile(hostPath).value_or("<none>");
}

// Reads the registry, ATM.INI, the temporary-install records and the font table from the host
// side, then runs the installed-fonts command with stdout captured.
Outcome Capture(Env& env) {
    Outcome out;
    out.registry = HostFileOrNone(env.image.Root() + "/registry.reg");
    out.atmIni = HostFileOrNone(env.image.Host("C:\\WINDOWS\\ATM.INI"));
    out.records = HostFileOrNone(env.image.Host(TempRecordFilePath()));
    // The first line of the table names its version, drawn afresh at every write.
    std::string table = HostFileOrNone(platform::CurrentImage().SessionDir() + "/fonttable");
    // Dropping the version line keeps two runs comparable. If there is no newline, find gives
    // npos, npos + 1 wraps to 0 and the whole text is kept.
    out.table = table.substr(table.find('\n') + 1);
    testing::internal::CaptureStdout();
    InfoInstalledCommand({"installed"});
    out.installed = testing::internal::GetCapturedStdout();
    return out;
}

// Runs the steps on a fresh image, inside one batch or not, and captures what they leave.
Outcome RunSteps(bool batched, const std::function<void(Env&, bool batched)>& steps) {
    Env env;
    {
        std::optional<platform::BatchScope> batch;
        if (batched) batch.emplace();
        steps(env, batched);
    }
    return Capture(env);
}

void ExpectSame(const Outcome& single, const Outcome& batched, const char* what) {
    EXPECT_EQ(single.registry, batched.registry) << what;
    EXPECT_EQ(single.atmIni, batched.atmIni) << what;
    EXPECT_EQ(single.records, batched.records) << what;
    EXPECT_EQ(single.table, batched.table) << what;
    EXPECT_EQ(single.installed, batched.installed) << what;
}

struct StepsCase {
    const char* what;
    std::function<void(Env&, bool)> steps;
};

// Each case runs twice on fresh images, once without a batch and once inside one, and all five
// captured outputs must match.
TEST(BatchWrites, EngineStepsLeaveWhatSingleWritesLeave) {
    const StepsCase cases[] = {
        {"permanent installs, one refused, one uninstalled and installed again",
         [](Env& env, bool) {
             auto sans = TrueType("DejaVu Sans", "C:\\NEW\\sans.ttf");
             auto bold = TrueType("DejaVu Sans Bold", "C:\\NEW\\bold.ttf");
             auto bad = TrueType("Not A Font", "C:\\NEW\\notafont.ttf");
             auto mono = TrueType("DejaVu Sans Mono", "C:\\NEW\\mono.ttf");
             EXPECT_EQ(InstallPermanent(*sans), 1);
             EXPECT_EQ(InstallPermanent(*bold), 1);
             EXPECT_EQ(InstallPermanent(*bad), 0);
             EXPECT_EQ(InstallPermanent(*mono), 1);
             EXPECT_EQ(UninstallPermanent(*bold), 1);
             // A second uninstall of a font that is no longer installed returns 0, in both runs
             // alike.
             EXPECT_EQ(UninstallPermanent(*bold), 0);
             EXPECT_EQ(InstallPermanent(*bold), 1);
             EXPECT_EQ(UninstallPermanent(*sans), 1);
         }},
        {"temporary installs counted per file, with records",
         [](Env& env, bool) {
             auto sans = TrueType("DejaVu Sans", "C:\\NEW\\sans.ttf");
             auto serif = TrueType("DejaVu Serif", "D:\\CD\\serif.ttf");
             auto mono = TrueType("DejaVu Sans Mono", "C:\\NEW\\mono.ttf");
             EXPECT_EQ(InstallTemporary(*sans, 0), 1);
             EXPECT_EQ(InstallTemporary(*sans, 0), 1);
             EXPECT_EQ(InstallTemporary(*serif, 1), 1);
             env.app->RecordTempInstall(*serif);
             EXPECT_EQ(InstallTemporary(*mono, 1), 1);
             env.app->RecordTempInstall(*mono);
             env.app->RecordTempInstall(*mono); // one record per name
             EXPECT_EQ(UninstallTemporary(*sans), 1);
             EXPECT_EQ(UninstallTemporary(*mono), 1);
             // Serif is put back into the temporary list just before pruning, so the prune runs
             // with serif listed and sans and mono not.
             env.app->m_tempList->AddTail(std::make_unique<FontItem>(*serif));
             env.app->PruneTempInstallRecords();
         }},
        {"Type 1 installed permanently and removed again, TrueType beside it",
         [](Env& env, bool) {
             auto foo = Type1Font();
             auto sans = TrueType("DejaVu Sans", "C:\\NEW\\sans.ttf");
             EXPECT_EQ(InstallPermanent(*foo), 1);
             EXPECT_EQ(InstallPermanent(*sans), 1);
             EXPECT_EQ(UninstallPermanent(*foo), 1);
             EXPECT_EQ(InstallPermanent(*foo), 1);
         }},
        {"the group job, permanent, against its fonts installed one by one",
         [](Env& env, bool batched) {
             env.image.WriteFile(kGroupFile, GroupFile6("6.1", "Job",
                                                        {{"DejaVu Sans", "C:\\NEW\\sans.ttf"},
                                                         {"Not A Font", "C:\\NEW\\notafont.ttf"},
                                                         {"DejaVu Serif", "D:\\CD\\serif.ttf"},
                                                         {"DejaVu Sans Bold", "C:\\NEW\\bold.ttf"}}));
             env.ui.Answer(platform::kIdYes); // copy the fonts of remote drives
             // Batched, the group job installs the four fonts itself. Unbatched, the same four go
             // through InstallGroupFontPermanent one by one. Both must leave the same image.
             if (batched) {
                 GroupJob job = ParseCommandLine(std::string("\"") + kGroupFile + "\" /P");
                 EXPECT_EQ(RunGroupJob(job), GJ_FAILED); // the file that is no font
                 return;
             }
             for (auto& font : {TrueType("DejaVu Sans", "C:\\NEW\\sans.ttf"),
                                TrueType("Not A Font", "C:\\NEW\\notafont.ttf"),
                                TrueType("DejaVu Serif", "D:\\CD\\serif.ttf"),
                                TrueType("DejaVu Sans Bold", "C:\\NEW\\bold.ttf")})
                 InstallGroupFontPermanent(*font, 1);
         }},
        {"the group job, temporary, against its fonts installed one by one",
         [](Env& env, bool batched) {
             env.image.WriteFile(kGroupFile, GroupFile6("6.1", "Job",
                                                        {{"DejaVu Sans", "C:\\NEW\\sans.ttf"},
                                                         {"DejaVu Serif", "D:\\CD\\serif.ttf"},
                                                         {"DejaVu Sans Mono", "C:\\NEW\\mono.ttf"}}));
             // As above, but with /T and three fonts; every one of them is a font, so the job
             // reports GJ_INSTALLED.
             if (batched) {
                 GroupJob job = ParseCommandLine(std::string("\"") + kGroupFile + "\" /T");
                 EXPECT_EQ(RunGroupJob(job), GJ_INSTALLED);
                 return;
             }
             for (auto& font : {TrueType("DejaVu Sans", "C:\\NEW\\sans.ttf"),
                                TrueType("DejaVu Serif", "D:\\CD\\serif.ttf"),
                                TrueType("DejaVu Sans Mono", "C:\\NEW\\mono.ttf")})
                 InstallGroupFontTemporary(*font);
         }},
    };
    for (const auto& c : cases) ExpectSame(RunSteps(false, c.steps), RunSteps(true, c.steps), c.what);
}

// The pane batches against the same fonts pasted one at a time: each one-font paste writes at its
// end, as every single operation did before batches gathered their writes.
TEST(BatchWrites, PaneBatchesLeaveWhatOneFontAtATimeLeaves) {
    const std::vector<std::pair<std::string, std::string>> fonts = {
        {"DejaVu Sans", "C:\\NEW\\sans.ttf"},
        {"DejaVu Serif", "D:\\CD\\serif.ttf"},
        {"DejaVu Sans Bold", "C:\\NEW\\bold.ttf"},
        {"DejaVu Sans Mono", "C:\\NEW\\mono.ttf"}};
    // When whole is set, the four fonts are pasted as one clipboard. Otherwise each font is pasted
    // alone as soon as it is on the clipboard, and the clipboard is then emptied.
    auto paste = [&](Env& env, bool whole, bool permanent) {
        env.app->m_bShowWarnings = 0;
        auto pasteNow = [&] {
            if (permanent)
                PasteIntoPermanent(env.permPane, env.tempPane);
            else
                PasteIntoTemporary(env.tempPane);
            env.app->m_clipboard->RemoveAll();
        };
        for (const auto& [name, path] : fonts) {
            env.app->m_clipboard->AddTail(TrueType(name, path));
            if (!whole) pasteNow();
        }
        if (whole) pasteNow();
    };
    // Both runs first paste all four fonts at once, then delete the same two rows, either together
    // or one selection at a time.
    auto uninstall = [&](Env& env, bool whole, bool permanent) {
        paste(env, true, permanent);
        FakePane& pane = permanent ? env.permPane : env.tempPane;
        auto remove = [&] {
            if (permanent)
                DeletePermanent(pane);
            else
                DeleteTemporary(pane);
            pane.selected.clear();
        };
        // Every font but the first, the Bold one left out too.
        std::vector<FontItem*> chosen;
        // Row 0 is skipped and the Bold row is left out, so two of the four pasted rows remain;
        // the assertion guards that count before anything is deleted.
        for (size_t i = 1; i < pane.rows.size(); ++i)
            if (pane.rows[i]->m_strFullName != "DejaVu Sans Bold") chosen.push_back(pane.rows[i]);
        ASSERT_EQ(chosen.size(), 2u);
        for (FontItem* font : chosen) {
            pane.Select(font);
            if (!whole) remove();
        }
        if (whole) remove();
    };
    const std::pair<const char*, std::function<void(Env&, bool)>> cases[] = {
        {"paste permanently", [&](Env& env, bool whole) { paste(env, whole, true); }},
        {"paste temporarily", [&](Env& env, bool whole) { paste(env, whole, false); }},
        {"delete permanent rows", [&](Env& env, bool whole) { uninstall(env, whole, true); }},
        {"delete temporary rows", [&](Env& env, bool whole) { uninstall(env, whole, false); }},
    };
    for (const auto& [what, steps] : cases) {
        // Neither run opens a BatchScope: the only difference is whether the pane gets all fonts
        // in one call or one font per call.
        auto run = [&](bool whole) {
            Env env;
            steps(env, whole);
            return Capture(env);
        };
        ExpectSame(run(false), run(true), what);
    }
}

// Another program on the image waits for the batch, then sees all of it and loses none of its own
// changes; it never sees half a batch.
TEST(BatchWrites, AnotherProgramSeesTheWholeBatchAndKeepsItsOwnChanges) {
    Env env;
    const std::string registry = env.image.Root() + "/registry.reg";
    // Two pipes let parent and child take turns. The parent sends a byte once its first install is
    // held in the batch, and the child answers once it has read the registry.
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        char c = 0;
        // The child exits with 2 when a pipe step fails, with 1 when the registry looks wrong, and
        // with 0 when both checks hold.
        if (::read(toChild[0], &c, 1) != 1) ::_exit(2);
        // The first install is still held by the batch, so the registry file must not contain it
        // yet.
        const bool before = HostFileOrNone(registry).find("DejaVu Sans") == std::string::npos;
        if (::write(toParent[1], &c, 1) != 1) ::_exit(2);
        // Waits for the lock, so the batch is complete when this change is made.
        platform::reg::SetString("SOFTWARE\\Other", "v", "c");
        // Once the lock is granted, the file must hold both fonts of the batch.
        const std::string after = HostFileOrNone(registry);
        const bool all = after.find("DejaVu Sans (TrueType)") != std::string::npos &&
                         after.find("DejaVu Sans Bold (TrueType)") != std::string::npos;
        ::_exit(before && all ? 0 : 1);
    }
    auto sans = TrueType("DejaVu Sans", "C:\\NEW\\sans.ttf");
    auto bold = TrueType("DejaVu Sans Bold", "C:\\NEW\\bold.ttf");
    {
        platform::BatchScope batch;
        ASSERT_EQ(InstallPermanent(*sans), 1);
        // In this process the change shows at once.
        std::string data;
        EXPECT_EQ(platform::reg::QueryString(platform::FontsRegistryKey(), "DejaVu Sans (TrueType)", data),
                  platform::kRegOk);
        char c = 1;
        ASSERT_EQ(::write(toChild[1], &c, 1), 1);
        ASSERT_EQ(::read(toParent[0], &c, 1), 1);
        ::usleep(100000); // the other program now waits for the lock
        // This install happens while the child waits, so the child passes only if it sees this one
        // too.
        ASSERT_EQ(InstallPermanent(*bold), 1);
    }
    // The scope has ended, which wrote the batch and let the child take the lock.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string data;
    // The child's key survives the batch's write, so the batch did not put back an older copy of
    // the file.
    EXPECT_EQ(platform::reg::QueryString("SOFTWARE\\Other", "v", data), platform::kRegOk);
    EXPECT_EQ(platform::reg::QueryString(platform::FontsRegistryKey(), "DejaVu Sans Bold (TrueType)", data),
              platform::kRegOk);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
}

// A question in the middle of a batch lets the image go: another program changes it while the
// question is up, without waiting for the answer, and the batch goes on from its change.
TEST(BatchWrites, AQuestionInsideABatchKeepsNoOtherProgramWaiting) {
    // Each time a message box is shown, this ScriptedUi starts another program and waits for it to
    // finish before it gives the scripted answer.
    struct OtherProgramWhileAsked : ScriptedUi {
        int status = -1;
        int MessageBox(platform::WindowHandle owner, const std::string& text, const std::string& caption,
                       unsigned flags) override {
            const pid_t child = ::fork();
            if (child == 0) {
                // Another program, as it changes the registry (this copy of the process is inside
                // the batch, so it does the steps by hand). Kept waiting for the lock, it is stopped.
                ::alarm(10);
                // The alarm ends the child after 10 seconds if it is still waiting for the lock,
                // so status then shows a signal instead of exit code 0.
                platform::ImageLock lock;
                // Reads the registry text, sets one string value and writes the file back
                // atomically, all while holding the image lock.
                const std::string path = platform::CurrentImage().RegistryPath();
                platform::RegistryText text(platform::host::ReadFile(path).value_or(""));
                text.Set("SOFTWARE\\Other", {"v", platform::kRegSz, "c", 0});
                ::_exit(platform::host::WriteFileAtomic(path, text.Bytes()) ? 0 : 1);
            }
            ::waitpid(child, &status, 0);
            // The answer comes only after the child has finished, so the other program works while
            // the batch waits on the question.
            return ScriptedUi::MessageBox(owner, text, caption, flags);
        }
    } other;
    Env env(&other);
    env.Put(platform::FontsFolder() + "\\serif.ttf", "DejaVuSerif.ttf"); // the copy asks first
    other.Answer(platform::kIdYes);
    {
        platform::BatchScope batch;
        auto sans = TrueType("DejaVu Sans", "C:\\NEW\\sans.ttf");
        auto serif = TrueType("DejaVu Serif", "D:\\CD\\serif.ttf");
        EXPECT_EQ(InstallGroupFontPermanent(*sans, 1), 1);
        EXPECT_EQ(InstallGroupFontPermanent(*serif, 1), 1);
    }
    // Exactly one question was asked, and the child run during it got the lock and exited with 0.
    ASSERT_EQ(other.boxes.size(), 1u);
    EXPECT_TRUE(WIFEXITED(other.status) && WEXITSTATUS(other.status) == 0);
    std::string data;
    // The child's value and both fonts are in the registry, so the batch carried on from the
    // child's change instead of overwriting it.
    EXPECT_EQ(platform::reg::QueryString("SOFTWARE\\Other", "v", data), platform::kRegOk);
    for (const char* name : {"DejaVu Sans (TrueType)", "DejaVu Serif (TrueType)"})
        EXPECT_EQ(platform::reg::QueryString(platform::FontsRegistryKey(), name, data), platform::kRegOk)
            << name;
}

} // namespace
