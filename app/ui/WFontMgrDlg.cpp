/*
 * The main window holds four panes (source folder, permanent and temporary font lists, and the
 * group tree), each with a caption, plus a status line and buttons. WProdDialog builds it from the
 * IDD_FONTMGR template, and CreateControl makes the panes. OnInitDialog moves the captions onto
 * the template's frames. From then on, each resize of the client area moves the controls by the
 * change in size. OnCommand routes button and menu commands to the focused pane or a named pane,
 * and OnPaneFocus keeps app.m_hFocusPane current. A drag between panes runs on a mouse and
 * keyboard grab with its state in m_drag. Font change notices only set app.m_bFontsChanged, and
 * the installed panes are rebuilt when the application becomes active.
 */
#include "app/ui/WFontMgrDlg.h"

#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "app/ui/WFindDlg.h"
#include "app/ui/screenprobe.h"
#include "app/ui/windowopeners.h"
#include "dialogs/WHelp.h"
#include "groups/ui/WGroupTree.h"
#include "install/panecommands.h"
#include "install/ui/WDuplicatesDlg.h"
#include "install/ui/WFontListPane.h"
#include "resources/pictures.h"
#include "resources/resource.h"
#include "resources/strings.h"
#include "resources/ui/qtresources.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>

namespace {

// Captions of the panes, and the frames behind them that give their place.
struct CaptionFrame {
    unsigned caption;
    unsigned frame;
};
// Each caption takes the geometry of its frame, moved down by kCaptionFrameTop. OnInitDialog then
// collapses the frames to zero size.
constexpr CaptionFrame kCaptionFrames[] = {{IDC_SOURCE_CAPTION, IDC_SOURCE_FRAME},
                                           {IDC_PERM_CAPTION, IDC_PERM_FRAME},
                                           {IDC_GROUPS_CAPTION, IDC_GROUPS_FRAME},
                                           {IDC_TEMP_CAPTION, IDC_TEMP_FRAME}};
// The caption's top edge sits this many pixels below its frame's top. Its bottom edge stays on the
// frame's bottom.
constexpr int kCaptionFrameTop = 10;

// Maps a control to the popup shown for its context menu. The list ends with a {0, 0} entry.
ControlMenuMap MainMenuMap() {
    return {{IDC_SOURCE_CAPTION, kPopupFileCtrl}, {IDC_PERM_PANE, kPopupPerm},
            {IDC_TEMP_PANE, kPopupTemp},          {IDC_GROUPS_PANE, kPopupGroup},
            {IDC_SOURCE_PANE, kPopupSource},      {0, 0}};
}

// Turns a position and size into edges: x 10 and width 30 give left 10 and right 40.
LayoutRect RectOf(const QRect& g) {
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

// A missing widget gives an empty LayoutRect, and Place skips a missing widget, so a control
// absent from the template drops out of the layout.
LayoutRect RectOf(const QWidget* w) {
    return w ? RectOf(w->geometry()) : LayoutRect{};
}

void Place(QWidget* w, const LayoutRect& r) {
    if (w) w->setGeometry(r.left, r.top, r.Width(), r.Height());
}

} // namespace

// ---------------------------------------------------------------------------------------------

WCaption::WCaption(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A caption never takes focus itself. It only shows a pane's focus through SetFocusFrame.
    setFocusPolicy(Qt::NoFocus);
}

void WCaption::SetFocusFrame(bool shown) {
    // The caption repaints only when the frame's state really changes.
    if (m_bFocusFrame == shown) return;
    m_bFocusFrame = shown;
    update();
}

void WCaption::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!m_bFocusFrame) return;
    QPainter painter(this);
    // Each strip inverts the pixels under it, so the frame stays visible on any caption colour.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    const QRect r = contentsRect();
    const int t = 2;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), t), Qt::black);
    painter.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), Qt::black);
    // The side strips leave out the top and bottom t pixels already covered by the first two
    // strips. Inverting a pixel twice would restore it and leave gaps in the corners.
    painter.fillRect(QRect(r.left(), r.top() + t, t, r.height() - 2 * t), Qt::black);
    painter.fillRect(QRect(r.right() - t + 1, r.top() + t, t, r.height() - 2 * t), Qt::black);
}

// ---------------------------------------------------------------------------------------------

