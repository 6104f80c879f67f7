// The Groups pane in the main window, dragging between panes with the mouse, and the Group Icon
// Type and Install Font Group dialogs.
#include "app/ui/QtUiPort.h"
#include "groups/groupfile.h"
#include "groups/ui/WGroupIconTypeDlg.h"
#include "groups/ui/WInstallGroupDlg.h"
#include "platform/desktopentry.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/paths.h"
#include "platform/session.h"
#include "platform/shelllink.h"
#include "resources/resource.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestImage.h"
#include "tests/support/ui/WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Main-window fixture for the Groups pane. Its helpers build groups saved as .FGP files, find tree
// nodes by label, and drive the mouse through the window handle. Going through the window handle
// makes a press, moves and a release reach whichever widget holds the capture, as during a real
// drag.
struct GroupsWindow : WindowFixture {
    GroupsWindow() { platform::EnsureSession(); }

    // Copies a real DejaVu font from the host into the image at a Windows path. The test stops
    // when the host file is missing.
    void PutDejaVu(const std::string& windowsPath, const std::string& file = "DejaVuSans.ttf") {
        auto bytes = platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/" + file);
        ASSERT_TRUE(bytes) << file;
        image.WriteFile(windowsPath, *bytes);
    }
    // Creates the group in the program folder and saves its file before it joins the application's
    // list. The window then finds it on disk and in the list alike.
    FontGroup* AddGroup(const std::string& name) {
        auto group = std::make_unique<FontGroup>(app.ProgramFolder(), name);
        SaveGroup(*group, nullptr);
        return app.m_groupList->AddTail(std::move(group));
    }
    // Saves the group again after each font, so the file on disk always holds every font added so
    // far.
    FontItem* AddToGroup(FontGroup* group, const std::string& name, FontType type, const std::string& path) {
        FontItem* font = AddFont(*group->m_pFonts, name, type, path);
        SaveGroup(*group, nullptr);
        return font;
    }
    WGroupTree* Tree() const { return dlg->GroupTree(); }
    // Finds a group node by its label, or, with a font name, that group's child font node. Returns
    // nullptr when either is missing, so an absent node fails the test's comparison rather than
    // crashing it.
    QTreeWidgetItem* Node(const std::string& group, const std::string& font = {}) const {
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = Tree()->topLevelItem(i);
            if (ToAnsi(item->text(0)) != group) continue;
            if (font.empty()) return item;
            for (int k = 0; k < item->childCount(); ++k)
                if (ToAnsi(item->child(k)->text(0)) == font) return item->child(k);
        }
        return nullptr;
    }
    // Labels of the top-level group nodes, or of one node's children, in the order the tree shows
    // them.
    std::vector<std::string> Labels(QTreeWidgetItem* parent = nullptr) const {
        std::vector<std::string> out;
        const int n = parent ? parent->childCount() : Tree()->topLevelItemCount();
        for (int i = 0; i < n; ++i)
            out.push_back(ToAnsi((parent ? parent->child(i) : Tree()->topLevelItem(i))->text(0)));
        return out;
    }
    // The in-place label editor of the current node, or nullptr when no edit is open.
    QLineEdit* Editor() const {
        return qobject_cast<QLineEdit*>(Tree()->indexWidget(Tree()->currentIndex()));
    }
    // Types a whole label and commits it with Return. The short wait lets the commit, and any
    // message box it raises, finish before the test checks.
    void TypeLabel(const std::string& ansi) {
        const QString text = FromAnsi(ansi);
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(20);
    }

    // Mouse events through the window, as the window system delivers them (the capture holds).
    QWindow* Win() const { return dlg->windowHandle(); }
    // Maps a point local to a child widget into window coordinates, as the window-level mouse
    // events expect.
    QPoint In(QWidget* w, QPoint local) const { return w->mapTo(dlg.get(), local); }
    // Centre of a list pane's row, mapped through its viewport, where the row is drawn.
    QPoint RowCenter(WFontListPane* pane, int row) const {
        return In(pane->viewport(), pane->visualRect(pane->Rows()->index(row)).center());
    }
    QPoint NodeCenter(QTreeWidgetItem* item) const {
        return In(Tree()->viewport(), Tree()->visualItemRect(item).center());
    }
    void Press(QPoint at, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(Win(), Qt::LeftButton, mods, at);
    }
    void Move(QPoint at) { QTest::mouseMove(Win(), at); }
    void Release(QPoint at) { QTest::mouseRelease(Win(), Qt::LeftButton, {}, at); }
    // Press and pull far enough for a drag to start.
    void StartDrag(QPoint from) {
        Press(from);
        // A first small move, then one well past the start distance, so the drag begins on the
        // second move.
        Move(from + QPoint(3, 0));
        Move(from + QPoint(30, 0));
        ASSERT_TRUE(dlg->Drag().m_bDragging);
    }
};

