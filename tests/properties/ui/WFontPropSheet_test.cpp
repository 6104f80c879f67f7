// The Font Properties sheet on a real font: preview install and its release, the missing-file
// warning, the button row, the Sample page's sizes, the Info lines and the Character Set grid; and
// its lifetime, which never outlasts its font.
#include "app/ui/QtUiPort.h"
#include "app/ui/windowopeners.h"
#include "dialogs/WHelp.h"
#include "groups/FontGroup.h"
#include "groups/groupfile.h"
#include "install/engine.h"
#include "install/ui/WFontListPane.h"
#include "platform/atm.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/session.h"
#include "platform/type1store.h"
#include "properties/infolines.h"
#include "properties/ui/WFontPropPages.h"
#include "properties/ui/WFontPropSheet.h"
#include "resources/resource.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/ui/WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

// Host copy of the font; the constructor reads it and tests that need it check HaveDejaVu first.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Path inside the fixture's file image where the constructor writes the host font's bytes.
const char* const kFontPath = "C:\\SRC\\DejaVuSans.ttf";

struct PropSheet : WindowFixture {
    PropSheet() {
        std::ifstream in(kDejaVu, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        image.WriteFile(kFontPath, bytes.str());
    }
    // Collects every top-level widget into QPointers first: deleting one sheet can delete other
    // windows, and a QPointer to a deleted widget turns null, which qobject_cast passes on as
    // null, so nothing is deleted twice.
    ~PropSheet() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (auto* sheet = qobject_cast<WFontPropSheet*>(w.data())) delete sheet;
    }
    // A font in the source list that is not installed, the kind the sheet gives a preview install
    // while it is open.
    FontItem* SourceFont() {
        FontItem* f = AddFont(*app.m_sourceList, "DejaVu Sans", FT_TRUETYPE, kFontPath);
        f->m_bInstalled = 0;
        return f;
    }
    // Under a real display with TYPESTOW_SHOTS set, a picture of the screen for a look by eye.
    static void Shot(const char* name) {
        // Does nothing without TYPESTOW_SHOTS or under the offscreen platform, where the root
        // window holds nothing to capture.
        const char* dir = std::getenv("TYPESTOW_SHOTS");
        if (!dir || qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen")) return;
        // Gives the screen 300 ms to draw before the picture is taken.
        QTest::qWait(300);
        // Captures the root window into TYPESTOW_SHOTS/<name>.png; a failing command fails the
        // test through the exit code.
        const std::string command = std::string("import -window root ") + dir + "/" + name + ".png";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
};

// A move of the mouse with no button held, as the window system reports it.
void Hover(QWidget* widget, QPoint at) {
    // The event carries both the widget-local and the global position; sendEvent delivers it at
    // once, so the grid's current item changes before this returns.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

bool HaveDejaVu() {
    return std::filesystem::exists(kDejaVu);
}

TEST_F(PropSheet, ASourceFontIsPreviewedWhileTheSheetShowsItAndReleasedOnClose) {
    if (!HaveDejaVu()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontItem* f = SourceFont();
    // A QPointer, so the test can see the sheet's deferred deletion.
    QPointer<WFontPropSheet> sheet = OpenSheet(f);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Font Properties"));
    EXPECT_FALSE(sheet->isModal());
    // While the sheet is open the font carries a preview install and the session holds the file
    // loaded.
    EXPECT_EQ(f->m_bPreviewInstalled, 1);
    EXPECT_GT(platform::FontResourceCount(kFontPath), 0);
    // The Sample page, shown first, looked the face up.
    EXPECT_EQ(f->m_bHasLogFont, 1);
    EXPECT_EQ(f->m_bHasTextMetric, 1);
    sheet->CloseButton()->click();
    QApplication::processEvents();
    // A deferred deletion is carried out only by an event loop or by this explicit send;
    // processEvents alone leaves the sheet alive.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(f->m_bPreviewInstalled, 0);
    EXPECT_EQ(platform::FontResourceCount(kFontPath), 0);
    // Releasing the preview raises no message box.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PropSheet, AnInstalledFontIsNeitherInstalledNorUninstalled) {
    if (!HaveDejaVu()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // The test loads the file itself, so the font is already installed before any sheet sees it.
    platform::AddFontResource(kFontPath);
    FontItem* f = AddFont(*app.m_permList, "DejaVu Sans", FT_TRUETYPE, kFontPath);
    f->m_bInstalled = 1;
    WFontPropSheet* sheet = OpenSheet(f);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(f->m_bPreviewInstalled, 0);
    // The test's own add is the only one: the sheet adds no preview for an installed font.
    EXPECT_EQ(platform::FontResourceCount(kFontPath), 1);
    ShowPage(sheet, 2);
    sheet->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the sheet leaves that add in place: the sheet removes only what it added.
    EXPECT_EQ(platform::FontResourceCount(kFontPath), 1);
    EXPECT_EQ(f->m_bInstalled, 1);
}

TEST_F(PropSheet, TheListRebuildOfItsFontClosesTheSheet) {
    if (!HaveDejaVu()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontItem* f = AddFont(*app.m_permList, "DejaVu Sans", FT_TRUETYPE, kFontPath);
    f->m_bInstalled = 1;
    QPointer<WFontPropSheet> sheet = OpenSheet(f);
    ASSERT_TRUE(sheet);
    ShowPage(sheet, 2);
    // Emptying the list deletes the sheet's font while the sheet is open.
    app.m_permList->RemoveAll(); // the installed lists are rebuilt after a font change
    ASSERT_FALSE(sheet.isNull()) << "deleted later, not inside the list's own work";
    EXPECT_FALSE(sheet->isVisible());
    // The sheet has dropped its item and hidden itself; its deletion waits for the posted event.
    EXPECT_EQ(sheet->Item(), nullptr);
    sheet->CloseButton()->click(); // a click that was already on its way does nothing more
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
    // Nothing of the file stays loaded once the sheet is gone.
    EXPECT_EQ(platform::FontResourceCount(kFontPath), 0);
}

// Abort must leave no sheet; Retry and Ignore go on to show it.
TEST_F(PropSheet, AMissingFileWarnsAndAbortLeavesNoSheetNorPreview) {
    struct Case {
        int answer;
        bool shown;
    } cases[] = {{platform::kIdAbort, false}, {platform::kIdRetry, true}, {platform::kIdIgnore, true}};
    for (const Case& c : cases) {
        // The file is never written to the image, so each sheet meets a missing file.
        FontItem* f = AddFont(*app.m_sourceList, "Gone Font", FT_TRUETYPE, "C:\\SRC\\gone.ttf");
        ui.boxes.clear();
        // Sets in advance the answer given to the next message box.
        ui.Answer(c.answer);
        // Built directly rather than through OpenSheet so that ShowProperties' result can be
        // checked; the guard tells whether ShowProperties deleted the sheet.
        auto* sheet = new WFontPropSheet(QStringLiteral("Font Properties"), f, nullptr);
        QPointer<WFontPropSheet> guard = sheet;
        EXPECT_EQ(sheet->ShowProperties(nullptr), c.shown);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "Could not find font file; some information is unavailable");
        EXPECT_EQ(ui.boxes[0].caption, "Warning");
        EXPECT_EQ(ui.boxes[0].Buttons(), platform::kMbAbortRetryIgnore);
        EXPECT_EQ(ui.boxes[0].Icon(), platform::kMbIconInformation);
        // The sheet is gone exactly when it was not shown.
        EXPECT_EQ(guard.isNull(), !c.shown);
        if (c.shown) {
            // The pages show what could be read.
            ShowPage(sheet, 1);
            const QStringList lines = sheet->InfoPage()->Lines();
            EXPECT_TRUE(lines.contains(QStringLiteral("Font has no PANOSE Encoding")));
            sheet->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // In every case, shown or not, no preview install and no preview user is left.
        EXPECT_EQ(f->m_bPreviewInstalled, 0);
        EXPECT_EQ(f->m_nPreviewUsers, 0);
    }
}

TEST_F(PropSheet, PrintAndCloseStandLeftOfHelpAndPrintDoesNothingYet) {
    if (!HaveDejaVu()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    WFontPropSheet* sheet = OpenSheet(SourceFont());
    ASSERT_NE(sheet, nullptr);
    QPushButton* help = sheet->StandardButton(ID_HELP);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // Each of the listed standard button ids stays hidden; Help is the only standard button shown.
    for (unsigned id : {1u, 2u, 59904u}) EXPECT_FALSE(sheet->StandardButton(id)->isVisible()) << id;
    QPushButton* print = sheet->PrintButton();
    QPushButton* close = sheet->CloseButton();
    ASSERT_NE(print, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(print->text(), QStringLiteral("&Print"));
    EXPECT_EQ(close->text(), QStringLiteral("&Close"));
    EXPECT_EQ(print->property("controlId").toUInt(), 1025u);
    EXPECT_EQ(close->property("controlId").toUInt(), 1042u);
    // The gap between Help's right edge and the sheet's; geometry().right() is x + width - 1,
    // hence the + 1 here and below.
    const int gap = sheet->width() - help->geometry().right() - 1;
    // Close sits one gap left of Help, and Print one gap left of Close, so the row is spaced
    // evenly.
    EXPECT_EQ(close->geometry().right() + 1 + gap, help->x());
    EXPECT_EQ(print->geometry().right() + 1 + gap, close->x());
    EXPECT_EQ(print->y(), help->y());
    EXPECT_EQ(print->size(), help->size());
    print->click();
    QApplication::processEvents();
    // After Print the sheet is still open and no box has appeared.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PropSheet, HelpShowsTheTopicOfTheActivePage) {
    if (!HaveDejaVu()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    WFontPropSheet* sheet = OpenSheet(SourceFont());
    ASSERT_NE(sheet, nullptr);
    // The help context each of the first three pages must open, in page order.
    const unsigned contexts[] = {31, 36, 40};
    for (int page = 0; page < 3; ++page) {
        ShowPage(sheet, page);
        sheet->StandardButton(ID_HELP)->click();
        QApplication::processEvents();
        // The help window reused for each click must now show the active page's context.
        ASSERT_NE(WHelpWindow::Existing(), nullptr);
        EXPECT_EQ(WHelpWindow::Existing()->CurrentContext(), contexts[page]) << page;
    }
}

TEST_F(PropSheet, SamplePageSaysWhenTheFontLacksCharactersOfTheSample) {
    const char* const music = "/usr/share/fonts/truetype/noto/NotoMusic-Regular.ttf";
    if (!HaveDejaVu() || !std::filesystem::exists(music))
        GTEST_SKIP() << "fonts-dejavu-core or fonts-noto-extra is not installed";
    // DejaVu Sans has every letter of the sample: no line.
    WFontPropSheet* sheet = OpenSheet(SourceFont());
    ASSERT_NE(sheet, nullptr);
    ShowPage(sheet, 0);
    // The line exists even when hidden, so a null here fails the test rather than passing as
    // hidden.
    QLabel* line = sheet->SamplePage()->MissingLine();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isHidden());
    // The first sheet is deleted before the second opens, so the second is looked up alone.
    delete sheet;
    // A font of music notation has none of them: the line says so.
    std::ifstream in(music, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    image.WriteFile("C:\\SRC\\NotoMusic-Regular.ttf", bytes.str());
    FontItem* f = AddFont(*app.m_sourceList, "Noto Music", FT_TRUETYPE, "C:\\SRC\\NotoMusic-Regular.ttf");
    f->m_bInstalled = 0;
    sheet = OpenSheet(f);
    ASSERT_NE(sheet, nullptr);
    ShowPage(sheet, 0);
    line = sheet->SamplePage()->MissingLine();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isHidden());
    // The line names no character; it only says part of the sample cannot be drawn.
    EXPECT_EQ(line->text(), QStringLiteral("This font has no characters for part of the sample text."));
}

TEST_F(PropSheet, SamplePageSizes) {
    if (!HaveDejaVu()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    WFontPropSheet* sheet = OpenSheet(SourceFont());
    ASSERT_NE(sheet, nullptr);
    ShowPage(sheet, 0);
    Shot("sample18");
    WPage0* page = sheet->SamplePage();
    QComboBox* sizes = page->SizeBox();
    ASSERT_NE(sizes, nullptr);
    // Fifteen listed sizes, 18 selected when the page opens.
    EXPECT_EQ(sizes->count(), 15);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("18"));
    EXPECT_EQ(page->PointSize(), 18);
    const int dpi = page->logicalDpiY();
    // A negative LOGFONT height is a character height in pixels: at 96 dpi, 96 * 18 / 72 = 24, so
    // lfHeight is -24; the cast truncates any fraction.
    EXPECT_EQ(page->SampleLogFont().lfHeight, -static_cast<int>(dpi * 18 / 72.0));
    EXPECT_STREQ(page->SampleLogFont().lfFaceName, "DejaVu Sans");
    // Typing a listed size selects it; another text changes nothing.
    sizes->setEditText(QStringLiteral("12"));
    // 12 is the fourth listed size, index 3.
    EXPECT_EQ(sizes->currentIndex(), 3);
    EXPECT_EQ(page->PointSize(), 12);
    sizes->setEditText(QStringLiteral("13"));
    // An unlisted 13 leaves the size at 12 rather than setting 13.
    EXPECT_EQ(page->PointSize(), 12);
    // Typed key by key: no completion turns a partial number into a listed size.
    struct Typed {
        const char* keys;
        int size; // the size afterwards, from 18 (each keystroke is a text of its own: "100" passes "10")
    };
    // Each keystroke makes a text of its own: "13" passes "1" then "13" and stays at 18; "12"
    // passes "1" then "12" and ends at 12; "72" passes "7" then "72"; so 1, 7 and 13 are not
    // listed and 8, 12 and 72 are.
    const Typed typed[] = {{"13", 18}, {"7", 18}, {"1", 18}, {"12", 12}, {"72", 72}, {"8", 8}};
    sheet->activateWindow();
    // Key clicks reach the line edit only once the sheet is the active window with focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    sizes->setFocus();
    for (const Typed& t : typed) {
        // Each case starts again from the default size, which the next line confirms is 18.
        sizes->setCurrentIndex(kDefaultSizeIndex);
        ASSERT_EQ(page->PointSize(), 18);
        // Selecting the whole text makes the typed keys replace it instead of adding to it.
        sizes->lineEdit()->selectAll();
        QTest::keyClicks(sizes->lineEdit(), QString::fromLatin1(t.keys));
        EXPECT_EQ(sizes->currentText(), QString::fromLatin1(t.keys)) << t.keys;
        EXPECT_EQ(page->PointSize(), t.size) << t.keys;
    }
    // The last of the fifteen sizes, 72.
    sizes->setCurrentIndex(14);
    EXPECT_EQ(page->PointSize(), 72);
    ShowPage(sheet, 0);
    Shot("sample72");
    auto* name = qobject_cast<QLabel*>(page->GetDlgItem(IDC_PROP_FONT_NAME));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("DejaVu Sans"));
}

TEST_F(PropSheet, InfoPageListsTheLinesOfTheFont) {
    if (!HaveDejaVu()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontItem* f = SourceFont();
    WFontPropSheet* sheet = OpenSheet(f);
    ASSERT_NE(sheet, nullptr);
    ShowPage(sheet, 1);
    Shot("info");
    QStringList expected;
    // The page shows exactly the lines InfoLines builds for this font, in the same order.
    for (const std::string& line : InfoLines(*f)) expected << FromAnsi(line);
    EXPECT_EQ(sheet->InfoPage()->Lines(), expected);
    EXPECT_GE(expected.size(), 40);
    EXPECT_EQ(expected.first(), QStringLiteral("Full Name:\tDejaVu Sans"));
}

TEST_F(PropSheet, InfoPageScrollsSidewaysForALongPath) {
    // A 200-character file name makes a path wider than the list.
    const std::string path = "C:\\SRC\\" + std::string(200, 'p') + ".ttf";
    FontItem* f = AddFont(*app.m_sourceList, "Long", FT_OTHER, path);
    // The file is never written to the image, so the missing-file warning comes; Ignore lets the
    // sheet open.
    ui.Answer(platform::kIdIgnore);
    WFontPropSheet* sheet = OpenSheet(f);
    ASSERT_NE(sheet, nullptr);
    ShowPage(sheet, 1);
    QListWidget* list = sheet->InfoPage()->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 5); // neither TrueType nor Type 1: names, file and size only
    // A maximum above zero means the list scrolls sideways to show the whole path.
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
}

TEST_F(PropSheet, AType1FontShowsSixInfoLinesAndEveryPageOpens) {
    // A PFM built by the fixture, and a PFB holding only a header line.
    image.WriteFile("C:\\PSFONTS\\TESTPS.PFM", fixtures::PfmFile("Test-Roman"));
    image.WriteFile("C:\\PSFONTS\\TESTPS.PFB", "%!PS-AdobeFont-1.0\n");
    FontItem* f = AddFont(*app.m_sourceList, "Test Roman", FT_TYPE1, "C:\\PSFONTS\\TESTPS.PFM", "Roman");
    WFontPropSheet* sheet = OpenSheet(f);
    ASSERT_NE(sheet, nullptr);
    // Each of the first three pages is shown once, so each builds its contents for a Type 1 font.
    for (int page = 0; page < 3; ++page) ShowPage(sheet, page);
    const QStringList lines = sheet->InfoPage()->Lines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.last(), QStringLiteral("Font Type:\tType 1"));
    EXPECT_GT(sheet->CharacterSetPage()->Grid()->Layout().Count(), 0);
    sheet->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing releases the preview the sheet made for the Type 1 font.
    EXPECT_EQ(f->m_bPreviewInstalled, 0);
}

TEST_F(PropSheet, CharacterSetGridFollowsMouseAndKeys) {
    if (!HaveDejaVu()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontItem* f = SourceFont();
    WFontPropSheet* sheet = OpenSheet(f);
    ASSERT_NE(sheet, nullptr);
    ShowPage(sheet, 2);
    Shot("charset");
    WPage2* page = sheet->CharacterSetPage();
    WCharGrid* grid = page->Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->property("controlId").toUInt(), 1024u);
    EXPECT_EQ(page->FirstCode(), 33);
    EXPECT_EQ(page->LastCode(), 255);
    // 223 items in 5 columns with 4 rows visible: ceil(223 / 5) = 45 rows, and 45 - 4 = 41 is the
    // last first visible row, the scroll bar's maximum.
    EXPECT_EQ(grid->Layout().Count(), 223);
    EXPECT_EQ(grid->Layout().Columns(), 5);
    EXPECT_EQ(grid->Layout().Rows(), 4);
    EXPECT_TRUE(grid->ScrollBar()->isVisible());
    EXPECT_EQ(grid->ScrollBar()->maximum(), 41);
    // Right after the page opens, the first character is current.
    EXPECT_EQ(grid->CurrentItem(), 0);
    // A printable character is named by itself.
    EXPECT_EQ(page->NameText(), QStringLiteral(" Character Name: !"));
    EXPECT_EQ(page->CodeText(), QStringLiteral("ANSI Code: 033"));
    auto* codeLabel = qobject_cast<QLabel*>(page->GetDlgItem(IDC_CHAR_CODE));
    ASSERT_NE(codeLabel, nullptr);
    EXPECT_EQ(codeLabel->text(), QStringLiteral("ANSI Code: 033"));
    // Hovering moves the current cell and the labels without a click.
    Hover(grid, grid->ItemRect(7).center());
    EXPECT_EQ(grid->CurrentItem(), 7);
    EXPECT_EQ(page->CodeText(), QStringLiteral("ANSI Code: 040"));
    // Keys: Down a row, Up from the first row to item 0, End moves the view only.
    grid->setFocus();
    // Down moves by one row of five items: 7 becomes 12.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->CurrentItem(), 12);
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(grid->CurrentItem(), 12);
    // End scrolls to the last first visible row, 41, and the scroll bar follows.
    EXPECT_EQ(grid->Layout().ScrollRow(), 41);
    EXPECT_EQ(grid->ScrollBar()->value(), 41);
    QTest::keyClick(grid, Qt::Key_Home);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up);
    // Home leaves the current item alone as End does; two Ups go 12, 7, 2.
    EXPECT_EQ(grid->CurrentItem(), 2);
    QTest::keyClick(grid, Qt::Key_Up); // from the first row
    EXPECT_EQ(grid->CurrentItem(), 0);
    // 160 is named "none"; 169 by itself.
    grid->ScrollBar()->setValue(25); // first visible item 125, code 158
    // Item 127 is code 160, item 136 code 169.
    Hover(grid, grid->ItemRect(127).center());
    EXPECT_EQ(page->NameText(), QStringLiteral(" Character Name: none"));
    Hover(grid, grid->ItemRect(136).center());
    EXPECT_EQ(page->NameText(), QStringLiteral(" Character Name: \u00A9"));
    EXPECT_EQ(page->CodeText(), QStringLiteral("ANSI Code: 0169"));
    // A right press where there is no item leaves nothing current and names no character.
    grid->ScrollBar()->setValue(41);
    // At the last scroll row, 60 pixels right of the last item (code 255) lies no item.
    QTest::mouseClick(grid, Qt::RightButton, {}, grid->ItemRect(222).center() + QPoint(60, 0));
    EXPECT_EQ(grid->CurrentItem(), -1);
    EXPECT_EQ(page->NameText(), QStringLiteral(" Character Name: nothing"));
    // The raised first code stays with the item.
    EXPECT_EQ(f->m_textMetric.tmFirstChar, 33);
}

TEST_F(PropSheet, PropertiesFromASourcePaneOpensAModelessSheetOnItsFont) {
    if (!HaveDejaVu()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontItem* f = SourceFont();
    // Set to 1 so the test sees the pane set it back to 0 before the sheet opens.
    f->m_bInstalled = 1; // the Source pane sets it to 0 itself
    Open();
    ShowFontProperties(dlg.get(), f, "Font Properties");
    QApplication::processEvents();
    WFontPropSheet* sheet = nullptr;
    // The last sheet found among the top-level widgets is taken; this test opens only one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<WFontPropSheet*>(w)) sheet = s;
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Item(), f);
    // The sheet is a child window of the main window, not a modal dialog.
    EXPECT_EQ(sheet->parentWidget(), dlg.get());
    EXPECT_FALSE(sheet->isModal());
    Shot("frommain");
    sheet->close();
}

} // namespace

TEST_F(PropSheet, ALongFontNameWrapsOnTheTwoLinesOfItsField) {
    const std::string name = "Extraordinarily Long Family Name Condensed Bold";
    // 47 characters, too long for one line of the field.
    ASSERT_EQ(name.size(), 47u);
    FontItem* f = AddFont(*app.m_sourceList, name, FT_OTHER, "C:\\SRC\\LONG.TTF");
    // The file is never written, so the warning is answered with Ignore and the sheet opens.
    ui.Answer(platform::kIdIgnore);
    WFontPropSheet* sheet = OpenSheet(f);
    ASSERT_NE(sheet, nullptr);
    for (int page = 0; page < 3; ++page) {
        ShowPage(sheet, page);
        auto* field = qobject_cast<QLabel*>(sheet->GetPage(page)->GetDlgItem(IDC_PROP_FONT_NAME));
        ASSERT_NE(field, nullptr) << page;
        EXPECT_EQ(field->text(), QString::fromStdString(name)) << page;
        EXPECT_TRUE(field->wordWrap()) << page;
        // Wider than the field on one line; on two it fits its height.
        const QFontMetrics metrics(field->font());
        // On one line the text is wider than the field, so wrapping is needed.
        EXPECT_GT(metrics.horizontalAdvance(field->text()), field->width()) << page;
        const int wrapped = field->heightForWidth(field->width());
        EXPECT_GE(wrapped, 2 * metrics.height()) << page;
        // Wrapped at the field's width the text takes at least two lines, and fits the field's
        // height with one pixel to spare.
        EXPECT_LE(wrapped, field->height() + 1) << page;
    }
}

// ---------------------------------------------------------------------------------------------
// A Font Properties sheet never outlives its font: whichever pane or batch deletes the font, the
// sheets on it close first and give back their preview installs. Two sheets on one font, closed in
// either order or left open when the main window closes, leave the session's font table as it was.

namespace {

// Path of the Mono face inside the fixture's file image.
const char* const kMono = "C:\\SAMPLES\\DejaVuSansMono.ttf";
// Host copy whose bytes PutMono writes into the image; tests skip without it.
const char* const kHostMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct SheetLifetime : WindowFixture {
    SheetLifetime() {
        // The session and the Type 1 binding are set up before any test installs or reads the font
        // table.
        platform::EnsureSession();
        platform::atm::Bind();
    }

    bool PutMono(const std::string& windowsPath = kMono) {
        auto bytes = platform::host::ReadFile(kHostMono);
        // Returns false when the host file cannot be read, and each test then skips.
        if (!bytes) return false;
        image.WriteFile(windowsPath, *bytes);
        return true;
    }
    FontItem* MonoIn(FontList& list) {
        // The empty name is left for EnsureTrueTypeInfo, which reads the face from the image copy;
        // PutMono must have written it first.
        FontItem* f = AddFont(list, "", FT_TRUETYPE, kMono);
        f->EnsureTrueTypeInfo();
        return f;
    }
    FontGroup* AddGroup(const std::string& name) {
        auto group = std::make_unique<FontGroup>(app.ProgramFolder(), name);
        // The group file is saved before the group joins the list, which then owns it; the
        // returned pointer stays valid only while the list keeps the group.
        SaveGroup(*group, nullptr);
        return app.m_groupList->AddTail(std::move(group));
    }
    QTreeWidgetItem* Node(const std::string& group, const std::string& font = {}) const {
        WGroupTree* tree = dlg->GroupTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            // Groups and fonts are matched on their ANSI-converted text; the first match wins, and
            // nullptr means none, which SelectNode rejects.
            if (ToAnsi(item->text(0)) != group) continue;
            if (font.empty()) return item;
            for (int k = 0; k < item->childCount(); ++k)
                if (ToAnsi(item->child(k)->text(0)) == font) return item->child(k);
        }
        return nullptr;
    }
    // The user clicks back into the main window, which a sheet left inactive.
    void Activate(QWidget* pane) {
        // A sheet leaves the main window inactive, so it is activated before focus is given to the
        // pane.
        dlg->activateWindow();
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        Focus(pane);
    }
    void SelectNode(QTreeWidgetItem* node) {
        ASSERT_NE(node, nullptr);
        // Expands the group so its font's node can be made current.
        if (node->parent()) node->parent()->setExpanded(true);
        dlg->GroupTree()->setCurrentItem(node);
        Activate(dlg->GroupTree());
    }
    void SelectRow(WFontListPane* pane, int row) {
        Activate(pane);
        // Clearing first makes the chosen row the only selected one when the command reads the
        // selection.
        pane->clearSelection();
        pane->setCurrentIndex(pane->Rows()->index(row));
        pane->SelectRow(row, true);
    }

    static std::vector<WFontPropSheet*> Sheets() {
        std::vector<WFontPropSheet*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* sheet = qobject_cast<WFontPropSheet*>(w); sheet && sheet->isVisible())
                out.push_back(sheet);
        return out;
    }
    // Properties on what the focused pane has selected, as the menu sends it; every page shown once,
    // so that each has made its own install.
    QPointer<WFontPropSheet> OpenProperties() {
        // The new sheet is found as the one visible now that was not before the command.
        const std::vector<WFontPropSheet*> before = Sheets();
        dlg->OnCommand(ID_FILE_PROPERTIES);
        QApplication::processEvents();
        WFontPropSheet* opened = nullptr;
        for (WFontPropSheet* sheet : Sheets())
            if (std::find(before.begin(), before.end(), sheet) == before.end()) opened = sheet;
        EXPECT_NE(opened, nullptr);
        if (!opened) return nullptr;
        for (int page : {0, 1, 2}) {
            opened->SetActivePage(page);
            QApplication::processEvents();
            // Each page is rendered once after it becomes active, so every page has done its work
            // on the font before the test goes on.
            opened->grab();
        }
        // Ends on the first page, as a fresh sheet does.
        opened->SetActivePage(0);
        return opened;
    }
    static void Settle() {
        QApplication::processEvents();
        // Deferred deletions are sent explicitly: processEvents alone does not carry them out.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // What "typestow-system fonts" shows: the TrueType files with their add counts, then the active
    // Type 1 fonts.
    static std::vector<std::string> FontTable() {
        std::vector<std::string> out;
        for (const platform::ActiveFontFile& f : platform::ActiveFontFiles())
            out.push_back(f.path + " x" + std::to_string(f.count));
        for (const platform::Type1Record& r : platform::ActiveType1Fonts())
            out.push_back(r.menuName + "/" + std::to_string(r.style) + (r.permanent ? "/P/" : "/T/") +
                          r.metricsPath);
        return out;
    }
    // The window still answers: the panes repaint and take a command.
    void ExpectWindowAlive() {
        // The main window renders, takes focus, and runs Select All on the Source pane.
        dlg->grab();
        Activate(dlg->SourcePane());
        dlg->OnCommand(ID_EDIT_SELECT_ALL);
        Settle();
        EXPECT_TRUE(dlg->isVisible());
    }
};

struct DeletionCase {
    const char* name;
    // Puts the font where the case needs it, opens the main window and selects the font in its pane.
    std::function<void(SheetLifetime&)> place;
    // What the user does that makes a list delete the font.
    std::function<void(SheetLifetime&)> remove;
    // Only the sheet's preview changed the font table, so it is as before the sheet opened.
    bool tableAsBefore;
    // How many adds of the Mono file must remain once the sheet is gone.
    int addsAfter; // adds of the file in force at the end
};

// Lets GoogleTest print a case by its name instead of its bytes.
void PrintTo(const DeletionCase& c, std::ostream* os) {
    *os << c.name;
}

void InstallPermanentlyAndList(SheetLifetime& t) {
    auto font = std::make_unique<FontItem>();
    font->m_nType = FT_TRUETYPE;
    font->m_strFilePath = kMono;
    font->EnsureTrueTypeInfo();
    // The font is installed for good before it is listed, so its add is not the sheet's; a failed
    // ASSERT returns only from this helper.
    ASSERT_EQ(InstallPermanent(*font), 1);
    t.app.m_permList->AddTail(std::move(font));
}

const DeletionCase kDeletionCases[] = {
    {"GroupFontDeleted",
     [](SheetLifetime& t) {
         // The group holds the only copy of the font's item.
         t.MonoIn(*t.AddGroup("Mono Samples")->m_pFonts);
         t.Open();
         t.SelectNode(t.Node("Mono Samples", "DejaVu Sans Mono"));
     },
     [](SheetLifetime& t) {
         t.SelectNode(t.Node("Mono Samples", "DejaVu Sans Mono"));
         // Confirms the deletion when the question comes.
         t.ui.Answer(platform::kIdYes);
         t.dlg->OnCommand(ID_EDIT_DELETE);
         EXPECT_TRUE(t.app.m_groupList->GetAt(0)->m_pFonts->IsEmpty());
     },
     true, 0},
    {"GroupFontCut",
     [](SheetLifetime& t) {
         t.MonoIn(*t.AddGroup("Mono Samples")->m_pFonts);
         t.Open();
         t.SelectNode(t.Node("Mono Samples", "DejaVu Sans Mono"));
     },
     [](SheetLifetime& t) {
         t.SelectNode(t.Node("Mono Samples", "DejaVu Sans Mono"));
         t.ui.Answer(platform::kIdYes);
         t.dlg->OnCommand(ID_EDIT_CUT);
         // The cut item on the clipboard is a copy; the group's own item is deleted, and its sheet
         // with it.
         EXPECT_EQ(t.app.m_clipboard->GetCount(), 1u) << "a copy went to the clipboard";
     },
     true, 0},
    {"WholeGroupDeleted",
     [](SheetLifetime& t) {
         t.MonoIn(*t.AddGroup("Mono Samples")->m_pFonts);
         t.Open();
         t.SelectNode(t.Node("Mono Samples", "DejaVu Sans Mono"));
     },
     [](SheetLifetime& t) {
         t.SelectNode(t.Node("Mono Samples"));
         t.ui.Answer(platform::kIdYes);
         t.dlg->OnCommand(ID_EDIT_DELETE);
         EXPECT_TRUE(t.app.m_groupList->IsEmpty());
     },
     true, 0},
    {"SourceRescannedByBrowse",
     [](SheetLifetime& t) {
         t.MonoIn(*t.app.m_sourceList);
         t.Open();
         t.SelectRow(t.dlg->SourcePane(), 0);
     },
     [](SheetLifetime& t) {
         // Browsing to a folder that holds only a text file rebuilds the source list empty,
         // deleting the font.
         t.image.WriteFile("C:\\OTHER\\X.TXT", "x");
         t.ui.AnswerFolder(std::string("C:\\OTHER"));
         t.dlg->OnCommand(ID_FILE_BROWSE);
         EXPECT_TRUE(t.app.m_sourceList->IsEmpty());
     },
     true, 0},
    {"PermanentCutThenClipboardEmptied",
     [](SheetLifetime& t) {
         // The permanent install changes the font table, so this case does not check the table
         // against the one taken before placing.
         InstallPermanentlyAndList(t);
         t.AddFont(*t.app.m_sourceList, "Other", FT_TRUETYPE, "C:\\SRC\\OTHER.TTF");
         t.Open();
         t.SelectRow(t.dlg->PermPane(), 0);
     },
     [](SheetLifetime& t) {
         t.SelectRow(t.dlg->PermPane(), 0);
         t.ui.Answer(platform::kIdYes);
         t.dlg->OnCommand(ID_EDIT_CUT);
         SheetLifetime::Settle();
         // Cut moves the font itself onto the clipboard: it is still there, and so is its sheet.
         ASSERT_EQ(t.app.m_clipboard->GetCount(), 1u);
         EXPECT_EQ(SheetLifetime::Sheets().size(), 1u);
         // The next Copy empties the clipboard.
         t.SelectRow(t.dlg->SourcePane(), 0);
         // Copying the other font replaces the clipboard's contents, and the cut font with its
         // sheet goes then.
         t.dlg->OnCommand(ID_EDIT_COPY);
         ASSERT_EQ(t.app.m_clipboard->GetCount(), 1u);
         EXPECT_EQ(t.app.m_clipboard->GetAt(0)->m_strFullName, "Other");
     },
     false, 0},
    {"TemporaryUninstalled",
     [](SheetLifetime& t) {
         FontItem* f = t.MonoIn(*t.app.m_tempList);
         // A temporary install of the font, which the table also shows, so this case does not
         // compare the table either.
         ASSERT_EQ(InstallTemporary(*f, 0), 1);
         t.Open();
         t.SelectRow(t.dlg->TempPane(), 0);
     },
     [](SheetLifetime& t) {
         t.SelectRow(t.dlg->TempPane(), 0);
         t.ui.Answer(platform::kIdYes);
         t.dlg->OnCommand(ID_EDIT_DELETE);
         EXPECT_TRUE(t.app.m_tempList->IsEmpty());
     },
     false, 0},
    {"InstalledListsRebuiltAfterAFontChange",
     [](SheetLifetime& t) {
         InstallPermanentlyAndList(t);
         t.Open();
         t.SelectRow(t.dlg->PermPane(), 0);
     },
     [](SheetLifetime& t) {
         // After a font change, activating the app rebuilds the installed lists from the registry,
         // deleting the listed item even though the font stays installed.
         platform::PostFontChange();
         t.dlg->OnActivateApp();
         ASSERT_EQ(t.app.m_permList->GetCount(), 1u) << "rebuilt from the registry";
     },
     false, 1},
};

class SheetOnADeletedFont : public SheetLifetime, public testing::WithParamInterface<DeletionCase> {};

TEST_P(SheetOnADeletedFont, ClosesWithItsFontAndGivesBackThePreview) {
    if (!PutMono()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const DeletionCase& c = GetParam();
    // Taken before the case places the font, so an install made by the place step counts as a
    // change; only cases whose table must be as before compare it.
    const std::vector<std::string> before = FontTable();
    c.place(*this);
    QPointer<WFontPropSheet> sheet = OpenProperties();
    ASSERT_TRUE(sheet);
    ASSERT_NE(sheet->Item(), nullptr);
    EXPECT_GT(platform::FontResourceCount(kMono), 0) << "shown while the sheet is open";
    QTabBar* tabs = sheet->TabControl()->tabBar();
    // The tab's position is kept now, while the sheet still exists to be asked.
    const QPoint infoTab = tabs->tabRect(1).center();

    c.remove(*this);
    // The user now clicks the sheet's Info tab: there is no sheet left to click.
    if (sheet) QTest::mouseClick(tabs, Qt::LeftButton, {}, infoTab);
    Settle();
    EXPECT_TRUE(sheet.isNull());
    EXPECT_TRUE(Sheets().empty());
    if (c.tableAsBefore) {
        EXPECT_EQ(FontTable(), before);
    }
    EXPECT_EQ(platform::FontResourceCount(kMono), c.addsAfter);
    // None of the ways a font goes may end in an Error box.
    for (const auto& box : ui.boxes) EXPECT_NE(box.caption, "Error") << box.text;
    ExpectWindowAlive();
}

// Each case runs as a test named after it.
INSTANTIATE_TEST_SUITE_P(EachWayAFontGoes, SheetOnADeletedFont, testing::ValuesIn(kDeletionCases),
                         [](const testing::TestParamInfo<DeletionCase>& info) { return info.param.name; });

// The file a sheet previews is loaded by the session, so it is in use: deleting it from the Source
// pane is refused, as the system refuses it, and the sheet stays on its font. Closed, the sheet lets
// the file go.
TEST_F(SheetLifetime, ASourceFileShownInASheetIsInUseUntilTheSheetCloses) {
    if (!PutMono()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::vector<std::string> before = FontTable();
    MonoIn(*app.m_sourceList);
    Open();
    SelectRow(dlg->SourcePane(), 0);
    QPointer<WFontPropSheet> sheet = OpenProperties();
    ASSERT_TRUE(sheet);

    SelectRow(dlg->SourcePane(), 0);
    ui.Answer(platform::kIdYes);
    // The file is loaded by the sheet's preview, so the delete is refused and both the file and
    // the list entry stay.
    dlg->OnCommand(ID_EDIT_DELETE);
    Settle();
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, "File(s) in use. Cannot delete file(s).");
    EXPECT_TRUE(image.Exists(kMono));
    EXPECT_EQ(app.m_sourceList->GetCount(), 1u);
    EXPECT_FALSE(sheet.isNull());

    // Closing gives the file back: the table is as before and the same delete now succeeds.
    sheet->CloseButton()->click();
    Settle();
    EXPECT_EQ(FontTable(), before);
    SelectRow(dlg->SourcePane(), 0);
    ui.Answer(platform::kIdYes);
    dlg->OnCommand(ID_EDIT_DELETE);
    EXPECT_FALSE(image.Exists(kMono));
    EXPECT_TRUE(app.m_sourceList->IsEmpty());
    ExpectWindowAlive();
}

// Two sheets from the Source pane on one font: the pane marks the font not installed before each.
TEST_F(SheetLifetime, TwoSheetsOnOneSourceFontLeaveTheFontTableAsItWasWhicheverClosesFirst) {
    if (!PutMono()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    image.WriteFile("C:\\PSFONTS\\TESTPS.PFM", fixtures::PfmFile("Test-Roman"));
    image.WriteFile("C:\\PSFONTS\\TESTPS.PFB", "%!PS-AdobeFont-1.0\n");
    MonoIn(*app.m_sourceList);
    AddFont(*app.m_sourceList, "Test Roman", FT_TYPE1, "C:\\PSFONTS\\TESTPS.PFM", "Roman");
    Open();
    const std::vector<std::string> before = FontTable();
    // Row 0 is the TrueType face, row 1 the Type 1 font; each in both closing orders, four rounds,
    // with the table as before after every round.
    for (int row : {0, 1}) {
        for (bool firstClosesFirst : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "row " << row << (firstClosesFirst ? ", first" : ", second") << " closes first");
            SelectRow(dlg->SourcePane(), row);
            QPointer<WFontPropSheet> first = OpenProperties();
            SelectRow(dlg->SourcePane(), row);
            QPointer<WFontPropSheet> second = OpenProperties();
            ASSERT_TRUE(first && second);
            // Both sheets are on the same item, which the pane marks not installed before each.
            ASSERT_EQ(first->Item(), second->Item());
            const std::vector<std::string> open = FontTable();
            EXPECT_NE(open, before) << "the font is shown";
            (firstClosesFirst ? first : second)->CloseButton()->click();
            Settle();
            // One sheet still open keeps its preview, so the table differs until both close.
            EXPECT_NE(FontTable(), before) << "the other sheet still shows the font";
            (firstClosesFirst ? second : first)->CloseButton()->click();
            Settle();
            EXPECT_TRUE(first.isNull() && second.isNull());
            EXPECT_EQ(FontTable(), before);
        }
    }
}

TEST_F(SheetLifetime, ClosingTheMainWindowWithSheetsOpenLeavesTheFontTableAsItWas) {
    if (!PutMono()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    MonoIn(*app.m_sourceList);
    MonoIn(*AddGroup("Mono Samples")->m_pFonts);
    Open();
    const std::vector<std::string> before = FontTable();
    SelectRow(dlg->SourcePane(), 0);
    OpenProperties();
    SelectRow(dlg->SourcePane(), 0);
    OpenProperties();
    SelectNode(Node("Mono Samples", "DejaVu Sans Mono"));
    OpenProperties();
    ASSERT_EQ(Sheets().size(), 3u);
    EXPECT_GT(platform::FontResourceCount(kMono), 0);
    dlg->close();
    // Destroying the main window must close every sheet; Settle then carries out their deletions.
    dlg.reset();
    Settle();
    EXPECT_TRUE(Sheets().empty());
    EXPECT_EQ(FontTable(), before);
    // Shut-down finds nothing of the previews to keep.
    EXPECT_EQ(app.m_sourceList->GetAt(0)->m_bPreviewInstalled, 0);
}

TEST_F(SheetLifetime, AFontDeletedWhileTheSheetPrintsIsPrintedAndTheSheetCloses) {
    if (!PutMono()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    InstallPermanentlyAndList(*this);
    Open();
    SelectRow(dlg->PermPane(), 0);
    QPointer<WFontPropSheet> sheet = OpenProperties();
    ASSERT_TRUE(sheet);
    // A per-process file name in the temporary folder keeps concurrent runs apart; any old file is
    // removed first.
    const std::string pdf =
        (std::filesystem::temp_directory_path() / ("typestow-sheet-" + std::to_string(::getpid()) + ".pdf"))
            .string();
    std::filesystem::remove(pdf);
    // One print answer is queued: the dialog prints to the PDF file.
    ui.printAnswers.push_back(platform::PrintChoice{"", pdf, 1});
    // The installed lists are rebuilt while the print dialog is open.
    ui.duringPrintDialog = [this] { app.m_permList->RemoveAll(); };
    sheet->PrintButton()->click();
    // Cleared right after the click so no later print dialog runs it.
    ui.duringPrintDialog = nullptr;
    Settle();
    EXPECT_TRUE(sheet.isNull());
    // The font was still printed although its item was deleted during the dialog.
    EXPECT_TRUE(std::filesystem::exists(pdf));
    std::filesystem::remove(pdf);
}

} // namespace