WFontMgrDlg::WFontMgrDlg(QWidget* parent)
    : WProdDialog(IDD_FONTMGR, IDR_PANE_MENUS, MainMenuMap(), false, parent) {
    setObjectName(QStringLiteral("mainWindow"));
    // Only the first main window registers itself with the application. The destructor clears the
    // pointer only if it still points here.
    if (HasApp() && !TheApp().m_pMainDlg) TheApp().m_pMainDlg = this;
    // The destructor removes the listener again.
    platform::AddFontChangeListener(this);
    // Posted notices reach the window when the event loop next waits, as posted messages do.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [] {
            // Dispatching only when something is pending keeps this hook cheap, since it runs each
            // time the loop is about to wait.
            if (platform::PendingPostedFontChanges()) platform::DispatchPostedFontChanges();
        });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Each return to the application gives OnActivateApp the chance to rebuild the installed
        // panes.
        if (state == Qt::ApplicationActive) OnActivateApp();
    });
}

WFontMgrDlg::~WFontMgrDlg() {
    // The drag image, cursor and grabs go first. Then the panes are detached so they stop calling
    // back into this window. The application loses its pointers to it last.
    EndDragFeedback();
    EndCancelledDragCapture();
    for (WFontListPane* pane : std::initializer_list<WFontListPane*>{m_pSource, m_pPerm, m_pTemp})
        if (pane) pane->DetachHost();
    if (m_pGroups) m_pGroups->DetachHost();
    platform::RemoveFontChangeListener(this);
    if (HasApp()) {
        WFontMgrApp& app = TheApp();
        if (app.m_pMainDlg == this) app.m_pMainDlg = nullptr;
        app.m_hFocusPane = nullptr;
    }
}

// WProdDialog calls this for each template item. The four panes are also kept in members. The
// captions and the status line become WCaption, with object names such as "caption" followed by
// the id, or "statusLine". Any other item gets the default control.
QWidget* WFontMgrDlg::CreateControl(const DialogItem& item, QWidget* parent) {
    switch (item.id) {
    case IDC_SOURCE_PANE:
        return m_pSource = new WSourceList(this, parent);
    case IDC_PERM_PANE:
        return m_pPerm = new WPermList(this, parent);
    case IDC_TEMP_PANE:
        return m_pTemp = new WTempList(this, parent);
    case IDC_GROUPS_PANE:
        return m_pGroups = new WGroupTree(this, parent);
    case IDC_SOURCE_CAPTION:
    case IDC_PERM_CAPTION:
    case IDC_GROUPS_CAPTION:
    case IDC_TEMP_CAPTION:
    case IDC_STATUS: {
        auto* caption = new WCaption(FromAnsi(item.text), parent);
        caption->setObjectName(item.id == IDC_STATUS ? QStringLiteral("statusLine")
                                                     : QStringLiteral("caption%1").arg(item.id));
        return caption;
    }
    default:
        return WProdDialog::CreateControl(item, parent);
    }
}

// The result is null when the item is missing or isn't a WCaption. Callers that dereference it
// rely on the template having these ids.
WCaption* WFontMgrDlg::Caption(unsigned id) const {
    return qobject_cast<WCaption*>(GetDlgItem(id));
}

QPushButton* WFontMgrDlg::Button(unsigned id) const {
    return qobject_cast<QPushButton*>(GetDlgItem(id));
}

// The order matters here. Panes are initialised, then the captions are framed and moved onto their
// frames, and then the frames are hidden. m_lastClient and m_bInitDone are set before
// RestorePlace, so that the resize RestorePlace causes moves the panes.
void WFontMgrDlg::OnInitDialog() {
    WFontMgrApp& app = TheApp();
    setWindowIcon(QIcon(LoadPicture(IDI_MAINFRAME)));
    const std::string about = LoadString(IDS_ABOUT_MENU);
    if (!about.empty()) {
        // The About entry joins the system menu only when its string exists.
        SystemMenu()->addSeparator();
        AppendSystemMenuItem(ID_SYS_ABOUT, FromAnsi(about));
    }

    m_pSource->InitPane();
    m_pGroups->InitPane();
    m_pTemp->InitPane();
    m_pPerm->InitPane();
    // The leading space keeps the folder path off the caption's sunken edge.
    Caption(IDC_SOURCE_CAPTION)->setText(FromAnsi(" " + app.m_strLastFolder));

    for (unsigned id :
         {IDC_SOURCE_CAPTION, IDC_PERM_CAPTION, IDC_GROUPS_CAPTION, IDC_TEMP_CAPTION, IDC_STATUS})
        Caption(id)->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    for (QFrame* pane : std::initializer_list<QFrame*>{m_pSource, m_pPerm, m_pGroups, m_pTemp})
        pane->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    for (const auto& cf : kCaptionFrames) {
        // A frame spanning y 50 to 200 gives a caption from y 60 to 200, with the same left and
        // right edges.
        const QRect r = GetDlgItem(cf.frame)->geometry();
        Caption(cf.caption)->setGeometry(r.adjusted(0, kCaptionFrameTop, 0, 0));
    }
    Caption(IDC_STATUS)->setGeometry(GetDlgItem(IDC_STATUS_FRAME)->geometry());
    // The frames are only used to place things. Collapsing them keeps them out of view and out of
    // the way of the mouse.
    for (unsigned frame :
         {IDC_SOURCE_FRAME, IDC_PERM_FRAME, IDC_GROUPS_FRAME, IDC_TEMP_FRAME, IDC_STATUS_FRAME})
        GetDlgItem(frame)->setGeometry(0, 0, 0, 0);

    m_pSource->setFocus(Qt::OtherFocusReason);
    UpdateViewMenuChecks();

    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, &WFontMgrDlg::OpenFind);

    if (MenuBar())
        for (QMenu* menu : MenuBar()->findChildren<QMenu*>())
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdatePopupState(menu); });

    // The window opens at the template's size; that is the size the first change is measured from.
    const DialogTemplate* t = FindDialogTemplate(IDD_FONTMGR);
    // The template's dialog units are converted at the current DPI. The first resize measures dx
    // and dy from this size.
    m_lastClient = QSize(DialogUnitsToPixelsX(t->cx, Dpi()), DialogUnitsToPixelsY(t->cy, Dpi()));
    m_bInitDone = true;
    // Without a saved place, the window keeps the template's size.
    RestorePlace();
}

