// Group files: the three layouts, saving with its renames, the start-up load and its path rewrite.
#include "app/WFontMgrApp.h"
#include "fontdata/tempfolders.h"
#include "groups/groupfile.h"
#include "platform/files.h"
#include "platform/hostfs.h"
#include "platform/profile.h"
#include "resources/strings.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/GroupFiles.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {

// The program folder inside the test image; its trailing backslash lets a file name be appended
// directly, as in kFolder + "Sans.FGP", and the tests below expect SaveGroup and LoadAllGroups to
// write and read here.
const std::string kFolder = "C:\\KELVRA\\TYPESTOW\\";
// Settings file that the rewrite tests write their keys into and read back after loading, to see
// which keys were removed.
const std::string kSettings = kFolder + "typestow.ini";

// Builds a heap FontItem ready for AddTail; type and style default to TrueType and empty, so most
// tests pass only a name and a path.
std::unique_ptr<FontItem> Font(const std::string& name, const std::string& path, FontType type = FT_TRUETYPE,
                               const std::string& style = {}) {
    auto f = std::make_unique<FontItem>();
    f->m_strFullName = name;
    f->m_strFilePath = path;
    f->m_nType = type;
    f->m_strStyle = style;
    return f;
}

// Builds a fixed-width field: the text is copied up to size bytes and the rest stays zero, e.g.
// Field("Sans", 128) is "Sans" followed by 124 zero bytes; text of size bytes or more is cut and
// has no terminator.
std::string Field(const std::string& text, size_t size) {
    std::string f(size, '\0');
    std::memcpy(f.data(), text.data(), std::min(text.size(), size));
    return f;
}

// Each test gets a fresh image, a ScriptedUi that records every message box in ui.boxes, and an
// app bound to that ui; ui is declared before app because members are built in declaration order
// and app is built from ui.
class GroupFileTest : public ::testing::Test {
protected:
    GroupFileTest() : app(ui) {
        app.Config().LocateSharedConfig(false);
        app.ReadSettings();
        // Starts every test with an empty group list: LoadAllGroups fills it, and SaveGroup checks
        // it for files held by other groups, as RenameNeverReplacesAnotherFile shows.
        app.m_groupList = std::make_unique<GroupList>();
    }

    // Reads one group file as the group-file start does.
    std::unique_ptr<FontGroup> Read(const std::string& path) {
        // A missing file fails the test through the EXPECT but still yields an empty group, so
        // callers never dereference null.
        auto file = platform::ReadFile::Open(path);
        EXPECT_TRUE(file) << path;
        auto group = std::make_unique<FontGroup>();
        if (file) {
            // ReadGroupFile is expected to report 1 even for damaged or short input, which
            // ShortAndDamagedFiles relies on.
            EXPECT_EQ(ReadGroupFile(*file, path, *group), 1);
        }
        return group;
    }

    TestImage image;
    ScriptedUi ui;
    WFontMgrApp app;
};

