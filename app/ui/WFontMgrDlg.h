#pragma once
// The main window: four panes with their captions, a status line and three buttons under a menu
// bar. It lays the panes out as the window is resized, tracks the pane that has the focus, routes
// menu commands to it as pane commands, keeps the View menu's checks, runs Browse, and rebuilds the
// installed panes after a font change when the program is next activated.
#include "app/dragdrop.h"
#include "app/mainwindow.h"
#include "app/statusdetails.h"
#include "app/ui/WPane.h"
#include "dialogs/WDialog.h"
#include "install/DragState.h"
#include "platform/broadcast.h"

#include <QLabel>
#include <QSize>
#include <optional>

class WSourceList;
class WPermList;
class WTempList;
class WGroupTree;
class WFindDlg;
class QPushButton;

// How many rows each pane shows; for the Groups pane its font nodes.
struct FindCounts {
    int source = 0, permanent = 0, temporary = 0, groups = 0;
};

// A caption or the status line: a static with a sunken edge, and the two-pixel focus frame drawn
// inside it by inverting the pixels while its pane has the focus.
class WCaption : public QLabel {
    Q_OBJECT
public:
    WCaption(const QString& text, QWidget* parent);
    void SetFocusFrame(bool shown);
    bool HasFocusFrame() const { return m_bFocusFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bFocusFrame = false;
};

class WFontMgrDlg : public WProdDialog, public WPaneHost, public platform::FontChangeListener {
    Q_OBJECT
public:
    explicit WFontMgrDlg(QWidget* parent = nullptr);
    ~WFontMgrDlg() override;

    WSourceList* SourcePane() const { return m_pSource; }
    WPermList* PermPane() const { return m_pPerm; }
    WTempList* TempPane() const { return m_pTemp; }
    WGroupTree* GroupTree() const { return m_pGroups; }
    WCaption* Caption(unsigned id) const;
    QPushButton* Button(unsigned id) const;
    // The caption that carries the focus frame, 0 for none.
    unsigned FocusFrameCaption() const { return m_bFocusFrameShown ? m_nFocusCaption : 0; }
    DragState& Drag() { return m_drag; }

    // The pane with the keyboard focus (Groups, Temporarily Installed, Permanently Installed and
    // Source are asked in this order), nullptr for none.
    WPane* FocusedPane() const;
    void ForwardToFocusPane(unsigned paneCommand);
    void SetViewFilter(int viewType);
    void OnBrowse();
    // The program became active again: a font change since the last time rebuilds the installed panes.
    void OnActivateApp();
    // Find: the panes keep only the rows that hold the text (all rows for an empty text); the
    // groups kept open to show the fonts found.
    void SetFindText(const std::string& text);
    FindCounts CountShownRows() const;
    // Edit > Find... and Ctrl+F: the find window, made on first use.
    void OpenFind();
    WFindDlg* FindWindow() const { return m_pFind; }

    // Closing keeps the window's place for the next run.
    void done(int result) override;
    // View > Find Duplicates: the dialog, then the panes filled afresh.
    void FindDuplicates();

    // WProdDialog
    bool OnCommand(unsigned id) override;
    void OnSysCommand(unsigned id) override;
    int PrepareControlMenu(int x, int y, unsigned controlId, QMenu* menu) override;

    // WPaneHost
    void OnPaneFocus(WPane* pane, bool gained) override;
    void GrayMenuBarItems(const std::vector<unsigned>& ids) override;
    void SetStatusText(const std::string& text) override;
    void ShowFontStatus(const FontItem& font, bool installed, const std::string& text) override;
    WPane* Pane(PaneId id) override;
    void SendPaneCommand(PaneId target, unsigned command) override;
    void PressBrowse() override;
    void UpdateViewMenuChecks() override;
    void NewGroupWithFonts(std::unique_ptr<FontList> fonts) override;
    QWidget* OwnerWindow() override { return this; }
    void BeginPaneDrag(WPane* source, QPoint globalPos) override;

    // The drag in progress: the pointer moved, or the left button was released, at a global point.
    void DragMoveTo(QPoint globalPos);
    void DropAt(QPoint globalPos);
    // The window under a global point as a drop target: what the window system shows there, and
    // which pane when it is this program's window.
    DropTarget DropTargetAt(QPoint globalPos) const;
    // The pane of this program at a global point; Nothing for none.
    DropTarget PaneAt(QPoint globalPos) const;
    QWidget* DragImage() const { return m_pDragImage; }

    // platform::FontChangeListener
    void OnFontChange() override;

protected:
    QWidget* CreateControl(const DialogItem& item, QWidget* parent) override;
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnClientResize(QSize size);
    MainLayout CurrentLayout() const;
    void ApplyLayout(const MainLayout& layout);
    void UpdatePopupState(QMenu* popup);
    void OnEnter();
    void OnEscape();
    void CancelDrag();
    // The drag image, the capture and the hidden cursor end.
    void EndDragFeedback();
    // The capture kept after Esc until the button that carried the drag comes up, ends.
    void EndCancelledDragCapture();
    unsigned CaptionOf(const WPane* pane) const;
    void PaintTopLines();
    // The place remembered from the last run, or the middle of the screen when it lies off every screen.
    void RestorePlace();
    void RememberPlace();
    // The status line for the font it last told of, in the words the choice asks for.
    void ShowStatusFont();

    WSourceList* m_pSource = nullptr;
    WPermList* m_pPerm = nullptr;
    WTempList* m_pTemp = nullptr;
    WGroupTree* m_pGroups = nullptr;
    QSize m_lastClient;
    bool m_bGapsMeasured = false;
    LayoutGaps m_gaps;
    bool m_bInitDone = false;
    unsigned m_nFocusCaption = 0;
    bool m_bFocusFrameShown = false;
    DragState m_drag;
    QLabel* m_pDragImage = nullptr;
    // Esc cancelled a drag while the button was still down: its release is swallowed here.
    bool m_bHoldingCancelledDrag = false;
    platform::FontChangeWatcher m_fontWatcher;
    WFindDlg* m_pFind = nullptr;
    // The font the status line tells of (a copy: the pane's font may go first), whether it is
    // installed, and the pane's own words for it.
    std::optional<FontItem> m_statusFont;
    bool m_bStatusInstalled = false;
    std::string m_strStatusText;
    SameNameFiles m_sameName;
};