void WFontMgrDlg::RestorePlace() {
    const WFontMgrApp& app = TheApp();
    if (!app.m_bHasWindowPlace) return;
    // The primary screen's available area is listed first, followed by every other screen's.
    std::vector<LayoutRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(RectOf(primary->availableGeometry()));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.push_back(RectOf(screen->availableGeometry()));
    const WindowPlace place = PlaceMainWindow(
        {app.m_nWindowLeft, app.m_nWindowTop, app.m_nWindowWidth, app.m_nWindowHeight}, screens);
    // The panes follow the new size as on any resize.
    setGeometry(place.left, place.top, place.width, place.height);
}

void WFontMgrDlg::RememberPlace() {
    if (!HasApp()) return;
    WFontMgrApp& app = TheApp();
    // A maximised or minimised window saves its normal geometry, so the next start opens at an
    // ordinary size.
    const QRect r = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    // An empty geometry never overwrites a place saved earlier.
    if (r.width() <= 0 || r.height() <= 0) return;
    app.m_nWindowLeft = r.x();
    app.m_nWindowTop = r.y();
    app.m_nWindowWidth = r.width();
    app.m_nWindowHeight = r.height();
    app.m_bHasWindowPlace = 1;
}

void WFontMgrDlg::done(int result) {
    // Only a visible window saves its place. A window that was never shown keeps the old record.
    if (isVisible()) RememberPlace();
    WProdDialog::done(result);
}

// ---------------------------------------------------------------------------------------------
// Layout and painting

MainLayout WFontMgrDlg::CurrentLayout() const {
    // Reads the live geometry of each laid-out control. ApplyLayout writes the same fields back.
    MainLayout l;
    l.help = RectOf(GetDlgItem(IDC_HELP_BUTTON));
    l.close = RectOf(GetDlgItem(IDC_CLOSE));
    l.browse = RectOf(GetDlgItem(IDC_BROWSE));
    l.status = RectOf(GetDlgItem(IDC_STATUS));
    l.sourceCaption = RectOf(GetDlgItem(IDC_SOURCE_CAPTION));
    l.sourcePane = RectOf(m_pSource);
    l.permCaption = RectOf(GetDlgItem(IDC_PERM_CAPTION));
    l.permPane = RectOf(m_pPerm);
    l.groupsCaption = RectOf(GetDlgItem(IDC_GROUPS_CAPTION));
    l.groupsPane = RectOf(m_pGroups);
    l.tempCaption = RectOf(GetDlgItem(IDC_TEMP_CAPTION));
    l.tempPane = RectOf(m_pTemp);
    return l;
}

void WFontMgrDlg::ApplyLayout(const MainLayout& l) {
    Place(GetDlgItem(IDC_HELP_BUTTON), l.help);
    Place(GetDlgItem(IDC_CLOSE), l.close);
    Place(GetDlgItem(IDC_BROWSE), l.browse);
    Place(GetDlgItem(IDC_STATUS), l.status);
    Place(GetDlgItem(IDC_SOURCE_CAPTION), l.sourceCaption);
    Place(m_pSource, l.sourcePane);
    Place(GetDlgItem(IDC_PERM_CAPTION), l.permCaption);
    Place(m_pPerm, l.permPane);
    Place(GetDlgItem(IDC_GROUPS_CAPTION), l.groupsCaption);
    Place(m_pGroups, l.groupsPane);
    Place(GetDlgItem(IDC_TEMP_CAPTION), l.tempCaption);
    Place(m_pTemp, l.tempPane);
}