// NewGroup and newgroup2 are taken, so the new group is named NewGroup3: names compare without
// case. The same rule makes "OTHER" a duplicate of "Other".
TEST_F(GroupsWindow, NewGroupOpensTheEditorAndBadNamesReopenIt) {
    AddGroup("NewGroup");
    AddGroup("newgroup2");
    AddGroup("Other");
    Open();
    Focus(Tree());
    dlg->OnCommand(ID_FILE_NEW_GROUP);
    QApplication::processEvents();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Tree()->currentItem()->text(0), QStringLiteral("NewGroup3"));

    // A name with a colon is refused with an Error box and the editor stays open for another try.
    TypeLabel("A:B");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_NE(Editor(), nullptr);
    TypeLabel("OTHER");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "Group name already exists. Please choose a different name.");
    // A blank name raises no box; the editor just stays open.
    TypeLabel("   ");
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(Editor(), nullptr);
    TypeLabel("Fancy");
    EXPECT_EQ(Editor(), nullptr);
    // The tree sorts its groups without regard to case. The placeholder name never reaches the
    // disk; only Fancy.FGP does.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Fancy", "NewGroup", "newgroup2", "Other"}));
    EXPECT_EQ(Tree()->currentItem()->text(0), QStringLiteral("Fancy"));
    EXPECT_TRUE(image.Exists(app.ProgramFolder() + "Fancy.FGP"));
    EXPECT_FALSE(image.Exists(app.ProgramFolder() + "NewGroup3.FGP"));
    EXPECT_EQ(Editor(), nullptr);
}

