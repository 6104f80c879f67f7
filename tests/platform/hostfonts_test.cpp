// The font bridge, seen as the host's programs see it: through fontconfig, with every XDG folder and
// fontconfig's own configuration and cache in a temporary folder.
#include "platform/hostfonts.h"

#include "platform/atm.h"
#include "platform/batch.h"
#include "platform/broadcast.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/systemtool.h"
#include "platform/text.h"
#include "platform/type1store.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
constexpr const char* kNimbus = "/usr/share/fonts/type1/urw-base35/NimbusSans-Bold.t1";

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Listed {
    std::string family;
    std::string file;
};

class FontBridge : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kSans) || !fs::exists(kSerif)) GTEST_SKIP() << "fonts-dejavu-core is missing";
        data = xdg.Path() + "/data";
        config = xdg.Path() + "/config";
        runtime = xdg.Path() + "/run";
        for (const auto& d : {data, config, runtime, xdg.Path() + "/cache"}) fs::create_directories(d);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace); // as a login makes it
        env.Set("XDG_DATA_HOME", data);
        env.Set("XDG_CONFIG_HOME", config);
        env.Set("XDG_RUNTIME_DIR", runtime);
        env.Set("XDG_CACHE_HOME", xdg.Path() + "/cache");
        // What the host's programs read: the user's font folder and the bridge's conf.d file, and
        // nothing of the machine's own fonts.
        const std::string fontsConf = xdg.Path() + "/fonts.conf";
        std::ofstream(fontsConf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                                    "\"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n  <dir>"
                                 << data << "/fonts</dir>\n  <include ignore_missing=\"yes\">" << config
                                 << "/fontconfig/conf.d</include>\n  <cachedir>" << xdg.Path()
                                 << "/cache/fontconfig</cachedir>\n</fontconfig>\n";
        env.Set("FONTCONFIG_FILE", fontsConf);
        hostfonts::SetProblemHandler([this](const std::string& text) { problems.push_back(text); });
        ASSERT_TRUE(hostfonts::SetEnabled(true));
        folders = hostfonts::FoldersOfImage();
    }
    void TearDown() override { hostfonts::SetProblemHandler({}); }

    // What a program starting now gets from fontconfig.
    static std::vector<Listed> FontconfigList() {
        std::vector<Listed> out;
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (!config) return out;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, nullptr);
        if (FcFontSet* set = FcFontList(config, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8 *family = nullptr, *file = nullptr;
                FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family);
                FcPatternGetString(set->fonts[i], FC_FILE, 0, &file);
                out.push_back({family ? reinterpret_cast<char*>(family) : "",
                               file ? reinterpret_cast<char*>(file) : ""});
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
        return out;
    }
    // The file fontconfig lists for a family, empty when it lists none.
    static std::string FileOf(const std::string& family) {
        for (const auto& l : FontconfigList())
            if (l.family == family) return l.file;
        return {};
    }
    static bool In(const std::string& folder, const std::string& file) {
        return file.rfind(folder + "/", 0) == 0;
    }

    void InstallPermanently(const std::string& fileName, const std::string& hostFont,
                            const std::string& value) {
        image.WriteFile("C:\\WINDOWS\\Fonts\\" + fileName, Slurp(hostFont));
        ASSERT_EQ(reg::SetString(FontsRegistryKey(), value, fileName), kRegOk);
        ASSERT_NE(AddFontResource("C:\\WINDOWS\\Fonts\\" + fileName), 0);
        PostFontChange();
    }
    void InstallTemporarily(const std::string& windowsPath, const std::string& hostFont) {
        image.WriteFile(windowsPath, Slurp(hostFont));
        ASSERT_NE(AddFontResource(windowsPath), 0);
        PostFontChange();
    }

    TempDir xdg;
    ScopedEnv env;
    TestImage image;
    std::string data, config, runtime;
    hostfonts::Folders folders;
    std::vector<std::string> problems;
};

} // namespace