// A first save derives the path from folder and name, so "Sans" becomes kFolder + "Sans.FGP".
TEST_F(GroupFileTest, FirstSaveWritesNameAndRecordsUnderTheGroupsName) {
    FontGroup group(kFolder, "Sans");
    group.m_pFonts->AddTail(Font("Sans Bold", "C:\\FONTS\\SANSB.TTF", FT_TRUETYPE, "Bold"));
    group.m_pFonts->AddTail(Font("Times", "D:\\FONTS\\TIMES.PFM", FT_TYPE1, "Italic"));
    ASSERT_EQ(SaveGroup(group, nullptr), 1);
    EXPECT_EQ(group.m_strPath, kFolder + "Sans.FGP");

    // Layout checked here: the 3-byte "6.1" tag, a 128-byte name field, then one 784-byte record
    // per font made of name (260), path (260), a 4-byte field and style (260).
    std::string expected = "6.1" + Field("Sans", 128);
    // A TrueType font's style never reaches the file; a Type 1 font's does.
    expected += Field("Sans Bold", 260) + Field("C:\\FONTS\\SANSB.TTF", 260) +
                std::string("\x02\x30\0\0", 4) + std::string(260, '\0');
    // The 4-byte field differs between the TrueType and the Type 1 record, and only the Type 1
    // record carries its style.
    expected += Field("Times", 260) + Field("D:\\FONTS\\TIMES.PFM", 260) + std::string("\x04\x30\0\0", 4) +
                Field("Italic", 260);
    EXPECT_EQ(image.ReadFile(kFolder + "Sans.FGP"), expected);
    // A successful save shows no message box.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GroupFileTest, RenamedGroupMovesItsFile) {
    FontGroup group(kFolder, "Sans");
    group.m_pFonts->AddTail(Font("A", "C:\\A.TTF"));
    ASSERT_EQ(SaveGroup(group, nullptr), 1);
    group.m_strName = "Serif";
    ASSERT_EQ(SaveGroup(group, nullptr), 1);
    EXPECT_EQ(group.m_strPath, kFolder + "Serif.FGP");
    EXPECT_FALSE(image.Exists(kFolder + "Sans.FGP"));
    // The first 131 bytes are the tag plus the name field, enough to see that the new name was
    // written into the moved file.
    EXPECT_EQ(image.ReadFile(kFolder + "Serif.FGP").substr(0, 131), "6.1" + Field("Serif", 128));

    // A change of case only renames the file too.
    group.m_strName = "SERIF";
    // Only the case of the name changes; FindFiles must then list exactly one file under the new
    // case, so a case-insensitive match does not skip the rename.
    ASSERT_EQ(SaveGroup(group, nullptr), 1);
    auto found = platform::FindFiles(kFolder + "*.FGP");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "SERIF.FGP");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GroupFileTest, NameInsideTheFileCountsAndTheNextSaveRenamesTheFile) {
    image.WriteFile(kFolder + "Old.FGP", GroupFile6("6.1", "Display", {{"A", "C:\\A.TTF"}}));
    LoadAllGroups(*app.m_groupList);
    ASSERT_EQ(app.m_groupList->GetCount(), 1u);
    FontGroup* group = app.m_groupList->GetAt(0);
    // The name stored inside the file wins over the file name "Old".
    EXPECT_EQ(group->m_strName, "Display");
    EXPECT_EQ(group->m_strPath, kFolder + "Old.FGP");
    // Lookup by name ignores case but never matches the file name.
    EXPECT_EQ(FindGroupByName(*app.m_groupList, "dISPLAY"), group);
    EXPECT_EQ(FindGroupByName(*app.m_groupList, "Old"), nullptr);

    // The first save after loading moves Old.FGP to the name from inside the file.
    ASSERT_EQ(SaveGroup(*group, nullptr), 1);
    EXPECT_FALSE(image.Exists(kFolder + "Old.FGP"));
    EXPECT_TRUE(image.Exists(kFolder + "Display.FGP"));
}

TEST_F(GroupFileTest, NameThatIsNoFileNameKeepsTheFileItWasReadFrom) {
    // Names that would climb out of the folder, carry a drive colon or are only dots cannot become
    // file names.
    for (const std::string& name :
         {std::string("..\\..\\WINDOWS\\Evil"), std::string("A:B"), std::string("..")}) {
        SCOPED_TRACE(name);
        image.WriteFile(kFolder + "Foreign.FGP", GroupFile6("6.1", name, {{"A", "C:\\A.TTF"}}));
        // Clearing the list keeps groups from the previous iteration from piling up, so the count
        // below stays 1.
        app.m_groupList->RemoveAll();
        LoadAllGroups(*app.m_groupList);
        ASSERT_EQ(app.m_groupList->GetCount(), 1u);
        FontGroup* group = app.m_groupList->GetAt(0);
        ASSERT_EQ(SaveGroup(*group, nullptr), 1);
        EXPECT_EQ(group->m_strPath, kFolder + "Foreign.FGP");
        EXPECT_TRUE(image.Exists(kFolder + "Foreign.FGP"));
        // The save keeps the file it was read from and writes nothing outside the program folder.
        EXPECT_FALSE(image.Exists("C:\\WINDOWS\\Evil.FGP"));
    }
}

