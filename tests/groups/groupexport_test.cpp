// Groups that travel: exported to a folder and to a .zip, moved to a folder of another image and
// installed there through the group job; group entries whose files are gone use the copies beside
// the group file.
#include "app/exportgroup.h"
#include "groups/GroupJob.h"
#include "groups/groupexport.h"
#include "groups/groupfile.h"
#include "groups/installgroup.h"
#include "install/engine.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/GroupFiles.h"
#include "tests/support/InstallFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const std::string& hostFolder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(hostFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool HavePython() {
    return std::system("python3 -c 'import zipfile' >/dev/null 2>&1") == 0;
}

// Two TrueType files of one name in two folders, and a Type 1 font with its outline.
class GroupExportTest : public InstallFixture {
protected:
    GroupExportTest() {
        PutTrueType("C:\\LOCAL\\sans.ttf");
        PutTrueType("D:\\FONTS\\sans.ttf", "DejaVuSans-Bold.ttf");
        PutType1("C:\\PSFONTS\\TRAVEL.PFM", "Travel-Roman");
        group.m_strName = "Travel";
        group.m_pFonts->AddTail(TrueType("DejaVu Sans", "C:\\LOCAL\\sans.ttf"));
        group.m_pFonts->AddTail(TrueType("DejaVu Sans Bold", "D:\\FONTS\\sans.ttf"));
        group.m_pFonts->AddTail(Type1("Travel-Roman", "", "C:\\PSFONTS\\TRAVEL.PFM"));
        outHost = image.Host(out);
        fs::create_directories(outHost);
    }
    FontGroup group;
    const std::string out = "C:\\OUT"; // where the exports go
    std::string outHost;               // the same on the host
};

TEST_F(GroupExportTest, FolderAndZipCarryEveryFileAndInstallInAnotherImage) {
    const GroupExport folder = ExportGroupToFolder(group, out + "\\folder");
    ASSERT_TRUE(folder.ok) << folder.error;
    const std::vector<std::string> expected = {"TRAVEL.PFM", "TRAVEL.pfb", "Travel.FGP", "sans.ttf",
                                               "sans~2.ttf"};
    EXPECT_EQ(Names(outHost + "/folder"), expected);
    EXPECT_EQ(folder.files, (std::vector<std::string>{"sans.ttf", "sans~2.ttf", "TRAVEL.PFM", "TRAVEL.pfb"}));
    // The exported group names the copies.
    FontGroup read;
    ParseGroupFile(MemorySource(*platform::ReadWholeFile(folder.groupFile)), folder.groupFile, read, {});
    ASSERT_EQ(read.m_pFonts->GetCount(), 3u);
    EXPECT_EQ(read.m_strName, "Travel");
    EXPECT_EQ(read.m_pFonts->GetAt(1)->m_strFilePath, out + "\\folder\\sans~2.ttf");
    EXPECT_EQ(read.m_pFonts->GetAt(2)->m_strFilePath, out + "\\folder\\TRAVEL.PFM");
    // Exporting again over the same files is no conflict; a different file of a taken name is.
    EXPECT_TRUE(ExportGroupToFolder(group, out + "\\folder").ok);
    image.WriteFile(out + "\\clash\\sans.ttf", "another file");
    const GroupExport clash = ExportGroupToFolder(group, out + "\\clash");
    EXPECT_FALSE(clash.ok);
    EXPECT_TRUE(*platform::ReadWholeFile(out + "\\clash\\sans.ttf") == "another file");

    const GroupExport zip = ExportGroupToZip(group, out + "\\Travel.zip");
    ASSERT_TRUE(zip.ok) << zip.error;
    ASSERT_TRUE(fs::exists(outHost + "/Travel.zip"));
    if (HavePython()) {
        ASSERT_EQ(std::system(("cd '" + outHost + "' && python3 -m zipfile -e Travel.zip unzipped").c_str()),
                  0);
        EXPECT_EQ(Names(outHost + "/unzipped"), expected);
    }

    // Another image: the folder copied to C:\MOVED, the unpacked zip to C:\UNZIPPED. The group files
    // still name C:\OUT, which the second image does not hold.
    ui.boxes.clear();
    app.reset();
    fs::remove_all(outHost + "/folder/../folder-moved");
    fs::rename(outHost + "/folder", outHost + "/folder-moved");
    TestImage other;
    fs::create_directories(other.Host("C:\\MOVED"));
    for (const auto& entry : fs::directory_iterator(outHost + "/folder-moved"))
        fs::copy_file(entry.path(), other.Host("C:\\MOVED\\" + entry.path().filename().string()));
    std::vector<std::string> places = {"C:\\MOVED"};
    if (HavePython()) {
        fs::create_directories(other.Host("C:\\UNZIPPED"));
        for (const auto& entry : fs::directory_iterator(outHost + "/unzipped"))
            fs::copy_file(entry.path(), other.Host("C:\\UNZIPPED\\" + entry.path().filename().string()));
        places.push_back("C:\\UNZIPPED");
    }
    for (const std::string& place : places) {
        SCOPED_TRACE(place);
        WFontMgrApp second(ui);
        GiveEmptyLists(second);
        GroupJob job = ParseCommandLine(place + "\\Travel.FGP /T");
        EXPECT_EQ(RunGroupJob(job), GJ_INSTALLED);
        ASSERT_EQ(second.m_tempList->GetCount(), 3u);
        for (const FontItem* font : *second.m_tempList)
            EXPECT_EQ(platform::FolderOf(font->m_strOriginalPath.empty() ? font->m_strFilePath
                                                                         : font->m_strOriginalPath),
                      place + "\\")
                << font->m_strFullName;
        for (FontItem* font : *second.m_tempList) UninstallTemporary(*font);
    }
}