// Escape abandons the edit: the group keeps its name, and the key does not close the main window.
TEST_F(GroupsWindow, EscapeInTheEditorKeepsTheName) {
    FontGroup* sans = AddGroup("Sans");
    Open();
    Focus(Tree());
    Tree()->setCurrentItem(Node("Sans"));
    dlg->OnCommand(ID_FILE_RENAME_GROUP);
    ASSERT_NE(Editor(), nullptr);
    Editor()->setText(QStringLiteral("Serif"));
    QTest::keyClick(Editor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(sans->m_strName, "Sans");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Sans"}));
    EXPECT_TRUE(dlg->isVisible());
}

// Groups sort without case, so Mono comes before sans. A font with a style is labelled
// "name,style", and fonts sort by that label.
TEST_F(GroupsWindow, NodesImagesMenusAndStatusLine) {
    FontGroup* sans = AddGroup("sans");
    AddToGroup(sans, "Zeta", FT_TRUETYPE, "C:\\F\\z.ttf");
    AddToGroup(sans, "Alpha", FT_TYPE1, "C:\\PS\\A.PFM")->m_strStyle = "bold";
    SaveGroup(*sans, nullptr);
    AddGroup("Mono");
    Open();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Mono", "sans"}));
    EXPECT_EQ(Labels(Node("sans")), (std::vector<std::string>{"Alpha,bold", "Zeta"}));
    EXPECT_FALSE(Node("sans")->icon(0).isNull());

    Focus(Tree());
    Tree()->setCurrentItem(Node("sans", "Zeta"));
    // The status line shows the selected font's path after one leading space. A group node leaves
    // just the space.
    EXPECT_EQ(dlg->Caption(IDC_STATUS)->text(), QStringLiteral(" C:\\F\\z.ttf"));
    OpenMenuOf(ID_FILE_PROPERTIES);
    EXPECT_TRUE(MenuItem(ID_FILE_PROPERTIES)->isEnabled());
    // Group-only commands are disabled on a font node; Properties is disabled on a group node.
    EXPECT_FALSE(MenuItem(ID_FILE_GROUP_ICON)->isEnabled());
    EXPECT_FALSE(MenuItem(ID_FILE_RENAME_GROUP)->isEnabled());
    Tree()->setCurrentItem(Node("Mono"));
    EXPECT_EQ(dlg->Caption(IDC_STATUS)->text(), QStringLiteral(" "));
    OpenMenuOf(ID_EDIT_PASTE);
    // Paste starts disabled because nothing has been copied yet.
    EXPECT_FALSE(MenuItem(ID_EDIT_PASTE)->isEnabled());
    EXPECT_TRUE(MenuItem(ID_EDIT_COPY)->isEnabled());
    OpenMenuOf(ID_FILE_PROPERTIES);
    EXPECT_FALSE(MenuItem(ID_FILE_PROPERTIES)->isEnabled());
    EXPECT_TRUE(MenuItem(ID_FILE_RENAME_GROUP)->isEnabled());

    // Keys send the pane's commands: Ctrl+C copies the group, Insert pastes into the other.
    Tree()->setCurrentItem(Node("sans"));
    QTest::keyClick(Tree(), Qt::Key_C, Qt::ControlModifier);
    // Copying a group puts its two fonts on the application's clipboard.
    EXPECT_EQ(app.m_clipboard->GetCount(), 2u);
    Tree()->setCurrentItem(Node("Mono"));
    QTest::keyClick(Tree(), Qt::Key_Insert);
    EXPECT_EQ(Labels(Node("Mono")), (std::vector<std::string>{"Alpha,bold", "Zeta"}));

    // Losing the focus grays the pane's items of the menu bar.
    Focus(dlg->SourcePane());
    for (unsigned id : {ID_FILE_PROPERTIES, ID_FILE_GROUP_ICON, ID_EDIT_COPY, ID_EDIT_DELETE})
        EXPECT_FALSE(MenuItem(id)->isEnabled()) << id;
}

// Two selected source rows travel in one drag. While it runs the window holds the mouse capture
// and shows a drag image 16 pixels below the pointer.
TEST_F(GroupsWindow, DraggingTwoSourceFontsOntoThePermanentPaneInstallsThem) {
    PutDejaVu("C:\\SRC\\sans.ttf");
    PutDejaVu("C:\\SRC\\bold.ttf", "DejaVuSans-Bold.ttf");
    AddFont(*app.m_sourceList, "DejaVu Sans", FT_TRUETYPE, "C:\\SRC\\sans.ttf");
    AddFont(*app.m_sourceList, "DejaVu Sans Bold", FT_TRUETYPE, "C:\\SRC\\bold.ttf");
    Open();
    WSourceList* source = dlg->SourcePane();
    source->SelectRow(0, true);
    source->SelectRow(1, true);
    // The font-change counter is read before the drop, to prove the install announced a change.
    const uint64_t before = platform::FontChangeSequence();

    StartDrag(RowCenter(source, 0));
    EXPECT_EQ(dlg->Drag().m_nSource, DRAG_FROM_SOURCE);
    EXPECT_EQ(dlg->Drag().m_dragList.size(), 2u);
    ASSERT_NE(dlg->DragImage(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), dlg.get());
    const QPoint target = In(dlg->PermPane()->viewport(), QPoint(20, 20));
    Move(target);
    EXPECT_EQ(dlg->DragImage()->pos(), dlg->mapToGlobal(target) + QPoint(0, 16));
    Release(target);
    QApplication::processEvents();

    // After the drop the drag state, the image and the capture are all gone.
    EXPECT_FALSE(dlg->Drag().m_bDragging);
    EXPECT_EQ(dlg->DragImage(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(RowTexts(dlg->PermPane()), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Bold"}));
    EXPECT_EQ(platform::FontResourceCount("C:\\SRC\\sans.ttf"), 1);
    EXPECT_EQ(platform::FontResourceCount("C:\\SRC\\bold.ttf"), 1);
    EXPECT_GT(platform::FontChangeSequence(), before);
}

// Escape ends the drag at once, clearing the drop highlight. The release that follows finds no
// drag, so the group and the permanent list stay as they were.
TEST_F(GroupsWindow, EscapeDuringADragChangesNothing) {
    AddFont(*app.m_permList, "Alpha", FT_TRUETYPE, "C:\\F\\A.TTF");
    AddGroup("Sans");
    Open();
    dlg->PermPane()->SelectRow(0, true);
    StartDrag(RowCenter(dlg->PermPane(), 0));
    Move(NodeCenter(Node("Sans")));
    EXPECT_EQ(Tree()->DropHighlight(), Node("Sans"));
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->Drag().m_bDragging);
    EXPECT_EQ(dlg->DragImage(), nullptr);
    EXPECT_EQ(Tree()->DropHighlight(), nullptr);
    Release(NodeCenter(Node("Sans")));
    EXPECT_TRUE(app.m_groupList->GetAt(0)->m_pFonts->IsEmpty());
    EXPECT_EQ(app.m_permList->GetCount(), 1u);
    EXPECT_TRUE(ui.boxes.empty());
}

// The release that follows Esc belongs to the cancelled drag: the pane under the pointer (or the
// one the press began on) must not take it as a click of its own.
TEST_F(GroupsWindow, ReleaseAfterACancelledDragLeavesTheStatusLine) {
    AddFont(*app.m_permList, "Alpha", FT_TRUETYPE, "C:\\F\\A.TTF");
    AddFont(*app.m_permList, "Beta", FT_TRUETYPE, "C:\\F\\B.TTF");
    FontGroup* sans = AddGroup("Sans");
    AddToGroup(sans, "Kept", FT_TRUETYPE, "C:\\F\\kept.ttf");
    AddGroup("Serif");
    Open();
    Tree()->expandAll();
    // Each case selects what it drags, checks the status line, drags, cancels with Esc, and
    // releases somewhere else. The status line must keep the text it had before the drag.
    const struct {
        const char* what;
        std::function<QPoint()> press;   // after selecting what is dragged
        std::function<QPoint()> release; // where the button comes up after Esc
        QString status;
    } cases[] = {
        {"permanent row, released on an empty part of the Temporarily Installed pane",
         [&] {
             // Press and release first, to make Alpha the selected row before the drag starts from
             // it.
             Press(RowCenter(dlg->PermPane(), 0));
             Release(RowCenter(dlg->PermPane(), 0));
             return RowCenter(dlg->PermPane(), 0);
         },
         [&] { return In(dlg->TempPane()->viewport(), QPoint(20, 20)); }, QStringLiteral(" C:\\F\\A.TTF")},
        {"permanent row, released where it was pressed",
         [&] {
             Press(RowCenter(dlg->PermPane(), 1));
             Release(RowCenter(dlg->PermPane(), 1));
             return RowCenter(dlg->PermPane(), 1);
         },
         [&] { return RowCenter(dlg->PermPane(), 1); }, QStringLiteral(" C:\\F\\B.TTF")},
        {"group font, released on another group",
         [&] {
             Focus(Tree());
             Tree()->setCurrentItem(Node("Sans", "Kept"));
             return NodeCenter(Node("Sans", "Kept"));
         },
         [&] { return NodeCenter(Node("Serif")); }, QStringLiteral(" C:\\F\\kept.ttf")},
        {"group, released where it was pressed",
         [&] {
             Focus(Tree());
             Tree()->setCurrentItem(Node("Serif"));
             return NodeCenter(Node("Serif"));
         },
         [&] { return NodeCenter(Node("Serif")); }, QStringLiteral(" ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint from = c.press();
        ASSERT_EQ(dlg->Caption(IDC_STATUS)->text(), c.status);
        StartDrag(from);
        Move(c.release());
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
        EXPECT_FALSE(dlg->Drag().m_bDragging);
        Release(c.release());
        QApplication::processEvents();
        EXPECT_EQ(dlg->Caption(IDC_STATUS)->text(), c.status);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        // Waits past the double-click interval, so the next click cannot pair with this release
        // into a double-click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        EXPECT_EQ(Editor(), nullptr); // no label editor opened by the release
        // The next click is an ordinary click again.
        Press(RowCenter(dlg->PermPane(), 0));
        Release(RowCenter(dlg->PermPane(), 0));
        EXPECT_EQ(dlg->Caption(IDC_STATUS)->text(), QStringLiteral(" C:\\F\\A.TTF"));
    }
    // Nothing was moved by any of the cancelled drags.
    EXPECT_EQ(app.m_permList->GetCount(), 2u);
    EXPECT_EQ(sans->m_pFonts->GetCount(), 1u);
}

// A drop is aimed at groups only. The highlight set over a group survives a move onto an empty
// part of the pane, and the release there adds the font to that group. The group's labels are
// re-sorted after the drop: Beta before Kept.
TEST_F(GroupsWindow, DropOnTheGroupsPaneHighlightsGroupsOnlyAndAddsToTheGroup) {
    FontGroup* sans = AddGroup("Sans");
    AddToGroup(sans, "Kept", FT_TRUETYPE, "C:\\F\\kept.ttf");
    PutDejaVu("C:\\SRC\\B.TTF");
    AddFont(*app.m_sourceList, "Beta", FT_TRUETYPE, "C:\\SRC\\B.TTF");
    Open();
    Tree()->expandAll();
    dlg->SourcePane()->SelectRow(0, true);
    StartDrag(RowCenter(dlg->SourcePane(), 0));
    Move(NodeCenter(Node("Sans", "Kept")));
    EXPECT_EQ(Tree()->DropHighlight(), nullptr); // font nodes are never highlighted
    Move(NodeCenter(Node("Sans")));
    EXPECT_EQ(Tree()->DropHighlight(), Node("Sans"));
    // Leaving the group keeps the highlight; the drop lands on it.
    const QPoint empty = In(Tree()->viewport(), QPoint(30, Tree()->viewport()->height() / 2));
    Move(empty);
    EXPECT_EQ(Tree()->DropHighlight(), Node("Sans"));
    Release(empty);
    EXPECT_EQ(Labels(Node("Sans")), (std::vector<std::string>{"Beta", "Kept"}));
    EXPECT_EQ(sans->m_pFonts->GetCount(), 2u);
    EXPECT_EQ(Tree()->DropHighlight(), nullptr);
}

// During a drop two rows must not both look selected: the drop target has a look of its own.
TEST_F(GroupsWindow, DropHighlightLooksUnlikeTheSelection) {
    for (const char* name : {"Alpha", "Beta", "Gamma"}) AddGroup(name);
    AddFont(*app.m_sourceList, "Beta", FT_TRUETYPE, "C:\\SRC\\B.TTF");
    Open();
    Focus(Tree());
    Tree()->setCurrentItem(Node("Alpha"));
    dlg->SourcePane()->SelectRow(0, true);
    StartDrag(RowCenter(dlg->SourcePane(), 0));
    Move(NodeCenter(Node("Beta")));
    ASSERT_EQ(Tree()->DropHighlight(), Node("Beta"));

    const QImage shot = Tree()->viewport()->grab().toImage();
    // Each row's colour a little inside its right end, clear of label and icon.
    const auto background = [&](const char* group) {
        const QRect r = Tree()->visualItemRect(Node(group));
        return shot.pixelColor(QPoint(r.right() - 4, r.center().y()));
    };
    const auto frame = [&](const char* group) {
        const QRect r = Tree()->visualItemRect(Node(group));
        return shot.pixelColor(QPoint(r.right() - 4, r.top()));
    };
    const QColor selected = background("Alpha"), drop = background("Beta"), plain = background("Gamma");
    EXPECT_NE(drop, selected);
    EXPECT_NE(drop, plain);
    EXPECT_NE(selected, plain);
    EXPECT_NE(frame("Beta"), drop); // framed
    // Esc and the release remove the drop look together with the drag.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    Release(NodeCenter(Node("Beta")));
    QApplication::processEvents();
    // Gone with the drag.
    EXPECT_EQ(Tree()->viewport()->grab().toImage().pixelColor(
                  QPoint(Tree()->visualItemRect(Node("Beta")).right() - 4,
                         Tree()->visualItemRect(Node("Beta")).center().y())),
              plain);
}

// Thirty groups overflow the pane, so it can scroll. Each move within a few pixels of the bottom
// scrolls down by one line, even a move of a single pixel. Moves in the middle leave the position
// alone, and a move near the top scrolls back up by one line.
TEST_F(GroupsWindow, DraggingNearTheEdgesScrollsOneLinePerMove) {
    for (int i = 0; i < 30; ++i) AddGroup("Group" + std::to_string(100 + i));
    AddFont(*app.m_sourceList, "Beta", FT_TRUETYPE, "C:\\SRC\\B.TTF");
    Open();
    QScrollBar* bar = Tree()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3);
    dlg->SourcePane()->SelectRow(0, true);
    StartDrag(RowCenter(dlg->SourcePane(), 0));
    const int height = Tree()->viewport()->height();
    const QPoint nearBottom = In(Tree()->viewport(), QPoint(30, height - 5));
    Move(nearBottom);
    EXPECT_EQ(bar->value(), 1);
    Move(nearBottom + QPoint(1, 0));
    EXPECT_EQ(bar->value(), 2);
    Move(In(Tree()->viewport(), QPoint(30, height / 2)));
    EXPECT_EQ(bar->value(), 2);
    Move(In(Tree()->viewport(), QPoint(30, 3)));
    EXPECT_EQ(bar->value(), 1);
    // Escape ends the drag, leaving no capture behind.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
}

// With m_nViewType set to 4, dragging the group carries one of its two fonts, and only DejaVu Sans
// lands in the permanent pane.
TEST_F(GroupsWindow, DraggedGroupInstallsOnlyTheShownFontsAndOnTheDesktopMakesAnIcon) {
    PutDejaVu("C:\\SRC\\sans.ttf");
    FontGroup* mixed = AddGroup("Mixed");
    AddToGroup(mixed, "DejaVu Sans", FT_TRUETYPE, "C:\\SRC\\sans.ttf");
    AddToGroup(mixed, "Times", FT_TYPE1, "C:\\PS\\TIB.PFM");
    app.m_nViewType = 4;
    Open();
    StartDrag(NodeCenter(Node("Mixed")));
    EXPECT_EQ(dlg->Drag().m_nSource, DRAG_FROM_GROUPS);
    EXPECT_EQ(dlg->Drag().m_pDragGroup, mixed);
    EXPECT_EQ(dlg->Drag().m_dragList.size(), 1u);
    const QPoint perm = In(dlg->PermPane()->viewport(), QPoint(10, 10));
    Move(perm);
    Release(perm);
    EXPECT_EQ(RowTexts(dlg->PermPane()), (std::vector<std::string>{"DejaVu Sans"}));

    // Released outside every window of the program: the desktop.
    StartDrag(NodeCenter(Node("Mixed")));
    // A point above and left of the window lies outside every window of the program, so the
    // release goes to the desktop. There it writes Mixed.LNK with /Q and the group's file as
    // target.
    Move(QPoint(-40, -40));
    Release(QPoint(-40, -40));
    auto link = platform::ReadShellLink("C:\\WINDOWS\\Desktop\\Mixed.LNK");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->arguments, "/Q");
    EXPECT_EQ(link->target, mixed->m_strPath);
}

// A Ctrl-drag of a group hands the system a shortcut and leaves both files on the clipboard. The
// program's own drag never starts, and the current node stays Sans.
TEST_F(GroupsWindow, CtrlDragOfAGroupCarriesItsShortcutAndPutsItOnTheClipboard) {
    AddGroup("Sans");
    Open();
    Tree()->setCurrentItem(Node("Sans"));
    const QPoint at = NodeCenter(Node("Sans"));
    // The drag runs its own loop; Escape ends it.
    QTimer::singleShot(50, Tree(), [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    Press(at, Qt::ControlModifier);
    QTest::mouseMove(Win(), at + QPoint(30, 0));
    QApplication::processEvents();
    EXPECT_TRUE(Tree()->currentItem() == Node("Sans"));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->urls().size(), 2);
    // The shortcut is written under C:\WINDOWS\TEMP in the image, and the clipboard holds the host
    // path of that file.
    const auto host = platform::HostPath("C:\\WINDOWS\\TEMP\\Sans.LNK");
    ASSERT_TRUE(host);
    EXPECT_EQ(data->urls()[0].toLocalFile().toStdString(), *host);
    // and a launcher of it, for a Linux desktop or file manager
    EXPECT_EQ(data->urls()[1].toLocalFile().toStdString(),
              *platform::HostPath("C:\\WINDOWS\\TEMP") + "/Sans.desktop");
    EXPECT_EQ(platform::ReadShellLink("C:\\WINDOWS\\TEMP\\Sans.LNK")->arguments, "/Q");
    EXPECT_FALSE(dlg->Drag().m_bDragging);
}

TEST_F(GroupsWindow, CreateGroupIconWithInstallTemporarilyWritesTheShortcut) {
    AddGroup("Sans");
    Open();
    Focus(dlg->SourcePane()); // the command goes to the Groups pane whatever has the focus
    Tree()->setCurrentItem(Node("Sans"));
    // The queued answer 2 means Install Temporarily, which writes the shortcut with /T.
    ui.iconTypeAnswers = {2};
    dlg->OnCommand(ID_FILE_GROUP_ICON);
    auto link = platform::ReadShellLink("C:\\WINDOWS\\Desktop\\Sans.LNK");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->arguments, "/T");
    EXPECT_EQ(link->description, "Shortcut toSans");
}

// The type dialog from the keyboard, as in any dialog: the radio group is one tab stop at the
// checked button, and the arrow keys move the check round the group in template order (Ask before
// Installing, Install Permanently, Install Temporarily). The dialog opens with the focus on the
// checked "Install Temporarily"; Tab from there goes on to OK, where Down moves to Cancel.
TEST_F(GroupsWindow, GroupIconTypeFromTheKeyboard) {
    AddGroup("Sans");
    Open();
    Tree()->setCurrentItem(Node("Sans"));
    // Key and modifier pairs. Backtab goes with Shift, as a real Shift+Tab arrives.
    const auto tab = std::pair(Qt::Key_Tab, Qt::NoModifier);
    const auto backTab = std::pair(Qt::Key_Backtab, Qt::ShiftModifier);
    const auto up = std::pair(Qt::Key_Up, Qt::NoModifier);
    const auto down = std::pair(Qt::Key_Down, Qt::NoModifier);
    const auto enter = std::pair(Qt::Key_Return, Qt::NoModifier);
    const struct {
        const char* what;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        const char* focusBeforeEnter; // object name
        const char* arguments;        // nullptr: no icon
    } cases[] = {
        {"Enter at once", {enter}, "ctl1031", "/T"},
        {"Up moves the check", {up, enter}, "ctl1032", "/P"},
        {"Down wraps round to the first", {down, enter}, "ctl1033", "/Q"},
        {"Down twice", {down, down, enter}, "ctl1032", "/P"},
        {"Tab round the dialog lands on the checked button",
         {tab, tab, tab, tab, up, enter},
         "ctl1032",
         "/P"},
        {"Shift+Tab from OK lands on the checked button", {tab, backTab, up, enter}, "ctl1032", "/P"},
        {"Tab leaves the group for OK", {tab, enter}, "ctl1", "/T"},
        {"Down on OK goes to Cancel", {tab, down, enter}, "ctl2", nullptr},
    };
    const std::string shortcut = "C:\\WINDOWS\\Desktop\\Sans.LNK";
    for (const auto& c : cases) {
        // Deletes the shortcut before each case, so a file left by an earlier case cannot pass a
        // case that should write none.
        platform::DeleteFile(shortcut);
        std::string focus;
        // Runs once the modal dialog's loop is going. It records the focused control's object name
        // just before Return, then sends each key to the dialog's window.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            QApplication::processEvents();
            for (const auto& [key, modifiers] : c.keys) {
                if (key == Qt::Key_Return && QApplication::focusWidget())
                    focus = QApplication::focusWidget()->objectName().toStdString();
                QTest::keyClick(modal->windowHandle(), key, modifiers);
            }
        });
        // Runs the real dialog modally while the timer types the keys. Its result becomes the
        // fixture's queued answer, which OnCommand then takes.
        ui.iconTypeAnswers = {QtUiPort().GroupIconTypeDialog()};
        dlg->OnCommand(ID_FILE_GROUP_ICON);
        EXPECT_EQ(focus, c.focusBeforeEnter) << c.what;
        auto link = platform::ReadShellLink(shortcut);
        // Cancel leaves no shortcut, so the link must be absent.
        if (!c.arguments) {
            EXPECT_FALSE(link) << c.what;
            continue;
        }
        ASSERT_TRUE(link) << c.what;
        EXPECT_EQ(link->arguments, c.arguments) << c.what;
    }
}

// On a fresh default image with the sample fonts, an icon made with "Install Temporarily" is a
// shortcut on the desktop that installs the group when the shell opens it.
TEST_F(GroupsWindow, IconOpenedByTheShellInstallsTheGroupTemporarily) {
    // Skipped unless fontforge and the Liberation fonts are on the host, since the sample script
    // needs both.
    if (std::system("command -v fontforge >/dev/null 2>&1") != 0 ||
        !std::filesystem::exists("/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf"))
        GTEST_SKIP() << "fontforge-nox or the Debian font packages are missing";
    const std::string tool = std::string(TYPESTOW_BINARY_DIR) + "/typestow-system";
    // Fills the image with the sample fonts through the system tool. The image is then opened
    // again so the program sees the new files.
    ASSERT_EQ(std::system(("TYPESTOW_SYSTEM_TOOL='" + tool + "' bash '" + TYPESTOW_SOURCE_DIR +
                           "/scripts/sample-fonts.sh' '" + image.Root() + "' >/dev/null")
                              .c_str()),
              0);
    ASSERT_TRUE(platform::OpenImage(image.Root()));
    FontGroup* group = AddGroup("Samples");
    AddToGroup(group, "DejaVu Serif Italic", FT_TRUETYPE, "D:\\FONTS\\DejaVuSerif-Italic.ttf");
    AddToGroup(group, "Liberation Mono Bold", FT_TRUETYPE, "D:\\FONTS\\LiberationMono-Bold.ttf");
    Open();
    Tree()->setCurrentItem(Node("Samples"));
    ui.iconTypeAnswers = {2};
    dlg->OnCommand(ID_FILE_GROUP_ICON);
    const std::string shortcut = "C:\\WINDOWS\\Desktop\\Samples.LNK";
    ASSERT_TRUE(image.Exists(shortcut));

    // Opens the shortcut the way the shell would, through the system tool with the console UI, and
    // collects its output and exit status.
    const std::string command =
        "TYPESTOW_UI=console '" + tool + "' --root '" + image.Root() + "' open '" + shortcut + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << output;
    }
    EXPECT_NE(output.find("Selected Fonts have been installed successfully"), std::string::npos) << output;
    // The temporary install activates the copies in TempFont; the D:\FONTS originals stay
    // inactive.
    const std::string tempFont = app.ProgramFolder() + "TempFont\\";
    EXPECT_EQ(platform::FontResourceCount(tempFont + "DejaVuSerif-Italic.ttf"), 1);
    EXPECT_EQ(platform::FontResourceCount(tempFont + "LiberationMono-Bold.ttf"), 1);
    // Installed temporarily: nothing was registered.
    EXPECT_EQ(platform::FontResourceCount("D:\\FONTS\\DejaVuSerif-Italic.ttf"), 0);
}

