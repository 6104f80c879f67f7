// What the panes show beyond their rows' order: every name drawn in full, whatever its length, and
// Find, which keeps in all four panes only the rows that hold a text.
#include "app/ui/QtUiPort.h"
#include "app/ui/WFindDlg.h"
#include "groups/FontGroup.h"
#include "resources/resource.h"
#include "tests/support/ui/WindowFixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using PaneViews = WindowFixture;

// The option a view's delegate paints a row with.
struct OptionProbe : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};

// Whether the text of the row at `index` fits the text room of its rectangle, as the style decides
// before it elides.
void ExpectDrawnInFull(QAbstractItemView* view, const QModelIndex& index, const QRect& rect) {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.decorationSize = view->iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.rect = rect;
    OptionProbe().initStyleOption(&option, index);
    QStyle* style = view->style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int needed = QFontMetrics(option.font).horizontalAdvance(option.text);
    EXPECT_LE(needed, textRect.width() - 2 * margin) << ToAnsi(option.text);
}

// Names of 5 to 60 characters whose lengths come in no order.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) {
        const size_t length = 5 + static_cast<size_t>((i * 37) % 56);
        std::string name = "Font " + std::to_string(i) + " ";
        while (name.size() < length) name += "Wide Mmm ";
        name.resize(length);
        names.push_back(name);
    }
    return names;
}

TEST_F(PaneViews, EveryRowOfEveryPaneIsDrawnInFull) {
    auto group =
        std::make_unique<FontGroup>("C:\\KELVRA\\TYPESTOW\\", "A group with a long name of many words");
    for (FontList* list :
         {app.m_sourceList.get(), app.m_permList.get(), app.m_tempList.get(), group->m_pFonts.get()}) {
        // A damaged font without a name sorts first and so comes before all the long names.
        AddFont(*list, "", FT_TRUETYPE, "C:\\SRC\\DAMAGED.TTF");
        for (const std::string& name : Names())
            AddFont(*list, name, FT_TRUETYPE, "C:\\SRC\\" + name + ".TTF");
        AddFont(*list, "Type One", FT_TYPE1, "C:\\SRC\\T1.PFM", "bolditalic");
    }
    app.m_groupList->AddTail(std::move(group));
    Open();
    for (WFontListPane* pane :
         {static_cast<WFontListPane*>(dlg->SourcePane()), static_cast<WFontListPane*>(dlg->PermPane()),
          static_cast<WFontListPane*>(dlg->TempPane())}) {
        ASSERT_EQ(pane->Rows()->rowCount(), 26);
        EXPECT_EQ(RowTexts(pane).front(), "");
        pane->doItemsLayout();
        for (int row = 0; row < pane->Rows()->rowCount(); ++row) {
            const QModelIndex index = pane->Rows()->index(row);
            ExpectDrawnInFull(pane, index, pane->visualRect(index));
        }
    }
    WGroupTree* tree = dlg->GroupTree();
    tree->expandAll();
    QApplication::processEvents();
    int nodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++nodes)
        ExpectDrawnInFull(tree, tree->indexFromItem(*it), tree->visualItemRect(*it));
    EXPECT_EQ(nodes, 27);

    // The refill after Display Filenames measures the new texts.
    const std::string longFile = "C:\\SRC\\" + std::string(70, 'W') + ".TTF";
    AddFont(*app.m_sourceList, "Short", FT_TRUETYPE, longFile);
    dlg->SourcePane()->OnPaneCommand(ID_VIEW_FILENAMES);
    dlg->SourcePane()->doItemsLayout();
    const int row =
        dlg->SourcePane()->Rows()->RowOf(app.m_sourceList->GetAt(app.m_sourceList->GetCount() - 1));
    ASSERT_GE(row, 0);
    const QModelIndex index = dlg->SourcePane()->Rows()->index(row);
    ExpectDrawnInFull(dlg->SourcePane(), index, dlg->SourcePane()->visualRect(index));
}

