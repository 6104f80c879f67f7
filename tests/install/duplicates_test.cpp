// Fonts provided by more than one file, on a prepared image: permanent and temporary, TrueType and
// OpenType, Type 1, and a Source folder; uninstalling a duplicate through the panes' own batches.
#include "app/info.h"
#include "app/statusdetails.h"
#include "install/duplicates.h"
#include "install/panecommands.h"
#include "platform/broadcast.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/InstallFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DuplicatesTest : public InstallFixture {
protected:
    DuplicatesTest() {
        // Two registrations of one name, a TrueType file and an OpenType file with the same names.
        PutTrueType(FontsDir() + "\\DejaVuSans.ttf");
        PutTrueType("C:\\OTHER\\DejaVuSans.otf");
        platform::reg::SetString(platform::FontsRegistryKey(), "DejaVu Sans (TrueType)", "DejaVuSans.ttf");
        platform::reg::SetString(platform::FontsRegistryKey(), "DejaVu Sans (OpenType)",
                                 "C:\\OTHER\\DejaVuSans.otf");
        // The same font active only in this session, from a third file.
        PutTrueType("C:\\TEMPORARY\\sans.ttf");
        platform::AddFontResource("C:\\TEMPORARY\\sans.ttf");
        // A font with one file only is no duplicate.
        PutTrueType("C:\\OTHER\\bold.ttf", "DejaVuSans-Bold.ttf");
        platform::reg::SetString(platform::FontsRegistryKey(), "DejaVu Sans Bold (TrueType)",
                                 "C:\\OTHER\\bold.ttf");
        // A Type 1 font in ATM.INI, and its copy in a Source folder with another TrueType copy.
        PutType1("C:\\PSFONTS\\TRAVEL.PFM", "Travel-Roman");
        platform::profile::Write("ATM.INI", "Fonts", std::string("Travel-Roman"),
                                 std::string("C:\\PSFONTS\\TRAVEL.PFM,C:\\PSFONTS\\TRAVEL.PFB"));
        PutType1("D:\\FONTS\\TRAVEL.PFM", "Travel-Roman");
        PutTrueType("D:\\FONTS\\copy.ttf");
    }
    static std::vector<std::string> Kinds(const DuplicateFont& font) {
        std::vector<std::string> kinds;
        for (const DuplicateFile& f : font.files) kinds.push_back(f.kind + " " + f.path);
        return kinds;
    }
};

TEST_F(DuplicatesTest, TheStatusLineNamesTheOtherInstalledFilesOfANameUntilFontsChange) {
    auto font = [](const std::string& name, const std::string& path) {
        FontItem item;
        item.m_strFullName = name;
        item.m_strFilePath = path;
        return item;
    };
    SameNameFiles files;
    // Paths compare without regard to case, as Windows paths do.
    EXPECT_EQ(files.OthersOf(font("DejaVu Sans", "c:\\other\\dejavusans.OTF")),
              (std::vector<std::string>{FontsDir() + "\\DejaVuSans.TTF", "C:\\TEMPORARY\\sans.ttf"}));
    EXPECT_EQ(files.OthersOf(font("DejaVu Sans Bold", "C:\\OTHER\\bold.ttf")), std::vector<std::string>{});
    EXPECT_EQ(files.OthersOf(font("Not Installed", "C:\\X.TTF")), std::vector<std::string>{});

    // The answer is kept until the next notice of a font change.
    PutTrueType("C:\\OTHER\\bold2.ttf", "DejaVuSans-Bold.ttf");
    platform::AddFontResource("C:\\OTHER\\bold2.ttf");
    EXPECT_EQ(files.OthersOf(font("DejaVu Sans Bold", "C:\\OTHER\\bold.ttf")), std::vector<std::string>{});
    platform::PostFontChange();
    EXPECT_EQ(files.OthersOf(font("DejaVu Sans Bold", "C:\\OTHER\\bold.ttf")),
              std::vector<std::string>{"C:\\OTHER\\bold2.ttf"});
    platform::DispatchPostedFontChanges();
}