// With the image's desktop launchers on, the icon also lands on the user's desktop as a launcher;
// the launcher's command line installs the group just as the shortcut does.
TEST_F(GroupsWindow, LauncherOnTheUserDesktopInstallsTheGroupAsTheShortcutDoes) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"))
        GTEST_SKIP() << "fonts-dejavu-core is missing";
    // HOME and the configuration folder point into a temporary directory, so the launcher is
    // written there and not to the real desktop.
    TempDir home;
    ScopedEnv env;
    env.Set("HOME", home.Path());
    env.Set("XDG_CONFIG_HOME", home.Path() + "/config");
    env.Set("TYPESTOW_SYSTEM_TOOL", std::string(TYPESTOW_BINARY_DIR) + "/typestow-system");
    ASSERT_TRUE(platform::CurrentImage().SetHostFlag("DesktopLaunchers", true));
    PutDejaVu("D:\\FONTS\\DejaVuSerif.ttf", "DejaVuSerif.ttf");
    FontGroup* group = AddGroup("My Serif");
    AddToGroup(group, "DejaVu Serif", FT_TRUETYPE, "D:\\FONTS\\DejaVuSerif.ttf");
    Open();
    Tree()->setCurrentItem(Node("My Serif"));
    ui.iconTypeAnswers = {2};
    dlg->OnCommand(ID_FILE_GROUP_ICON);
    const std::string launcher = home.Path() + "/Desktop/My Serif.desktop";
    ASSERT_TRUE(std::filesystem::exists(launcher));
    // The launcher is checked against the desktop entry rules only when the validator is
    // installed.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("desktop-file-validate '" + launcher + "'").c_str()), 0);
    }

    const std::string text = *platform::host::ReadFile(launcher);
    // Six is the length of "\nExec=", so at is the first character of the command.
    const size_t at = text.find("\nExec=") + 6;
    // Splits the Exec value by the desktop entry quoting rules into separate arguments.
    auto argv = platform::desktop::SplitExecLine(text.substr(at, text.find('\n', at) - at));
    ASSERT_TRUE(argv);
    std::string command = "TYPESTOW_UI=console";
    // Each argument is wrapped in single quotes for the shell, and a quote inside it becomes '\''.
    // For example, it's becomes 'it'\''s'.
    for (const std::string& arg : *argv) {
        command += " '";
        for (char c : arg) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "'";
    }
    std::string output;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << output;
    }
    EXPECT_NE(output.find("Selected Fonts have been installed successfully"), std::string::npos) << output;
    EXPECT_EQ(platform::FontResourceCount(app.ProgramFolder() + "TempFont\\DejaVuSerif.ttf"), 1);
    EXPECT_EQ(platform::FontResourceCount("D:\\FONTS\\DejaVuSerif.ttf"), 0);
}