TEST_F(PaneViews, ARowAddedByABatchWidensTheColumns) {
    AddFont(*app.m_permList, "Short", FT_TRUETYPE, "C:\\F\\S.TTF");
    Open();
    const int before = dlg->PermPane()->Rows()->RowSize().width();
    FontItem* added = AddFont(*app.m_permList, std::string(60, 'W'), FT_TRUETYPE, "C:\\F\\W.TTF");
    dlg->PermPane()->AddRow(added);
    dlg->PermPane()->doItemsLayout();
    EXPECT_GT(dlg->PermPane()->Rows()->RowSize().width(), before);
    const QModelIndex index = dlg->PermPane()->Rows()->index(dlg->PermPane()->Rows()->RowOf(added));
    ExpectDrawnInFull(dlg->PermPane(), index, dlg->PermPane()->visualRect(index));
}

TEST_F(PaneViews, RowsLeaveTogetherAndTheOthersKeepTheirOrderAndSelection) {
    std::vector<FontItem*> fonts;
    for (int i = 0; i < 40; ++i)
        fonts.push_back(AddFont(*app.m_permList, "Font " + std::string(i < 10 ? "0" : "") + std::to_string(i),
                                FT_TRUETYPE, "C:\\F\\F" + std::to_string(i) + ".TTF"));
    Open();
    WFontListPane* pane = dlg->PermPane();
    pane->SelectFontRows({fonts[3], fonts[4], fonts[30]});
    // Runs of neighbouring rows, single rows, the first and the last, given in no order.
    std::vector<FontItem*> gone{fonts[39], fonts[5], fonts[0], fonts[6], fonts[7], fonts[20], fonts[4]};
    EXPECT_TRUE(pane->RemoveRows(gone));
    std::vector<FontItem*> expected;
    for (FontItem* font : fonts)
        if (std::find(gone.begin(), gone.end(), font) == gone.end()) expected.push_back(font);
    ASSERT_EQ(pane->Rows()->rowCount(), static_cast<int>(expected.size()));
    for (size_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(pane->Rows()->FontAt(static_cast<int>(row)), expected[row]) << row;
        EXPECT_EQ(pane->Rows()->RowOf(expected[row]), static_cast<int>(row));
    }
    EXPECT_EQ(pane->SelectedFonts(), (std::vector<FontItem*>{fonts[3], fonts[30]}));
    // A font without a row is told; the rows that had one still go.
    FontItem* stranger = AddFont(*app.m_tempList, "Stranger", FT_TRUETYPE, "C:\\F\\S.TTF");
    EXPECT_FALSE(pane->RemoveRows({stranger, fonts[1]}));
    EXPECT_EQ(pane->Rows()->RowOf(fonts[1]), -1);
    EXPECT_EQ(pane->Rows()->FontAt(0), fonts[2]);
    // Rows added after the removals find their places when the batch sorts.
    FontItem* middle = AddFont(*app.m_permList, "Font 15a", FT_TRUETYPE, "C:\\F\\M.TTF");
    FontItem* first = AddFont(*app.m_permList, "A Font", FT_TRUETYPE, "C:\\F\\A.TTF");
    pane->AddRow(middle);
    pane->AddRow(first);
    pane->SortRows();
    EXPECT_EQ(pane->Rows()->FontAt(0), first);
    EXPECT_EQ(pane->Rows()->RowOf(middle), pane->Rows()->RowOf(fonts[15]) + 1);
    for (int row = 1; row < pane->Rows()->rowCount(); ++row)
        EXPECT_LT(CompareByFullName(*pane->Rows()->FontAt(row - 1), *pane->Rows()->FontAt(row)), 0) << row;
    // A refill still knows every font of the list: the rows went, the list is the batch's to change.
    pane->Refill();
    EXPECT_EQ(pane->Rows()->rowCount(), 42);
}

std::vector<std::string> GroupLabels(WGroupTree* tree) {
    std::vector<std::string> labels;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        labels.push_back(((*it)->parent() ? "  " : "") + ToAnsi((*it)->text(0)));
    return labels;
}

