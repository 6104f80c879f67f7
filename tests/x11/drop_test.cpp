// Drops released over windows of other X clients: only the desktop takes a dragged group, and a
// window of another program in front of a pane takes nothing. On Windows NT images the Ctrl-drag
// of a group drops its file on the Program Manager group window under the pointer.
#include "app/ui/QtUiPort.h"
#include "groups/groupfile.h"
#include "platform/hostfs.h"
#include "platform/progman.h"
#include "platform/session.h"
#include "platform/shelllink.h"
#include "tests/support/ui/WindowFixture.h"
#include "tests/x11/XServer.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A window of another X client, there for the life of the object.
class ForeignWindow {
public:
    // Forks the helper with its standard input and output on two pipes, then blocks until it
    // prints the window id on one line. An id of 0 marks the window as not mapped. That happens
    // when a pipe cannot be made, or when exec fails and the child exits 127 and so prints
    // nothing.
    ForeignWindow(QRect r, bool desktop = false) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            // The rectangle is passed as four decimal arguments; "desktop" follows only when
            // asked, and otherwise the null pointer ends the argument list early.
            const std::string x = std::to_string(r.x()), y = std::to_string(r.y());
            const std::string w = std::to_string(r.width()), h = std::to_string(r.height());
            ::execl(FOREIGN_WINDOW, FOREIGN_WINDOW, x.c_str(), y.c_str(), w.c_str(), h.c_str(),
                    desktop ? "desktop" : static_cast<char*>(nullptr), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        // The write end of the child's stdin stays open, because the helper keeps its window until
        // its input closes; so the window lasts as long as this object.
        m_stdin = in[1];
        std::string line;
        char ch;
        while (::read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
        ::close(out[0]);
        m_id = line.empty() ? 0 : std::stoul(line);
    }
    ~ForeignWindow() {
        // Closing stdin makes the helper disconnect and exit, and waitpid then reaps it.
        if (m_stdin >= 0) ::close(m_stdin);
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
    }
    bool Mapped() const { return m_id != 0; }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    unsigned long m_id = 0;
};

struct XDrop : WindowFixture {
    explicit XDrop(bool nt = false) : WindowFixture(nt) {}
    void SetUp() override {
        // Without the private X server there are no other clients' windows to drop on, so the test
        // is skipped rather than failed.
        if (!XServerRunning()) GTEST_SKIP() << "Xvfb could not be started";
        platform::EnsureSession();
    }
    FontGroup* AddGroup(const std::string& name) {
        // The group is saved to its file before it is listed, so a drop has a group file to link
        // or add.
        auto group = std::make_unique<FontGroup>(app.ProgramFolder(), name);
        SaveGroup(*group, nullptr);
        return app.m_groupList->AddTail(std::move(group));
    }
    // The main window at the top left corner of the screen.
    void OpenAtCorner() {
        dlg = std::make_unique<WFontMgrDlg>();
        dlg->move(0, 0);
        dlg->show();
        // The window must be exposed before its geometry is read and points are mapped to global
        // coordinates.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        QApplication::processEvents();
    }
    WGroupTree* Tree() const { return dlg->GroupTree(); }
    QTreeWidgetItem* Group(const std::string& name) const {
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            if (ToAnsi(Tree()->topLevelItem(i)->text(0)) == name) return Tree()->topLevelItem(i);
        return nullptr;
    }
    QPoint Global(QWidget* w, QPoint local) const { return w->mapToGlobal(local); }
    QPoint GroupCenter(const std::string& name) const {
        return Global(Tree()->viewport(), Tree()->visualItemRect(Group(name)).center());
    }
    // Mouse events at global points, through the main window as the window system delivers them.
    QWindow* Win() const { return dlg->windowHandle(); }
    // Turns a global point into one relative to the main window's origin; with the origin at
    // (5,25), global (400,300) becomes (395,275). Points beyond the window give coordinates
    // outside its size.
    QPoint Local(QPoint global) const { return global - dlg->mapToGlobal(QPoint(0, 0)); }
    void Press(QPoint global) { QTest::mousePress(Win(), Qt::LeftButton, {}, Local(global)); }
    void Move(QPoint global) { QTest::mouseMove(Win(), Local(global)); }
    void Release(QPoint global) { QTest::mouseRelease(Win(), Qt::LeftButton, {}, Local(global)); }
    void DragTo(QPoint from, QPoint to) {
        Press(from);
        // Moves of 3 and then 30 pixels to the right start the drag; the assert checks that it
        // began before the pointer goes to the target.
        Move(from + QPoint(3, 0));
        Move(from + QPoint(30, 0));
        ASSERT_TRUE(dlg->Drag().m_bDragging);
        Move(to);
        Release(to);
        QApplication::processEvents();
        // Whatever the target, the drag must have ended after release, so the next DragTo starts a
        // new one.
        ASSERT_FALSE(dlg->Drag().m_bDragging);
    }
    bool Shortcut(const std::string& group) const {
        // A drop on the desktop shows up as a shortcut file, named after the group, in the image's
        // Desktop folder.
        return platform::ReadShellLink("C:\\WINDOWS\\Desktop\\" + group + ".LNK").has_value();
    }
};

TEST_F(XDrop, GroupOverAnotherProgramsWindowMakesNoIconOverTheRootOneThatAsks) {
    AddGroup("Sans");
    OpenAtCorner();
    const QRect mine = dlg->frameGeometry();
    // The other window starts 100 pixels right of the main window's frame, so no part of the main
    // window is under it.
    const QRect other(mine.right() + 100, 100, 300, 300);
    ForeignWindow foreign(other);
    ASSERT_TRUE(foreign.Mapped());

    DragTo(GroupCenter("Sans"), other.center());
    EXPECT_FALSE(Shortcut("Sans"));
    EXPECT_TRUE(ui.boxes.empty());
    // Just outside it: the root window, the desktop.
    DragTo(GroupCenter("Sans"), other.bottomRight() + QPoint(20, 20));
    auto link = platform::ReadShellLink("C:\\WINDOWS\\Desktop\\Sans.LNK");
    ASSERT_TRUE(link);
    // The shortcut made by the desktop drop has /Q as its arguments.
    EXPECT_EQ(link->arguments, "/Q");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(XDrop, AWindowThatDrawsTheDesktopTakesTheIcon) {
    AddGroup("Sans");
    // Below everything, as a desktop is.
    ForeignWindow desktop(QRect(0, 0, 1280, 1024), true);
    ASSERT_TRUE(desktop.Mapped());
    OpenAtCorner();
    const QRect mine = dlg->frameGeometry();
    const QRect other(mine.right() + 100, 100, 300, 300);
    ForeignWindow foreign(other);
    ASSERT_TRUE(foreign.Mapped());

    DragTo(GroupCenter("Sans"), other.center());
    EXPECT_FALSE(Shortcut("Sans"));
    // This point, 100 pixels below the other window, is over the desktop-typed window rather than
    // the bare root, and the shortcut is still made.
    DragTo(GroupCenter("Sans"), QPoint(other.left(), other.bottom() + 100));
    EXPECT_TRUE(Shortcut("Sans"));
}

TEST_F(XDrop, AnotherProgramsWindowInFrontOfAPaneTakesTheDrop) {
    FontGroup* sans = AddGroup("Sans");
    auto bytes = platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(bytes);
    image.WriteFile("C:\\SRC\\B.TTF", *bytes);
    AddFont(*app.m_sourceList, "Beta", FT_TRUETYPE, "C:\\SRC\\B.TTF");
    OpenAtCorner();
    dlg->SourcePane()->SelectRow(0, true);
    const QPoint from = Global(dlg->SourcePane()->viewport(),
                               dlg->SourcePane()->visualRect(dlg->SourcePane()->Rows()->index(0)).center());
    // The other window covers the Groups pane below its first row.
    const QRect pane(Global(Tree()->viewport(), QPoint(0, 0)), Tree()->viewport()->size());
    const QPoint group = GroupCenter("Sans");
    // The foreign window starts 20 pixels below the Sans row's centre and reaches 5 pixels past
    // the pane on each side. The Sans row stays visible, while the point 40 pixels below its
    // centre is covered.
    ForeignWindow foreign(QRect(pane.left() - 5, group.y() + 20, pane.width() + 10, pane.height()));
    ASSERT_TRUE(foreign.Mapped());

    Press(from);
    Move(from + QPoint(3, 0));
    Move(from + QPoint(30, 0));
    ASSERT_TRUE(dlg->Drag().m_bDragging);
    Move(group);
    // While the pointer is over the visible row, the tree highlights Sans as the drop target.
    EXPECT_EQ(Tree()->DropHighlight(), Group("Sans"));
    const QPoint covered(group.x(), group.y() + 40);
    Move(covered);
    Release(covered);
    QApplication::processEvents();
    // Released over the foreign window, the drop adds nothing to the group, even though the tree
    // lies beneath that point.
    EXPECT_TRUE(sans->m_pFonts->IsEmpty());

    // The same drag released on the uncovered row adds the font, which shows that the covering
    // window alone kept the earlier drop out.
    DragTo(from, group);
    EXPECT_EQ(sans->m_pFonts->GetCount(), 1u);
}

struct NtXDrop : XDrop {
    NtXDrop() : XDrop(true) {}
    // Ctrl-drags the group and ends the drag at a screen point, or with Esc there.
    void CtrlDragTo(const std::string& group, QPoint global, bool escape = false) {
        // The group is made current first, so the Ctrl-drag starts from it.
        Tree()->setCurrentItem(Group(group));
        const QPoint at = GroupCenter(group);
        // The drag runs its own loop; the timer ends it.
        QTimer::singleShot(50, Tree(), [this, global, escape] {
            Move(global);
            if (escape)
                QTest::keyClick(Tree(), Qt::Key_Escape);
            else
                Release(global);
        });
        // The press and move come after the timer is queued, because the drag's loop may not
        // return until the timer has released or cancelled it.
        QTest::mousePress(Win(), Qt::LeftButton, Qt::ControlModifier, Local(at));
        QTest::mouseMove(Win(), Local(at + QPoint(30, 0)));
        QApplication::processEvents();
    }
    static std::vector<std::vector<std::string>> Items() {
        std::vector<std::vector<std::string>> items;
        // Each group's item list in store order, so an expectation reads as {Startup, Fonts,
        // Accessories}.
        for (const auto& g : platform::progman::Groups()) items.push_back(g.items);
        return items;
    }
};

TEST_F(NtXDrop, CtrlDragOntoAProgramManagerGroupAddsTheGroupFileWithoutSwitch) {
    FontGroup* sans = AddGroup("Sans");
    OpenAtCorner();
    // Program Manager's windows beside the main window: Startup in front where it overlaps Fonts,
    // Accessories minimised to its icon; another program's window over part of Fonts.
    const QRect mine = dlg->frameGeometry();
    const int left = mine.right() + 50, top = mine.top() + 20;
    // Startup spans left to left+300 and top to top+200, and Fonts spans left+100 to left+400 and
    // top+100 to top+300. They overlap from (left+100, top+100) to (left+300, top+200).
    // Accessories is the one created minimised.
    ASSERT_TRUE(platform::progman::CreateStore({
        {"Startup", {left, top, left + 300, top + 200}, false, {}},
        {"Fonts", {left + 100, top + 100, left + 400, top + 300}, false, {}},
        {"Accessories", {left, top + 400, left + 300, top + 600}, true, {}},
    }));
    // This window spans left+320 to left+520 and top+200 to top+400, over the lower right corner
    // of Fonts.
    ForeignWindow foreign(QRect(left + 320, top + 200, 200, 200));
    ASSERT_TRUE(foreign.Mapped());
    const std::string file = sans->m_strPath;
    // The expected lists build up from case to case, because the cases run in order on one store.
    // After the first case Startup holds the file, after the second Fonts does too, and the Esc
    // case changes nothing.
    const struct {
        const char* what;
        QPoint at;
        bool escape;
        std::vector<std::vector<std::string>> items;
    } cases[] = {
        {"where Startup overlaps Fonts", {left + 150, top + 150}, false, {{file}, {}, {}}},
        {"on Fonts alone", {left + 250, top + 250}, false, {{file}, {file}, {}}},
        {"Esc over Fonts", {left + 250, top + 250}, true, {{file}, {file}, {}}},
        {"on the minimised group's icon", {left + 10, top + 410}, false, {{file}, {file}, {file}}},
        {"inside its restored rectangle only", {left + 100, top + 500}, false, {{file}, {file}, {file}}},
        {"outside every group", {left + 600, top + 150}, false, {{file}, {file}, {file}}},
        {"on Fonts behind another program's window",
         {left + 350, top + 250},
         false,
         {{file}, {file}, {file}}},
        {"over the main window", mine.center(), false, {{file}, {file}, {file}}},
    };
    for (const auto& c : cases) {
        CtrlDragTo("Sans", c.at, c.escape);
        EXPECT_EQ(Items(), c.items) << c.what;
    }
    EXPECT_TRUE(ui.boxes.empty());

    // As the image's tool lists it: the file alone, no quotes and no switch.
    const std::string command = "'" + std::string(TYPESTOW_BINARY_DIR) + "/typestow-system' --root '" +
                                image.Root() + "' progman 2>&1";
    std::string output;
    // The image's command-line tool lists the store, with its error output merged into the text
    // read back.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        // A non-zero exit fails the test and shows the tool's output; if popen fails, output stays
        // empty and the check below fails.
        EXPECT_EQ(pclose(pipe), 0) << output;
    }
    // The rectangle is printed as Fonts was created: left+100, top+100, left+400, top+300.
    const std::string rect = std::to_string(left + 100) + "," + std::to_string(top + 100) + "," +
                             std::to_string(left + 400) + "," + std::to_string(top + 300);
    EXPECT_NE(output.find("2\tFonts\t" + rect + "\n\t1\tC:\\KELVRA\\TYPESTOW\\Sans.FGP\n"), std::string::npos)
        << output;
}

} // namespace