// The dialogs.

struct GroupDialogs : WindowFixture {
    // Three fonts share one file path; only their names matter here. Gamma is listed as
    // temporarily installed and Alpha as permanently installed, which gives the rows different
    // states.
    GroupDialogs() {
        for (const char* name : {"Gamma", "Alpha", "beta"})
            AddFont(*group.m_pFonts, name, FT_TRUETYPE, "C:\\F\\x.ttf");
        AddFont(*app.m_tempList, "Gamma");
        AddFont(*app.m_permList, "Alpha");
    }
    FontGroup group;
};

// A fresh dialog per case, each closed with Return. No click gives mode 2; clicking Permanent, Ask
// or Temporary gives 1, 3 or 2.
TEST_F(GroupDialogs, GroupIconTypeStartsOnInstallTemporarily) {
    const struct {
        unsigned click; // 0: none
        int mode;
    } cases[] = {{0, 2}, {IDC_ICON_PERMANENT, 1}, {IDC_ICON_ASK, 3}, {IDC_ICON_TEMPORARY, 2}};
    for (const auto& c : cases) {
        WGroupIconTypeDlg dialog;
        dialog.Create();
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Group Icon Type"));
        auto* temporary = qobject_cast<QRadioButton*>(dialog.GetDlgItem(IDC_ICON_TEMPORARY));
        ASSERT_NE(temporary, nullptr);
        EXPECT_TRUE(temporary->isChecked());
        // Clicks 5 pixels into the control, on its radio indicator.
        if (c.click) QTest::mouseClick(dialog.GetDlgItem(c.click), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), IDOK_BUTTON) << c.click;
        EXPECT_EQ(dialog.m_nIconType, c.mode) << c.click;
    }
}