TEST_F(GroupFileTest, Version60IsReadWithoutStyleAndWrittenBackAs61) {
    image.WriteFile(kFolder + "Old60.FGP", GroupFile6("6.0", "Old60", {{"Arial", "C:\\FONTS\\ARIAL.TTF"}}));
    auto group = Read(kFolder + "Old60.FGP");
    ASSERT_EQ(group->m_pFonts->GetCount(), 1u);
    const FontItem* f = group->m_pFonts->GetAt(0);
    EXPECT_EQ(f->m_strFullName, "Arial");
    EXPECT_EQ(f->m_strFilePath, "C:\\FONTS\\ARIAL.TTF");
    EXPECT_EQ(f->m_nType, FT_TRUETYPE);
    // A "6.0" record has no style field, so the style reads as empty.
    EXPECT_EQ(f->m_strStyle, "");

    ASSERT_EQ(SaveGroup(*group, nullptr), 1);
    std::string bytes = image.ReadFile(kFolder + "Old60.FGP");
    // Written back as one "6.1" record: 3 + 128 + 784 = 915 bytes.
    ASSERT_EQ(bytes.size(), 3u + 128 + 784);
    EXPECT_EQ(bytes.substr(0, 3), "6.1");
    // The style field starts at 131 + 524 (name 260, path 260, 4-byte field) and stays all zero
    // for the empty style.
    EXPECT_EQ(bytes.substr(131 + 524), std::string(260, '\0'));
}

TEST_F(GroupFileTest, Type1FontOfVersion60IsNamedFromItsMetricsFile) {
    image.WriteFile("C:\\PS\\HVB.PFM", fixtures::PfmFile("Helvetica-BoldOblique"));
    image.WriteFile(kFolder + "T.FGP", GroupFile6("6.0", "T", {{"Stored", "C:\\PS\\HVB.PFM", FT_TYPE1}}));
    auto group = Read(kFolder + "T.FGP");
    ASSERT_EQ(group->m_pFonts->GetCount(), 1u);
    // For a Type 1 font in a "6.0" file the name and style come from the metrics file:
    // "Helvetica-BoldOblique" gives the name "Helvetica" and the style "bolditalic", and the
    // stored "Stored" is ignored.
    EXPECT_EQ(group->m_pFonts->GetAt(0)->m_strFullName, "Helvetica");
    EXPECT_EQ(group->m_pFonts->GetAt(0)->m_strStyle, "bolditalic");

    // "6.1" records carry their own name and style.
    image.WriteFile(kFolder + "T.FGP",
                    GroupFile6("6.1", "T", {{"Stored", "C:\\PS\\HVB.PFM", FT_TYPE1, "italic"}}));
    group = Read(kFolder + "T.FGP");
    EXPECT_EQ(group->m_pFonts->GetAt(0)->m_strFullName, "Stored");
    EXPECT_EQ(group->m_pFonts->GetAt(0)->m_strStyle, "italic");
}

TEST_F(GroupFileTest, DuplicatesStayInVersion6ButNotInLegacyFiles) {
    image.WriteFile(kFolder + "Six.FGP",
                    GroupFile6("6.1", "Six", {{"A", "C:\\X\\A.TTF"}, {"A", "C:\\X\\A.TTF"}}));
    // Version 6 files keep both identical records.
    EXPECT_EQ(Read(kFolder + "Six.FGP")->m_pFonts->GetCount(), 2u);

    // Same name, same file base name in another folder and case: the same font and file.
    image.WriteFile(
        kFolder + "Leg.FGP",
        LegacyGroupFile("Leg", {{"A", "C:\\X", "A.TTF"}, {"A", "C:\\Y", "a.ttf"}, {"B", "C:\\X", "A.TTF"}}));
    auto legacy = Read(kFolder + "Leg.FGP");
    // The second record has the same name and base file name as the first, only in another folder
    // and case, so it is dropped; the third differs in name and stays.
    ASSERT_EQ(legacy->m_pFonts->GetCount(), 2u);
    EXPECT_EQ(legacy->m_pFonts->GetAt(0)->m_strFilePath, "C:\\X\\A.TTF");
    EXPECT_EQ(legacy->m_pFonts->GetAt(1)->m_strFullName, "B");
}