// Permanent fonts live in the data folder and outlive a restart; session fonts live in the runtime
// folder and go with it. File names with blanks, quotes and accented letters are linked as they are.
TEST_F(FontBridge, PermanentAndTemporaryInstallsReachFontconfig) {
    EXPECT_EQ(folders.permanent, data + "/fonts/typestow/" + hostfonts::ImageId());
    EXPECT_EQ(folders.session, runtime + "/typestow/" + hostfonts::ImageId() + "/fonts");
    EXPECT_TRUE(FileOf("DejaVu Sans").empty());

    const std::string permanentName = "Caf\xE9 'Sans' \"x\".ttf"; // Windows-1252
    InstallPermanently(permanentName, kSans, "DejaVu Sans (TrueType)");
    const std::string sans = FileOf("DejaVu Sans");
    EXPECT_EQ(sans, folders.permanent + "/" + AnsiToUtf8(permanentName));
    EXPECT_TRUE(fs::is_symlink(sans));

    InstallTemporarily("C:\\KELVRA\\TYPESTOW\\TempFont\\With blanks \xFC.ttf", kSerif);
    const std::string serif = FileOf("DejaVu Serif");
    EXPECT_EQ(serif, folders.session + "/With blanks \xC3\xBC.ttf");
    EXPECT_TRUE(In(folders.permanent, FileOf("DejaVu Sans"))) << "a permanent font is not linked twice";
    EXPECT_EQ(Slurp(folders.configFile), hostfonts::ConfigText(runtime + "/typestow"));

    ASSERT_TRUE(RestartSession());
    EXPECT_TRUE(FileOf("DejaVu Serif").empty()) << "a restart ends the temporary install";
    EXPECT_EQ(FileOf("DejaVu Sans"), sans) << "a permanent install outlives the restart";

    // Uninstalled: the registration and the table entry go, and so does the link.
    ASSERT_EQ(reg::DeleteValue(FontsRegistryKey(), "DejaVu Sans (TrueType)"), kRegOk);
    while (RemoveFontResource("C:\\WINDOWS\\Fonts\\" + permanentName)) {
    }
    PostFontChange();
    EXPECT_TRUE(FileOf("DejaVu Sans").empty());
    EXPECT_TRUE(fs::is_empty(folders.permanent));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(FontBridge, Type1FontsAreListedByTheirOutlineWithTheMetricsBeside) {
    if (!fs::exists(kNimbus)) GTEST_SKIP() << "fonts-urw-base35 is missing";
    image.WriteFile("C:\\PSFONTS\\NIMBUSB.PFB", Slurp(kNimbus));
    image.WriteFile("C:\\PSFONTS\\PFM\\NIMBUSB.PFM", std::string(200, '\0'));
    Type1Record r{"Nimbus Sans",    2, false, "C:\\PSFONTS\\PFM\\NIMBUSB.PFM", "C:\\PSFONTS\\NIMBUSB.PFB",
                  "NimbusSans-Bold"};
    ASSERT_TRUE(AddType1Record(r));
    PostFontChange();
    EXPECT_EQ(FileOf("Nimbus Sans"), folders.session + "/NIMBUSB.PFB");
    EXPECT_TRUE(fs::is_symlink(folders.session + "/NIMBUSB.PFM"));

    // Made permanent in ATM.INI: the links move to the persistent folder.
    ASSERT_TRUE(profile::Write("ATM.INI", "Fonts", "Nimbus Sans,BOLD",
                               std::string("C:\\PSFONTS\\PFM\\NIMBUSB.PFM,C:\\PSFONTS\\NIMBUSB.PFB")));
    PostFontChange();
    EXPECT_EQ(FileOf("Nimbus Sans"), folders.permanent + "/NIMBUSB.PFB");
    EXPECT_TRUE(fs::is_symlink(folders.permanent + "/NIMBUSB.PFM"));
    EXPECT_FALSE(fs::exists(folders.session + "/NIMBUSB.PFB"));
}

// A refresh inside a batch sees the Type 1 fonts the service holds for it, not yet written.
TEST_F(FontBridge, Type1FontActivatedInAnOpenBatchIsLinked) {
    image.WriteFile("C:\\PSFONTS\\NIMBUSB.PFB", "%!PS-AdobeFont-1.0: NimbusSans-Bold\n");
    image.WriteFile("C:\\PSFONTS\\NIMBUSB.PFM", std::string(200, '\0'));
    BatchScope batch;
    ASSERT_EQ(atm::AddFontBracketed("Nimbus Sans", 2, "C:\\PSFONTS\\NIMBUSB.PFM", "C:\\PSFONTS\\NIMBUSB.PFB"),
              atm::kAtmOk);
    hostfonts::Refresh();
    EXPECT_TRUE(fs::is_symlink(folders.session + "/NIMBUSB.PFB"));
    EXPECT_TRUE(fs::is_symlink(folders.session + "/NIMBUSB.PFM"));
}

TEST_F(FontBridge, VanishedTargetsAndStrayLinksGoNamesakesBothStayUserFilesAreLeftAlone) {
    InstallTemporarily("C:\\A\\SAME.TTF", kSans);
    InstallTemporarily("C:\\B\\SAME.TTF", kSerif);
    EXPECT_EQ(FileOf("DejaVu Sans"), folders.session + "/SAME.TTF");
    const std::string serif = FileOf("DejaVu Serif");
    EXPECT_TRUE(In(folders.session, serif) && serif != folders.session + "/SAME.TTF") << serif;

    fs::create_symlink("/nowhere/gone.ttf", folders.session + "/stray.ttf");
    std::ofstream(folders.session + "/notes.txt") << "the user's own";
    fs::remove(image.Host("C:\\A\\SAME.TTF")); // the table still names it
    PostFontChange();
    EXPECT_FALSE(fs::is_symlink(folders.session + "/SAME.TTF"));
    EXPECT_FALSE(fs::is_symlink(folders.session + "/stray.ttf"));
    EXPECT_TRUE(fs::exists(folders.session + "/notes.txt"));
    EXPECT_TRUE(FileOf("DejaVu Sans").empty());
    EXPECT_EQ(FileOf("DejaVu Serif"), serif);
}

// A folder that cannot be made gives one message, and the install inside the image stands.
TEST_F(FontBridge, UnwritableFolderGivesOneMessageAndTheInstallStands) {
    std::ofstream(data + "/fonts") << "a file where the folder should be";
    InstallPermanently("SANS.TTF", kSans, "DejaVu Sans (TrueType)");
    InstallPermanently("SERIF.TTF", kSerif, "DejaVu Serif (TrueType)");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(folders.permanent), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("bridge off"), std::string::npos) << problems[0];
    EXPECT_EQ(FontResourceCount("C:\\WINDOWS\\Fonts\\SANS.TTF"), 1);
    EXPECT_EQ(FontResourceCount("C:\\WINDOWS\\Fonts\\SERIF.TTF"), 1);
    RegValue v;
    EXPECT_EQ(reg::QueryValue(FontsRegistryKey(), "DejaVu Serif (TrueType)", v), kRegOk);
}

