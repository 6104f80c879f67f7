// The Find Duplicates dialog on a prepared image: its rows, and Uninstall through the panes' batch.
#include "app/ui/QtUiPort.h"
#include "dialogs/WHelp.h"
#include "install/ui/WDuplicatesDlg.h"
#include "platform/fonttable.h"
#include "platform/registry.h"
#include "resources/resource.h"
#include "tests/support/ui/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Puts the same font bytes at three paths. The C:\OTHER copy is registered and loaded, the
// C:\TEMPORARY copy is only loaded, and a plain copy sits in D:\FONTS, which is made the last
// folder.
struct DuplicatesDialog : WindowFixture {
    void SetUp() override {
        // Skips rather than fails when the host lacks the DejaVu file, because every test here
        // needs its bytes.
        if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        std::ifstream in(kDejaVu, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        image.WriteFile("C:\\OTHER\\DejaVuSans.ttf", bytes.str());
        image.WriteFile("C:\\TEMPORARY\\sans.ttf", bytes.str());
        image.WriteFile("D:\\FONTS\\copy.ttf", bytes.str());
        // Only the OTHER copy gets a registry entry. The expected rows mark it P and the merely
        // loaded TEMPORARY copy T.
        platform::reg::SetString(platform::FontsRegistryKey(), "DejaVu Sans (TrueType)",
                                 "C:\\OTHER\\DejaVuSans.ttf");
        platform::AddFontResource("C:\\OTHER\\DejaVuSans.ttf");
        platform::AddFontResource("C:\\TEMPORARY\\sans.ttf");
        app.m_strLastFolder = "D:\\FONTS";
    }
    // Joins columns 0, 1, 3 and 6 of each row with a bar, for example "DejaVu
    // Sans|P|2.370|C:\OTHER\DejaVuSans.ttf". The other columns are never compared.
    static std::vector<std::string> Rows(QTreeWidget* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            rows.push_back(row->text(0).toStdString() + "|" + row->text(1).toStdString() + "|" +
                           row->text(3).toStdString() + "|" + row->text(6).toStdString());
        }
        return rows;
    }
};

} // namespace

TEST_F(DuplicatesDialog, ListsTheFilesOfANameAndUninstallsTheChosenOneAfterTheQuestion) {
    WDuplicatesDlg dlg;
    dlg.Create();
    dlg.show();
    QTreeWidget* list = dlg.List();
    ASSERT_NE(list, nullptr);
    // The second file of the same name shows an empty name column, so only the first row of the
    // name carries it.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"DejaVu Sans|P|2.370|C:\\OTHER\\DejaVuSans.ttf",
                                                    "|T|2.370|C:\\TEMPORARY\\sans.ttf"}));
    // The Source folder on demand; its files can be deleted, not uninstalled.
    auto* source = qobject_cast<QCheckBox*>(dlg.GetDlgItem(IDC_DUP_SOURCE));
    ASSERT_NE(source, nullptr);
    // Checking Source adds the D:\FONTS copy as a third row at index 2.
    source->setChecked(true);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    list->setCurrentItem(list->topLevelItem(2));
    // A file from the Source folder is not installed, so only Delete applies to it.
    EXPECT_FALSE(dlg.GetDlgItem(IDC_DUP_UNINSTALL)->isEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_DUP_DELETE)->isEnabled());
    // Unchecked again so that the uninstall steps below see only the two installed rows.
    source->setChecked(false);

    // The temporary one, with the question of the Temporarily Installed pane: No keeps it.
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_TRUE(dlg.GetDlgItem(IDC_DUP_UNINSTALL)->isEnabled());
    // ui.Answer sets the reply the coming question gets. With No, the font must stay loaded and
    // both rows stay listed.
    ui.Answer(platform::kIdNo);
    qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_DUP_UNINSTALL))->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Are you sure you want to uninstall the selected font(s)?");
    EXPECT_EQ(ui.boxes[0].caption, "Uninstall Temporarily");
    // Answering No removed nothing, so the row count is unchanged.
    EXPECT_EQ(list->topLevelItemCount(), 2);
    list->setCurrentItem(list->topLevelItem(1));
    ui.Answer(platform::kIdYes);
    // Yes this time: the temporary file is unloaded, leaving a single file of the name.
    qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_DUP_UNINSTALL))->click();
    EXPECT_EQ(platform::FontResourceCount("C:\\TEMPORARY\\sans.ttf"), 0);
    EXPECT_EQ(list->topLevelItemCount(), 0) << "one file of the name is left: no duplicate";
    // The permanent copy is untouched by uninstalling the temporary one.
    EXPECT_GT(platform::FontResourceCount("C:\\OTHER\\DejaVuSans.ttf"), 0);
}

TEST_F(DuplicatesDialog, TheViewMenuOpensItAndThePanesComeBackFilled) {
    Open();
    QAction* item = MenuItem(ID_VIEW_FIND_DUPLICATES);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Find &Duplicates..."));
    bool seen = false;
    // Fires inside the event loop that trigger runs for the dialog, so the check sees the open
    // dialog. seen becomes true only if that dialog listed two rows.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<WDuplicatesDlg*>(w); dlg && dlg->isVisible()) {
                seen = dlg->List()->topLevelItemCount() == 2;
                // Rejecting ends the dialog so that trigger can return.
                dlg->reject();
            }
    });
    item->trigger();
    EXPECT_TRUE(seen);
    // After the dialog closes, the main window's Permanent pane has rows again.
    EXPECT_FALSE(RowTexts(dlg->PermPane()).empty());
}

TEST_F(DuplicatesDialog, HelpButtonOpensTheDialogsTopic) {
    WDuplicatesDlg dlg;
    dlg.Create();
    dlg.show();
    auto* help = qobject_cast<QPushButton*>(dlg.GetDlgItem(ID_HELP));
    ASSERT_NE(help, nullptr);
    // Clicking Help opens the shared help window, reached through WHelpWindow::Existing, at the
    // dialog's context id.
    help->click();
    QApplication::processEvents();
    ASSERT_NE(WHelpWindow::Existing(), nullptr);
    EXPECT_TRUE(WHelpWindow::Existing()->isVisible());
    EXPECT_EQ(WHelpWindow::Existing()->CurrentContext(), 33454u);
    // Closed so that no help window stays visible after the test.
    WHelpWindow::Existing()->close();
}