TEST_F(DuplicatesTest, InstalledFilesOfOneNameAndTheSourceFolder) {
    const auto installed = FindDuplicates();
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed[0].fullName, "DejaVu Sans");
    EXPECT_EQ(Kinds(installed[0]),
              (std::vector<std::string>{"P " + FontsDir() + "\\DejaVuSans.TTF", "P C:\\OTHER\\DejaVuSans.otf",
                                        "T C:\\TEMPORARY\\sans.ttf"}));
    for (const DuplicateFile& f : installed[0].files) {
        EXPECT_EQ(f.version, "2.370") << f.path;
        EXPECT_EQ(f.size, platform::ReadWholeFile(f.path)->size());
        EXPECT_GT(f.mtime, 0);
    }

    const auto withSource = FindDuplicates("D:\\FONTS");
    ASSERT_EQ(withSource.size(), 2u);
    EXPECT_EQ(withSource[0].files.size(), 4u);
    EXPECT_EQ(withSource[0].files.back().kind, "Source");
    EXPECT_EQ(withSource[1].fullName, "Travel-Roman");
    EXPECT_EQ(Kinds(withSource[1]),
              (std::vector<std::string>{"P C:\\PSFONTS\\TRAVEL.PFM", "Source D:\\FONTS\\TRAVEL.PFM"}));
    EXPECT_EQ(withSource[1].files[0].type, FT_TYPE1);
    EXPECT_EQ(withSource[1].files[0].version, "");

    const std::vector<std::string> lines = DuplicateLines(withSource);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("DejaVu Sans\tP\tTTF\t2.370\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[5].rfind("Travel-Roman\tSource\tATM\t\t", 0), 0u) << lines[5];
    EXPECT_EQ(RunInfoTool(image.Root(), {"duplicates", "D:\\FONTS"}), 0);
    EXPECT_EQ(RunInfoTool(image.Root(), {"duplicates", "D:\\NOWHERE"}), 1);
}

TEST_F(DuplicatesTest, TheSourceFoldersSubfoldersCountWhenTheSourcePaneListsThem) {
    // A copy of the bold font one folder down: the Source pane lists it only with Include Subfolders.
    PutTrueType("D:\\FONTS\\MORE\\bold.ttf", "DejaVuSans-Bold.ttf");
    auto hasBold = [](const std::vector<DuplicateFont>& found) {
        return std::any_of(found.begin(), found.end(),
                           [](const DuplicateFont& f) { return f.fullName == "DejaVu Sans Bold"; });
    };
    app->m_bScanSubfolders = 0;
    EXPECT_FALSE(hasBold(FindDuplicates("D:\\FONTS")));

    app->m_bScanSubfolders = 1;
    const auto found = FindDuplicates("D:\\FONTS");
    auto boldFont = std::find_if(found.begin(), found.end(),
                                 [](const DuplicateFont& f) { return f.fullName == "DejaVu Sans Bold"; });
    ASSERT_NE(boldFont, found.end());
    EXPECT_EQ(Kinds(*boldFont),
              (std::vector<std::string>{"P C:\\OTHER\\bold.ttf", "Source D:\\FONTS\\MORE\\bold.ttf"}));
    // The top level's own duplicates stay as they were.
    EXPECT_EQ(found.size(), 3u);
    // Without a Source folder the setting changes nothing.
    EXPECT_FALSE(hasBold(FindDuplicates()));
}