TEST_F(FontBridge, TurnedOffWithdrawsEveryLinkAndTouchesNothingMore) {
    InstallPermanently("SANS.TTF", kSans, "DejaVu Sans (TrueType)");
    InstallTemporarily("C:\\T\\SERIF.TTF", kSerif);
    ASSERT_FALSE(FileOf("DejaVu Serif").empty());
    ASSERT_TRUE(hostfonts::SetEnabled(false));
    EXPECT_FALSE(hostfonts::Enabled());
    EXPECT_TRUE(FontconfigList().empty());
    fs::remove_all(data + "/fonts");
    fs::remove_all(runtime + "/typestow");
    InstallTemporarily("C:\\T\\OTHER.TTF", kSerif);
    ASSERT_TRUE(RestartSession());
    EXPECT_FALSE(fs::exists(data + "/fonts"));
    EXPECT_FALSE(fs::exists(runtime + "/typestow"));
    // On again: the permanent font is back at once.
    ASSERT_TRUE(hostfonts::SetEnabled(true));
    EXPECT_EQ(FileOf("DejaVu Sans"), folders.permanent + "/SANS.TTF");
}

// Whoever owns the runtime folder would choose what fontconfig reads and where links are removed: a
// folder that others may enter, or that another user made, is not used, and the user is told why.
TEST_F(FontBridge, ForeignOrOpenRuntimeFolderIsNotUsed) {
    const struct {
        const char* name;
        fs::perms perms;
        bool foreign;
        const char* why;
    } cases[] = {
        {"open", fs::perms::all, false, "open to other users"},
        {"foreign", fs::perms::owner_all, true, "belongs to another user"},
    };
    for (const auto& c : cases) {
        if (c.foreign && ::getuid() != 0) continue; // only root can make another user's folder
        const std::string dir = runtime + "-" + c.name;
        fs::create_directories(dir);
        fs::permissions(dir, c.perms, fs::perm_options::replace);
        if (c.foreign) {
            ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
        }
        env.Set("XDG_RUNTIME_DIR", dir);
        problems.clear();
        InstallTemporarily(std::string("C:\\T\\") + c.name + ".TTF", kSerif);
        EXPECT_FALSE(fs::exists(dir + "/typestow")) << c.name;
        EXPECT_FALSE(fs::exists(folders.configFile)) << c.name;
        ASSERT_EQ(problems.size(), 1u) << c.name;
        EXPECT_NE(problems[0].find(c.why), std::string::npos) << problems[0];
        // Withdrawing removes nothing there either.
        fs::create_directories(dir + "/typestow/" + hostfonts::ImageId() + "/fonts");
        ASSERT_EQ(::symlink(kSerif, (dir + "/typestow/" + hostfonts::ImageId() + "/fonts/x.ttf").c_str()), 0);
        hostfonts::Withdraw();
        EXPECT_TRUE(fs::is_symlink(dir + "/typestow/" + hostfonts::ImageId() + "/fonts/x.ttf")) << c.name;
        RemoveFontResource(std::string("C:\\T\\") + c.name + ".TTF");
    }
}