void WFontMgrDlg::OnClientResize(QSize size) {
    // Before initialisation ends, or before the controls exist, only the size is tracked, so the
    // first real change is measured from it.
    if (!m_bInitDone || !GetDlgItem(IDC_CLOSE)) {
        m_lastClient = size;
        return;
    }
    // Showing the window sends a resize with an unchanged size, which needs no layout.
    if (size == m_lastClient) return; // shown, not resized
    if (!m_bGapsMeasured) {
        // The gaps are measured once, from the first layout after initialisation, and every later
        // resize reuses them.
        m_gaps = MeasureLayoutGaps(CurrentLayout());
        m_bGapsMeasured = true;
    }
    // A client area growing from 600×400 to 700×450 gives dx 100 and dy 50, and ResizeMainLayout
    // spreads that over the controls.
    const int dx = size.width() - m_lastClient.width();
    const int dy = size.height() - m_lastClient.height();
    ApplyLayout(ResizeMainLayout(CurrentLayout(), dx, dy, m_gaps));
    m_lastClient = size;
}

void WFontMgrDlg::PaintTopLines() {
    // Draws a dark line at y 0 and a lighter one at y 1 across the full client width.
    QPainter painter(ClientArea());
    const int width = ClientArea()->width();
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width - 1, 0);
    painter.setPen(palette().color(QPalette::Midlight));
    painter.drawLine(0, 1, width - 1, 1);
}

bool WFontMgrDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only the client area's events are used here. Resize drives the layout and Paint draws the
    // top lines. The event still goes on to the base filter afterwards.
    if (watched == ClientArea()) {
        if (event->type() == QEvent::Resize) OnClientResize(static_cast<QResizeEvent*>(event)->size());
        if (event->type() == QEvent::Paint) PaintTopLines();
    }
    return WProdDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Panes, focus and menus

WPane* WFontMgrDlg::Pane(PaneId id) {
    switch (id) {
    case PaneId::Source:
        return m_pSource;
    case PaneId::Permanent:
        return m_pPerm;
    case PaneId::Temporary:
        return m_pTemp;
    case PaneId::Groups:
        return m_pGroups;
    }
    // Reached only for a value outside the four panes.
    return nullptr;
}

WPane* WFontMgrDlg::FocusedPane() const {
    // The focused pane is found by matching the application's focus handle against each pane's
    // widget. The result is null when no pane has focus.
    const platform::WindowHandle focus = TheApp().m_hFocusPane;
    if (!focus) return nullptr;
    for (WPane* pane : std::initializer_list<WPane*>{m_pGroups, m_pTemp, m_pPerm, m_pSource})
        if (pane && pane->PaneWidget() == focus) return pane;
    return nullptr;
}

void WFontMgrDlg::ForwardToFocusPane(unsigned paneCommand) {
    // The command is dropped when no pane has focus.
    if (WPane* pane = FocusedPane()) pane->OnPaneCommand(paneCommand);
}

void WFontMgrDlg::SendPaneCommand(PaneId target, unsigned command) {
    if (WPane* pane = Pane(target)) pane->OnPaneCommand(command);
}

unsigned WFontMgrDlg::CaptionOf(const WPane* pane) const {
    switch (pane->Id()) {
    case PaneId::Source:
        return IDC_SOURCE_CAPTION;
    case PaneId::Permanent:
        return IDC_PERM_CAPTION;
    case PaneId::Temporary:
        return IDC_TEMP_CAPTION;
    case PaneId::Groups:
        return IDC_GROUPS_CAPTION;
    }
    return 0;
}

void WFontMgrDlg::OnPaneFocus(WPane* pane, bool gained) {
    WFontMgrApp& app = TheApp();
    // The old caption loses its frame first. On gain, the new pane's caption gets the frame. On
    // loss, no caption keeps one and the focus handle is cleared.
    if (m_nFocusCaption)
        if (WCaption* old = Caption(m_nFocusCaption)) old->SetFocusFrame(false);
    if (gained) {
        app.m_hFocusPane = pane->PaneWidget();
        m_nFocusCaption = CaptionOf(pane);
        m_bFocusFrameShown = true;
        Caption(m_nFocusCaption)->SetFocusFrame(true);
    } else {
        app.m_hFocusPane = nullptr;
        m_nFocusCaption = 0;
        m_bFocusFrameShown = false;
    }
}

void WFontMgrDlg::GrayMenuBarItems(const std::vector<unsigned>& ids) {
    for (unsigned id : ids) EnableMenuItem(FindMenuAction(MenuBar(), id), false);
}

void WFontMgrDlg::SetStatusText(const std::string& text) {
    // Plain text drops the remembered font, so switching the details view later can't bring back
    // an old font's line.
    m_statusFont.reset();
    WCaption* status = Caption(IDC_STATUS);
    status->setText(FromAnsi(text));
    status->setToolTip(QString());
}

