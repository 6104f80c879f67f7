// View > Font Details in Status Line: the status line of a selected font tells its kind, file,
// folder and, for an installed font, the other files of its name; with the choice off it reads as
// it always did.
#include "app/ui/QtUiPort.h"
#include "groups/FontGroup.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/registry.h"
#include "resources/resource.h"
#include "tests/support/ui/WindowFixture.h"

#include <QTest>

namespace {

struct StatusLine : WindowFixture {
    void PutDejaVu(const std::string& windowsPath) {
        auto bytes = platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        ASSERT_TRUE(bytes);
        image.WriteFile(windowsPath, *bytes);
    }
    void Click(WFontListPane* pane, int row) {
        const QPoint at = pane->visualRect(pane->Rows()->index(row)).center();
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QString Status() const { return dlg->Caption(IDC_STATUS)->text(); }
};

TEST_F(StatusLine, DetailsAreAChoiceAndOffTheLineReadsAsBefore) {
    // One name from two registered files.
    PutDejaVu("C:\\WINDOWS\\FONTS\\DEJAVU.TTF");
    PutDejaVu("C:\\OTHER\\SANS.TTF");
    platform::reg::SetString(platform::FontsRegistryKey(), "DejaVu Sans (TrueType)",
                             "C:\\WINDOWS\\FONTS\\DEJAVU.TTF");
    platform::reg::SetString(platform::FontsRegistryKey(), "DejaVu Sans (OpenType)", "C:\\OTHER\\SANS.TTF");
    AddFont(*app.m_permList, "DejaVu Sans", FT_TRUETYPE, "C:\\WINDOWS\\FONTS\\DEJAVU.TTF");
    AddFont(*app.m_sourceList, "Alpha", FT_TRUETYPE, "C:\\SRC\\SUB\\A.TTF");
    auto group = std::make_unique<FontGroup>(app.ProgramFolder(), "Sans");
    AddFont(*group->m_pFonts, "Zeta", FT_TYPE1, "C:\\PS\\ZETA.PFM");
    app.m_groupList->AddTail(std::move(group));
    Open();
    EXPECT_FALSE(MenuItem(ID_VIEW_STATUS_DETAILS)->isChecked());

    Click(dlg->PermPane(), 0);
    EXPECT_EQ(Status(), QStringLiteral(" C:\\WINDOWS\\FONTS\\DEJAVU.TTF"));
    // On: the line tells of the font it showed at once.
    dlg->OnCommand(ID_VIEW_STATUS_DETAILS);
    EXPECT_EQ(app.m_bStatusDetails, 1);
    EXPECT_TRUE(MenuItem(ID_VIEW_STATUS_DETAILS)->isChecked());
    EXPECT_EQ(Status(),
              QStringLiteral(" TrueType outlines; DEJAVU.TTF in C:\\WINDOWS\\FONTS; also provided by "
                             "C:\\OTHER\\SANS.TTF"));
    EXPECT_EQ(dlg->Caption(IDC_STATUS)->toolTip(), Status().trimmed());

    Click(dlg->SourcePane(), 0);
    EXPECT_EQ(Status(), QStringLiteral(" TrueType outlines; A.TTF in C:\\SRC\\SUB"));
    dlg->GroupTree()->setFocus();
    dlg->GroupTree()->expandAll();
    dlg->GroupTree()->setCurrentItem(dlg->GroupTree()->topLevelItem(0)->child(0));
    EXPECT_EQ(Status(), QStringLiteral(" Type 1 outlines; ZETA.PFM in C:\\PS"));
    // A group node has nothing to tell.
    dlg->GroupTree()->setCurrentItem(dlg->GroupTree()->topLevelItem(0));
    EXPECT_EQ(Status(), QStringLiteral(" "));
    EXPECT_TRUE(dlg->Caption(IDC_STATUS)->toolTip().isEmpty());

    // Off: the original words, and no tooltip.
    dlg->GroupTree()->setCurrentItem(dlg->GroupTree()->topLevelItem(0)->child(0));
    dlg->OnCommand(ID_VIEW_STATUS_DETAILS);
    EXPECT_EQ(app.m_bStatusDetails, 0);
    EXPECT_EQ(Status(), QStringLiteral(" C:\\PS\\ZETA.PFM"));
    EXPECT_TRUE(dlg->Caption(IDC_STATUS)->toolTip().isEmpty());
    Click(dlg->PermPane(), 0);
    EXPECT_EQ(Status(), QStringLiteral(" C:\\WINDOWS\\FONTS\\DEJAVU.TTF"));
}

} // namespace