// Rows are sorted by label and the first is selected; the list allows extended selection.
TEST_F(GroupDialogs, InstallGroupListsStatesAndSelectsTheFirst) {
    WInstallGroupDlg dialog(InstallGroupRequestOf(group));
    dialog.Create();
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Install Font Group"));
    EXPECT_EQ(qobject_cast<QLabel*>(dialog.GetDlgItem(IDC_GROUP_NAME))->text(),
              QStringLiteral("Fonts in Group : "));
    QTreeWidget* list = dialog.FontList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Alpha [TTF]"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("beta [TTF]"));
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("Gamma [TTF]"));
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    EXPECT_FALSE(list->topLevelItem(1)->isSelected());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Enter presses Add Temp with the first font.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), IDOK_BUTTON);
    // The sole selected row, Alpha, is font 1 in the group's file order.
    const auto choice = dialog.Choice(dialog.result());
    EXPECT_EQ(choice.result, platform::kIdOk);
    EXPECT_EQ(choice.installMode, 2);
    EXPECT_EQ(choice.selected, (std::vector<size_t>{1}));
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems()[0]->text(0), QStringLiteral("Alpha [TTF]"));
}

// One dialog per button. Select All with Add Perm returns every font in row order, {1, 2, 0}.
TEST_F(GroupDialogs, InstallGroupButtons) {
    {
        WInstallGroupDlg dialog(InstallGroupRequestOf(group));
        dialog.Create();
        dialog.show();
        dialog.OnCommand(ID_GRP_SELECT_ALL);
        dialog.OnCommand(IDC_ADD_PERM);
        const auto choice = dialog.Choice(dialog.result());
        EXPECT_EQ(choice.installMode, 1);
        EXPECT_EQ(choice.selected, (std::vector<size_t>{1, 2, 0}));
    }
    {
        WInstallGroupDlg dialog(InstallGroupRequestOf(group));
        dialog.Create();
        dialog.show();
        // With the selection cleared, Add Temp still answers OK, with an empty list of fonts.
        dialog.FontList()->clearSelection();
        dialog.OnCommand(IDC_ADD_TEMP);
        const auto choice = dialog.Choice(dialog.result());
        EXPECT_EQ(choice.result, platform::kIdOk);
        EXPECT_TRUE(choice.selected.empty());
    }
    {
        WInstallGroupDlg dialog(InstallGroupRequestOf(group));
        dialog.Create();
        dialog.show();
        QTest::mouseClick(dialog.GetDlgItem(IDC_LAUNCH), Qt::LeftButton);
        EXPECT_EQ(dialog.Choice(dialog.result()).result, platform::kIdLaunch);
    }
    {
        WInstallGroupDlg dialog(InstallGroupRequestOf(group));
        dialog.Create();
        dialog.show();
        // Closing the dialog without a button answers Cancel.
        dialog.reject();
        EXPECT_EQ(dialog.Choice(dialog.result()).result, platform::kIdCancel);
    }
}

