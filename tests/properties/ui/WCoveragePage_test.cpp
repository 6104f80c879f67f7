// The Coverage page and the Character Set page's Unicode block view, on a real font.
#include "app/ui/QtUiPort.h"
#include "properties/coverage.h"
#include "properties/ui/WCoveragePage.h"
#include "properties/ui/WFontPropPages.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/ui/WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Host copy of the font; each test on this fixture is skipped when it is absent, and the reference
// character map in Codes is read from here.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Windows-style path inside the fixture's file image, where SetUp writes the host font's bytes so
// that the sheet reads the font through the image.
const char* const kFontPath = "C:\\SRC\\DejaVuSans.ttf";

// Opens a sheet on a not-installed copy of the font in the source list, and deletes it when the
// test ends; a skipped SetUp leaves the sheet null.
struct CoverageViews : WindowFixture {
    WFontPropSheet* sheet = nullptr;
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test here runs without the
        // font.
        if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        std::ifstream in(kDejaVu, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        image.WriteFile(kFontPath, bytes.str());
        FontItem* f = AddFont(*app.m_sourceList, "DejaVu Sans", FT_TRUETYPE, kFontPath);
        f->m_strFamilyName = "DejaVu Sans";
        f->m_bInstalled = 0;
        sheet = OpenSheet(f);
        ASSERT_NE(sheet, nullptr);
    }
    ~CoverageViews() override { delete sheet; }
    // The expected values come from reading the same bytes straight from the host file, so the
    // pages are compared with the library's own measure of the font.
    std::vector<char32_t> Codes() const { return *ReadCharacterMap(kDejaVu); }
};

// Linear search on the exact item text; returns -1 when no item matches, which the tests reject
// with ASSERT_GT, since item 0 is the Windows character set entry and never a block.
int IndexOfBlock(QComboBox* box, const QString& name) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == name) return i;
    return -1;
}

} // namespace

TEST_F(CoverageViews, TheCoveragePageComesLastAndShowsTheFontsLines) {
    // Sample, Info, Character Set (a Waterfall page may stand between), then Coverage.
    const int last = sheet->GetPageCount() - 1;
    EXPECT_EQ(sheet->TabControl()->tabText(last), QStringLiteral("Coverage"));
    // The Character Set page keeps index 2 whether or not a Waterfall page follows it; only the
    // Coverage page's index moves.
    EXPECT_EQ(sheet->TabControl()->tabText(2), QStringLiteral("Character Set"));
    ShowPage(sheet, last);
    QStringList expected;
    // Converted with FromAnsi line by line, so the page must show exactly these lines in this
    // order.
    for (const std::string& line : CoverageLines(MeasureCoverage(Codes()))) expected << FromAnsi(line);
    EXPECT_EQ(sheet->CoveragePage()->Lines(), expected);
}