void WFontMgrDlg::ShowFontStatus(const FontItem& font, bool installed, const std::string& text) {
    // The font is kept, so ShowStatusFont can draw the line again when the details setting
    // changes.
    m_statusFont.emplace(font);
    m_bStatusInstalled = installed;
    m_strStatusText = text;
    ShowStatusFont();
}

void WFontMgrDlg::ShowStatusFont() {
    // Does nothing while the status line shows plain text.
    if (!m_statusFont) return;
    WCaption* status = Caption(IDC_STATUS);
    if (!TheApp().m_bStatusDetails) {
        status->setText(FromAnsi(m_strStatusText));
        status->setToolTip(QString());
        return;
    }
    FontItem& font = *m_statusFont;
    // Fonts of the installed lists are named by the catalog; their outlines are read on demand.
    if (font.m_nType == FT_TRUETYPE) font.EnsureTrueTypeInfo();
    std::vector<std::string> sameName;
    if (m_bStatusInstalled) {
        // Only an installed font gets the list of other fonts with the same name, and the wait
        // cursor covers that lookup.
        platform::WaitCursor wait(TheApp().Ui());
        sameName = m_sameName.OthersOf(font);
    }
    const QString details = QString::fromStdString(FontStatusDetails(font, m_bStatusInstalled, sameName));
    status->setText(details);
    // The line is as wide as the window lets it be; the whole text is a pointer's rest away.
    status->setToolTip(details.trimmed());
}

void WFontMgrDlg::UpdatePopupState(QMenu* popup) {
    if (WPane* pane = FocusedPane()) pane->UpdateMenuState(popup);
}

// The focused pane sets the menu's states first. For the source pane, exactly one of "file names"
// and "font names" ends up checked. The return value is always 0.
int WFontMgrDlg::PrepareControlMenu(int, int, unsigned controlId, QMenu* menu) {
    UpdatePopupState(menu);
    if (controlId == IDC_SOURCE_PANE) {
        const bool fileNames = TheApp().m_bViewFileNames != 0;
        CheckMenuItem(FindMenuAction(menu, ID_VIEW_FILENAMES), fileNames);
        CheckMenuItem(FindMenuAction(menu, ID_VIEW_FONTNAMES), !fileNames);
    }
    return 0;
}

void WFontMgrDlg::UpdateViewMenuChecks() {
    // The View menu is taken to be the menu bar's third entry (index 2). With fewer than three
    // entries, nothing is checked.
    if (!MenuBar() || MenuBar()->actions().size() < 3) return;
    QMenu* view = MenuBar()->actions().at(2)->menu();
    if (!view) return;
    const WFontMgrApp& app = TheApp();
    const ViewChecks checks =
        ViewMenuChecks(app.m_nViewType, app.m_bViewFileNames, app.m_bShowWarnings, app.m_bScanSubfolders);
    CheckMenuItem(FindMenuAction(view, ID_VIEW_ALL), checks.all);
    CheckMenuItem(FindMenuAction(view, ID_VIEW_POSTSCRIPT), checks.postScript);
    CheckMenuItem(FindMenuAction(view, ID_VIEW_TRUETYPE), checks.trueType);
    CheckMenuItem(FindMenuAction(view, ID_VIEW_FILENAMES), checks.fileNames);
    CheckMenuItem(FindMenuAction(view, ID_VIEW_FONTNAMES), checks.fontNames);
    CheckMenuItem(FindMenuAction(view, ID_VIEW_WARNINGS), checks.warnings);
    CheckMenuItem(FindMenuAction(view, ID_VIEW_SUBFOLDERS), checks.subfolders);
    CheckMenuItem(FindMenuAction(view, ID_VIEW_PREVIEWS), app.m_bShowPreviews != 0);
    CheckMenuItem(FindMenuAction(view, ID_VIEW_STATUS_DETAILS), app.m_bStatusDetails != 0);
}

void WFontMgrDlg::SetViewFilter(int viewType) {
    // The filter is stored before the panes refill, since RefillPane builds each pane from the
    // application's settings.
    TheApp().m_nViewType = viewType;
    UpdateViewMenuChecks();
    m_pSource->RefillPane();
    m_pGroups->RefillPane();
    m_pPerm->RefillPane();
    m_pTemp->RefillPane();
}

void WFontMgrDlg::OpenFind() {
    // The find window is created on first use and then kept as a child, with its text, for later
    // opens.
    if (!m_pFind) m_pFind = new WFindDlg(this);
    m_pFind->Open();
}

