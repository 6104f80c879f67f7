// The window's installs as the host's other programs see them through the font bridge: every XDG
// folder and fontconfig's configuration and cache in a temporary folder.
#include "platform/fonttable.h"
#include "platform/hostfonts.h"
#include "platform/hostfs.h"
#include "platform/session.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ui/WindowFixture.h"

#include <QTest>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <fstream>

namespace {

// Points every XDG folder and fontconfig at a temporary folder before the session starts, so fonts
// installed through the bridge land where a fontconfig started afterwards will look, and the
// host's real folders and cache are neither read nor written.
struct BridgedWindow : WindowFixture {
    BridgedWindow() {
        const std::string d = xdg.Path();
        env.Set("XDG_DATA_HOME", d + "/data");
        env.Set("XDG_CONFIG_HOME", d + "/config");
        env.Set("XDG_RUNTIME_DIR", d + "/run");
        std::filesystem::create_directories(d + "/run");
        std::filesystem::permissions(d + "/run", std::filesystem::perms::owner_all); // as a login makes it
        env.Set("XDG_CACHE_HOME", d + "/cache");
        // The configuration lists only the data fonts folder, includes conf.d under the config
        // folder (ignore_missing, so its absence is no error) and keeps fontconfig's cache under
        // cache/fc inside the temporary folder.
        std::ofstream(d + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << d
                                         << "/data/fonts</dir>\n  <include ignore_missing=\"yes\">" << d
                                         << "/config/fontconfig/conf.d</include>\n  <cachedir>" << d
                                         << "/cache/fc</cachedir>\n</fontconfig>\n";
        // The environment is all set before the bridge is enabled and the session is ensured, so
        // the session starts under these temporary folders.
        env.Set("FONTCONFIG_FILE", d + "/fonts.conf");
        platform::hostfonts::SetEnabled(true);
        platform::EnsureSession();
    }
    // The files fontconfig lists for a family, as a program starting now would see them.
    static std::vector<std::string> FilesOf(const std::string& family) {
        std::vector<std::string> out;
        // A fresh configuration loaded with fonts on every call, so files written or removed since
        // the previous call are seen; it is destroyed before returning.
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family.c_str(), nullptr);
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        // FcFontList may give no set; the result is then empty, which the uninstall check reads as
        // gone.
        if (FcFontSet* set = FcFontList(config, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                // Only the first file value of each listed font is taken; a font without one is
                // skipped.
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    out.push_back(reinterpret_cast<char*>(file));
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
        return out;
    }
    // Members are destroyed in reverse order, so env goes before the temporary folder its
    // variables point into.
    TempDir xdg;
    ScopedEnv env;
};

} // namespace

// Pasted into the Permanent pane, a Source font is listed by fontconfig from the persistent folder;
// uninstalled with Delete, it is gone.
TEST_F(BridgedWindow, PermanentInstallAndUninstallInTheWindowReachFontconfig) {
    auto bytes = platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!bytes) GTEST_SKIP() << "fonts-dejavu-core is missing";
    image.WriteFile("C:\\SRC\\SANS.TTF", *bytes);
    FontItem* font = AddFont(*app.m_sourceList, "", FT_TRUETYPE, "C:\\SRC\\SANS.TTF");
    font->EnsureTrueTypeInfo();
    // With warnings off, the box count checked at the end is left to the Delete confirmation.
    app.m_bShowWarnings = 0;
    Open();
    Focus(dlg->SourcePane());
    dlg->SourcePane()->SelectRow(0, true);
    QTest::keyClick(dlg->SourcePane(), Qt::Key_C, Qt::ControlModifier);
    Focus(dlg->PermPane());
    QTest::keyClick(dlg->PermPane(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(RowTexts(dlg->PermPane()), std::vector<std::string>{"DejaVu Sans"});
    const auto folders = platform::hostfonts::FoldersOfImage();
    const std::vector<std::string> files = FilesOf("DejaVu Sans");
    ASSERT_EQ(files.size(), 1u);
    // rfind with position 0 finds the prefix only at the start: a file directly or deeper under
    // the permanent folder gives 0, one elsewhere gives npos.
    EXPECT_EQ(files[0].rfind(folders.permanent + "/", 0), 0u) << files[0];

    dlg->PermPane()->SelectRow(0, true);
    // The Yes answer is queued before Delete raises the confirmation it answers.
    ui.Answer(platform::kIdYes);
    QTest::keyClick(dlg->PermPane(), Qt::Key_Delete);
    EXPECT_TRUE(RowTexts(dlg->PermPane()).empty());
    EXPECT_TRUE(FilesOf("DejaVu Sans").empty());
    EXPECT_TRUE(ui.boxes.size() <= 1u) << "only the confirmation, no bridge message";
}