TEST_F(GroupFileTest, LegacyFieldsAreTrimmedAndTheColonFolderIsTheCdRom) {
    image.WriteFile(kFolder + "Leg.FGP",
                    LegacyGroupFile("Legacy Group   \t", {
                                                             {"Arial  ", ":\\FONTS", "ARIAL.TTF"},
                                                             {"Local", "C:\\FONTS  ", "LONGNAME.TTFXX"},
                                                         }));
    auto group = Read(kFolder + "Leg.FGP");
    // Trailing blanks and tabs are trimmed from legacy fields, here from the group name.
    EXPECT_EQ(group->m_strName, "Legacy Group");
    ASSERT_EQ(group->m_pFonts->GetCount(), 2u);
    const FontItem* cd = group->m_pFonts->GetAt(0);
    EXPECT_EQ(cd->m_strFullName, "Arial");
    // The bare ":" folder gets the CD-ROM drive letter in lower case, and the font is marked
    // remote.
    EXPECT_EQ(cd->m_strFilePath, "d:\\FONTS\\ARIAL.TTF"); // D: is the image's CD-ROM drive
    EXPECT_EQ(cd->m_bRemote, 1);
    EXPECT_EQ(cd->m_nType, FT_TRUETYPE);
    const FontItem* local = group->m_pFonts->GetAt(1);
    // "LONGNAME.TTFXX" keeps its first 12 bytes, "LONGNAME.TTF", and the trailing blanks of
    // "C:\FONTS  " are trimmed.
    EXPECT_EQ(local->m_strFilePath, "C:\\FONTS\\LONGNAME.TTF"); // the file name is cut after 12 bytes
    EXPECT_EQ(local->m_bRemote, 0);
}

TEST_F(GroupFileTest, LegacyColonFolderWithoutCdRomDriveKeepsTheBareFolder) {
    // An image whose only drive is C:.
    platform::ProfileText text(*platform::host::ReadFile(image.Root() + "/system.ini"));
    // Drops the D entry from the Drives section so the image has no CD-ROM drive.
    text.Set("Drives", std::string("D"), std::nullopt);
    ASSERT_TRUE(platform::host::WriteFileAtomic(image.Root() + "/system.ini", text.Bytes()));
    // The image is opened again so the edited system.ini applies to the reads below.
    ASSERT_TRUE(platform::OpenImage(image.Root()));

    image.WriteFile(kFolder + "Leg.FGP", LegacyGroupFile("Leg", {{"Arial", ":\\FONTS", "ARIAL.TTF"}}));
    auto group = Read(kFolder + "Leg.FGP");
    ASSERT_EQ(group->m_pFonts->GetCount(), 1u);
    // With no CD-ROM drive the bare colon folder stays as stored, yet the font is still marked
    // remote.
    EXPECT_EQ(group->m_pFonts->GetAt(0)->m_strFilePath, ":\\FONTS\\ARIAL.TTF");
    EXPECT_EQ(group->m_pFonts->GetAt(0)->m_bRemote, 1);
}

TEST_F(GroupFileTest, RemoteFontsOfVersion6FilesAreMarked) {
    image.WriteFile(kFolder + "R.FGP",
                    GroupFile6("6.1", "R", {{"A", "D:\\FONTS\\A.TTF"}, {"B", "C:\\B.TTF"}}));
    auto group = Read(kFolder + "R.FGP");
    // A path on D:, the image's CD-ROM drive, is marked remote and one on C: is not.
    EXPECT_EQ(group->m_pFonts->GetAt(0)->m_bRemote, 1);
    EXPECT_EQ(group->m_pFonts->GetAt(1)->m_bRemote, 0);
}

