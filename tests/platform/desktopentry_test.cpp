// Desktop entries of the host: the command lines of launchers and the user's desktop folder.
#include "platform/desktopentry.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestImage.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::desktop::ExecLine;
using platform::desktop::SplitExecLine;

// Each case goes both ways: ExecLine must write exactly the expected line, and SplitExecLine must
// give back the same argv.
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
        // Quotes come only with a blank, quote, backslash, dollar, backtick or an empty argument.
        // Inside them a\b is written as "a\\\\b": once doubled for the quoting and once for the
        // file's string escapes. Percent signs are doubled without quotes.
        EXPECT_EQ(*line, c.line);
        EXPECT_EQ(SplitExecLine(*line), c.argv) << c.line;
    }
    // A newline cannot be carried on the one line, so ExecLine gives no value.
    EXPECT_FALSE(ExecLine({"/bin/x", "two\nlines"}));
    // SplitExecLine refuses an unclosed quote, a doubled backslash before an ordinary letter
    // inside quotes, and a backslash that ends the line.
    for (const char* bad : {"/bin/x \"open", "/bin/x \"a\\\\qb\"", "/bin/x \\"})
        EXPECT_FALSE(SplitExecLine(bad)) << bad;
}

// XDG_CONFIG_HOME lies inside the fresh home, so at first no user-dirs.dirs exists and the answer
// falls back to $HOME/Desktop.
TEST(DesktopEntry, DesktopFolderFromTheUserDirsFile) {
    TempDir home;
    ScopedEnv env;
    env.Set("HOME", home.Path());
    env.Set("XDG_CONFIG_HOME", home.Path() + "/cfg");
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
        // Each pass truncates and rewrites the file with another folder's line first. $HOME
        // expands and a trailing slash is dropped. A relative path or a commented line falls back
        // to $HOME/Desktop.
        std::ofstream(home.Path() + "/cfg/user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
                                                           << c.line << "\n";
        EXPECT_EQ(platform::desktop::UserDesktopFolder(), c.folder) << c.line;
    }
}
