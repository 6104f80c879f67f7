// The Waterfall page: a text of one's own at every size of the Sample page, drawn from the font's
// own file, remembered for the next sheet.
#include "app/ui/QtUiPort.h"
#include "properties/propsheetlogic.h"
#include "properties/ui/WFontPropPages.h"
#include "resources/helpfile.h"
#include "resources/helpmaps.h"
#include "resources/resource.h"
#include "resources/strings.h"
#include "tests/support/ui/WindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Waterfall : WindowFixture {
    FontItem* font = nullptr;
    Waterfall() {
        std::ifstream in(kDejaVu, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        image.WriteFile("C:\\SRC\\DejaVuSans.ttf", bytes.str());
        font = AddFont(*app.m_permList, "DejaVu Sans", FT_TRUETYPE, "C:\\SRC\\DejaVuSans.ttf");
        font->m_strFamilyName = "DejaVu Sans";
        font->m_bInstalled = 1;
    }
    ~Waterfall() override {
        // A sheet takes windows of its own with it: each is looked at only while it still exists.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (auto* sheet = qobject_cast<WFontPropSheet*>(w.data())) delete sheet;
    }
};

// Whether any pixel of the rows from `top` to `bottom` of the image, right of `left`, is dark.
bool Inked(const QImage& image, int left, int top, int bottom) {
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = left; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

TEST_F(Waterfall, EverySizeOfTheSamplePageGetsALineOfTheTextFollowingCharacterSet) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    WFontPropSheet* sheet = OpenSheet(font);
    ASSERT_NE(sheet, nullptr);
    // Sample, Info, Character Set, Waterfall, Coverage.
    ASSERT_EQ(sheet->GetPageCount(), 5);
    EXPECT_EQ(sheet->TabControl()->tabText(3), QStringLiteral("Waterfall"));
    EXPECT_EQ(sheet->TabControl()->tabText(4), QStringLiteral("Coverage"));
    ShowPage(sheet, 3);
    WPage3* page = sheet->WaterfallPage();
    ASSERT_NE(page->TextBox(), nullptr);
    EXPECT_EQ(ToAnsi(page->TextBox()->text()), LoadString(IDS_SAMPLE_TEXT));

    WWaterfallView* view = page->View();
    ASSERT_NE(view, nullptr);
    const auto tops = view->LineTops();
    ASSERT_EQ(tops.size(), 15u);
    EXPECT_EQ(tops.front().second, 6);
    EXPECT_EQ(tops.back().second, 72);
    // Each line is taller than the one before, and every one of them is inked.
    const QImage shot = view->grab().toImage();
    for (size_t i = 0; i + 1 < tops.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(tops[i + 1].first - tops[i].first, tops[i].first - tops[i - 1].first - 1);
        }
        EXPECT_TRUE(Inked(shot, 40, tops[i].first, tops[i + 1].first)) << tops[i].second;
    }
    // The lines take the place of the template's frame, and its help.
    EXPECT_EQ(WDialog::ControlIdOf(page->ScrollArea()), static_cast<unsigned>(IDC_WATERFALL_AREA));
    // The largest sizes lie below the frame: the lines scroll.
    EXPECT_GT(view->height(), page->ScrollArea()->viewport()->height());

    // A text of one's own is drawn at once and remembered for the settings.
    page->TextBox()->clear();
    QTest::keyClicks(page->TextBox(), QStringLiteral("Hamburgefonstiv"));
    EXPECT_EQ(app.m_strWaterfallText, "Hamburgefonstiv");
    EXPECT_EQ(view->Text(), QStringLiteral("Hamburgefonstiv"));
    EXPECT_EQ(page->Text(), "Hamburgefonstiv");
    sheet->close();

    // The next sheet opens on it.
    WFontPropSheet* again = OpenSheet(font);
    ASSERT_NE(again, nullptr);
    ShowPage(again, 3);
    EXPECT_EQ(again->WaterfallPage()->TextBox()->text(), QStringLiteral("Hamburgefonstiv"));
}

TEST_F(Waterfall, ContextHelpCoversThePageAndEachControl) {
    const auto map = LoadHelpMap(IDD_WATERFALL_PAGE);
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->ownContext, PageHelpContext(3));
    const auto file = LoadHelpFile(std::string(TYPESTOW_SOURCE_DIR) + "/resources/typestow.HLP");
    ASSERT_TRUE(file.has_value());
    ASSERT_NE(file->Topic(map->ownContext), nullptr);
    EXPECT_EQ(file->Topic(map->ownContext)->title, "Waterfall");
    // Every control of the page has its own popup text.
    for (unsigned control : {IDC_WATERFALL_TEXT, IDC_WATERFALL_AREA, IDC_PROP_FONT_NAME, IDC_TYPE_ICON}) {
        ASSERT_NE(map->ContextOf(control), 0u) << control;
        EXPECT_NE(file->PopupText(map->ContextOf(control)), "") << control;
    }
}

} // namespace