// Damaged and short files never fail: they give what they hold.
TEST_F(GroupFileTest, ShortAndDamagedFiles) {
    const std::string one61 = GroupFile6("6.1", "G", {{"A", "C:\\A.TTF"}});
    const std::string two60 = GroupFile6("6.0", "G", {{"A", "C:\\A.TTF"}, {"B", "C:\\B.TTF"}});
    const std::string legacy = LegacyGroupFile("Leg", {{"A", "C:\\X", "A.TTF"}, {"B", "C:\\X", "B.TTF"}});
    // One damaged input: its bytes, the expected group name and font count.
    struct Case {
        const char* what;
        std::string bytes;
        std::string name;
        size_t fonts;
    } cases[] = {
        {"empty file", "", "Broken", 0},
        {"shorter than the tag", "6.", "6.", 0},
        {"tag only", "6.1", "Broken", 0},
        {"name field cut short", "6.1Sa", "Sa", 0},
        {"name field without terminator", "6.1" + std::string(128, 'n'), std::string(127, 'n'), 0},
        {"partial record of 500 bytes", one61 + std::string(500, 'z'), "G", 1},
        {"6.0 with a partial second record", two60.substr(0, two60.size() - 1), "G", 1},
        {"legacy name only", "Old", "Old", 0},
        {"legacy record without its file name", legacy.substr(0, 232 + 192 + 150), "Leg", 1},
        {"legacy record without its unused tail", legacy.substr(0, 232 + 192 + 154), "Leg", 2},
        {"legacy blank name", std::string(128, ' ') + std::string(104, '\0'), "Broken", 0},
    };
    // Every case rewrites the same Broken.FGP, so a name the file does not yield falls back to
    // "Broken", the file's base name.
    for (const auto& c : cases) {
        image.WriteFile(kFolder + "Broken.FGP", c.bytes);
        auto group = Read(kFolder + "Broken.FGP");
        EXPECT_EQ(group->m_strName, c.name) << c.what;
        EXPECT_EQ(group->m_pFonts->GetCount(), c.fonts) << c.what;
        // Whatever the content, the group keeps the path it was read from.
        EXPECT_EQ(group->m_strPath, kFolder + "Broken.FGP") << c.what;
    }
}

// The field sizes bound every string: 127 bytes for the name, 259 for each record field, one byte
// left for the terminator.
TEST_F(GroupFileTest, LongNamesAndPathsAreCutToTheirFields) {
    FontGroup group(kFolder, std::string(200, 'N'));
    group.m_pFonts->AddTail(
        Font(std::string(300, 'F'), "C:\\" + std::string(300, 'p'), FT_TYPE1, std::string(400, 's')));
    ASSERT_EQ(SaveGroup(group, nullptr), 1);
    // The name in memory is cut as well, so that the file name and the name inside agree.
    EXPECT_EQ(group.m_strName, std::string(127, 'N'));
    // The name in memory is cut to 127 bytes as well, so the file name is those 127 bytes plus
    // ".FGP".
    EXPECT_EQ(group.m_strPath, kFolder + std::string(127, 'N') + ".FGP");
    std::string bytes = image.ReadFile(group.m_strPath);
    ASSERT_EQ(bytes.size(), 3u + 128 + 784);
    // Offsets of the last byte of the name field, then of the font name, path and style fields of
    // the record; each must be the terminator.
    EXPECT_EQ(bytes[3 + 127], '\0');
    EXPECT_EQ(bytes[131 + 259], '\0');
    EXPECT_EQ(bytes[131 + 260 + 259], '\0');
    EXPECT_EQ(bytes[131 + 524 + 259], '\0');

    auto back = Read(group.m_strPath);
    ASSERT_EQ(back->m_pFonts->GetCount(), 1u);
    EXPECT_EQ(back->m_strName, std::string(127, 'N'));
    EXPECT_EQ(back->m_pFonts->GetAt(0)->m_strFullName, std::string(259, 'F'));
    // The path "C:\" plus 300 bytes reads back as its first 259 bytes.
    EXPECT_EQ(back->m_pFonts->GetAt(0)->m_strFilePath, ("C:\\" + std::string(300, 'p')).substr(0, 259));
    EXPECT_EQ(back->m_pFonts->GetAt(0)->m_strStyle, std::string(259, 's'));
}