void WFontMgrDlg::SetFindText(const std::string& text) {
    WFontMgrApp& app = TheApp();
    // Repeating the same text refilters nothing. Otherwise all four panes apply the new text.
    if (app.m_strFindText == text) return;
    app.m_strFindText = text;
    m_pSource->ApplyFind();
    m_pGroups->ApplyFind();
    m_pPerm->ApplyFind();
    m_pTemp->ApplyFind();
}

FindCounts WFontMgrDlg::CountShownRows() const {
    FindCounts counts;
    // The three lists count their model's rows. The group tree counts the children of its
    // top-level items, so two groups holding 3 and 4 entries count as 7.
    counts.source = m_pSource->Rows()->rowCount();
    counts.permanent = m_pPerm->Rows()->rowCount();
    counts.temporary = m_pTemp->Rows()->rowCount();
    for (int i = 0; i < m_pGroups->topLevelItemCount(); ++i)
        counts.groups += m_pGroups->topLevelItem(i)->childCount();
    return counts;
}

void WFontMgrDlg::NewGroupWithFonts(std::unique_ptr<FontList> fonts) {
    // The groups pane takes focus before the group is made, so the new group appears in the
    // focused pane.
    m_pGroups->setFocus(Qt::OtherFocusReason);
    m_pGroups->NewGroupWithFonts(std::move(fonts));
}

// ---------------------------------------------------------------------------------------------
// Commands

bool WFontMgrDlg::OnCommand(unsigned id) {
    WFontMgrApp& app = TheApp();
    // The window's own buttons come first. Other ids go through RouteMenuCommand, and anything it
    // doesn't route falls to the base dialog.
    switch (id) {
    case IDC_BROWSE:
        OnBrowse();
        return true;
    case IDC_CLOSE:
        done(IDCANCEL_BUTTON);
        return true;
    case IDC_HELP_BUTTON:
        help::ShowContents(this);
        return true;
    default:
        break;
    }
    const MenuRoute route = RouteMenuCommand(id);
    switch (route.action) {
    case MenuAction::ToFocusPane:
        ForwardToFocusPane(route.paneCommand);
        return true;
    case MenuAction::ToSourcePane:
        SendPaneCommand(PaneId::Source, route.paneCommand);
        return true;
    case MenuAction::ToGroupsPane:
        SendPaneCommand(PaneId::Groups, route.paneCommand);
        return true;
    case MenuAction::PressClose:
        // Clicking the button sends the command down the same path as pressing Close, which ends
        // the dialog.
        if (QPushButton* close = Button(IDC_CLOSE)) close->click();
        return true;
    case MenuAction::Print:
        PrintFromMenu(this, id);
        return true;
    case MenuAction::ViewFilter:
        SetViewFilter(route.viewType);
        return true;
    case MenuAction::ShowWarnings:
        app.m_bShowWarnings = app.m_bShowWarnings ? 0 : 1;
        UpdateViewMenuChecks();
        return true;
    case MenuAction::HelpTopics:
        help::ShowFinder(this);
        return true;
    case MenuAction::UsingHelp:
        help::ShowHelpOnHelp(this);
        return true;
    case MenuAction::About:
        ShowAboutBox(this);
        return true;
    case MenuAction::Find:
        OpenFind();
        return true;
    case MenuAction::ShowPreviews:
        app.m_bShowPreviews = app.m_bShowPreviews ? 0 : 1;
        UpdateViewMenuChecks();
        for (WFontListPane* pane : std::initializer_list<WFontListPane*>{m_pSource, m_pPerm, m_pTemp}) {
            // Previews already queued are dropped, and every list repaints, so previews appear or
            // vanish at once.
            pane->Previews()->DropQueued();
            pane->viewport()->update();
        }
        return true;
    case MenuAction::StatusDetails:
        app.m_bStatusDetails = app.m_bStatusDetails ? 0 : 1;
        UpdateViewMenuChecks();
        ShowStatusFont();
        return true;
    case MenuAction::FindDuplicates:
        FindDuplicates();
        return true;
    case MenuAction::None:
        break;
    }
    return WProdDialog::OnCommand(id);
}

void WFontMgrDlg::OnSysCommand(unsigned id) {
    // The low four bits of the id are ignored, so any id from ID_SYS_ABOUT to ID_SYS_ABOUT + 15
    // opens the About box.
    if ((id & ~0xFu) == ID_SYS_ABOUT)
        ShowAboutBox(this);
    else
        WProdDialog::OnSysCommand(id);
}

void WFontMgrDlg::PressBrowse() {
    if (QPushButton* browse = Button(IDC_BROWSE)) browse->click();
}

