// The installed-font catalog: classification, the TempFont folder and the temporary-install records.
#include "app/WFontMgrApp.h"
#include "fontdata/tempfolders.h"
#include "fontdata/temprecords.h"
#include "fontdata/type1.h"
#include "platform/atm.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kProgram = "C:\\KELVRA\\TYPESTOW\\";

// The program folder the app is expected to report; the TempFont folder and the record file are
// checked below to be built from it.
struct CatalogTest : testing::Test {
    // Each test starts with a fresh image that the tests write files into and read files back
    // from.
    TestImage image;
    // The app's message boxes land in ui.boxes, which later tests read back for text and caption.
    ScriptedUi ui;
    WFontMgrApp app{ui};

    void SetUp() override {
        // Both lists are created before each test, so methods that fill or walk m_permList and
        // m_tempList find them non-null.
        app.m_permList = std::make_unique<FontList>();
        app.m_tempList = std::make_unique<FontList>();
    }
    // Appends a TrueType item that has only its full name set and returns the list's pointer to
    // it, so a test can check what the app later writes into that item.
    FontItem* AddTemp(const std::string& name) {
        auto f = std::make_unique<FontItem>();
        f->m_strFullName = name;
        f->m_nType = FT_TRUETYPE;
        return app.m_tempList->AddTail(std::move(f));
    }
    // The bytes of a DejaVu font by its full name; the test is skipped without them.
    static std::string DejaVu(const std::string& fullName) {
        // Only these five full names may be passed: files.at throws for any other name. An
        // unreadable file yields an empty string, which callers test in order to skip.
        static const std::map<std::string, std::string> files = {
            {"DejaVu Sans", "DejaVuSans.ttf"},
            {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf"},
            {"DejaVu Serif", "DejaVuSerif.ttf"},
            {"DejaVu Sans Mono", "DejaVuSansMono.ttf"},
            {"DejaVu Sans Oblique", "DejaVuSans-Oblique.ttf"}};
        return platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/" + files.at(fullName))
            .value_or(std::string());
    }
    // A font made active in the session from a file of its own, as another program's temporary
    // install would; returns the file.
    std::string ActivateTemporarily(const std::string& fullName) const {
        // The file lies outside the TempFont folder, so it makes a font active in the session
        // without ever being a candidate for reconciling.
        const std::string path = "C:\\ACTIVE\\" + fullName + ".ttf";
        image.WriteFile(path, DejaVu(fullName));
        // EXPECT rather than ASSERT: a failed add is reported and the test goes on, and the path
        // is still returned.
        EXPECT_NE(platform::AddFontResource(path), 0) << fullName;
        return path;
    }
    // Records reads the record file back as raw bytes, and SetRecords replaces it outright, so
    // tests can plant hand-built, padded or truncated records.
    std::string Records() const { return image.ReadFile(TempRecordFilePath()); }
    void SetRecords(const std::string& bytes) const { image.WriteFile(TempRecordFilePath(), bytes); }
};

TEST_F(CatalogTest, FoldersLieInTheProgramFolder) {
    EXPECT_EQ(app.ProgramFolder(), kProgram);
    EXPECT_EQ(TempFontFolder(), std::string(kProgram) + "TempFont");
    EXPECT_EQ(TempRecordFilePath(), std::string(kProgram) + "FGP_Temp.tmp");
}

// Records ------------------------------------------------------------------------------------------

FontItem Named(const std::string& name, const std::string& original = {}) {
    FontItem f;
    f.m_strFullName = name;
    f.m_strOriginalPath = original;
    return f;
}

// The file starts absent, and every call returns 1. The byte offsets show the layout of each
// kTempRecordSize record: a NUL-padded name field at 0, a path field at 128, and the next record
// at 256. The third call repeats the name "Alpha" and adds nothing. Alpha's original path is kept,
// and E:\OTHER.TTF is not written.
TEST_F(CatalogTest, RecordingTheSameNameTwiceKeepsOneRecord) {
    EXPECT_FALSE(image.Exists(TempRecordFilePath()));
    EXPECT_EQ(app.RecordTempInstall(Named("Alpha", "D:\\FONTS\\ALPHA.TTF")), 1);
    EXPECT_EQ(app.RecordTempInstall(Named("Beta", "D:\\FONTS\\BETA.TTF")), 1);
    EXPECT_EQ(app.RecordTempInstall(Named("Alpha", "E:\\OTHER.TTF")), 1);
    const std::string bytes = Records();
    ASSERT_EQ(bytes.size(), 2 * kTempRecordSize);
    EXPECT_EQ(bytes.substr(0, 6), std::string("Alpha\0", 6));
    EXPECT_EQ(bytes.substr(128, 19), std::string("D:\\FONTS\\ALPHA.TTF\0", 19));
    EXPECT_EQ(bytes.substr(256, 4), "Beta");

    // On a match, the lookup copies the stored path into m_strOriginalPath and returns 1.
    FontItem lookup = Named("Alpha");
    EXPECT_EQ(app.LookupTempInstallRecord(lookup), 1);
    EXPECT_EQ(lookup.m_strOriginalPath, "D:\\FONTS\\ALPHA.TTF");
}

TEST_F(CatalogTest, StoredNamesAreComparedWithoutTrailingWhiteSpace) {
    // The planted name ends in a space and a tab, and the planted path ends in spaces. Recording
    // "Alpha" still matches it, so the file stays one record long, and the lookup hands back the
    // path with its trailing spaces removed.
    SetRecords(MakeTempInstallRecord("Alpha \t", "D:\\ALPHA.TTF  "));
    EXPECT_EQ(app.RecordTempInstall(Named("Alpha", "X")), 1);
    EXPECT_EQ(Records().size(), kTempRecordSize);
    FontItem lookup = Named("Alpha");
    EXPECT_EQ(app.LookupTempInstallRecord(lookup), 1);
    EXPECT_EQ(lookup.m_strOriginalPath, "D:\\ALPHA.TTF");
}

TEST_F(CatalogTest, LongNamesAndPathsAreCutToTheirFields) {
    // The 200-byte name and the path of more than 300 bytes are cut to 128 bytes each, which fills
    // the whole field with no terminator.
    const std::string name(200, 'N'), path = "D:\\" + std::string(300, 'p') + ".TTF";
    EXPECT_EQ(app.RecordTempInstall(Named(name, path)), 1);
    // The second call matches the stored, cut name against the name as it would be cut, so the
    // file still holds exactly one record.
    EXPECT_EQ(app.RecordTempInstall(Named(name, path)), 1); // matched by what the field holds
    const std::string bytes = Records();
    ASSERT_EQ(bytes.size(), kTempRecordSize);
    EXPECT_EQ(bytes.substr(0, 128), std::string(128, 'N'));
    EXPECT_EQ(bytes.substr(128, 128), path.substr(0, 128));

    FontItem lookup = Named(name);
    EXPECT_EQ(app.LookupTempInstallRecord(lookup), 1);
    EXPECT_EQ(lookup.m_strOriginalPath, path.substr(0, 128));
}

TEST_F(CatalogTest, APartialRecordAtTheEndIsDroppedWhenRecording) {
    // The 100 trailing bytes are fewer than one record. Writing Beta drops them, and Beta's record
    // starts right where Alpha's ends.
    SetRecords(MakeTempInstallRecord("Alpha", "A") + std::string(100, 'x'));
    EXPECT_EQ(app.RecordTempInstall(Named("Beta", "B")), 1);
    EXPECT_EQ(Records(), MakeTempInstallRecord("Alpha", "A") + MakeTempInstallRecord("Beta", "B"));
}

TEST_F(CatalogTest, LookupWithoutARecord) {
    // Two cases fail with 0: a missing file, and a file whose only mention of Gamma is a partial
    // record. In both, the item's existing original path is left as it was.
    FontItem item = Named("Gamma", "kept");
    EXPECT_EQ(app.LookupTempInstallRecord(item), 0);                           // no file
    SetRecords(MakeTempInstallRecord("Alpha", "A") + std::string("Gamma", 5)); // only a partial record
    EXPECT_EQ(app.LookupTempInstallRecord(item), 0);
    EXPECT_EQ(item.m_strOriginalPath, "kept");
}

TEST_F(CatalogTest, PruningKeepsTheRecordsOfTemporaryFonts) {
    // Pruning keeps a record only while its font is active in the session. The kept records stay
    // in file order, not activation order.
    if (DejaVu("DejaVu Sans").empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::string a = MakeTempInstallRecord("DejaVu Sans", "A"),
                      b = MakeTempInstallRecord("DejaVu Serif", "B"),
                      c = MakeTempInstallRecord("DejaVu Sans Mono", "C"),
                      spaced = MakeTempInstallRecord("DejaVu Serif ", "B2");
    // Each case lists which fonts to activate, the record bytes to plant, and the exact bytes
    // expected after pruning.
    struct Case {
        const char* what;
        std::string before;
        std::vector<std::string> temp;
        std::string after;
    } cases[] = {
        {"keeps in order", a + b + c, {"DejaVu Sans Mono", "DejaVu Sans"}, a + c},
        {"none installed", a + b, {}, ""},
        {"partial record dropped", a + b + "tail", {"DejaVu Sans", "DejaVu Serif"}, a + b},
        {"name compared as read", spaced + b, {"DejaVu Serif"}, b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The app's own temporary list is emptied in every case, so the outcome rests only on the
        // fonts active in the session.
        app.m_tempList->RemoveAll();
        std::vector<std::string> active;
        for (const std::string& name : c.temp) active.push_back(ActivateTemporarily(name));
        SetRecords(c.before);
        EXPECT_EQ(app.PruneTempInstallRecords(), 1);
        EXPECT_EQ(Records(), c.after);
        // The fonts are removed again, so the next case starts with none of them active.
        for (const std::string& path : active) platform::RemoveFontResource(path);
    }
}

TEST_F(CatalogTest, PruningAnEmptyOrMissingFile) {
    // With no record file, pruning returns 0 and does not create the file.
    EXPECT_EQ(app.PruneTempInstallRecords(), 0);
    EXPECT_FALSE(image.Exists(TempRecordFilePath()));

    // With an empty file, pruning returns 1. The file keeps size 0 and the same inode, so it is
    // neither rewritten through a new file nor replaced.
    SetRecords("");
    struct stat before {};
    ::stat(image.Host(TempRecordFilePath()).c_str(), &before);
    EXPECT_EQ(app.PruneTempInstallRecords(), 1);
    struct stat after {};
    ::stat(image.Host(TempRecordFilePath()).c_str(), &after);
    EXPECT_EQ(after.st_size, 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // not replaced
}

TEST_F(CatalogTest, ReadOnlyRecordFileIsLeftAlone) {
    const std::string a = MakeTempInstallRecord("Alpha", "A");
    SetRecords(a);
    // Once the file is read-only, both pruning and recording return 0 and leave its bytes as they
    // were. The lookup still succeeds, because it only reads.
    ASSERT_TRUE(platform::SetFileAttributes(TempRecordFilePath(), platform::kAttrReadOnly));
    EXPECT_EQ(app.PruneTempInstallRecords(), 0);
    EXPECT_EQ(app.RecordTempInstall(Named("Beta")), 0);
    EXPECT_EQ(Records(), a);
    FontItem lookup = Named("Alpha");
    EXPECT_EQ(app.LookupTempInstallRecord(lookup), 1);
}

// TempFont folder ------------------------------------------------------------------------------------

TEST_F(CatalogTest, ReconcileAttachesCopiesAndDeletesStrays) {
    // Six entries are planted in TempFont. ALPHA.TTF is active and named like a temporary item, so
    // its path is attached. beta.ttf parses but is not active, and damaged.ttf does not parse;
    // both are deleted. The .PFM and .PFB pair stays, and so does a folder named like a font
    // together with its contents.
    const std::string folder = TempFontFolder() + "\\";
    if (DejaVu("DejaVu Sans").empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    image.WriteFile(folder + "ALPHA.TTF", DejaVu("DejaVu Sans"));
    image.WriteFile(folder + "beta.ttf", fixtures::SimpleTrueType("Beta", "Regular", "Beta", "Beta"));
    image.WriteFile(folder + "damaged.ttf", "not a font");
    image.WriteFile(folder + "HELV.PFM", fixtures::PfmFile("Helvetica"));
    image.WriteFile(folder + "HELV.PFB", "outlines");
    image.WriteFile(folder + "dir.ttf\\inner.txt", "a folder named like a font");
    ASSERT_NE(platform::AddFontResource(folder + "ALPHA.TTF"), 0); // installed with copying
    FontItem* alpha = AddTemp("DejaVu Sans");
    // An item with an empty name must not pick up a file whose name could not be read.
    FontItem* unnamed = AddTemp(""); // an unparsable file must not attach to it
    // The path is cleared so the assertion sees the one that reconciling writes.
    alpha->m_strFilePath = "";

    EXPECT_EQ(app.ReconcileTempFontFolder(), 1);
    EXPECT_EQ(alpha->m_strFilePath, folder + "ALPHA.TTF");
    EXPECT_EQ(unnamed->m_strFilePath, "");
    EXPECT_TRUE(image.Exists(folder + "ALPHA.TTF"));
    EXPECT_FALSE(image.Exists(folder + "beta.ttf"));
    EXPECT_FALSE(image.Exists(folder + "damaged.ttf"));
    EXPECT_TRUE(image.Exists(folder + "HELV.PFM"));
    EXPECT_TRUE(image.Exists(folder + "HELV.PFB"));
    EXPECT_TRUE(image.Exists(folder + "dir.ttf\\inner.txt"));
}

// The catalog names an active font after the font table's facts of its file; the start finds the
// TempFont copies by the same facts, and a later start reads none of those files again.
TEST_F(CatalogTest, ReconcileNamesCopiesAsTheCatalogDoesFromTheStoredFacts) {
    const std::string folder = TempFontFolder() + "\\";
    const std::string copy = folder + "sans.ttf";
    // A copy of DejaVu Sans is placed in TempFont and given old access and modification times
    // before it is activated.
    image.WriteFile(copy, *platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    // Old enough that its date tells it apart from any later version.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, image.Host(copy).c_str(), past, 0), 0);
    ::usleep(100000);                              // and its change time too
    ASSERT_EQ(platform::AddFontResource(copy), 1); // installed temporarily: the copy stays
    // The item's name is taken from the font table's facts about the copy, exactly as the catalog
    // would name it.
    const std::vector<platform::ActiveFace> faces = platform::FacesOfFontFile(copy);
    ASSERT_EQ(faces.size(), 1u);
    FontItem* sans = AddTemp(faces[0].logFont.elfFullName);
    sans->m_strFilePath = "";

    // The counter of font files read for facts must not move, which shows that reconciling matched
    // the copy from stored facts without opening it.
    const uint64_t read = platform::FontFilesReadForFacts();
    EXPECT_EQ(app.ReconcileTempFontFolder(), 1);
    EXPECT_EQ(sans->m_strFilePath, copy);
    EXPECT_TRUE(image.Exists(copy));
    EXPECT_EQ(platform::FontFilesReadForFacts(), read);
}

TEST_F(CatalogTest, ReconcileWithoutAFolderOrWithAReadOnlyStray) {
    // With no TempFont folder at all, reconciling still returns 1.
    EXPECT_EQ(app.ReconcileTempFontFolder(), 1);
    const std::string stray = TempFontFolder() + "\\STRAY.TTF";
    image.WriteFile(stray, fixtures::SimpleTrueType("Stray", "Regular", "Stray", "Stray"));
    // A stray that cannot be deleted because it is read-only does not make reconciling fail: it
    // returns 1 and the file stays.
    ASSERT_TRUE(platform::SetFileAttributes(stray, platform::kAttrReadOnly));
    EXPECT_EQ(app.ReconcileTempFontFolder(), 1);
    EXPECT_TRUE(image.Exists(stray)); // looked at again next time
}

// Other programs install, record and uninstall while this one runs: the clean-up decides from the
// session and the records as they are now, never from this program's own list.
TEST_F(CatalogTest, ReconcileAndPruneKeepWhatAnyProgramStillUses) {
    if (DejaVu("DejaVu Sans").empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::string folder = TempFontFolder() + "\\";
    // Each file in TempFont holds one DejaVu face, and `stays` says whether reconciling must keep
    // that file.
    const struct {
        const char* file;
        const char* name;
        bool stays;
    } files[] = {
        {"ACTIVE.TTF", "DejaVu Sans", true},         // another program's copy, active in the session
        {"MOVED.TTF", "DejaVu Sans Bold", true},     // a record names it as the font's original file
        {"NAMED.TTF", "DejaVu Serif", true},         // its font is installed temporarily from elsewhere
        {"PERM.TTF", "DejaVu Sans Mono", false},     // its font is active, but installed permanently
        {"STRAY.TTF", "DejaVu Sans Oblique", false}, // nothing uses it
    };
    for (const auto& f : files) image.WriteFile(folder + f.file, DejaVu(f.name));
    // ACTIVE.TTF is made active from inside the folder itself.
    ASSERT_NE(platform::AddFontResource(folder + "ACTIVE.TTF"), 0);
    // DejaVu Serif is made active from a file outside the folder, so NAMED.TTF is kept only
    // because of its font name.
    ActivateTemporarily("DejaVu Serif");
    // DejaVu Sans Mono is active and also registered under its full name plus " (TrueType)". That
    // registration makes it permanent, so PERM.TTF is removed and its record is pruned.
    ASSERT_EQ(platform::reg::SetString(platform::FontsRegistryKey(), "DejaVu Sans Mono (TrueType)",
                                       ActivateTemporarily("DejaVu Sans Mono")),
              platform::kRegOk);
    // Every font gets a record. Only MOVED's record gives its own TempFont file as the original
    // path; the other records point at an unrelated path.
    for (const auto& f : files)
        app.RecordTempInstall(
            Named(f.name, std::string(f.file) == "MOVED.TTF" ? folder + f.file : "D:\\x.ttf"));
    // DejaVu Sans Oblique sits in the app's temporary list, yet STRAY.TTF is still deleted.
    AddTemp("DejaVu Sans Oblique"); // this program's stale list counts for nothing

    EXPECT_EQ(app.ReconcileTempFontFolder(), 1);
    for (const auto& f : files) EXPECT_EQ(image.Exists(folder + f.file), f.stays) << f.file;
    EXPECT_EQ(app.PruneTempInstallRecords(), 1);
    // After pruning, only the records of the fonts still active and temporary remain: DejaVu Sans
    // and DejaVu Serif.
    EXPECT_EQ(Records(), MakeTempInstallRecord("DejaVu Sans", "D:\\x.ttf") +
                             MakeTempInstallRecord("DejaVu Serif", "D:\\x.ttf"));
    // Without its record the moved file goes the next time.
    EXPECT_EQ(app.ReconcileTempFontFolder(), 1);
    EXPECT_FALSE(image.Exists(folder + "MOVED.TTF"));
}

// A TempFont folder that is a link to a host folder holds the user's own fonts: they stay, and the user
// is told once.
TEST_F(CatalogTest, ATempFontFolderLinkedOutOfTheImageIsLeftAlone) {
    TempDir host;
    platform::host::WriteFileAtomic(host.Path() + "/own.ttf",
                                    fixtures::SimpleTrueType("Own", "Regular", "Own", "Own"));
    image.WriteFile(TempRecordFilePath(), "");
    // The TempFont folder inside the image is made a symbolic link to a host directory that holds
    // a valid font which is not active.
    ASSERT_EQ(::symlink(host.Path().c_str(), image.Host(TempFontFolder()).c_str()), 0);
    EXPECT_EQ(app.ReconcileTempFontFolder(), 1);
    // Two reconciles show that the warning box appears once across calls, while the file survives
    // both.
    EXPECT_EQ(app.ReconcileTempFontFolder(), 1);
    EXPECT_TRUE(platform::host::Exists(host.Path() + "/own.ttf"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "The folder " + TempFontFolder() +
                                    " leads outside the system image. Its font files are left alone.");
    EXPECT_EQ(ui.boxes[0].caption, "Error");
}

// Classification ------------------------------------------------------------------------------------

TEST_F(CatalogTest, ClassifiesByRegistryValueOrAtmIniEntry) {
    // Classification tries the Fonts registry key first and then ATM.INI entries, and resolves the
    // registry data into a file path.
    const platform::Image& img = platform::CurrentImage();
    const std::string key = platform::FontsRegistryKey();
    const std::string win = img.WindowsDir(), sys = img.SystemDir();
    image.WriteFile(win + "\\Fonts\\INFONTS.TTF", "x");
    image.WriteFile(sys + "\\ONLYSYS.FOT", "x");
    image.WriteFile(win + "\\Fonts\\BOTH.FOT", "x");
    image.WriteFile(sys + "\\BOTH.FOT", "x");
    // The ATM.INI key is upper case, so the "bold" case below shows that its keys are matched
    // regardless of case.
    platform::profile::Write("ATM.INI", "Fonts", std::string("HELVETICA,BOLD"),
                             std::string("C:\\H.PFM,C:\\H.pfb"));
    platform::profile::Write("ATM.INI", "Fonts", std::string("Listed TT"),
                             std::string("C:\\L.PFM,C:\\L.pfb"));

    // Registry values are never removed between cases, so each case's value name is chosen so that
    // it matches only its own font.
    struct Case {
        const char* what;
        std::string full, style, valueName, data;
        int result;
        std::string registryName, path;
    } cases[] = {
        {"in the Fonts folder", "In Fonts", "", "In Fonts (TrueType)", "INFONTS.TTF", 1,
         "In Fonts (TrueType)", win + "\\Fonts\\INFONTS.TTF"},
        {"second value name", "Second", "", "SecondTTF", "INFONTS.TTF", 1, "SecondTTF",
         win + "\\Fonts\\INFONTS.TTF"},
        {".FOT only in the system folder", "Fot", "", "Fot (TrueType)", "ONLYSYS.FOT", 1, "Fot (TrueType)",
         sys + "\\ONLYSYS.TTF"},
        {"the Fonts folder comes first", "Both", "", "Both (TrueType)", "BOTH.FOT", 1, "Both (TrueType)",
         win + "\\Fonts\\BOTH.TTF"},
        {"found nowhere", "Nowhere", "", "Nowhere (TrueType)", "GONE.TTF", 1, "Nowhere (TrueType)",
         win + "\\System\\GONE.TTF"},
        {"data with a drive letter", "Drive", "", "Drive (TrueType)", "E:\\FONTS\\DRIVE.FOT", 1,
         "Drive (TrueType)", "E:\\FONTS\\DRIVE.FOT"},
        {"no extension", "Bare", "", "Bare (TrueType)", "BARE", 1, "Bare (TrueType)", win + "\\System\\BARE"},
        {"registered under another name", "Other", "", "Other Regular (TrueType)", "INFONTS.TTF", 0, "",
         "unchanged"},
        {"value longer than 128 bytes", "Long", "", "Long (TrueType)", std::string(130, 'L') + ".TTF", 0, "",
         "unchanged"},
        {"ATM.INI key in another case", "Helvetica", "bold", "", "", 1, "", "unchanged"},
        {"ATM.INI key of another style", "Helvetica", "italic", "", "", 0, "", "unchanged"},
        {"TrueType font listed in ATM.INI", "Listed TT", "", "", "", 1, "", "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.valueName.empty()) {
            ASSERT_EQ(platform::reg::SetString(key, c.valueName, c.data), platform::kRegOk);
        }
        FontItem item;
        item.m_strFullName = c.full;
        item.m_strStyle = c.style;
        // The sentinel shows exactly where classification writes the path and where it does not.
        item.m_strFilePath = "unchanged";
        EXPECT_EQ(app.ClassifyInstalledFont(item), c.result);
        EXPECT_EQ(item.m_strRegistryName, c.registryName);
        EXPECT_EQ(item.m_strFilePath, c.path);
    }
}

// Refresh over the session's font table and the Type 1 service ----------------------------------------

std::string HostFont(const std::string& path) {
    // Yields an empty string when the host file cannot be read, which RefreshTest's SetUp turns
    // into a skip.
    return platform::host::ReadFile(path).value_or(std::string());
}

std::string Pfm(const std::string& postscript) {
    return fixtures::PfmFile(postscript);
}

struct RefreshTest : CatalogTest {
    // Both DejaVu files are read once for each fixture instance and are reused as the bytes of
    // every test font.
    const std::string dejavu = HostFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const std::string dejavuBold = HostFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    void SetUp() override {
        CatalogTest::SetUp();
        if (dejavu.empty() || dejavuBold.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    // Renders each item as "type | name | style | path" in display order, so comparing against a
    // vector checks the order as well as the content.
    std::vector<std::string> Listed(const FontList& list) const {
        std::vector<std::string> out;
        for (const FontItem* f : InDisplayOrder(list))
            out.push_back(std::string(f->m_nType == FT_TYPE1 ? "ATM " : "TTF ") + f->m_strFullName + " | " +
                          f->m_strStyle + " | " + f->m_strFilePath);
        return out;
    }
};

TEST_F(RefreshTest, ListsPermanentAndTemporaryFonts) {
    const std::string fonts = platform::CurrentImage().WindowsDir() + "\\Fonts\\";
    // DejaVu Sans lies in the Fonts folder and is registered under its full name plus "
    // (TrueType)", so it is listed as permanent with its path.
    image.WriteFile(fonts + "DEJAVU.TTF", dejavu);
    ASSERT_EQ(platform::reg::SetString(platform::FontsRegistryKey(), "DejaVu Sans (TrueType)", "DEJAVU.TTF"),
              platform::kRegOk);
    ASSERT_NE(platform::AddFontResource(fonts + "DEJAVU.TTF"), 0);
    // Registered, but not under its full name + " (TrueType)": temporary.
    image.WriteFile("D:\\FONTS\\BOLD.TTF", dejavuBold);
    // "DejaVu Bold (TrueType)" is not the full name "DejaVu Sans Bold" plus " (TrueType)". The
    // font therefore counts as temporary, and its path is listed as empty.
    ASSERT_EQ(platform::reg::SetString(platform::FontsRegistryKey(), "DejaVu Bold (TrueType)", "BOLD.TTF"),
              platform::kRegOk);
    ASSERT_NE(platform::AddFontResource("D:\\FONTS\\BOLD.TTF"), 0);
    // The same font from a second file of the same base name: listed once.
    image.WriteFile("C:\\OTHER\\BOLD.TTF", dejavuBold);
    // A second file with the same base name and the same face adds no second entry.
    ASSERT_NE(platform::AddFontResource("C:\\OTHER\\BOLD.TTF"), 0);

    // Type 1: one registered in ATM.INI, two styles of one face from different files.
    image.WriteFile("C:\\PSFONTS\\HV.PFM", Pfm("Helvetica"));
    image.WriteFile("C:\\PSFONTS\\HVB.PFM", Pfm("Helvetica-Bold"));
    image.WriteFile("C:\\PSFONTS\\HVBI.PFM", Pfm("Helvetica-BoldOblique"));
    // The Type 1 service is bound before faces are added. Only Helvetica,BOLD is listed in
    // ATM.INI, so that style is permanent and the other two are temporary.
    ASSERT_EQ(platform::atm::Bind(), 1);
    using platform::atm::AddFontBracketed;
    ASSERT_EQ(AddFontBracketed("Helvetica", 0, "C:\\PSFONTS\\HV.PFM", "C:\\PSFONTS\\HV.pfb"), 0);
    ASSERT_EQ(AddFontBracketed("Helvetica", 2, "C:\\PSFONTS\\HVB.PFM", "C:\\PSFONTS\\HVB.pfb"), 0);
    ASSERT_EQ(AddFontBracketed("Helvetica", 3, "C:\\PSFONTS\\HVBI.PFM", "C:\\PSFONTS\\HVBI.pfb"), 0);
    platform::profile::Write("ATM.INI", "Fonts", std::string("Helvetica,BOLD"),
                             std::string("C:\\PSFONTS\\HVB.PFM,C:\\PSFONTS\\HVB.pfb"));

    // A refresh rebuilds the lists only when the flag is set, and it clears the flag afterwards.
    app.m_bFontsChanged = 1;
    EXPECT_EQ(app.RefreshInstalledFonts(), 1);
    EXPECT_EQ(app.m_bFontsChanged, 0);
    EXPECT_EQ(Listed(*app.m_permList),
              (std::vector<std::string>{"TTF DejaVu Sans |  | " + fonts + "DEJAVU.TTF",
                                        "ATM Helvetica | bold | C:\\PSFONTS\\HVB.PFM"}));
    EXPECT_EQ(
        Listed(*app.m_tempList),
        (std::vector<std::string>{"TTF DejaVu Sans Bold |  | ", "ATM Helvetica |  | C:\\PSFONTS\\HV.PFM",
                                  "ATM Helvetica | bolditalic | C:\\PSFONTS\\HVBI.PFM"}));
    // Takes whichever of the first two permanent items is the TrueType one.
    const FontItem* sans = app.m_permList->GetAt(0)->m_nType == FT_TRUETYPE ? app.m_permList->GetAt(0)
                                                                            : app.m_permList->GetAt(1);
    EXPECT_EQ(sans->m_bInstalled, 1);
    EXPECT_EQ(sans->m_bHasLogFont, 1);
    EXPECT_EQ(sans->m_bHasTextMetric, 1);
    EXPECT_EQ(sans->m_strFamilyName, "DejaVu Sans");
    EXPECT_EQ(sans->m_strRegistryName, "DejaVu Sans (TrueType)");
    // Lookup by full name finds the bold Helvetica in the permanent list, and its PostScript name
    // is the one stored in its PFM.
    const FontItem* helvBold = FindFontByFullName(*app.m_permList, "Helvetica");
    ASSERT_TRUE(helvBold);
    EXPECT_EQ(helvBold->m_strPostScriptName, "Helvetica-Bold");

    // With the flag clear a refresh only empties the lists.
    EXPECT_EQ(app.RefreshInstalledFonts(), 1);
    EXPECT_TRUE(app.m_permList->IsEmpty());
    EXPECT_TRUE(app.m_tempList->IsEmpty());
}

TEST_F(RefreshTest, WithoutTheType1ServiceOnlyTrueTypeFontsAreListed) {
    image.WriteFile("C:\\PSFONTS\\HV.PFM", Pfm("Helvetica"));
    ASSERT_EQ(platform::atm::Bind(), 1);
    ASSERT_EQ(platform::atm::AddFontBracketed("Helvetica", 0, "C:\\PSFONTS\\HV.PFM", "C:\\PSFONTS\\HV.pfb"),
              0);
    image.WriteFile("D:\\FONTS\\SANS.TTF", dejavu);
    ASSERT_NE(platform::AddFontResource("D:\\FONTS\\SANS.TTF"), 0);
    // With the Type 1 service flagged off, the Helvetica that was added is not listed. DejaVu Sans
    // is unregistered, so it is listed as temporary with no path.
    ASSERT_TRUE(platform::CurrentImage().SetServiceFlag("ATM", false));

    app.m_bFontsChanged = 1;
    app.RefreshInstalledFonts();
    EXPECT_EQ(Listed(*app.m_tempList), std::vector<std::string>{"TTF DejaVu Sans |  | "});
    EXPECT_TRUE(app.m_permList->IsEmpty());
}

TEST_F(RefreshTest, ATemporaryInstallIsRecognisedAgainInALaterRun) {
    // A font installed temporarily with copying: its copy in TempFont, its record, active in the session.
    const std::string copy = TempFontFolder() + "\\SANS.TTF";
    // A copy in TempFont is made active and given a record. GONE.TTF also gets a record, for
    // DejaVu Sans Bold, but is never made active.
    image.WriteFile(copy, dejavu);
    image.WriteFile(TempFontFolder() + "\\GONE.TTF", dejavuBold); // no longer active
    ASSERT_NE(platform::AddFontResource(copy), 0);
    FontItem installed;
    installed.m_strFullName = "DejaVu Sans";
    installed.m_strOriginalPath = "D:\\FONTS\\SANS.TTF";
    ASSERT_EQ(app.RecordTempInstall(installed), 1);
    installed.m_strFullName = "DejaVu Sans Bold";
    ASSERT_EQ(app.RecordTempInstall(installed), 1);

    app.m_bFontsChanged = 1;
    // Refresh lists only the one active font. Reconciling then attaches the copy to it and deletes
    // GONE.TTF.
    app.RefreshInstalledFonts();
    app.ReconcileTempFontFolder();
    ASSERT_EQ(app.m_tempList->GetCount(), 1u);
    FontItem* sans = app.m_tempList->GetAt(0);
    EXPECT_EQ(sans->m_strFilePath, copy);
    EXPECT_FALSE(image.Exists(TempFontFolder() + "\\GONE.TTF"));
    EXPECT_EQ(app.LookupTempInstallRecord(*sans), 1);
    EXPECT_EQ(sans->m_strOriginalPath, "D:\\FONTS\\SANS.TTF");
    // Pruning drops the DejaVu Sans Bold record, because that font is not active.
    EXPECT_EQ(app.PruneTempInstallRecords(), 1);
    EXPECT_EQ(Records(), MakeTempInstallRecord("DejaVu Sans", "D:\\FONTS\\SANS.TTF"));
}

// Fonts listed from the font table draw with the icon of their outlines: a CFF font's face facts
// carry the PostScript-outline flag, a TrueType font's do not.
TEST_F(CatalogTest, InstalledFontsKnowWhetherTheirOutlinesArePostScript) {
    // A CFF-outline OpenType font and a TrueType font are both made active without registration,
    // so both land in the temporary list.
    const auto cff = platform::host::ReadFile("/usr/share/fonts/opentype/cantarell/Cantarell-Bold.otf");
    if (!cff || DejaVu("DejaVu Sans").empty()) GTEST_SKIP() << "needs fonts-cantarell and fonts-dejavu-core";
    image.WriteFile("C:\\ACTIVE\\CANTB.OTF", *cff);
    ASSERT_NE(platform::AddFontResource("C:\\ACTIVE\\CANTB.OTF"), 0);
    ActivateTemporarily("DejaVu Sans");
    app.m_bFontsChanged = 1;
    ASSERT_EQ(app.RefreshInstalledFonts(), 1);
    std::map<std::string, int> outlines;
    // Keyed by full name, so the comparison ignores list order and requires exactly these two
    // fonts.
    for (const FontItem* font : *app.m_tempList) outlines[font->m_strFullName] = font->m_bPostScriptOutlines;
    EXPECT_EQ(outlines, (std::map<std::string, int>{{"Cantarell Bold", 1}, {"DejaVu Sans", 0}}));
}

} // namespace