TEST_F(GroupFileTest, ReadOnlyFileGivesTheWarningAndKeepsTheGroup) {
    FontGroup group(kFolder, "Sans");
    ASSERT_EQ(SaveGroup(group, nullptr), 1);
    const std::string before = image.ReadFile(kFolder + "Sans.FGP");
    ASSERT_TRUE(platform::SetFileAttributes(kFolder + "Sans.FGP", platform::kAttrReadOnly));

    group.m_pFonts->AddTail(Font("A", "C:\\A.TTF"));
    int owner = 0;
    // The owner pointer is passed to the message box, as the check at 446 shows.
    EXPECT_EQ(SaveGroup(group, &owner), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Group file " + kFolder + "Sans.FGP is read only. It will be not be saved!");
    EXPECT_EQ(ui.boxes[0].caption, "Warning");
    EXPECT_EQ(ui.boxes[0].Icon(), platform::kMbIconWarning);
    EXPECT_EQ(ui.boxes[0].Buttons(), platform::kMbOk);
    EXPECT_EQ(ui.boxes[0].owner, &owner);
    // A failed save keeps the font added in memory and leaves the file's bytes as they were.
    EXPECT_EQ(group.m_pFonts->GetCount(), 1u);
    EXPECT_EQ(image.ReadFile(kFolder + "Sans.FGP"), before);

    // With warnings off the failure is silent.
    app.m_bShowWarnings = 0;
    // With m_bShowWarnings at 0 the read-only failure adds no box, so the count stays at 1.
    EXPECT_EQ(SaveGroup(group, nullptr), 0);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(GroupFileTest, RenameNeverReplacesAnotherFile) {
    // A stray file with the new name, and another group whose file bears the name.
    image.WriteFile(kFolder + "Stray.FGP", "stray");
    // Another group in the list already owns Taken.FGP.
    auto other = std::make_unique<FontGroup>(kFolder + "Taken.FGP", "Other");
    image.WriteFile(kFolder + "Taken.FGP", "taken");
    app.m_groupList->AddTail(std::move(other));

    FontGroup group(kFolder, "Sans");
    ASSERT_EQ(SaveGroup(group, nullptr), 1);
    const std::string saved = image.ReadFile(kFolder + "Sans.FGP");
    // Warnings are switched off to show that both refusals below are errors and still shown.
    app.m_bShowWarnings = 0; // these are errors: shown anyway

    group.m_strName = "Stray";
    // A file named like the new name exists, so the rename fails, the path stays Sans.FGP and
    // neither file changes.
    EXPECT_EQ(SaveGroup(group, nullptr), 0);
    EXPECT_EQ(group.m_strPath, kFolder + "Sans.FGP");
    EXPECT_EQ(image.ReadFile(kFolder + "Stray.FGP"), "stray");
    EXPECT_EQ(image.ReadFile(kFolder + "Sans.FGP"), saved);

    group.m_strName = "taken";
    // "taken" differs from the other group's Taken.FGP only in case, and the save is still
    // refused.
    EXPECT_EQ(SaveGroup(group, nullptr), 0);
    EXPECT_EQ(image.ReadFile(kFolder + "Taken.FGP"), "taken");
    EXPECT_EQ(image.ReadFile(kFolder + "Sans.FGP"), saved);

    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text,
              FormatString(IDS_GROUP_RENAME_FAILED, {kFolder + "Sans.FGP", kFolder + "Stray.FGP"}));
    EXPECT_EQ(ui.boxes[1].text, FormatString(IDS_GROUP_FILE_TAKEN, {kFolder + "taken.FGP"}));
    for (const auto& box : ui.boxes) {
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.Icon(), platform::kMbIconError);
    }
}

TEST_F(GroupFileTest, GroupWhoseFileVanishedIsWrittenUnderItsNewName) {
    FontGroup group(kFolder, "Sans");
    ASSERT_EQ(SaveGroup(group, nullptr), 1);
    ASSERT_TRUE(platform::DeleteFile(kFolder + "Sans.FGP"));
    group.m_strName = "Serif";
    // With the old file gone there is nothing to move, and the group is written under its new
    // name.
    EXPECT_EQ(SaveGroup(group, nullptr), 1);
    EXPECT_TRUE(image.Exists(kFolder + "Serif.FGP"));
}

// One configuration of the two rewrite keys with the paths expected after loading; a nullptr key
// is not written at all.
struct RewriteCase {
    const char* what;
    const char* from; // nullptr: key absent
    const char* to;
    std::string firstPath;
    std::string secondPath;
    // True when loading must store the group file again, so its bytes equal GroupFileBytes of the
    // loaded group.
    bool rewritten; // every group file stored again in version "6.1"
};

class GroupRewriteTest : public GroupFileTest, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(GroupRewriteTest, KeysRewritePathsOnceAndAreRemoved) {
    const RewriteCase& c = GetParam();
    if (c.from)
        platform::profile::Write(kSettings, "config", std::string("GroupReplaceTextFrom"),
                                 std::string(c.from));
    if (c.to)
        platform::profile::Write(kSettings, "config", std::string("GroupReplaceTextTo"), std::string(c.to));
    // An unrelated key that must survive, to show that only the two rewrite keys are removed.
    platform::profile::Write(kSettings, "config", std::string("ViewType"), std::string("2"));
    const std::string original =
        GroupFile6("6.0", "G", {{"Arial", "C:\\Fonts\\ARIAL.TTF"}, {"A", "E:\\x\\A.TTF"}});
    image.WriteFile(kFolder + "G.FGP", original);