TEST_F(DuplicatesTest, EveryFaceOfACollectionInTheSourceFolderCounts) {
    const auto mono = platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    const auto bold = platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(mono && bold);
    // The first face gets a revision of its own (9.000), so that a revision read from the wrong
    // face shows.
    std::string first = *mono;
    auto byteAt = [&](size_t at) { return static_cast<size_t>(static_cast<uint8_t>(first[at])); };
    const size_t tables = byteAt(4) << 8 | byteAt(5);
    for (size_t record = 12; record < 12 + 16 * tables; record += 16)
        if (first.compare(record, 4, "head") == 0) {
            const size_t at = byteAt(record + 8) << 24 | byteAt(record + 9) << 16 | byteAt(record + 10) << 8 |
                              byteAt(record + 11);
            first.replace(at + 4, 4, std::string("\0\x09\0\0", 4));
        }
    // The installed bold font is the collection's second face; its first is no duplicate.
    image.WriteFile("D:\\PAIRS\\PAIR.TTC", fixtures::CollectionOf({first, *bold}));
    const auto found = FindDuplicates("D:\\PAIRS");
    auto boldFont = std::find_if(found.begin(), found.end(),
                                 [](const DuplicateFont& f) { return f.fullName == "DejaVu Sans Bold"; });
    ASSERT_NE(boldFont, found.end());
    EXPECT_EQ(Kinds(*boldFont),
              (std::vector<std::string>{"P C:\\OTHER\\bold.ttf", "Source D:\\PAIRS\\PAIR.TTC"}));
    EXPECT_EQ(boldFont->files[0].face, 0);
    EXPECT_EQ(boldFont->files[1].face, 1);
    // The revision is the second face's own.
    EXPECT_EQ(boldFont->files[1].version, boldFont->files[0].version);
    EXPECT_EQ(boldFont->files[1].version, "2.370");
    EXPECT_TRUE(std::none_of(found.begin(), found.end(),
                             [](const DuplicateFont& f) { return f.fullName == "DejaVu Sans Mono"; }));
    const FontItem* item = DuplicateListItem(*boldFont, boldFont->files[1]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_nFaceIndex, 1);
}

TEST_F(DuplicatesTest, UninstallingADuplicateGoesThroughThePanesBatchAndItsQuestion) {
    struct Case {
        const char* what;
        std::string path;
        ListPaneKind pane;
        int answer;
        bool gone;
    } const cases[] = {
        {"No keeps the temporary one", "C:\\TEMPORARY\\sans.ttf", ListPaneKind::Temporary, platform::kIdNo,
         false},
        {"Yes removes the temporary one", "C:\\TEMPORARY\\sans.ttf", ListPaneKind::Temporary,
         platform::kIdYes, true},
        {"Yes removes the OpenType registration", "C:\\OTHER\\DejaVuSans.otf", ListPaneKind::Permanent,
         platform::kIdYes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.boxes.clear();
        const auto duplicates = FindDuplicates();
        ASSERT_FALSE(duplicates.empty());
        const auto file = std::find_if(duplicates[0].files.begin(), duplicates[0].files.end(),
                                       [&](const DuplicateFile& f) { return f.path == c.path; });
        ASSERT_NE(file, duplicates[0].files.end());
        FontItem* item = DuplicateListItem(duplicates[0], *file);
        ASSERT_NE(item, nullptr);
        ui.Answer(c.answer);
        ChosenFontsPane pane({item}, nullptr);
        RunDeleteBatch(c.pane, pane);
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes[0].text, "Are you sure you want to uninstall the selected font(s)?");
        const auto after = FindDuplicates();
        const bool listed =
            !after.empty() && std::any_of(after[0].files.begin(), after[0].files.end(),
                                          [&](const DuplicateFile& f) { return f.path == c.path; });
        EXPECT_EQ(listed, !c.gone);
    }
    // The registration of the TrueType file stays; only the OpenType value went.
    EXPECT_EQ(Registration("DejaVu Sans (TrueType)"), "DejaVuSans.ttf");
    EXPECT_EQ(Registration("DejaVu Sans (OpenType)"), "<none>");
    // One registered file alone is no duplicate any more.
    EXPECT_TRUE(FindDuplicates().empty());
}

} // namespace