TEST_F(GroupExportTest, ExportFailuresAndTheShellCommand) {
    // A font whose file is gone stops the export before anything is written.
    group.m_pFonts->AddTail(TrueType("Gone", "C:\\LOCAL\\gone.ttf"));
    const GroupExport gone = ExportGroupToFolder(group, out + "\\gone");
    EXPECT_FALSE(gone.ok);
    EXPECT_NE(gone.error.find("gone.ttf"), std::string::npos);
    EXPECT_FALSE(ExportGroupToZip(group, out + "\\gone.zip").ok);
    EXPECT_FALSE(fs::exists(outHost + "/gone.zip"));
    EXPECT_FALSE(ExportGroupToZip(group, "Q:\\nowhere.zip").ok);
    group.m_pFonts->RemoveAt(group.m_pFonts->GetCount() - 1);

    // typestow-system export-group FILE DIR [--zip]
    ASSERT_TRUE(WriteGroupFile("C:\\KELVRA\\TYPESTOW\\Travel.FGP", group));
    EXPECT_EQ(RunExportGroupTool({"export-group", "C:\\KELVRA\\TYPESTOW\\Travel.FGP", out + "\\shell"}), 0);
    EXPECT_TRUE(fs::exists(outHost + "/shell/Travel.FGP"));
    EXPECT_TRUE(fs::exists(outHost + "/shell/TRAVEL.pfb"));
    EXPECT_EQ(RunExportGroupTool({"export-group", "C:\\KELVRA\\TYPESTOW\\Travel.FGP", out, "--zip"}), 0);
    EXPECT_TRUE(fs::exists(outHost + "/Travel.zip"));
    EXPECT_EQ(RunExportGroupTool({"export-group", "C:\\KELVRA\\TYPESTOW\\None.FGP", out}), 1);
    EXPECT_EQ(RunExportGroupTool({"export-group", "C:\\KELVRA\\TYPESTOW\\Travel.FGP"}), 2);
}

TEST_F(GroupExportTest, CopiesBesideTheGroupFileReplaceOnlyMissingFiles) {
    image.WriteFile("C:\\TRIP\\sans.ttf", "copy");
    image.WriteFile("C:\\TRIP\\evil.ttf", "copy");
    FontGroup trip;
    trip.m_pFonts->AddTail(TrueType("Present", "C:\\LOCAL\\sans.ttf"));           // exists: kept
    trip.m_pFonts->AddTail(TrueType("Moved", "E:\\ELSEWHERE\\sans.ttf"));         // gone: beside
    trip.m_pFonts->AddTail(TrueType("Climbing", "C:\\A\\..\\..\\x/../evil.ttf")); // only the name counts
    trip.m_pFonts->AddTail(TrueType("Dots", "E:\\ELSEWHERE\\.."));                // no name: kept
    trip.m_pFonts->AddTail(TrueType("Nowhere", "E:\\ELSEWHERE\\none.ttf"));       // nothing beside: kept
    UseCopiesBesideGroupFile(trip, "C:\\TRIP\\Trip.FGP");
    const std::vector<std::string> paths = {"C:\\LOCAL\\sans.ttf", "C:\\TRIP\\sans.ttf", "C:\\TRIP\\evil.ttf",
                                            "E:\\ELSEWHERE\\..", "E:\\ELSEWHERE\\none.ttf"};
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(trip.m_pFonts->GetAt(i)->m_strFilePath, paths[i]);
}

} // namespace
