// Several programs on one image at once: group jobs installing permanently and temporarily, a main
// window whose batches install while it is open, and the image tool adding and removing a font. Each
// round starts two or three of them at the same moment; afterwards every installed font still has its
// file, its record and its row.
#include "app/WFontMgrApp.h"
#include "fontdata/tempfolders.h"
#include "install/batches.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "tests/support/FakePane.h"
#include "tests/support/GroupFiles.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string kLiberation = "/usr/share/fonts/truetype/liberation/";
const std::string kProgram = "C:\\KELVRA\\TYPESTOW\\";

struct Font {
    std::string name; // full name, read from the file
    std::string path; // on the CD-ROM drive
};

// The fonts of one program: a group job's group, or what the main window pastes.
struct FontSet {
    std::string group; // group file name; empty for the main window's fonts
    std::vector<Font> fonts;
};

enum class Program { TempJob0, TempJob1, PermJob, MainWindow, FontsTool };

class SharedImage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::host::Exists(kDejaVu + "DejaVuSans.ttf") ||
            !platform::host::Exists(kLiberation + "LiberationMono-Regular.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core or fonts-liberation is not installed";
        ScriptedUi ui;
        WFontMgrApp app(ui); // for reading the fonts' names
        sets[0] = Make("Temp0", kDejaVu,
                       {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                        "DejaVuSans-BoldOblique.ttf", "DejaVuSansCondensed.ttf"});
        sets[1] = Make("Temp1", kDejaVu,
                       {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
                        "DejaVuSerif-BoldItalic.ttf", "DejaVuSerifCondensed.ttf"});
        sets[2] = Make("Perm", kLiberation,
                       {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
                        "LiberationSans-BoldItalic.ttf"});
        sets[3] =
            Make("", kLiberation,
                 {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf"});
        for (const FontSet& set : sets) {
            if (set.group.empty()) continue;
            std::vector<GroupFileFont> entries;
            for (const Font& f : set.fonts) entries.emplace_back(f.name, f.path);
            image.WriteFile(kProgram + set.group + ".FGP", GroupFile6("6.1", set.group, entries));
        }
        image.WriteFile(kToolFont, *platform::host::ReadFile(kDejaVu + "DejaVuSansMono.ttf"));
    }

    FontSet Make(const std::string& group, const std::string& hostFolder,
                 const std::vector<std::string>& files) {
        FontSet set{group, {}};
        for (const std::string& file : files) {
            const std::string path = "D:\\FONTS\\" + file;
            image.WriteFile(path, *platform::host::ReadFile(hostFolder + file));
            FontItem item;
            item.m_strFilePath = path;
            item.m_nType = FT_TRUETYPE;
            item.EnsureTrueTypeInfo();
            set.fonts.push_back({item.m_strFullName, path});
        }
        return set;
    }

    // What one program does, in a child process; its exit code says whether all went as expected.
    int Run(Program program, int goFd, int jobsDoneFd) {
        char go;
        if (::read(goFd, &go, 1) != 1) return 3;
        ScriptedUi ui;
        WFontMgrApp app(ui);
        auto job = [&](const FontSet& set, const char* sw) {
            app.AppStartup(kProgram + set.group + ".FGP " + sw);
            app.AppShutdown();
            return !ui.boxes.empty() &&
                   ui.boxes.back().text == "Selected Fonts have been installed successfully";
        };
        switch (program) {
        case Program::TempJob0:
            return job(sets[0], "/T") ? 0 : 1;
        case Program::TempJob1:
            return job(sets[1], "/T") ? 0 : 1;
        case Program::PermJob:
            return job(sets[2], "/P") ? 0 : 1;
        case Program::MainWindow: {
            FakePane tempPane(app.m_tempList);
            ui.onMainWindow = [&] {
                for (const Font& f : sets[3].fonts) {
                    auto item = std::make_unique<FontItem>();
                    item->m_strFullName = f.name;
                    item->m_strFilePath = f.path;
                    item->m_nType = FT_TRUETYPE;
                    app.m_clipboard->AddTail(std::move(item));
                }
                PasteIntoTemporary(tempPane);
                // The window stays open while the group jobs of the round run.
                pollfd done{jobsDoneFd, POLLIN, 0};
                ::poll(&done, 1, 20000);
            };
            app.AppStartup("");
            app.AppShutdown();
            return 0;
        }
        case Program::FontsTool:
            for (int i = 0; i < 20; ++i) {
                if (!platform::AddFontResource(kToolFont)) return 1;
                if (!platform::RemoveFontResource(kToolFont)) return 1;
            }
            return 0;
        }
        return 2;
    }

    // Starts the programs at one moment and waits for them; the main window closes after the jobs.
    void RunRound(const std::vector<Program>& programs) {
        int go[2], jobsDone[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(jobsDone), 0);
        std::vector<std::pair<Program, pid_t>> children;
        for (Program p : programs) {
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                ::close(jobsDone[1]);
                ::_exit(Run(p, go[0], jobsDone[0]));
            }
            children.emplace_back(p, pid);
        }
        ::close(go[0]);
        ::close(jobsDone[0]);
        const std::string start(programs.size(), 'x');
        ASSERT_EQ(::write(go[1], start.data(), start.size()), static_cast<ssize_t>(start.size()));
        auto wait = [&](bool jobs) {
            for (auto& [program, pid] : children) {
                const bool isJob = program != Program::MainWindow && program != Program::FontsTool;
                if (isJob != jobs) continue;
                int status = 0;
                ::waitpid(pid, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "program " << static_cast<int>(program) << " status " << status;
            }
        };
        wait(true);
        ::close(jobsDone[1]); // the main window sees the jobs are done
        wait(false);
        ::close(go[1]);
    }

    // Every font installed so far is there: active, in its list (its pane's row), with an existing
    // file, and a temporary one with its TempFont copy and its record.
    void ExpectNothingLost(const std::vector<const FontSet*>& temporary,
                           const std::vector<const FontSet*>& permanent) {
        ScriptedUi ui;
        WFontMgrApp app(ui);
        app.m_permList = std::make_unique<FontList>();
        app.m_tempList = std::make_unique<FontList>();
        app.m_bFontsChanged = 1;
        app.RefreshInstalledFonts();
        app.ReconcileTempFontFolder();
        for (const FontSet* set : temporary)
            for (const Font& f : set->fonts) {
                FontItem* held = FindFontByFullName(*app.m_tempList, f.name);
                ASSERT_TRUE(held) << f.name << " has no row";
                EXPECT_EQ(platform::FolderOf(held->m_strFilePath), TempFontFolder() + "\\") << f.name;
                EXPECT_TRUE(platform::FileExists(held->m_strFilePath)) << f.name;
                EXPECT_GT(platform::FontResourceCount(held->m_strFilePath), 0) << f.name;
                FontItem probe;
                probe.m_strFullName = f.name;
                EXPECT_EQ(app.LookupTempInstallRecord(probe), 1) << f.name << " has no record";
                EXPECT_EQ(probe.m_strOriginalPath, f.path) << f.name;
            }
        for (const FontSet* set : permanent)
            for (const Font& f : set->fonts) {
                FontItem* held = FindFontByFullName(*app.m_permList, f.name);
                ASSERT_TRUE(held) << f.name << " has no row";
                EXPECT_TRUE(platform::FileExists(held->m_strFilePath)) << f.name;
            }
        for (const platform::ActiveFontFile& active : platform::ActiveFontFiles())
            EXPECT_TRUE(platform::FileExists(active.path)) << active.path << " is active without its file";
        EXPECT_EQ(platform::FontResourceCount(kToolFont), 0);
    }

    const std::string kToolFont = "C:\\OTHER\\mono.ttf";
    TestImage image;
    FontSet sets[4];
};

TEST_F(SharedImage, ProgramsRunningAtOnceLoseNothing) {
    // Two and three programs at once, in every pairing that once lost fonts.
    const std::vector<Program> rounds[] = {
        {Program::TempJob0, Program::TempJob1},
        {Program::MainWindow, Program::TempJob0, Program::FontsTool},
        {Program::PermJob, Program::MainWindow},
        {Program::TempJob1, Program::PermJob, Program::FontsTool},
    };
    constexpr int kRounds = 20;
    const auto started = std::chrono::steady_clock::now();
    std::vector<const FontSet*> temporary, permanent;
    auto add = [](std::vector<const FontSet*>& to, const FontSet* set) {
        if (std::find(to.begin(), to.end(), set) == to.end()) to.push_back(set);
    };
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<Program>& programs = rounds[round % std::size(rounds)];
        RunRound(programs);
        for (Program p : programs) {
            if (p == Program::TempJob0) add(temporary, &sets[0]);
            if (p == Program::TempJob1) add(temporary, &sets[1]);
            if (p == Program::MainWindow) add(temporary, &sets[3]);
            if (p == Program::PermJob) add(permanent, &sets[2]);
        }
        ExpectNothingLost(temporary, permanent);
        if (HasFailure()) break;
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d rounds in %lld s\n", kRounds, static_cast<long long>(seconds));
}

} // namespace