void WFontMgrDlg::FindDuplicates() {
    WFontMgrApp& app = TheApp();
    // The dialog's batches delete fonts the panes show: no row may point at them meanwhile.
    m_pPerm->EmptyPane();
    m_pTemp->EmptyPane();
    m_pSource->EmptyPane();
    {
        WDuplicatesDlg duplicates(this);
        duplicates.DoModal();
    }
    // Afterwards the installed fonts count as changed and the same-name cache is dropped.
    // OnActivateApp rebuilds the permanent and temporary panes, and the source folder is rescanned
    // and refilled.
    app.m_bFontsChanged = 1;
    m_sameName.Forget();
    OnActivateApp();
    RescanSourceFolder(app.m_strLastFolder);
    m_pSource->RefillPane();
}

void WFontMgrDlg::OnBrowse() {
    WFontMgrApp& app = TheApp();
    // A cancelled chooser changes nothing. Either way, focus goes back to the Browse button.
    if (auto folder = app.Ui().BrowseForFolder(this, app.m_strLastFolder)) {
        // The source pane empties before the rescan, so no row still points at the old folder's
        // fonts.
        m_pSource->EmptyPane();
        app.m_strLastFolder = *folder;
        Caption(IDC_SOURCE_CAPTION)->setText(FromAnsi(" " + app.m_strLastFolder));
        RescanSourceFolder(app.m_strLastFolder);
        m_pSource->RefillPane();
    }
    if (QPushButton* browse = Button(IDC_BROWSE)) browse->setFocus(Qt::OtherFocusReason);
}

void WFontMgrDlg::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is ignored, so the keypad's Enter acts like Return.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        OnEnter();
        return;
    }
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        OnEscape();
        return;
    }
    WProdDialog::keyPressEvent(event);
}

void WFontMgrDlg::OnEnter() {
    // A label being edited takes Enter itself; what reaches the window may open or close a group.
    if (m_pGroups->hasFocus()) m_pGroups->ToggleSelectedGroup();
}

void WFontMgrDlg::OnEscape() {
    // Escape does something here only during a drag. The grabbed keyboard sends it to this window.
    if (m_drag.m_bDragging) CancelDrag();
}

void WFontMgrDlg::CancelDrag() {
    EndDragFeedback();
    m_drag.Reset();
    m_pGroups->ClearDropHighlight();
    // The release of the button that carried the drag still belongs to it: a pane under the pointer
    // would take it as a click (new status line, a label editor), so the capture holds until then.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
        grabMouse();
        m_bHoldingCancelledDrag = true;
    }
}

void WFontMgrDlg::EndCancelledDragCapture() {
    // Does nothing when no capture is held, so calling it twice is harmless.
    if (!m_bHoldingCancelledDrag) return;
    m_bHoldingCancelledDrag = false;
    releaseMouse();
}

// ---------------------------------------------------------------------------------------------
// Dragging fonts between panes

void WFontMgrDlg::BeginPaneDrag(WPane* source, QPoint globalPos) {
    // A second drag can't start while one is running, and a null source starts nothing.
    if (m_drag.m_bDragging || !source) return;
    m_drag.Reset();
    // The source pane fills m_drag with its selected fonts or a group.
    source->FillDragState(m_drag);
    // A group without shown fonts still drags: onto the desktop it makes an icon.
    if (m_drag.m_dragList.empty() && !m_drag.m_pDragGroup) {
        m_drag.Reset();
        return;
    }
    m_drag.m_bDragging = 1;
    // The hand of the panes' images hangs just below the pointer.
    m_pDragImage = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    m_pDragImage->setObjectName(QStringLiteral("dragImage"));
    m_pDragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pDragImage->setAttribute(Qt::WA_ShowWithoutActivating);
    const QList<QIcon> images = LoadImageList(IDB_PANE_IMAGES, kPaneImageSize, QColor(0, 255, 0));
    // The hand picture is set only when the image list is long enough to hold it. Otherwise the
    // label shows nothing.
    if (images.size() > kImageHand) m_pDragImage->setPixmap(images[kImageHand].pixmap(kPaneImageSize));
    m_pDragImage->resize(kPaneImageSize, kPaneImageSize);
    m_pDragImage->move(globalPos + QPoint(0, kPaneImageSize));
    m_pDragImage->show();
    // The pointer is hidden so the hand image stands in for it. The grabs bring every mouse move,
    // release and Escape to this window until EndDragFeedback.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    grabMouse();
    grabKeyboard();
}

void WFontMgrDlg::EndDragFeedback() {
    // m_pDragImage also marks that the feedback is active. A second call returns early, so the
    // grabs and the override cursor are each undone once.
    if (!m_pDragImage) return;
    delete m_pDragImage;
    m_pDragImage = nullptr;
    releaseKeyboard();
    releaseMouse();
    QGuiApplication::restoreOverrideCursor();
}