    LoadAllGroups(*app.m_groupList);
    ASSERT_EQ(app.m_groupList->GetCount(), 1u);
    const FontGroup* group = app.m_groupList->GetAt(0);
    EXPECT_EQ(group->m_pFonts->GetAt(0)->m_strFilePath, c.firstPath) << c.what;
    EXPECT_EQ(group->m_pFonts->GetAt(1)->m_strFilePath, c.secondPath) << c.what;

    std::string bytes = image.ReadFile(kFolder + "G.FGP");
    if (c.rewritten)
        EXPECT_EQ(bytes, GroupFileBytes(*group)) << c.what;
    else
        EXPECT_EQ(bytes, original) << c.what;
    // Both keys are gone after one load in every case, so the rewrite runs only once.
    EXPECT_EQ(platform::profile::GetString(kSettings, "config", "GroupReplaceTextFrom", "-"), "-") << c.what;
    EXPECT_EQ(platform::profile::GetString(kSettings, "config", "GroupReplaceTextTo", "-"), "-") << c.what;
    EXPECT_EQ(platform::profile::GetString(kSettings, "config", "ViewType"), "2") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GroupRewriteTest,
    ::testing::Values(
        RewriteCase{"both set", "C:\\FONTS", "D:\\TYPE", "D:\\TYPE\\arial.ttf", "e:\\x\\a.ttf", true},
        RewriteCase{"only To set", nullptr, "D:\\TYPE", "C:\\Fonts\\ARIAL.TTF", "E:\\x\\A.TTF", false},
        RewriteCase{"only From set", "C:\\FONTS", nullptr, "C:\\Fonts\\ARIAL.TTF", "E:\\x\\A.TTF", true},
        RewriteCase{"neither", nullptr, nullptr, "C:\\Fonts\\ARIAL.TTF", "E:\\x\\A.TTF", false}),
    [](const auto& info) {
        // Test names built from the case text with spaces turned to underscores, since gtest names
        // may hold only letters, digits and underscores; "both set" becomes "both_set".
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(GroupFileTest, RewriteDoesNotTouchLegacyFilesAndRunsOnce) {
    platform::profile::Write(kSettings, "config", std::string("GroupReplaceTextFrom"), std::string("C:\\X"));
    platform::profile::Write(kSettings, "config", std::string("GroupReplaceTextTo"), std::string("D:\\Y"));
    image.WriteFile(kFolder + "Leg.FGP", LegacyGroupFile("Leg", {{"A", "C:\\X", "A.TTF"}}));
    image.WriteFile(kFolder + "New.FGP", GroupFile6("6.1", "New", {{"A", "C:\\X\\A.TTF"}}));
    LoadAllGroups(*app.m_groupList);
    ASSERT_EQ(app.m_groupList->GetCount(), 2u);
    auto* leg = FindGroupByName(*app.m_groupList, "Leg");
    auto* fresh = FindGroupByName(*app.m_groupList, "New");
    ASSERT_TRUE(leg && fresh);
    // Paths from the legacy file are never rewritten, while the "6.1" file's path is.
    EXPECT_EQ(leg->m_pFonts->GetAt(0)->m_strFilePath, "C:\\X\\A.TTF");
    EXPECT_EQ(fresh->m_pFonts->GetAt(0)->m_strFilePath, "D:\\Y\\a.ttf");
    // The legacy file is now a "6.1" file, and the next start reads the paths as stored.
    EXPECT_EQ(image.ReadFile(kFolder + "Leg.FGP").substr(0, 3), "6.1");
    GroupList again;
    // A second load into a fresh list finds the keys removed and reads "D:\Y\a.ttf" as stored, not
    // rewritten twice.
    LoadAllGroups(again);
    ASSERT_EQ(again.GetCount(), 2u);
    EXPECT_EQ(FindGroupByName(again, "New")->m_pFonts->GetAt(0)->m_strFilePath, "D:\\Y\\a.ttf");
}

TEST_F(GroupFileTest, RewriteLeavesReadOnlyFilesAsTheyAre) {
    platform::profile::Write(kSettings, "config", std::string("GroupReplaceTextFrom"), std::string("C:\\X"));
    platform::profile::Write(kSettings, "config", std::string("GroupReplaceTextTo"), std::string("D:\\Y"));
    const std::string original = GroupFile6("6.0", "Locked", {{"A", "C:\\X\\A.TTF"}});
    image.WriteFile(kFolder + "Locked.FGP", original);
    ASSERT_TRUE(platform::SetFileAttributes(kFolder + "Locked.FGP", platform::kAttrReadOnly));
    LoadAllGroups(*app.m_groupList);
    ASSERT_EQ(app.m_groupList->GetCount(), 1u);
    // The paths in memory are rewritten even though the read-only file cannot be stored.
    EXPECT_EQ(app.m_groupList->GetAt(0)->m_pFonts->GetAt(0)->m_strFilePath, "D:\\Y\\a.ttf");
    // The locked file keeps its bytes, no box appears, and the key is still removed.
    EXPECT_EQ(image.ReadFile(kFolder + "Locked.FGP"), original);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(platform::profile::GetString(kSettings, "config", "GroupReplaceTextFrom", "-"), "-");
}

TEST_F(GroupFileTest, LoadSkipsFilesThatCannotBeOpenedAndOtherExtensions) {
    image.WriteFile(kFolder + "A.FGP", GroupFile6("6.1", "A", {}));
    image.WriteFile(kFolder + "b.fgp", GroupFile6("6.1", "B", {}));
    image.WriteFile(kFolder + "C.FGPX", GroupFile6("6.1", "C", {}));
    // A folder named like a group file must be skipped.
    ASSERT_TRUE(platform::CreateFolder(kFolder + "D.FGP"));
    // Too big to be a group (sparse, so cheap to make): skipped like a file that cannot be opened.
    image.WriteFile(kFolder + "E.FGP", GroupFile6("6.1", "E", {}));
    // Extends the file to one byte over kMaxGroupFileSize so the load skips it.
    ASSERT_EQ(::truncate(image.Host(kFolder + "E.FGP").c_str(), kMaxGroupFileSize + 1), 0);
    LoadAllGroups(*app.m_groupList);
    // Only A.FGP and b.fgp load: the extension match ignores case, while C.FGPX, the folder and
    // the oversized file are skipped silently.
    EXPECT_EQ(app.m_groupList->GetCount(), 2u);
    EXPECT_TRUE(FindGroupByName(*app.m_groupList, "a"));
    EXPECT_TRUE(FindGroupByName(*app.m_groupList, "b"));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GroupFileTest, TempFontFolderLiesInTheProgramFolder) {
    // The folder for temporary fonts lies inside the program folder.
    EXPECT_EQ(TempFontFolder(), kFolder + "TempFont");
}

// Without the shared configuration there is no program folder: groups then live in memory only.
TEST(GroupFileNoFolder, GroupsAreNeitherReadNorSaved) {
    TestImage image;
    image.WriteFile("C:\\KELVRA\\TYPESTOW\\A.FGP", GroupFile6("6.1", "A", {}));
    // Removing this file leaves the app without a program folder.
    ASSERT_TRUE(platform::DeleteFile("C:\\KELVRA\\kelvraapp.ini"));
    ScriptedUi ui;
    WFontMgrApp app(ui);
    ASSERT_EQ(app.ProgramFolder(), "");
    GroupList groups;
    // LoadAllGroups still reports 1 but reads no group, even though A.FGP exists.
    EXPECT_EQ(LoadAllGroups(groups), 1);
    EXPECT_EQ(groups.GetCount(), 0u);

    FontGroup group(app.ProgramFolder(), "Sans");
    // Saving fails with a warning naming the group, and no file is written elsewhere, such as in
    // C:\WINDOWS.
    EXPECT_EQ(SaveGroup(group, nullptr), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Group Sans cannot be saved: the program folder is unknown.");
    EXPECT_EQ(ui.boxes[0].caption, "Warning");
    EXPECT_FALSE(image.Exists("C:\\WINDOWS\\Sans.FGP"));
}

} // namespace