// WithPopup runs the first callback, then passes the menu it opened to the second. Choosing Select
// All from the menu selects all three rows.
TEST_F(GroupDialogs, TheListsContextMenuHoldsSelectAll) {
    WInstallGroupDlg dialog(InstallGroupRequestOf(group));
    dialog.Create();
    dialog.show();
    QTreeWidget* list = dialog.FontList();
    std::vector<std::string> texts;
    EXPECT_TRUE(WithPopup([&] { dialog.ShowControlMenu(list, list->mapToGlobal(QPoint(5, 5)), false); },
                          [&](QMenu* menu) {
                              texts = ItemTexts(menu);
                              Choose(menu, ID_GRP_SELECT_ALL);
                          }));
    EXPECT_EQ(texts, (std::vector<std::string>{"Select &All", "-", "&What's This?"}));
    EXPECT_EQ(list->selectedItems().size(), 3);
    // From the keyboard, Shift+F10 opens the same menu.
    std::vector<std::string> fromKeys;
    EXPECT_TRUE(WithPopup([&] { QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); },
                          [&](QMenu* menu) { fromKeys = ItemTexts(menu); }));
    EXPECT_EQ(fromKeys, texts);
}

// QtUiPort shows the dialog modally. A timer presses Return on the focused control, which gives
// Add Temp with the first row, Alpha, whose file index is 1.
TEST_F(GroupDialogs, TheQtPortRunsTheDialogModally) {
    QtUiPort port;
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
    });
    const auto choice = port.InstallGroupDialog(InstallGroupRequestOf(group));
    EXPECT_EQ(choice.result, platform::kIdOk);
    EXPECT_EQ(choice.selected, (std::vector<size_t>{1}));
}

} // namespace