// The user's own image (made without --root) is connected to the desktop; images made elsewhere are
// not, unless asked; every image made by "init" has Z: on the host's root folder.
TEST(SystemToolInit, HostConnectionOfNewImages) {
    TempDir dir;
    // Nothing here should reach the host's folders; if it did, it would reach these.
    ScopedEnv env;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"})
        env.Set(name, dir.Path() + "/xdg");
    const struct {
        const char* name;
        bool defaultImage;
        std::vector<std::string> args;
        const char* bridge;
    } cases[] = {
        {"default", true, {"init"}, "1"},
        {"root", false, {"init"}, "0"},
        {"rootBridge", false, {"init", "--bridge"}, "1"},
        {"ntRoot", false, {"init", "--nt"}, "0"},
    };
    for (const auto& c : cases) {
        const std::string root = dir.Path() + "/" + c.name;
        ASSERT_EQ(RunSystemTool(root, c.args, c.defaultImage), 0) << c.name;
        ProfileText ini(Slurp(root + "/system.ini"));
        EXPECT_EQ(ini.Get("Host", "FontBridge").value_or("?"), c.bridge) << c.name;
        EXPECT_EQ(ini.Get("Host", "DesktopLaunchers").value_or("?"), c.bridge) << c.name;
        ASSERT_TRUE(OpenImage(root));
        const DriveInfo* z = CurrentImage().Drive('Z');
        ASSERT_TRUE(z) << c.name;
        // Host folders are not part of the Windows machine.
        EXPECT_EQ(z->type, kDriveRemote);
        EXPECT_EQ(z->hostDir, "/");
        EXPECT_EQ(HostPath("Z:\\usr\\SHARE"), "/usr/share");
        EXPECT_EQ(WindowsPathOf("/usr/share/fonts"), "Z:\\usr\\share\\fonts");
        EXPECT_EQ(WindowsPathOf(root + "/drives/c/WINDOWS"), "C:\\WINDOWS") << "the image's own drive wins";
    }

    // An image of an older version had its host folders as fixed drives: the upgrade turns them
    // remote, leaves the image's own drives alone and is done once.
    const std::string old = dir.Path() + "/root";
    std::string ini = Slurp(old + "/system.ini");
    for (const char* from : {"H=remote:", "Z=remote:"}) {
        const size_t at = ini.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        ini.replace(at + 2, 6, "fixed");
    }
    ASSERT_TRUE(host::WriteFileAtomic(old + "/system.ini", ini));
    ASSERT_EQ(RunSystemTool(old, {"init", "--upgrade"}, false), 0);
    ASSERT_TRUE(OpenImage(old));
    for (const char letter : {'H', 'Z'}) {
        ASSERT_TRUE(CurrentImage().Drive(letter)) << letter;
        EXPECT_EQ(CurrentImage().Drive(letter)->type, kDriveRemote) << letter;
    }
    EXPECT_EQ(CurrentImage().Drive('C')->type, kDriveFixed);
    EXPECT_EQ(UpgradeImage(old), 0);
}

// "open" takes a host path through the drive that holds it, as a file manager hands one over.
TEST(SystemToolOpen, HostPathsGoThroughTheirDrive) {
    TestImage image;
    image.WriteFile("C:\\WINDOWS\\Desktop\\Junk.LNK", "not a shortcut");
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {image.Host("C:\\WINDOWS\\Desktop\\Junk.LNK"), "not a shortcut: C:\\WINDOWS\\Desktop\\Junk.LNK"},
        {"/elsewhere/Group.FGP", "/elsewhere/Group.FGP lies on no drive of the image"},
        {image.Host("C:\\WINDOWS") + "/Missing.FGP", "file not found: C:\\WINDOWS\\Missing.FGP"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunSystemTool(image.Root(), {"open", c.path}), 1) << c.path;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.message), std::string::npos) << c.path;
    }
}
