/*
 * Builds the widget-test fixture: an image, an application given five empty lists and C:\SRC as
 * its last folder, and the main window, which Open shows and makes active. The free helpers open a
 * popup menu and inspect it from a zero-delay timer that fires inside the popup's modal loop. They
 * also pick menu items by id, list item texts with their states, and show Font Properties sheets
 * with a page brought up and painted.
 */
#include "tests/support/ui/WindowFixture.h"

#include "app/ui/QtUiPort.h"
#include "dialogs/WHelp.h"
#include "resources/ui/qtresources.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

WindowFixture::WindowFixture(bool nt) : image(nt) {
    app.m_permList = std::make_unique<FontList>();
    app.m_tempList = std::make_unique<FontList>();
    app.m_sourceList = std::make_unique<FontList>();
    app.m_clipboard = std::make_unique<FontList>();
    app.m_groupList = std::make_unique<GroupList>();
    app.m_strLastFolder = "C:\\SRC";
    // The help file is taken from the source tree, so help commands run in tests have a file to
    // load.
    help::SetHelpFile(std::string(TYPESTOW_SOURCE_DIR) + "/resources/typestow.HLP");
}

WindowFixture::~WindowFixture() {
    // A popup or help window left open by a test is closed before the dialog is destroyed, so the
    // next test starts with no stray windows.
    if (auto* popup = QApplication::activePopupWidget()) popup->close();
    if (auto* help = WHelpWindow::Existing()) delete help;
    dlg.reset();
}

FontItem* WindowFixture::AddFont(FontList& list, const std::string& name, FontType type,
                                 const std::string& path, const std::string& style) {
    auto f = std::make_unique<FontItem>();
    f->m_strFullName = name;
    f->m_nType = type;
    f->m_strFilePath = path;
    f->m_strStyle = style;
    return list.AddTail(std::move(f));
}

void WindowFixture::Open() {
    dlg = std::make_unique<WFontMgrDlg>();
    dlg->show();
    dlg->activateWindow();
    QApplication::setActiveWindow(dlg.get());
    // The window must be active before tests send keys or check focus; processEvents then lets
    // pending show and focus events run.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QApplication::processEvents();
}

std::vector<std::string> WindowFixture::RowTexts(WFontListPane* pane) {
    std::vector<std::string> texts;
    for (int row = 0; row < pane->Rows()->rowCount(); ++row)
        texts.push_back(ToAnsi(pane->Rows()->data(pane->Rows()->index(row), Qt::DisplayRole).toString()));
    return texts;
}

void WindowFixture::Focus(QWidget* widget) {
    widget->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

QAction* WindowFixture::MenuItem(unsigned id) const {
    return FindMenuAction(dlg->MenuBar(), id);
}

void WindowFixture::OpenMenuOf(unsigned id) const {
    QAction* action = MenuItem(id);
    ASSERT_NE(action, nullptr);
    // Emitting aboutToShow runs whatever the item's menus do before they open, without showing any
    // popup.
    for (QObject* o : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o)) emit menu->aboutToShow();
}

bool WithPopup(const std::function<void()>& open, const std::function<void(QMenu*)>& inspect) {
    bool seen = false;
    // The timer fires only once open has entered the popup's own event loop, so the popup is
    // active by then; closing it, unless Choose already did, lets open return.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        seen = true;
        inspect(menu);
        if (menu->isVisible()) menu->close();
    });
    open();
    QApplication::processEvents();
    return seen;
}

void Choose(QMenu* menu, unsigned id) {
    // An id that is not in the menu does nothing, and the popup stays open for WithPopup to close.
    for (QAction* a : menu->actions())
        if (MenuActionId(a) == id) {
            menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
}

std::vector<std::string> ItemTexts(QMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* a : menu->actions())
        texts.push_back(a->isSeparator() ? "-"
                                         : ToAnsi(a->text()) + (a->isEnabled() ? "" : " (grayed)") +
                                               (a->isChecked() ? " (checked)" : ""));
    return texts;
}

WFontPropSheet* OpenSheet(FontItem* f) {
    auto* sheet = new WFontPropSheet(QStringLiteral("Font Properties"), f, nullptr);
    // Returns nullptr when ShowProperties reports that the sheet did not open.
    if (!sheet->ShowProperties(nullptr)) return nullptr;
    QApplication::processEvents();
    return sheet;
}

void ShowPage(WFontPropSheet* sheet, int page) {
    sheet->SetActivePage(page);
    QApplication::processEvents();
    sheet->grab(); // paints every page widget
}