DropTarget WFontMgrDlg::PaneAt(QPoint globalPos) const {
    // The widget under the point may be a child, such as a viewport, so a pane counts when it is
    // that widget or one of its ancestors.
    QWidget* under = QApplication::widgetAt(globalPos);
    if (!under) return DropTarget::Nothing;
    const auto within = [under](QWidget* pane) {
        return pane && (pane == under || pane->isAncestorOf(under));
    };
    if (within(m_pSource)) return DropTarget::Source;
    if (within(m_pPerm)) return DropTarget::Permanent;
    if (within(m_pTemp)) return DropTarget::Temporary;
    if (within(m_pGroups)) return DropTarget::Groups;
    return DropTarget::Nothing;
}

DropTarget WFontMgrDlg::DropTargetAt(QPoint globalPos) const {
    // The probe hands FindDropTarget the top-level window kind at a point and the pane under it.
    struct Probe : DropPointProbe {
        const WFontMgrDlg& dlg;
        explicit Probe(const WFontMgrDlg& d) : dlg(d) {}
        platform::ScreenWindowKind TopLevelAt(int x, int y) override { return WindowSystemAt(QPoint(x, y)); }
        DropTarget PaneAt(int x, int y) override { return dlg.PaneAt(QPoint(x, y)); }
    } probe(*this);
    return FindDropTarget(probe, globalPos.x(), globalPos.y());
}

void WFontMgrDlg::DragMoveTo(QPoint globalPos) {
    if (!m_drag.m_bDragging || !m_pDragImage) return;
    // The image is hidden while the target under the pointer is looked up and the groups pane
    // updates its highlight. Then it is shown again below the pointer.
    m_pDragImage->hide();
    if (DropTargetAt(globalPos) == DropTarget::Groups)
        m_pGroups->DragOver(m_pGroups->viewport()->mapFromGlobal(globalPos));
    m_pDragImage->move(globalPos + QPoint(0, kPaneImageSize));
    m_pDragImage->show();
}

void WFontMgrDlg::DropAt(QPoint globalPos) {
    if (!m_drag.m_bDragging) return;
    // The grabs and the image end before the target is found, and the drag state is used for the
    // drop before it is reset.
    EndDragFeedback();
    const DropTarget target = DropTargetAt(globalPos);
    DropPanes panes{*m_pPerm, *m_pTemp, &m_pGroups->Pane(), WGroupTree::NodeOf(m_pGroups->DropHighlight()),
                    this};
    DropDraggedFonts(m_drag, target, panes);
    m_drag.Reset();
    m_pGroups->ClearDropHighlight();
}

void WFontMgrDlg::mouseMoveEvent(QMouseEvent* event) {
    // During a drag, the grab sends every move here, and DragMoveTo takes it.
    if (m_drag.m_bDragging) {
        DragMoveTo(event->globalPosition().toPoint());
        return;
    }
    // The release went elsewhere (another program took the pointer): stop waiting for it.
    if (m_bHoldingCancelledDrag && !(event->buttons() & Qt::LeftButton)) EndCancelledDragCapture();
    WProdDialog::mouseMoveEvent(event);
}

void WFontMgrDlg::mousePressEvent(QMouseEvent* event) {
    // A press while the cancelled drag's capture is held only ends the capture. It is swallowed so
    // no pane treats it as a click.
    if (m_bHoldingCancelledDrag) {
        EndCancelledDragCapture();
        event->accept();
        return;
    }
    WProdDialog::mousePressEvent(event);
}

void WFontMgrDlg::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button's release drops. Other buttons fall through.
    if (m_drag.m_bDragging && event->button() == Qt::LeftButton) {
        DropAt(event->globalPosition().toPoint());
        return;
    }
    if (m_bHoldingCancelledDrag && event->button() == Qt::LeftButton) {
        EndCancelledDragCapture();
        return;
    }
    WProdDialog::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Font changes

void WFontMgrDlg::OnFontChange() {
    // This only sets a flag. The panes are rebuilt later, in OnActivateApp.
    TheApp().m_bFontsChanged = 1;
}

void WFontMgrDlg::OnActivateApp() {
    WFontMgrApp& app = TheApp();
    // Posted notices are dispatched first, so their OnFontChange calls set the flag before it is
    // read.
    platform::DispatchPostedFontChanges();
    // Notices of other programs show as a changed sequence number.
    if (m_fontWatcher.Poll()) app.m_bFontsChanged = 1;
    // If nothing changed, the installed panes keep their rows.
    if (!app.m_bFontsChanged) return;
    // The panes empty before the installed list is rebuilt, so no row points at the old list, and
    // they refill from the new one.
    m_pPerm->EmptyPane();
    m_pTemp->EmptyPane();
    app.RefreshInstalledFonts();
    app.ReconcileTempFontFolder();
    m_pPerm->RefillPane();
    m_pTemp->RefillPane();
}