TEST_F(PaneViews, FindKeepsTheRowsThatHoldTheTextInEveryPaneUntilEscClearsIt) {
    AddFont(*app.m_sourceList, "Inter Regular", FT_TRUETYPE, "C:\\SRC\\INTER.TTF");
    AddFont(*app.m_sourceList, "Arial", FT_TRUETYPE, "C:\\SRC\\ARIAL.TTF");
    AddFont(*app.m_permList, "Arial", FT_TRUETYPE, "C:\\WINDOWS\\FONTS\\ARIAL.TTF");
    AddFont(*app.m_permList, "INTERSTATE", FT_TRUETYPE, "C:\\WINDOWS\\FONTS\\INTERST.TTF");
    AddFont(*app.m_permList, "Winter", FT_TYPE1, "C:\\PSFONTS\\WINTER.PFM", "bold");
    AddFont(*app.m_tempList, "Courier", FT_TRUETYPE, "C:\\T\\COUR.TTF");
    auto headings = std::make_unique<FontGroup>("C:\\KELVRA\\TYPESTOW\\", "Headings");
    AddFont(*headings->m_pFonts, "Inter Regular", FT_TRUETYPE, "C:\\SRC\\INTER.TTF");
    AddFont(*headings->m_pFonts, "Arial", FT_TRUETYPE, "C:\\SRC\\ARIAL.TTF");
    auto interGroup = std::make_unique<FontGroup>("C:\\KELVRA\\TYPESTOW\\", "Interface");
    AddFont(*interGroup->m_pFonts, "Courier", FT_TRUETYPE, "C:\\T\\COUR.TTF");
    auto body = std::make_unique<FontGroup>("C:\\KELVRA\\TYPESTOW\\", "Body");
    AddFont(*body->m_pFonts, "Arial", FT_TRUETYPE, "C:\\SRC\\ARIAL.TTF");
    app.m_groupList->AddTail(std::move(headings));
    app.m_groupList->AddTail(std::move(interGroup));
    app.m_groupList->AddTail(std::move(body));
    Open();

    // Ctrl+F opens the window with the focus in its text.
    QTest::keyClick(dlg->SourcePane(), Qt::Key_F, Qt::ControlModifier);
    WFindDlg* find = dlg->FindWindow();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    QTest::keyClicks(find->TextBox(), QStringLiteral("iNTer"));
    EXPECT_EQ(RowTexts(dlg->SourcePane()), (std::vector<std::string>{"Inter Regular"}));
    EXPECT_EQ(RowTexts(dlg->PermPane()), (std::vector<std::string>{"INTERSTATE", "Winter,bold"}));
    EXPECT_TRUE(RowTexts(dlg->TempPane()).empty());
    // A group found by its name keeps all its fonts, another only the fonts found; the groups open.
    EXPECT_EQ(GroupLabels(dlg->GroupTree()),
              (std::vector<std::string>{"Headings", "  Inter Regular", "Interface", "  Courier"}));
    EXPECT_TRUE(dlg->GroupTree()->topLevelItem(0)->isExpanded());
    EXPECT_EQ(ToAnsi(find->Counts()->text()), "Source: 1   Permanent: 2   Temporary: 0   Groups: 2");

    // Commands act on the rows shown.
    dlg->activateWindow();
    QApplication::setActiveWindow(dlg.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    Focus(dlg->PermPane());
    EXPECT_EQ(app.m_hFocusPane, dlg->PermPane());
    dlg->OnCommand(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(dlg->PermPane()->SelectedFonts().size(), 2u);
    dlg->OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(app.m_clipboard->GetCount(), 2u);

    // Esc clears the text and every row is back; a second Esc closes the window.
    QTest::keyClick(find->TextBox(), Qt::Key_Escape);
    EXPECT_TRUE(find->TextBox()->text().isEmpty());
    EXPECT_EQ(RowTexts(dlg->PermPane()).size(), 3u);
    EXPECT_EQ(dlg->GroupTree()->topLevelItemCount(), 3);
    EXPECT_TRUE(find->isVisible());
    QTest::keyClick(find->TextBox(), Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible());

    // Edit > Find... opens it again; with Display Filenames the Source pane is searched by file name.
    dlg->OnCommand(ID_EDIT_FIND);
    EXPECT_TRUE(find->isVisible());
    dlg->SourcePane()->OnPaneCommand(ID_VIEW_FILENAMES);
    QTest::keyClicks(find->TextBox(), QStringLiteral("arial.t"));
    EXPECT_EQ(RowTexts(dlg->SourcePane()), (std::vector<std::string>{"ARIAL.TTF"}));
    EXPECT_TRUE(RowTexts(dlg->PermPane()).empty());
    // Closing the window shows every row again.
    find->close();
    EXPECT_EQ(RowTexts(dlg->SourcePane()).size(), 2u);
    EXPECT_TRUE(app.m_strFindText.empty());
}

TEST_F(PaneViews, GroupsFindTakesAwayAndBringsBackTheNodesARefillWouldShow) {
    for (const char* name : {"Headings", "Interface", "Body"}) {
        auto group = std::make_unique<FontGroup>("C:\\KELVRA\\TYPESTOW\\", name);
        AddFont(*group->m_pFonts, "Inter Regular", FT_TRUETYPE, "C:\\SRC\\INTER.TTF");
        AddFont(*group->m_pFonts, std::string(name) + " Arial", FT_TRUETYPE, "C:\\SRC\\ARIAL.TTF");
        AddFont(*group->m_pFonts, "Courier", FT_TRUETYPE, "C:\\T\\COUR.TTF");
        app.m_groupList->AddTail(std::move(group));
    }
    app.m_bShowWarnings = 0;
    Open();
    WGroupTree* tree = dlg->GroupTree();
    dlg->OpenFind();
    QLineEdit* text = dlg->FindWindow()->TextBox();
    // Forward, back and forward again, keystroke by keystroke; then each text on a tree made afresh.
    const char* const steps[] = {"i", "in", "inter", "interf", "inter", "in", "", "ar", "a"};
    std::vector<std::vector<std::string>> typed, refilled;
    for (const char* step : steps) {
        text->setText(QString::fromLatin1(step));
        typed.push_back(GroupLabels(tree));
    }
    for (const char* step : steps) {
        text->setText(QString::fromLatin1(step));
        tree->RefillGroupTree();
        refilled.push_back(GroupLabels(tree));
    }
    EXPECT_EQ(typed, refilled);
    const auto sameAsRefill = [&] {
        const std::vector<std::string> shown = GroupLabels(tree);
        tree->RefillGroupTree();
        return shown == GroupLabels(tree);
    };
    // A font removed from its group while others are set aside: they come back, it does not.
    text->setText(QString());
    text->setText(QStringLiteral("courier"));
    tree->expandAll();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    ASSERT_EQ(ToAnsi(tree->currentItem()->text(0)), "Courier");
    tree->OnPaneCommand(PANE_DELETE);
    text->setText(QString());
    EXPECT_TRUE(sameAsRefill());
    EXPECT_EQ(GroupLabels(tree).size(), 11u);
}

TEST_F(PaneViews, FontsAddedWhileFindingShowOnlyWhenFound) {
    Open();
    dlg->OpenFind();
    QTest::keyClicks(dlg->FindWindow()->TextBox(), QStringLiteral("sans"));
    FontItem* serif = AddFont(*app.m_permList, "Serif", FT_TRUETYPE, "C:\\F\\SERIF.TTF");
    FontItem* sans = AddFont(*app.m_permList, "Sans", FT_TRUETYPE, "C:\\F\\SANS.TTF");
    dlg->PermPane()->AddRow(serif);
    dlg->PermPane()->AddRow(sans);
    EXPECT_EQ(RowTexts(dlg->PermPane()), (std::vector<std::string>{"Sans"}));
}

TEST_F(PaneViews, PreviewsDrawEachNameInItsOwnFaceOnceLoadedAndMarkWhatCannotBeDrawn) {
    const char* const dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << "DejaVu Serif is not installed";
    std::ifstream in(dejavu, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    image.WriteFile("C:\\SRC\\SERIF.TTF", bytes.str());
    image.WriteFile("C:\\SRC\\BROKEN.TTF", "not a font");
    FontItem* serif = AddFont(*app.m_sourceList, "DejaVu Serif", FT_TRUETYPE, "C:\\SRC\\SERIF.TTF");
    FontItem* broken = AddFont(*app.m_sourceList, "Broken", FT_TRUETYPE, "C:\\SRC\\BROKEN.TTF");
    Open();
    WFontListPane* pane = dlg->SourcePane();
    const QImage plain = pane->grab().toImage();
    EXPECT_EQ(pane->Previews()->PendingCount(), 0); // off: nothing is loaded

    dlg->OnCommand(ID_VIEW_PREVIEWS);
    EXPECT_EQ(app.m_bShowPreviews, 1);
    EXPECT_TRUE(MenuItem(ID_VIEW_PREVIEWS)->isChecked());
    // Painting asks for the previews of the rows shown; a worker draws them, painting never waits.
    pane->grab();
    EXPECT_EQ(pane->Previews()->PendingCount(), 2);
    pane->Previews()->WaitForAll();
    EXPECT_EQ(pane->Previews()->PendingCount(), 0);
    const int pixels = QFontInfo(pane->font()).pixelSize();
    PanePreviews::Preview preview;
    EXPECT_EQ(pane->Previews()->Find(*serif, QStringLiteral("DejaVu Serif"), pixels, &preview),
              PanePreviews::State::Ready);
    EXPECT_FALSE(preview.image.isNull());
    EXPECT_GT(preview.ascent, 0);
    EXPECT_EQ(pane->Previews()->Find(*broken, QStringLiteral("Broken"), pixels, &preview),
              PanePreviews::State::Failed);
    const QImage previews = pane->grab().toImage();
    EXPECT_NE(previews, plain);

    // Off again: the panes look as they always did.
    dlg->OnCommand(ID_VIEW_PREVIEWS);
    EXPECT_EQ(app.m_bShowPreviews, 0);
    EXPECT_EQ(pane->grab().toImage(), plain);
}

// A real font file copied into the image at `windowsPath`; false when Debian's font is missing.
bool PutHostFont(TestImage& image, const char* hostPath, const std::string& windowsPath) {
    if (!std::filesystem::exists(hostPath)) return false;
    std::ifstream in(hostPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    image.WriteFile(windowsPath, bytes.str());
    return true;
}

TEST_F(PaneViews, PreviewsBeingDrawnSurviveTurningThemOffRefillingAndClosingTheWindow) {
    if (!PutHostFont(image, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "C:\\SRC\\SANS.TTF"))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    // Rows enough that the workers are busy while the window changes under them.
    for (int i = 0; i < 400; ++i)
        AddFont(*app.m_sourceList, "Sans " + std::to_string(1000 + i), FT_TRUETYPE, "C:\\SRC\\SANS.TTF");
    Open();
    WFontListPane* pane = dlg->SourcePane();
    dlg->OnCommand(ID_VIEW_PREVIEWS);
    pane->grab();
    QApplication::processEvents();
    EXPECT_GT(pane->Previews()->PendingCount(), 0);
    dlg->OnCommand(ID_VIEW_PREVIEWS); // off while they are drawn
    pane->RefillPane();
    dlg->OnCommand(ID_VIEW_PREVIEWS);
    pane->grab();
    QApplication::processEvents();
    pane->RefillPane();
    QApplication::processEvents();
    // The window goes while previews are still drawn; their results come to nothing.
    dlg.reset();
    QApplication::processEvents();
    SUCCEED();
}

TEST_F(PaneViews, ACollectionFacePreviewsInItsOwnFace) {
    const char* const ttc = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!PutHostFont(image, ttc, "C:\\SRC\\CJK.TTC")) GTEST_SKIP() << "Noto Sans CJK is not installed";
    FontItem* first = AddFont(*app.m_sourceList, "Noto Sans CJK JP", FT_TRUETYPE, "C:\\SRC\\CJK.TTC");
    FontItem* second = AddFont(*app.m_sourceList, "Noto Sans CJK SC", FT_TRUETYPE, "C:\\SRC\\CJK.TTC");
    second->m_nFaceIndex = 2; // Simplified Chinese
    app.m_bShowPreviews = 1;
    Open();
    WFontListPane* pane = dlg->SourcePane();
    const int pixels = QFontInfo(pane->font()).pixelSize();
    // One text in both faces, so that only the face tells the previews apart.
    const QString text = QStringLiteral("\u9AA8");
    PanePreviews::Preview a, b;
    pane->Previews()->Find(*first, text, pixels, &a);
    pane->Previews()->Find(*second, text, pixels, &b);
    pane->Previews()->WaitForAll();
    ASSERT_EQ(pane->Previews()->Find(*first, text, pixels, &a), PanePreviews::State::Ready);
    ASSERT_EQ(pane->Previews()->Find(*second, text, pixels, &b), PanePreviews::State::Ready);
    // The Japanese and Simplified Chinese forms of this character differ.
    EXPECT_NE(a.image, b.image);
}

} // namespace
