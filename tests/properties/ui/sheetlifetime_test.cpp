// A Font Properties sheet never outlives its font: whichever pane or batch deletes the font, the
// sheets on it close first and give back their preview installs. Two sheets on one font, closed in
// either order or left open when the main window closes, leave the session's font table as it was.
#include "app/ui/QtUiPort.h"
#include "groups/FontGroup.h"
#include "groups/GroupFile.h"
#include "install/engine.h"
#include "platform/atm.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/session.h"
#include "platform/type1store.h"
#include "properties/ui/WFontPropPages.h"
#include "properties/ui/WFontPropSheet.h"
#include "resources/resource.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/ui/WindowFixture.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <set>
#include <unistd.h>

namespace {

const char* const kMono = "C:\\SAMPLES\\DejaVuSansMono.ttf";
const char* const kHostMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct SheetLifetime : WindowFixture {
    SheetLifetime() {
        platform::EnsureSession();
        platform::atm::Bind();
    }

    bool PutMono(const std::string& windowsPath = kMono) {
        auto bytes = platform::host::ReadFile(kHostMono);
        if (!bytes) return false;
        image.WriteFile(windowsPath, *bytes);
        return true;
    }
    FontItem* MonoIn(FontList& list) {
        FontItem* f = AddFont(list, "", FT_TRUETYPE, kMono);
        f->EnsureTrueTypeInfo();
        return f;
    }
    FontGroup* AddGroup(const std::string& name) {
        auto group = std::make_unique<FontGroup>(app.ProgramFolder(), name);
        SaveGroup(*group, nullptr);
        return app.m_groupList->AddTail(std::move(group));
    }
    QTreeWidgetItem* Node(const std::string& group, const std::string& font = {}) const {
        WGroupTree* tree = dlg->GroupTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            if (ToAnsi(item->text(0)) != group) continue;
            if (font.empty()) return item;
            for (int k = 0; k < item->childCount(); ++k)
                if (ToAnsi(item->child(k)->text(0)) == font) return item->child(k);
        }
        return nullptr;
    }
    // The user clicks back into the main window, which a sheet left inactive.
    void Activate(QWidget* pane) {
        dlg->activateWindow();
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        Focus(pane);
    }
    void SelectNode(QTreeWidgetItem* node) {
        ASSERT_NE(node, nullptr);
        if (node->parent()) node->parent()->setExpanded(true);
        dlg->GroupTree()->setCurrentItem(node);
        Activate(dlg->GroupTree());
    }
    void SelectRow(WFontListPane* pane, int row) {
        Activate(pane);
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
            opened->grab();
        }
        opened->SetActivePage(0);
        return opened;
    }
    static void Settle() {
        QApplication::processEvents();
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
    int addsAfter; // adds of the file in force at the end
};

void PrintTo(const DeletionCase& c, std::ostream* os) {
    *os << c.name;
}

void InstallPermanentlyAndList(SheetLifetime& t) {
    auto font = std::make_unique<FontItem>();
    font->m_nType = FT_TRUETYPE;
    font->m_strFilePath = kMono;
    font->EnsureTrueTypeInfo();
    ASSERT_EQ(InstallPermanent(*font), 1);
    t.app.m_permList->AddTail(std::move(font));
}

const DeletionCase kDeletionCases[] = {
    {"GroupFontDeleted",
     [](SheetLifetime& t) {
         t.MonoIn(*t.AddGroup("Mono Samples")->m_pFonts);
         t.Open();
         t.SelectNode(t.Node("Mono Samples", "DejaVu Sans Mono"));
     },
     [](SheetLifetime& t) {
         t.SelectNode(t.Node("Mono Samples", "DejaVu Sans Mono"));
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
         t.image.WriteFile("C:\\OTHER\\X.TXT", "x");
         t.ui.AnswerFolder(std::string("C:\\OTHER"));
         t.dlg->OnCommand(ID_FILE_BROWSE);
         EXPECT_TRUE(t.app.m_sourceList->IsEmpty());
     },
     true, 0},
    {"PermanentCutThenClipboardEmptied",
     [](SheetLifetime& t) {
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
         t.dlg->OnCommand(ID_EDIT_COPY);
         ASSERT_EQ(t.app.m_clipboard->GetCount(), 1u);
         EXPECT_EQ(t.app.m_clipboard->GetAt(0)->m_strFullName, "Other");
     },
     false, 0},
    {"TemporaryUninstalled",
     [](SheetLifetime& t) {
         FontItem* f = t.MonoIn(*t.app.m_tempList);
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
    const std::vector<std::string> before = FontTable();
    c.place(*this);
    QPointer<WFontPropSheet> sheet = OpenProperties();
    ASSERT_TRUE(sheet);
    ASSERT_NE(sheet->Item(), nullptr);
    EXPECT_GT(platform::FontResourceCount(kMono), 0) << "shown while the sheet is open";
    QTabBar* tabs = sheet->TabControl()->tabBar();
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
    for (const auto& box : ui.boxes) EXPECT_NE(box.caption, "Error") << box.text;
    ExpectWindowAlive();
}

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
    dlg->OnCommand(ID_EDIT_DELETE);
    Settle();
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, "File(s) in use. Cannot delete file(s).");
    EXPECT_TRUE(image.Exists(kMono));
    EXPECT_EQ(app.m_sourceList->GetCount(), 1u);
    EXPECT_FALSE(sheet.isNull());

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
    for (int row : {0, 1}) {
        for (bool firstClosesFirst : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "row " << row << (firstClosesFirst ? ", first" : ", second") << " closes first");
            SelectRow(dlg->SourcePane(), row);
            QPointer<WFontPropSheet> first = OpenProperties();
            SelectRow(dlg->SourcePane(), row);
            QPointer<WFontPropSheet> second = OpenProperties();
            ASSERT_TRUE(first && second);
            ASSERT_EQ(first->Item(), second->Item());
            const std::vector<std::string> open = FontTable();
            EXPECT_NE(open, before) << "the font is shown";
            (firstClosesFirst ? first : second)->CloseButton()->click();
            Settle();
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
    const std::string pdf =
        (std::filesystem::temp_directory_path() / ("typestow-sheet-" + std::to_string(::getpid()) + ".pdf"))
            .string();
    std::filesystem::remove(pdf);
    ui.printAnswers.push_back(platform::PrintChoice{"", pdf, 1});
    // The installed lists are rebuilt while the print dialog is open.
    ui.duringPrintDialog = [this] { app.m_permList->RemoveAll(); };
    sheet->PrintButton()->click();
    ui.duringPrintDialog = nullptr;
    Settle();
    EXPECT_TRUE(sheet.isNull());
    EXPECT_TRUE(std::filesystem::exists(pdf));
    std::filesystem::remove(pdf);
}

} // namespace
