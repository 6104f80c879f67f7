// The main window: its layout from template 102 and on resize, focus and the caption frame, routing
// of menu commands, menu state, the View filter, Browse, keys, the rebuild after a font change, and
// its installs as the host's other programs see them through the font bridge.
#include "app/ui/QtUiPort.h"
#include "dialogs/WHelp.h"
#include "platform/broadcast.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/hostfonts.h"
#include "platform/hostfs.h"
#include "platform/session.h"
#include "resources/resource.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ui/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <fstream>

namespace {

using MainWindow = WindowFixture;

// Looks up a control by its resource id; Qt's geometry() is relative to the control's parent
// widget.
QRect Geometry(WFontMgrDlg* dlg, unsigned id) {
    return dlg->GetDlgItem(id)->geometry();
}

TEST_F(MainWindow, OpensOnTemplate102) {
    Open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Kelvra TYPESTOW"));
    // The client area excludes the menu bar, so this size differs from dlg->size(), which the
    // resize test starts from.
    EXPECT_EQ(dlg->ClientArea()->size(), QSize(627, 418));
    EXPECT_EQ(Geometry(dlg.get(), IDC_CLOSE), QRect(455, 384, 75, 23));
    EXPECT_EQ(Geometry(dlg.get(), IDC_SOURCE_PANE), QRect(8, 28, 300, 154));
    EXPECT_EQ(Geometry(dlg.get(), IDC_TEMP_PANE), QRect(318, 215, 300, 154));
    // Captions sit on their frames less the top 10 pixels; the status line on its whole frame.
    EXPECT_EQ(Geometry(dlg.get(), IDC_SOURCE_CAPTION), QRect(8, 10, 300, 18));
    // Likewise 197+18=215 meets the Temp pane's top, so each caption sits directly on its pane.
    EXPECT_EQ(Geometry(dlg.get(), IDC_TEMP_CAPTION), QRect(318, 197, 300, 18));
    EXPECT_EQ(Geometry(dlg.get(), IDC_STATUS), QRect(8, 384, 353, 23));
    // Every frame ends with a zero-size rectangle at the origin, unlike the captions and status
    // line placed on its area.
    for (unsigned frame :
         {IDC_SOURCE_FRAME, IDC_PERM_FRAME, IDC_GROUPS_FRAME, IDC_TEMP_FRAME, IDC_STATUS_FRAME})
        EXPECT_EQ(Geometry(dlg.get(), frame), QRect(0, 0, 0, 0));
    // Captions and the status line carry one leading space before their text, as later tests also
    // expect.
    EXPECT_EQ(dlg->Caption(IDC_SOURCE_CAPTION)->text(), QStringLiteral(" C:\\SRC"));
    EXPECT_EQ(dlg->Caption(IDC_GROUPS_CAPTION)->text(), QStringLiteral(" Groups"));
    EXPECT_FALSE(dlg->windowIcon().isNull());
    // The Source pane has the focus and its caption the frame.
    EXPECT_EQ(app.m_hFocusPane, dlg->SourcePane());
    EXPECT_EQ(dlg->FocusFrameCaption(), static_cast<unsigned>(IDC_SOURCE_CAPTION));
    EXPECT_TRUE(dlg->Caption(IDC_SOURCE_CAPTION)->HasFocusFrame());
    // Opening registers the dialog as the application's main dialog.
    EXPECT_EQ(app.m_pMainDlg, dlg.get());
    EXPECT_TRUE(dlg->SourcePane()->HasImages());
    EXPECT_EQ(dlg->SourcePane()->viewMode(), QListView::ListMode);
}

TEST_F(MainWindow, ResizeHalvesTheChangeForThePanes) {
    Open();
    const QSize start = dlg->size();
    // Widening by 101 splits as 101/2=50 per column: Source grows 300 to 350, the right column
    // moves from 318 to 368, while Close follows the full 101, 455 to 556.
    dlg->resize(start.width() + 101, start.height());
    QApplication::processEvents();
    EXPECT_EQ(Geometry(dlg.get(), IDC_SOURCE_PANE), QRect(8, 28, 350, 154));
    EXPECT_EQ(Geometry(dlg.get(), IDC_PERM_PANE), QRect(368, 28, 350, 154));
    EXPECT_EQ(Geometry(dlg.get(), IDC_TEMP_CAPTION), QRect(368, 197, 350, 18));
    EXPECT_EQ(Geometry(dlg.get(), IDC_CLOSE), QRect(556, 384, 75, 23));

    // Shrinking by 3 gives each row 3/2=1 less: panes drop from 154 to 153, the lower row moves up
    // one to 214, and Close rises the full 3, 384 to 381.
    dlg->resize(start.width() + 101, start.height() - 3);
    QApplication::processEvents();
    EXPECT_EQ(Geometry(dlg.get(), IDC_GROUPS_PANE), QRect(8, 214, 350, 153));
    EXPECT_EQ(Geometry(dlg.get(), IDC_PERM_PANE).height(), 153);
    EXPECT_EQ(Geometry(dlg.get(), IDC_CLOSE), QRect(556, 381, 75, 23));

    const QRect pane = Geometry(dlg.get(), IDC_TEMP_PANE);
    const QRect status = Geometry(dlg.get(), IDC_STATUS);
    // Each one-pixel step halves to zero, so the Temp pane stays put after three steps; the
    // halving applies to each resize's own change rather than the running total, while the status
    // line and Help button follow every pixel.
    for (int step = 1; step <= 3; ++step) {
        dlg->resize(dlg->width() + 1, dlg->height() + 1);
        QApplication::processEvents();
        EXPECT_EQ(Geometry(dlg.get(), IDC_TEMP_PANE), pane);
        EXPECT_EQ(Geometry(dlg.get(), IDC_STATUS).top(), status.top() + step);
        // 539 is the Help button's left edge before any resize, plus the earlier 101.
        EXPECT_EQ(Geometry(dlg.get(), IDC_HELP_BUTTON).left(), 539 + 101 + step);
    }
}

// Commands go to the pane in app.m_hFocusPane; with focus on a button they reach no pane at all.
TEST_F(MainWindow, MenuCommandsReachTheFocusedPaneOnly) {
    FontItem* a = AddFont(*app.m_permList, "Alpha", FT_TRUETYPE, "C:\\F\\A.TTF");
    AddFont(*app.m_permList, "Beta", FT_TRUETYPE, "C:\\F\\B.TTF");
    Open();
    WPermList* perm = dlg->PermPane();
    Focus(perm);
    EXPECT_EQ(app.m_hFocusPane, perm);
    EXPECT_EQ(dlg->FocusFrameCaption(), static_cast<unsigned>(IDC_PERM_CAPTION));
    EXPECT_FALSE(dlg->Caption(IDC_SOURCE_CAPTION)->HasFocusFrame());
    perm->SelectRow(0, true);
    dlg->OnCommand(ID_EDIT_COPY);
    ASSERT_EQ(app.m_clipboard->GetCount(), 1u);
    EXPECT_EQ(app.m_clipboard->GetAt(0)->m_strFullName, "Alpha");
    // The clipboard holds its own FontItem, not the list's pointer.
    EXPECT_NE(app.m_clipboard->GetAt(0), a);

    // With the focus on a button no pane receives the command.
    Focus(dlg->Button(IDC_CLOSE));
    // Focusing a button clears the focus pane, and FocusFrameCaption drops to 0, so no caption
    // shows the frame.
    EXPECT_EQ(app.m_hFocusPane, nullptr);
    EXPECT_EQ(dlg->FocusFrameCaption(), 0u);
    // Neither Select All nor Copy has a target here: the selection stays {0} and, after clearing
    // it, the clipboard still holds one item.
    dlg->OnCommand(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(Selected(perm), std::vector<int>{0});
    perm->clearSelection();
    dlg->OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(app.m_clipboard->GetCount(), 1u);

    Focus(perm);
    dlg->OnCommand(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(Selected(perm), (std::vector<int>{0, 1}));
}

TEST_F(MainWindow, BrowseFromTheMenuWithTheGroupsPaneFocused) {
    image.WriteFile("C:\\OTHER\\X.TXT", "x");
    image.WriteFile("C:\\OTHER\\UNREADABLE.TTF", "not a font");
    AddFont(*app.m_sourceList, "Old", FT_TRUETYPE, "C:\\SRC\\OLD.TTF");
    Open();
    Focus(dlg->GroupTree());
    EXPECT_EQ(app.m_hFocusPane, dlg->GroupTree());

    // A nullopt answer makes the fake folder picker report a cancel; the picker still opens from
    // the current source folder and focus still lands on Browse.
    ui.AnswerFolder(std::nullopt);
    dlg->OnCommand(ID_FILE_BROWSE);
    EXPECT_EQ(ui.browsedFrom, std::vector<std::string>{"C:\\SRC"});
    EXPECT_EQ(app.m_strLastFolder, "C:\\SRC");
    EXPECT_EQ(QApplication::focusWidget(), dlg->Button(IDC_BROWSE));

    Focus(dlg->GroupTree());
    // Choosing C:\OTHER refills the Source list: UNREADABLE.TTF is listed though its bytes are no
    // font, X.TXT is not, and the old entry is gone.
    ui.AnswerFolder(std::string("C:\\OTHER"));
    dlg->OnCommand(ID_FILE_BROWSE);
    EXPECT_EQ(ui.browsedFrom.size(), 2u);
    EXPECT_EQ(app.m_strLastFolder, "C:\\OTHER");
    EXPECT_EQ(dlg->Caption(IDC_SOURCE_CAPTION)->text(), QStringLiteral(" C:\\OTHER"));
    EXPECT_EQ(QApplication::focusWidget(), dlg->Button(IDC_BROWSE));
    // The Source pane lists the new folder's font files.
    ASSERT_EQ(app.m_sourceList->GetCount(), 1u);
    EXPECT_EQ(app.m_sourceList->GetAt(0)->m_strFilePath, "C:\\OTHER\\UNREADABLE.TTF");
    EXPECT_EQ(dlg->SourcePane()->Rows()->rowCount(), 1);
}

TEST_F(MainWindow, MenuStateFollowsThePaneAndItsSelection) {
    AddFont(*app.m_permList, "Alpha", FT_TRUETYPE, "C:\\F\\A.TTF");
    AddFont(*app.m_permList, "Beta", FT_TRUETYPE, "C:\\F\\B.TTF");
    AddFont(*app.m_sourceList, "Gamma", FT_TRUETYPE, "C:\\SRC\\G.TTF");
    Open();
    // Each check follows OpenMenuOf for the menu holding the item, so the state read is the one
    // set when that menu was shown.
    auto enabled = [&](unsigned id) { return MenuItem(id)->isEnabled(); };

    // With nothing selected and the clipboard empty, only Select All of these Edit items is
    // enabled.
    Focus(dlg->PermPane());
    OpenMenuOf(ID_EDIT_COPY);
    EXPECT_FALSE(enabled(ID_EDIT_COPY));
    EXPECT_FALSE(enabled(ID_EDIT_CUT));
    EXPECT_FALSE(enabled(ID_EDIT_PASTE));
    EXPECT_TRUE(enabled(ID_EDIT_SELECT_ALL));

    // One selected installed font enables Copy, Cut and Properties but not Install or the group
    // icon; New Group does not depend on the selection.
    dlg->PermPane()->SelectRow(0, true);
    OpenMenuOf(ID_EDIT_COPY);
    OpenMenuOf(ID_FILE_PROPERTIES);
    EXPECT_TRUE(enabled(ID_EDIT_COPY));
    EXPECT_TRUE(enabled(ID_EDIT_CUT));
    EXPECT_TRUE(enabled(ID_FILE_PROPERTIES));
    EXPECT_FALSE(enabled(ID_FILE_INSTALL));
    EXPECT_FALSE(enabled(ID_FILE_GROUP_ICON));
    EXPECT_TRUE(enabled(ID_FILE_NEW_GROUP));

    // SelectRow with true adds row 1 to row 0; two selected disables Properties, and the Copy puts
    // items on the clipboard so Paste enables.
    dlg->PermPane()->SelectRow(1, true);
    dlg->OnCommand(ID_EDIT_COPY);
    OpenMenuOf(ID_EDIT_COPY);
    OpenMenuOf(ID_FILE_PROPERTIES);
    EXPECT_FALSE(enabled(ID_FILE_PROPERTIES));
    EXPECT_TRUE(enabled(ID_EDIT_PASTE));

    // In the Source pane Paste and Cut stay disabled even with a filled clipboard, while Install
    // Temporarily and Delete are enabled.
    Focus(dlg->SourcePane());
    dlg->SourcePane()->SelectRow(0, true);
    OpenMenuOf(ID_EDIT_COPY);
    OpenMenuOf(ID_FILE_PROPERTIES);
    EXPECT_FALSE(enabled(ID_EDIT_PASTE));
    EXPECT_FALSE(enabled(ID_EDIT_CUT));
    EXPECT_TRUE(enabled(ID_FILE_INSTALL_TEMP));
    EXPECT_TRUE(enabled(ID_EDIT_DELETE));

    // Losing the focus grays the pane's items; with no pane focused a popup keeps its states.
    Focus(dlg->Button(IDC_HELP_BUTTON));
    // These are read without reopening a menu, so they show the state set when focus moved to the
    // button.
    for (unsigned id : {ID_FILE_PROPERTIES, ID_FILE_INSTALL, ID_FILE_INSTALL_TEMP, ID_EDIT_COPY,
                        ID_EDIT_DELETE, ID_EDIT_SELECT_ALL})
        EXPECT_FALSE(enabled(id)) << id;
    // Reopening Edit with no pane focused keeps Select All gray; New Group stays enabled.
    OpenMenuOf(ID_EDIT_COPY);
    EXPECT_FALSE(enabled(ID_EDIT_SELECT_ALL));
    EXPECT_TRUE(enabled(ID_FILE_NEW_GROUP));
}

TEST_F(MainWindow, ViewFilterHidesRowsAndKeepsTheChecks) {
    AddFont(*app.m_permList, "Courier", FT_TYPE1, "C:\\PS\\COUR.PFM", "bold");
    AddFont(*app.m_permList, "Arial", FT_TRUETYPE, "C:\\F\\ARIAL.TTF");
    AddFont(*app.m_sourceList, "Times", FT_TYPE1, "C:\\SRC\\TIMES.PFM");
    Open();
    // The Type 1 font's style is appended after a comma in its row text.
    EXPECT_EQ(RowTexts(dlg->PermPane()), (std::vector<std::string>{"Arial", "Courier,bold"}));
    EXPECT_TRUE(MenuItem(ID_VIEW_ALL)->isChecked());

    // The TrueType view sets m_nViewType to 4 and hides non-matching rows in every pane; the lists
    // themselves keep all fonts, as the count of 2 shows.
    dlg->OnCommand(ID_VIEW_TRUETYPE);
    EXPECT_EQ(app.m_nViewType, 4);
    EXPECT_EQ(RowTexts(dlg->PermPane()), std::vector<std::string>{"Arial"});
    EXPECT_TRUE(RowTexts(dlg->SourcePane()).empty());
    EXPECT_EQ(app.m_permList->GetCount(), 2u);
    EXPECT_TRUE(MenuItem(ID_VIEW_TRUETYPE)->isChecked());
    EXPECT_FALSE(MenuItem(ID_VIEW_ALL)->isChecked());
    // Select All takes only the rows shown.
    Focus(dlg->PermPane());
    // Select All works on visible rows, so the hidden Courier row is not selected.
    dlg->OnCommand(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(dlg->PermPane()->SelectedFonts().size(), 1u);

    dlg->OnCommand(ID_VIEW_POSTSCRIPT);
    EXPECT_EQ(RowTexts(dlg->PermPane()), std::vector<std::string>{"Courier,bold"});
    EXPECT_EQ(RowTexts(dlg->SourcePane()), std::vector<std::string>{"Times"});

    // The checks come from m_nViewType alone: at 3, none of All, PostScript or TrueType is
    // checked.
    app.m_nViewType = 3;
    dlg->UpdateViewMenuChecks();
    for (unsigned id : {ID_VIEW_ALL, ID_VIEW_POSTSCRIPT, ID_VIEW_TRUETYPE})
        EXPECT_FALSE(MenuItem(id)->isChecked());

    // Warnings start on in the fixture, so one command sets m_bShowWarnings to 0 and clears the
    // check.
    dlg->OnCommand(ID_VIEW_WARNINGS);
    EXPECT_EQ(app.m_bShowWarnings, 0);
    EXPECT_FALSE(MenuItem(ID_VIEW_WARNINGS)->isChecked());
}

TEST_F(MainWindow, RowsSortByBytesAndShowFileNamesOnRequest) {
    AddFont(*app.m_sourceList, "arial", FT_TRUETYPE, "C:\\SRC\\LOWER.TTF");
    AddFont(*app.m_sourceList, "Times", FT_TYPE1, "C:\\SRC\\TIB.PFM", "bold");
    AddFont(*app.m_sourceList, "Arial", FT_TRUETYPE, "C:\\SRC\\UPPER.TTF");
    Open();
    WSourceList* source = dlg->SourcePane();
    // Rows sort by raw bytes, so uppercase "Arial" and "Times,bold" come before lowercase "arial".
    EXPECT_EQ(RowTexts(source), (std::vector<std::string>{"Arial", "Times,bold", "arial"}));
    source->SelectRow(1, true);

    // File names replace the row texts but keep the font-name order, which is why UPPER, TIB,
    // LOWER is not alphabetical.
    dlg->OnCommand(ID_VIEW_FILENAMES);
    EXPECT_EQ(app.m_bViewFileNames, 1);
    // The order stays that of the font names; the selection survives the refill.
    EXPECT_EQ(RowTexts(source), (std::vector<std::string>{"UPPER.TTF", "TIB.PFM", "LOWER.TTF"}));
    EXPECT_EQ(Selected(source), std::vector<int>{1});
    EXPECT_TRUE(MenuItem(ID_VIEW_FILENAMES)->isChecked());
    EXPECT_FALSE(MenuItem(ID_VIEW_FONTNAMES)->isChecked());

    dlg->OnCommand(ID_VIEW_FONTNAMES);
    EXPECT_EQ(RowTexts(source)[1], "Times,bold");
}

TEST_F(MainWindow, RightClickKeepsAMultipleSelectionAndExtendsFromTheAnchor) {
    for (char c = 'A'; c <= 'J'; ++c) AddFont(*app.m_permList, std::string(1, c), FT_TRUETYPE);
    Open();
    WPermList* perm = dlg->PermPane();
    auto pointOf = [&](int row) { return perm->visualRect(perm->Rows()->index(row)).center(); };
    perm->SelectRow(2, true);
    perm->SelectRow(7, true);

    // A right press on a row already selected keeps the whole multiple selection and gives the
    // pane focus; with two rows Properties stays disabled.
    QTest::mousePress(perm->viewport(), Qt::RightButton, Qt::NoModifier, pointOf(7));
    EXPECT_EQ(Selected(perm), (std::vector<int>{2, 7}));
    EXPECT_EQ(QApplication::focusWidget(), perm); // the press gave the pane the focus
    OpenMenuOf(ID_FILE_PROPERTIES);
    EXPECT_FALSE(MenuItem(ID_FILE_PROPERTIES)->isEnabled());

    // Shift with a right press extends from the anchor row 7 to row 4, dropping row 2, and makes
    // row 4 both current and remembered.
    QTest::mousePress(perm->viewport(), Qt::RightButton, Qt::ShiftModifier, pointOf(4));
    EXPECT_EQ(Selected(perm), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(perm->currentIndex().row(), 4);
    EXPECT_EQ(perm->RememberedRow(), 4);

    // Control adds row 0 without touching the range; a plain right press on the unselected row 9
    // replaces everything.
    QTest::mousePress(perm->viewport(), Qt::RightButton, Qt::ControlModifier, pointOf(0));
    EXPECT_EQ(Selected(perm), (std::vector<int>{0, 4, 5, 6, 7}));
    QTest::mousePress(perm->viewport(), Qt::RightButton, Qt::NoModifier, pointOf(9));
    EXPECT_EQ(Selected(perm), std::vector<int>{9});
}

TEST_F(MainWindow, CtrlXInTheSourcePaneCopiesThenAsksBeforeDeleting) {
    image.WriteFile("C:\\SRC\\A.TTF", "a");
    image.WriteFile("C:\\SRC\\B.TTF", "b");
    AddFont(*app.m_sourceList, "Alpha", FT_TRUETYPE, "C:\\SRC\\A.TTF");
    AddFont(*app.m_sourceList, "Beta", FT_TRUETYPE, "C:\\SRC\\B.TTF");
    Open();
    WSourceList* source = dlg->SourcePane();
    Focus(source);
    source->SelectRow(0, true);
    source->SelectRow(1, true);
    // The No answer makes Ctrl+X copy both fonts but delete nothing, asking once for both.
    ui.Answer(platform::kIdNo);
    QTest::keyClick(source, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Deleting a Source Font");
    EXPECT_EQ(app.m_clipboard->GetCount(), 2u);
    EXPECT_TRUE(image.Exists("C:\\SRC\\A.TTF"));
    EXPECT_TRUE(image.Exists("C:\\SRC\\B.TTF"));
    EXPECT_EQ(RowTexts(source).size(), 2u);

    ui.Answer(platform::kIdYes);
    // Delete with Yes removes the files and rows, yet the clipboard's copies survive the deletion.
    QTest::keyClick(source, Qt::Key_Delete);
    EXPECT_FALSE(image.Exists("C:\\SRC\\A.TTF"));
    EXPECT_TRUE(RowTexts(source).empty());
    EXPECT_TRUE(app.m_sourceList->IsEmpty());
    EXPECT_EQ(app.m_clipboard->GetCount(), 2u); // the clipboard holds copies
}

TEST_F(MainWindow, LeftClickShowsThePathOfASingleSelection) {
    AddFont(*app.m_permList, "Alpha", FT_TRUETYPE, "C:\\F\\A.TTF");
    AddFont(*app.m_permList, "Beta", FT_TRUETYPE, "");
    Open();
    WPermList* perm = dlg->PermPane();
    auto pointOf = [&](int row) { return perm->visualRect(perm->Rows()->index(row)).center(); };
    // A single selection shows its file path in the status line; an empty path shows "Unknown".
    QTest::mouseClick(perm->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(0));
    EXPECT_EQ(dlg->Caption(IDC_STATUS)->text(), QStringLiteral(" C:\\F\\A.TTF"));
    EXPECT_EQ(perm->RememberedRow(), 0);
    QTest::mouseClick(perm->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(1));
    EXPECT_EQ(dlg->Caption(IDC_STATUS)->text(), QStringLiteral(" Unknown"));
    // Control-clicking row 0 while row 1 is selected leaves two rows selected, which blanks the
    // status line.
    QTest::mouseClick(perm->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf(0));
    EXPECT_EQ(dlg->Caption(IDC_STATUS)->text(), QString());
}

TEST_F(MainWindow, EnterAndEscapeLeaveTheWindowOpen) {
    auto* group = app.m_groupList->AddTail(std::make_unique<FontGroup>());
    group->m_strName = "Serif";
    group->m_pFonts->AddTail(std::make_unique<FontItem>())->m_strFullName = "Times";
    Open();
    // Return and Escape in a pane do not close the window, unlike a plain QDialog's default
    // handling.
    QTest::keyClick(dlg->SourcePane(), Qt::Key_Return);
    QTest::keyClick(dlg->SourcePane(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    // Enter on a selected group opens and closes it.
    WGroupTree* tree = dlg->GroupTree();
    Focus(tree);
    tree->setCurrentItem(tree->topLevelItem(0));
    // On a group, Return toggles its expansion instead of activating a default button.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(dlg->isVisible());
    // Only the Exit command hides the window here.
    dlg->OnCommand(ID_FILE_EXIT);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(MainWindow, ContextMenusOfThePanes) {
    AddFont(*app.m_sourceList, "Alpha", FT_TRUETYPE, "C:\\SRC\\A.TTF");
    Open();
    WSourceList* source = dlg->SourcePane();
    Focus(source);
    source->SelectRow(0, true);
    const QPoint at = source->mapToGlobal(QPoint(5, 5));
    std::vector<std::string> texts;
    // WithPopup runs the request and hands any popup to the callback; its result tells whether a
    // popup appeared.
    EXPECT_TRUE(WithPopup([&] { dlg->ShowControlMenu(source, at, false); },
                          [&](QMenu* menu) { texts = ItemTexts(menu); }));
    // ItemTexts writes separators as "-" and marks checked items with "(checked)"; Display
    // Fontnames is checked as the default view.
    EXPECT_EQ(texts, (std::vector<std::string>{"&Browse...", "-", "&Copy", "&Delete", "-", "Instal&l",
                                               "Install Temporaril&y", "-", "Display F&ilenames",
                                               "Display F&ontnames (checked)", "-", "Propert&ies...", "-",
                                               "&What's This?"}));
    EXPECT_EQ(dlg->ChosenControlId(), static_cast<unsigned>(IDC_SOURCE_PANE));

    // A control outside the map gets only "What's This?"; choosing it shows the control's popup.
    QWidget* status = dlg->GetDlgItem(IDC_STATUS);
    EXPECT_TRUE(WithPopup([&] { dlg->ShowControlMenu(status, status->mapToGlobal(QPoint(3, 3)), false); },
                          [&](QMenu* menu) {
                              texts = ItemTexts(menu);
                              Choose(menu, ID_WHATS_THIS);
                          }));
    EXPECT_EQ(texts, std::vector<std::string>{"&What's This?"});
    auto* popup = QApplication::activePopupWidget()
                      ? qobject_cast<WHelpPopup*>(QApplication::activePopupWidget())
                      : nullptr;
    ASSERT_NE(popup, nullptr);
    // The popup's help context is the one tied to the status control.
    EXPECT_EQ(popup->Context(), 4u);
    popup->close();

    // The window's empty face passes the request on: no menu.
    const QPoint empty = dlg->ClientArea()->mapToGlobal(QPoint(312, 100));
    // On the empty client area no menu appears, but ChosenControl still records the client area.
    EXPECT_FALSE(WithPopup([&] { dlg->ShowControlMenu(dlg->ClientArea(), empty, false); }, [](QMenu*) {}));
    EXPECT_EQ(dlg->ChosenControl(), dlg->ClientArea());
}

// Shift+F10 is the keyboard's other way to a context menu: it opens, at the mouse cursor, the very
// menu that the Menu key's request opens (on X11 the window system turns that key into the request).
TEST_F(MainWindow, ShiftF10OpensTheMenuTheMenuKeyOpens) {
    AddFont(*app.m_sourceList, "Alpha", FT_TRUETYPE, "C:\\SRC\\A.TTF");
    AddFont(*app.m_permList, "Beta", FT_TRUETYPE, "C:\\WINDOWS\\Fonts\\B.TTF");
    AddFont(*app.m_tempList, "Gamma", FT_TRUETYPE, "C:\\T\\G.TTF");
    auto* group = app.m_groupList->AddTail(std::make_unique<FontGroup>());
    group->m_strName = "Serif";
    Open();
    // Collects what one request produced: the menu's item texts, its position, and the control id
    // it was opened for.
    struct Seen {
        std::vector<std::string> texts;
        unsigned control = 0;
        QPoint at;
    };
    auto open = [&](const std::function<void()>& request) {
        Seen seen;
        EXPECT_TRUE(WithPopup(request, [&](QMenu* menu) {
            seen.texts = ItemTexts(menu);
            seen.at = menu->pos();
        }));
        seen.control = dlg->ChosenControlId();
        return seen;
    };
    const struct {
        const char* what;
        QWidget* pane;
        unsigned id;
    } panes[] = {{"Source", dlg->SourcePane(), IDC_SOURCE_PANE},
                 {"Permanently Installed", dlg->PermPane(), IDC_PERM_PANE},
                 {"Temporarily Installed", dlg->TempPane(), IDC_TEMP_PANE},
                 {"Groups", dlg->GroupTree(), IDC_GROUPS_PANE}};
    // Each request finds the pane focused with its first row selected.
    auto ready = [&](QWidget* pane) {
        Focus(pane);
        if (auto* list = qobject_cast<WFontListPane*>(pane))
            list->SelectRow(0, true);
        else
            dlg->GroupTree()->setCurrentItem(dlg->GroupTree()->topLevelItem(0));
        // The cursor is put at the same point inside the pane as the keyboard event's position, so
        // both menus can be compared with QCursor::pos().
        QCursor::setPos(pane->mapToGlobal(QPoint(12, 8)));
    };
    for (const auto& p : panes) {
        ready(p.pane);
        const Seen menuKey = open([&] {
            // A keyboard-reason QContextMenuEvent stands for the Menu key's request.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(12, 8), QCursor::pos());
            QApplication::sendEvent(p.pane, &request);
        });
        // The pane is readied again so Shift+F10 starts from the same focus, selection and cursor
        // as the Menu key request.
        ready(p.pane);
        const Seen shiftF10 = open([&] { QTest::keyClick(p.pane, Qt::Key_F10, Qt::ShiftModifier); });
        EXPECT_EQ(shiftF10.control, p.id) << p.what;
        EXPECT_GT(shiftF10.texts.size(), 2u) << p.what; // the pane's own menu, not "What's This?" alone
        EXPECT_EQ(shiftF10.texts, menuKey.texts) << p.what;
        EXPECT_EQ(shiftF10.at, QCursor::pos()) << p.what;
    }
    // Shift with another function key, and F10 alone, open nothing.
    Focus(dlg->SourcePane());
    // Shift+F9 and F10 without Shift must both open no popup.
    EXPECT_FALSE(
        WithPopup([&] { QTest::keyClick(dlg->SourcePane(), Qt::Key_F9, Qt::ShiftModifier); }, [](QMenu*) {}));
    EXPECT_FALSE(WithPopup([&] { QTest::keyClick(dlg->SourcePane(), Qt::Key_F10); }, [](QMenu*) {}));
}

TEST_F(MainWindow, HelpFromTheKeyboardButtonsAndMenu) {
    Open();
    // F1 opens a What's This popup for the focused pane, not the help window.
    QTest::keyClick(dlg->SourcePane(), Qt::Key_F1);
    auto* popup = qobject_cast<WHelpPopup*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Context(), 8u);
    EXPECT_TRUE(popup->Text().startsWith(QStringLiteral("Lists the TrueType")));
    popup->close();

    // The Help button opens the help window on context 1; Help Finder switches the same window to
    // context 0.
    dlg->OnCommand(IDC_HELP_BUTTON);
    ASSERT_NE(WHelpWindow::Existing(), nullptr);
    EXPECT_EQ(WHelpWindow::Existing()->CurrentContext(), 1u);
    EXPECT_EQ(WHelpWindow::Existing()->CurrentTitle(), QStringLiteral("The Kelvra TYPESTOW window"));
    dlg->OnCommand(ID_HELP_FINDER);
    EXPECT_EQ(WHelpWindow::Existing()->CurrentContext(), 0u);

    // A missing help file is reported.
    help::SetHelpFile("/nonexistent/typestow.HLP");
    dlg->OnCommand(IDC_HELP_BUTTON);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("/nonexistent/typestow.HLP"), std::string::npos);
}

TEST_F(MainWindow, SystemMenuCarriesAboutButNoHelp) {
    Open();
    std::vector<std::string> texts = ItemTexts(dlg->SystemMenu());
    // The system menu holds Close and About only, with no help item.
    EXPECT_EQ(texts, (std::vector<std::string>{"&Close", "-", "&About Kelvra TYPESTOW"}));
    // kScClose through OnSysCommand hides the window as Exit does.
    dlg->OnSysCommand(WDialog::kScClose);
    EXPECT_FALSE(dlg->isVisible());
}

// A real TrueType file of the host, copied into the image; skipped when the host has none.
std::string CopyRealFont(TestImage& image, const std::string& windowsPath, const char* hostFile) {
    // A missing host file returns an empty path, which callers turn into a skip.
    std::ifstream in(hostFile, std::ios::binary);
    if (!in) return "";
    // The whole file is read as bytes and written unchanged into the image.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    image.WriteFile(windowsPath, bytes);
    return windowsPath;
}

TEST_F(MainWindow, ActivationAfterAFontChangeRebuildsBothInstalledPanes) {
    const std::string first =
        CopyRealFont(image, "C:\\MORE\\SANS.TTF", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const std::string second =
        CopyRealFont(image, "C:\\MORE\\SERIF.TTF", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    if (first.empty() || second.empty()) GTEST_SKIP() << "no DejaVu fonts on this host";
    // A nonzero result means the host accepted the font; setting m_bFontsChanged makes the refresh
    // rebuild, so the Temp pane starts with DejaVu Sans.
    ASSERT_NE(platform::AddFontResource(first), 0);
    app.m_bFontsChanged = 1;
    app.RefreshInstalledFonts();
    // Added after the refresh, this font exists only in the list, not on the system.
    AddFont(*app.m_permList, "Kept Permanent", FT_TRUETYPE, "C:\\F\\K.TTF");
    Open();
    ASSERT_EQ(RowTexts(dlg->TempPane()), std::vector<std::string>{"DejaVu Sans"});
    dlg->TempPane()->SelectRow(0, true);
    dlg->PermPane()->SelectRow(0, true);

    // Activation without a change touches nothing.
    dlg->OnActivateApp();
    EXPECT_EQ(Selected(dlg->TempPane()), std::vector<int>{0});
    EXPECT_EQ(RowTexts(dlg->PermPane()).size(), 1u);

    // PostFontChange announces the second install, so this activation rebuilds: the flag returns
    // to 0, Temp lists both fonts and loses its selection, and Perm drops the made-up font.
    ASSERT_NE(platform::AddFontResource(second), 0);
    platform::PostFontChange();
    dlg->OnActivateApp();
    EXPECT_EQ(app.m_bFontsChanged, 0);
    EXPECT_EQ(RowTexts(dlg->TempPane()), (std::vector<std::string>{"DejaVu Sans", "DejaVu Serif"}));
    EXPECT_TRUE(Selected(dlg->TempPane()).empty());
    EXPECT_TRUE(RowTexts(dlg->PermPane()).empty()); // rebuilt from the system: the made-up font is gone
    // Both resources are removed so the host's fonts return to their earlier state.
    platform::RemoveFontResource(first);
    platform::RemoveFontResource(second);
}

} // namespace

namespace {

TEST_F(MainWindow, CopyFromSourceAndPasteIntoThePermanentPaneInstallsTheFont) {
    const std::string file =
        CopyRealFont(image, "C:\\SRC\\SANS.TTF", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (file.empty()) GTEST_SKIP() << "no DejaVu fonts on this host";
    // The empty name is filled by EnsureTrueTypeInfo, which reads it from the copied file.
    FontItem* font = AddFont(*app.m_sourceList, "", FT_TRUETYPE, file);
    font->EnsureTrueTypeInfo();
    ASSERT_EQ(font->m_strFullName, "DejaVu Sans");
    app.m_bShowWarnings = 0;
    Open();
    WSourceList* source = dlg->SourcePane();
    Focus(source);
    source->SelectRow(0, true);
    QTest::keyClick(source, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(app.m_clipboard->GetCount(), 1u);

    Focus(dlg->PermPane());
    QTest::keyClick(dlg->PermPane(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(RowTexts(dlg->PermPane()), std::vector<std::string>{"DejaVu Sans"});
    EXPECT_EQ(app.m_clipboard->GetCount(), 1u); // kept for another paste

    // The system now counts it as installed permanently, also after the rebuild at activation.
    dlg->OnActivateApp();
    EXPECT_EQ(RowTexts(dlg->PermPane()), std::vector<std::string>{"DejaVu Sans"});
    ASSERT_NE(FindFontByFullName(*app.m_permList, "DejaVu Sans"), nullptr);
    EXPECT_TRUE(RowTexts(dlg->TempPane()).empty());
    // Every font left in the Permanent list is removed from the system by its file path.
    for (FontItem* f : *app.m_permList) platform::RemoveFontResource(f->m_strFilePath);
}

TEST_F(MainWindow, CutInTheTemporaryPaneAnsweredNoKeepsTheFontsInstalledAndOnTheClipboard) {
    const std::string file =
        CopyRealFont(image, "C:\\MORE\\SANS.TTF", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (file.empty()) GTEST_SKIP() << "no DejaVu fonts on this host";
    ASSERT_NE(platform::AddFontResource(file), 0);
    app.m_bFontsChanged = 1;
    app.RefreshInstalledFonts();
    Open();
    WTempList* temp = dlg->TempPane();
    ASSERT_EQ(RowTexts(temp), std::vector<std::string>{"DejaVu Sans"});
    Focus(temp);
    temp->SelectRow(0, true);
    ui.Answer(platform::kIdNo);
    // With No, Ctrl+X copies the temporary font and asks, under "Uninstall Temporarily", before
    // uninstalling.
    QTest::keyClick(temp, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Uninstall Temporarily");
    ASSERT_EQ(app.m_clipboard->GetCount(), 1u);
    // Neither the catalog nor the records know the file of a font installed by another program.
    EXPECT_EQ(app.m_clipboard->GetAt(0)->m_strFullName, "DejaVu Sans");
    EXPECT_EQ(app.m_clipboard->GetAt(0)->m_strFilePath, "");
    EXPECT_EQ(RowTexts(temp), std::vector<std::string>{"DejaVu Sans"});
    // The resource count stays 1, so the answer left the install as it was.
    EXPECT_EQ(platform::FontResourceCount(file), 1);
    platform::RemoveFontResource(file);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The window's installs as the host's other programs see them through the font bridge: every XDG
// folder and fontconfig's configuration and cache in a temporary folder.

namespace {

// Points every XDG folder and fontconfig at one temporary folder, enables the host font bridge,
// and then starts the session, so it sees that environment.
struct BridgedWindow : WindowFixture {
    BridgedWindow() {
        const std::string d = xdg.Path();
        env.Set("XDG_DATA_HOME", d + "/data");
        env.Set("XDG_CONFIG_HOME", d + "/config");
        env.Set("XDG_RUNTIME_DIR", d + "/run");
        std::filesystem::create_directories(d + "/run");
        // owner_all leaves the runtime folder readable and writable by its owner only.
        std::filesystem::permissions(d + "/run", std::filesystem::perms::owner_all); // as a login makes it
        env.Set("XDG_CACHE_HOME", d + "/cache");
        // The configuration lists only data/fonts as a font folder, includes any conf.d file, and
        // keeps its cache in the temporary tree.
        std::ofstream(d + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << d
                                         << "/data/fonts</dir>\n  <include ignore_missing=\"yes\">" << d
                                         << "/config/fontconfig/conf.d</include>\n  <cachedir>" << d
                                         << "/cache/fc</cachedir>\n</fontconfig>\n";
        env.Set("FONTCONFIG_FILE", d + "/fonts.conf");
        platform::hostfonts::SetEnabled(true);
        platform::EnsureSession();
    }
    // The files fontconfig lists for a family, as a program starting now would see them.
    static std::vector<std::string> FilesOf(const std::string& family) {
        std::vector<std::string> out;
        // A configuration loaded afresh on each call scans the folders now, so files added or
        // removed since the last call show up.
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family.c_str(), nullptr);
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        if (FcFontSet* set = FcFontList(config, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                // Fonts without a file name are skipped.
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    out.push_back(reinterpret_cast<char*>(file));
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
        return out;
    }
    // Members are destroyed in reverse order: env restores the variables before xdg removes the
    // folder.
    TempDir xdg;
    ScopedEnv env;
};

} // namespace

// Pasted into the Permanent pane, a Source font is listed by fontconfig from the persistent folder;
// uninstalled with Delete, it is gone.
TEST_F(BridgedWindow, PermanentInstallAndUninstallInTheWindowReachFontconfig) {
    auto bytes = platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // ReadFile gives an empty result when the host file is absent, and the test then skips.
    if (!bytes) GTEST_SKIP() << "fonts-dejavu-core is missing";
    image.WriteFile("C:\\SRC\\SANS.TTF", *bytes);
    FontItem* font = AddFont(*app.m_sourceList, "", FT_TRUETYPE, "C:\\SRC\\SANS.TTF");
    font->EnsureTrueTypeInfo();
    app.m_bShowWarnings = 0;
    Open();
    Focus(dlg->SourcePane());
    dlg->SourcePane()->SelectRow(0, true);
    QTest::keyClick(dlg->SourcePane(), Qt::Key_C, Qt::ControlModifier);
    Focus(dlg->PermPane());
    QTest::keyClick(dlg->PermPane(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(RowTexts(dlg->PermPane()), std::vector<std::string>{"DejaVu Sans"});
    // FoldersOfImage names the persistent folder the bridge installs into.
    const auto folders = platform::hostfonts::FoldersOfImage();
    const std::vector<std::string> files = FilesOf("DejaVu Sans");
    ASSERT_EQ(files.size(), 1u);
    // rfind with position 0 only matches at the start, so this is a prefix test on the listed
    // file.
    EXPECT_EQ(files[0].rfind(folders.permanent + "/", 0), 0u) << files[0];

    dlg->PermPane()->SelectRow(0, true);
    ui.Answer(platform::kIdYes);
    // Delete with Yes uninstalls the font, and fontconfig then lists no file for the family.
    QTest::keyClick(dlg->PermPane(), Qt::Key_Delete);
    EXPECT_TRUE(RowTexts(dlg->PermPane()).empty());
    EXPECT_TRUE(FilesOf("DejaVu Sans").empty());
    EXPECT_TRUE(ui.boxes.size() <= 1u) << "only the confirmation, no bridge message";
}