TEST_F(CoverageViews, TheBlockViewShowsTheBlocksCharactersWithTheirNames) {
    ShowPage(sheet, 2);
    WPage2* page = sheet->CharacterSetPage();
    WCharGrid* grid = page->Grid();
    QComboBox* box = page->BlockBox();
    ASSERT_TRUE(grid && box);
    // The Windows character set is the default, as before.
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->currentText(), QStringLiteral("Windows character set"));
    EXPECT_FALSE(page->InBlockView());
    // Codes 33 through 255: 255 - 33 + 1 = 223 items.
    EXPECT_EQ(grid->Layout().Count(), 255 - 33 + 1);
    const auto blocks = MeasureCoverage(Codes()).blocks;
    // One combo item for each measured block, after the Windows character set; so combo index i
    // stands for blocks[i - 1].
    EXPECT_EQ(box->count(), static_cast<int>(blocks.size()) + 1);

    struct Case {
        const char* block;
        char32_t first;    // the block's first character in the font
        const char* label; // its name line
        bool ansi;         // whether the code line shows an ANSI code
    } const cases[] = {
        {"Greek And Coptic", 0x370, "U+0370 GREEK CAPITAL LETTER HETA", false},
        {"Latin 1 Supplement", 0xA0, "U+00A0 NO-BREAK SPACE", true},
        {"Cyrillic", 0x400, "U+0400 CYRILLIC CAPITAL LETTER IE WITH GRAVE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        const int index = IndexOfBlock(box, QString::fromLatin1(c.block));
        ASSERT_GT(index, 0);
        box->setCurrentIndex(index);
        // Rendering the grid before reading it makes sure any work the grid does when painted has
        // already been done.
        grid->grab();
        EXPECT_TRUE(page->InBlockView());
        // The grid holds only the block's characters the font covers, not the block's whole range.
        EXPECT_EQ(grid->Layout().Count(), blocks[static_cast<size_t>(index - 1)].covered);
        EXPECT_EQ(page->CodeOfItem(0), c.first);
        EXPECT_EQ(page->NameText(), QString::fromLatin1(c.label));
        // Of the three cases, only Latin 1 Supplement lies below U+0100 and expects an ANSI code
        // line; the other two expect an empty one.
        EXPECT_EQ(page->CodeText().isEmpty(), !c.ansi) << page->CodeText().toStdString();
        // The arrow keys move through the block as through the character set.
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        // sendEvent delivers the key at once, so the current item can be checked on the next line.
        QApplication::sendEvent(grid, &right);
        EXPECT_EQ(grid->CurrentItem(), 1);
        EXPECT_EQ(page->NameText(), FromAnsi(UnicodeCharacterLabel(page->CodeOfItem(1))));
    }
    // Back to the Windows character set: the grid and its labels as before.
    box->setCurrentIndex(0);
    grid->grab();
    EXPECT_FALSE(page->InBlockView());
    EXPECT_EQ(grid->Layout().Count(), 255 - 33 + 1);
    // Back in the character set, item 0 is code 33 again.
    EXPECT_EQ(page->CodeOfItem(0), U'!');
    EXPECT_EQ(page->CodeText(), QStringLiteral("ANSI Code: 033"));
}

// No SetUp of its own: the test builds its own two-face collection file.
struct CollectionCoverage : WindowFixture {};

TEST_F(CollectionCoverage, ACollectionsSecondFaceShowsItsOwnCharacters) {
    const char* const mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!std::filesystem::exists(kDejaVu) || !std::filesystem::exists(mono))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto bytesOf = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    // Faces whose maps differ: Sans first, Mono second.
    image.WriteFile("C:\\SRC\\PAIR.TTC", fixtures::CollectionOf({bytesOf(kDejaVu), bytesOf(mono)}));
    FontItem* f = AddFont(*app.m_sourceList, "DejaVu Sans Mono", FT_TRUETYPE, "C:\\SRC\\PAIR.TTC");
    // Face 1 of the collection is the Mono face; the sheet must read that face's map and not the
    // first face's.
    f->m_nFaceIndex = 1;
    f->m_bInstalled = 0;
    WFontPropSheet* faceSheet = OpenSheet(f);
    ASSERT_NE(faceSheet, nullptr);
    // Owns the sheet from here on, so it is deleted even when a later ASSERT leaves the test
    // early.
    const std::unique_ptr<WFontPropSheet> owner(faceSheet);

    const auto monoCodes = ReadCharacterMap(mono);
    ASSERT_TRUE(monoCodes);
    // The two maps must differ, or the comparisons below could not tell which face the sheet read.
    ASSERT_NE(*monoCodes, *ReadCharacterMap(kDejaVu));
    const FontCoverage coverage = MeasureCoverage(*monoCodes);
    const int last = faceSheet->GetPageCount() - 1;
    ShowPage(faceSheet, last);
    QStringList expected;
    for (const std::string& line : CoverageLines(coverage)) expected << FromAnsi(line);
    EXPECT_EQ(faceSheet->CoveragePage()->Lines(), expected);

    ShowPage(faceSheet, 2);
    QComboBox* box = faceSheet->CharacterSetPage()->BlockBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), static_cast<int>(coverage.blocks.size()) + 1);
}
