/*
 * Builds the family's dialogs from a dialog template. Create turns each template item into a Qt
 * widget on the client area, sizes it from dialog units at the window's DPI and tags it with a
 * "controlId" property, which GetDlgItem and ControlIdOf read back. The dialog filters mouse
 * events of every control so WToolTip can show tool texts, and each radio group of the template
 * gets arrow-key stepping through RadioGroupKeys. Commands from push buttons, the menu bar and the
 * window menu all end in OnCommand or OnSysCommand. WProdDialog extends these with context help,
 * and its event filter hands help events to FilterHelpEvent before the base relay sees them.
 */
#include "dialogs/WDialog.h"

#include "app/WFontMgrApp.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "resources/resource.h"
#include "resources/strings.h"
#include "resources/ui/ansitext.h"
#include "resources/ui/qtresources.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

// A second call for the same widget replaces its text, since QHash::insert overwrites an existing
// key.
void WToolTip::AddTool(QWidget* tool, const QString& text) {
    m_tools.insert(tool, text);
}

// Every relayed event is counted, even one that only hides the tip. A press or release hides any
// tip that is shown. A move walks from the target up through its parents and shows the text of the
// first registered tool it finds, so a child of a registered widget shows its parent's text. A
// move over no tool leaves the current tip as it is.
void WToolTip::RelayEvent(QWidget* target, QMouseEvent* event) {
    ++m_relayed;
    if (event->type() != QEvent::MouseMove) {
        QToolTip::hideText();
        return;
    }
    for (QWidget* w = target; w; w = w->parentWidget()) {
        auto it = m_tools.constFind(w);
        if (it != m_tools.constEnd()) {
            QToolTip::showText(event->globalPosition().toPoint(), *it, w);
            return;
        }
    }
}

// The client widget fills a zero-margin layout, so a menu bar placed in the layout sits above it
// and control coordinates start at the client's top left. Alt+Space and Alt+Minus both open the
// window menu.
WDialog::WDialog(unsigned templateId, QWidget* parent) : QDialog(parent), m_nTemplateId(templateId) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pClient = new QWidget(this);
    m_pClient->setObjectName(QStringLiteral("client"));
    layout->addWidget(m_pClient);
    for (auto key : {QKeySequence(Qt::ALT | Qt::Key_Space), QKeySequence(Qt::ALT | Qt::Key_Minus)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &WDialog::ShowSystemMenu);
    }
}

WDialog::~WDialog() = default;

// A module that supplies a lookup function is asked first. With no module, or a module without
// that function, the program's own templates are searched. The result can be null, and Create then
// makes an empty window.
const DialogTemplate* WDialog::Template() const {
    const ResourceModule* module = GetResourceModule();
    if (module && module->findTemplate) return module->findTemplate(m_nTemplateId);
    return FindDialogTemplate(m_nTemplateId);
}

// Falls back to 96 when Qt reports no positive logical DPI, so the dialog-unit conversions always
// get a usable value.
int WDialog::Dpi() const {
    const int dpi = logicalDpiX();
    return dpi > 0 ? dpi : 96;
}

// m_bCreated guards this, so DoModal and setVisible can both call it. The order matters: OnCreate
// runs before any control exists; then the controls are made and watched and the window is sized;
// radio groups are wired once all buttons exist; only then does OnInitDialog run, so it can find
// every control with GetDlgItem.
void WDialog::Create() {
    if (m_bCreated) return;
    m_bCreated = true;
    OnCreate();
    m_pToolTip = new WToolTip(this);
    const DialogTemplate* t = Template();
    const int dpi = Dpi();
    if (t) {
        setWindowTitle(FromAnsi(t->caption));
        if (t->menu) {
            m_pMenuBar = new QMenuBar(this);
            BuildMenuBar(m_pMenuBar, t->menu);
            // The menu bar goes into the layout's menu-bar slot, above the client area rather than
            // inside it.
            static_cast<QVBoxLayout*>(layout())->setMenuBar(m_pMenuBar);
            connect(m_pMenuBar, &QMenuBar::triggered, this, [this](QAction* a) {
                // Actions whose id comes back as 0 are ignored.
                if (unsigned id = MenuActionId(a)) OnCommand(id);
            });
        }
        // Every dialog gets a window menu hint and a close button; the minimize and maximize
        // buttons follow the template's style bits.
        Qt::WindowFlags flags = windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (t->style & kDialogMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
        if (t->style & kDialogMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
        setWindowFlags(flags);
        setSizeGripEnabled(false);
        for (const DialogItem& item : t->items) {
            QWidget* w = CreateControl(item, m_pClient);
            // A kind that CreateControl cannot make is skipped, so that item has no widget and
            // GetDlgItem returns null for its id.
            if (!w) continue;
            w->setProperty("controlId", item.id);
            // For example, an unnamed control with id 1001 is named "ctl1001".
            if (w->objectName().isEmpty()) w->setObjectName(QStringLiteral("ctl%1").arg(item.id));
            const PixelRect r = DialogItemPixels(item, dpi);
            w->setGeometry(r.x, r.y, r.cx, r.cy);
            // The dialog's filter goes on the control and on all of its current children, so
            // tooltips and WProdDialog's help events also reach eventFilter from inner widgets.
            WatchWidget(w);
        }
        const int menuHeight = m_pMenuBar ? m_pMenuBar->sizeHint().height() : 0;
        // The template's size is in dialog units and excludes the menu bar, so the bar's height is
        // added: a 20-pixel bar over a 200-pixel client gives a 220-pixel window.
        resize(DialogUnitsToPixelsX(t->cx, dpi), DialogUnitsToPixelsY(t->cy, dpi) + menuHeight);
        if (!(t->style & kDialogSizingBorder)) setFixedSize(size());
    }
    if (t) ApplyRadioGroupKeys(*t, m_pClient);
    // The client is watched too. eventFilter skips it for tooltips, but WProdDialog's help filter
    // gets its events, such as a right click on the empty face.
    m_pClient->installEventFilter(this);
    try {
        OnInitDialog();
    } catch (const std::exception& e) {
        // The run ends with 3, and the user learns why the window did not open; anything that is
        // not a std::exception is a fault and goes on up.
        m_bInitFailed = true;
        ReportInitFailure(e.what());
    }
}

// The window is named by its template caption, or by its numeric template id when there is no
// template. A message box is shown when an application object exists; otherwise the text goes to
// the trace.
void WDialog::ReportInitFailure(const std::string& why) {
    const std::string name = Template() ? Template()->caption : std::to_string(m_nTemplateId);
    const std::string text = FormatString(IDS_WINDOW_NOT_OPENED, {name, platform::Utf8ToAnsi(why)});
    if (HasApp())
        TheApp().Ui().MessageBox(parentWidget(), text, LoadString(IDS_CAPTION_ERROR),
                                 platform::kMbOk | platform::kMbIconError);
    else
        platform::Trace("dialog", platform::AnsiToUtf8(text));
}

// Create runs OnInitDialog. If that threw, the error box has already been shown and the modal loop
// is never entered.
int WDialog::DoModal() {
    Create();
    if (m_bInitFailed) return 3;
    return exec();
}

// Showing builds the window first, so a plain show() without DoModal still gets its controls and
// OnInitDialog. Hiding never creates the window.
void WDialog::setVisible(bool visible) {
    if (visible) Create();
    QDialog::setVisible(visible);
}

// Only direct children of the client area are searched, so a widget nested inside another control
// is not found. The first match wins, so with duplicate ids the earliest created control is
// returned.
QWidget* WDialog::GetDlgItem(unsigned id) const {
    for (QObject* child : m_pClient->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && ControlIdOf(w) == id) return w;
    }
    return nullptr;
}

// A null widget, or one without the property, gives 0.
unsigned WDialog::ControlIdOf(const QWidget* widget) {
    return widget ? widget->property("controlId").toUInt() : 0;
}

QWidget* WDialog::ControlOf(QWidget* widget) const {
    return ControlOfFace(m_pClient, widget);
}

// Children added after this call are not watched.
void WDialog::WatchWidget(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

// Each template kind maps to a Qt widget. Style bits shared by several kinds are then applied:
// centring for labels, the border of list and tree views, and the focus policy.
QWidget* CreateTemplateControl(const DialogItem& item, QWidget* parent) {
    const QString text = FromAnsi(item.text);
    QWidget* w = nullptr;
    switch (item.kind) {
    case ControlKind::GroupBox:
        w = new QGroupBox(text, parent);
        // As the template means it: the frame's top edge runs through the middle of the title,
        // so the controls placed inside it clear the frame.
        w->setStyleSheet(QStringLiteral(
            "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
            "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px;"
            " padding: 0 2px; background-color: palette(window); }"));
        break;
    case ControlKind::Edit:
        w = new QLineEdit(text, parent);
        break;
    case ControlKind::Static: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        w = label;
        break;
    }
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(text, parent);
        if (item.kind == ControlKind::DefPushButton) button->setDefault(true);
        w = button;
        break;
    }
    case ControlKind::RadioButton:
        w = new QRadioButton(text, parent);
        break;
    case ControlKind::CheckBox:
        w = new QCheckBox(text, parent);
        break;
    case ControlKind::ListView: {
        // Report mode becomes a flat QTreeWidget with columns; the other modes become a
        // QListWidget in icon or list view.
        if (item.style & kListReportMode) {
            auto* tree = new QTreeWidget(parent);
            tree->setHeaderHidden((item.style & kListNoColumnHeader) != 0);
            tree->setRootIsDecorated(false);
            w = tree;
        } else {
            auto* list = new QListWidget(parent);
            list->setViewMode((item.style & kListIconMode) ? QListView::IconMode : QListView::ListMode);
            w = list;
        }
        // Both branches are item views, so the selection mode is set once: single selection with
        // the template's bit, extended selection without it.
        auto* view = static_cast<QAbstractItemView*>(w);
        view->setSelectionMode((item.style & kListSingleSelection) ? QAbstractItemView::SingleSelection
                                                                   : QAbstractItemView::ExtendedSelection);
        break;
    }
    case ControlKind::TreeView: {
        auto* tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated((item.style & kTreeLinesAtRoot) != 0);
        // Labels are edited only with the edit key, not by a double click.
        if (item.style & kTreeEditLabels) tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
        w = tree;
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Typing completes nothing: a typed text is what the box holds, as in a Windows combo box.
        combo->setCompleter(nullptr);
        w = combo;
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        w = list;
        break;
    }
    case ControlKind::BlackFrame: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        frame->setPalette(palette);
        if (item.style & kStaticHidden) frame->setVisible(false);
        w = frame;
        break;
    }
    case ControlKind::Custom:
        // A placeholder that the dialog's own code takes over when it is initialised.
        w = new QWidget(parent);
        w->setProperty("windowClass", text);
        break;
    }
    if (!w) return nullptr;
    // A centred static text aligns to the top centre.
    if (auto* label = qobject_cast<QLabel*>(w); label && (item.style & kStaticCenter))
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The list and tree widgets are QFrames; their frame follows the border style bit rather than
    // Qt's default.
    if (auto* frame = qobject_cast<QFrame*>(w);
        frame && (item.kind == ControlKind::ListView || item.kind == ControlKind::TreeView))
        frame->setFrameStyle((item.style & kStyleBorder) ? QFrame::StyledPanel | QFrame::Sunken
                                                         : QFrame::NoFrame);
    // Labels and group boxes never take focus. Other controls join the tab order only with the
    // tab-stop bit, and can still get focus from a click.
    if (item.kind == ControlKind::Static || item.kind == ControlKind::GroupBox)
        w->setFocusPolicy(Qt::NoFocus);
    else
        w->setFocusPolicy((item.style & kStyleTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
    return w;
}

namespace {

// It is owned by the face as a QObject child, so it lives as long as the controls. Its buttons
// share one exclusive QButtonGroup, so checking one unchecks only the others of this group, and
// the single tab stop follows the check.
class RadioGroupKeys : public QObject {
public:
    RadioGroupKeys(std::vector<QRadioButton*> buttons, QObject* parent)
        : QObject(parent), m_buttons(std::move(buttons)) {
        auto* group = new QButtonGroup(this);
        for (QRadioButton* button : m_buttons) {
            group->addButton(button);
            button->installEventFilter(this);
            // Every toggle, whether from a click or from code, moves the tab stop.
            connect(button, &QAbstractButton::toggled, this, &RadioGroupKeys::PlaceTabStop);
        }
        PlaceTabStop();
    }

protected:
    // Only arrow keys without Ctrl, Alt or Meta are taken. Down and Right step forward, Up and
    // Left step back, skipping disabled and hidden buttons. The target gets focus, and it is
    // clicked rather than set checked so the dialog's click handlers fire. An already checked
    // target is not clicked again.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        bool forward;
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            forward = true;
            break;
        case Qt::Key_Up:
        case Qt::Key_Left:
            forward = false;
            break;
        default:
            return false;
        }
        const auto at = std::find(m_buttons.begin(), m_buttons.end(), watched);
        // Events from objects that are not buttons of this group pass through.
        if (at == m_buttons.end()) return false;
        const size_t next = StepInRadioGroup(Usable(), static_cast<size_t>(at - m_buttons.begin()), forward);
        QRadioButton* target = m_buttons[next];
        target->setFocus(Qt::TabFocusReason);
        if (!target->isChecked()) target->click();
        return true;
    }

private:
    // The flags are index-aligned with m_buttons. isHidden is used rather than isVisible, so the
    // buttons of a window not yet shown still count as usable.
    std::vector<bool> Usable() const {
        std::vector<bool> usable;
        for (QRadioButton* button : m_buttons) usable.push_back(button->isEnabled() && !button->isHidden());
        return usable;
    }
    // The checked index is that of the last checked button, or -1 when none is checked.
    // RadioTabStop picks the stop from it and the usable flags; every other button can then take
    // focus only by a click.
    void PlaceTabStop() {
        int checked = -1;
        for (size_t i = 0; i < m_buttons.size(); ++i)
            if (m_buttons[i]->isChecked()) checked = static_cast<int>(i);
        const int stop = RadioTabStop(Usable(), checked);
        for (size_t i = 0; i < m_buttons.size(); ++i)
            m_buttons[i]->setFocusPolicy(static_cast<int>(i) == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    std::vector<QRadioButton*> m_buttons;
};

} // namespace

// Each template item is reduced to two flags, radio button and group start, and RadioGroups
// returns the groups as item indexes. Each index is matched by control id to a radio button among
// the face's direct children. Items without a made button are skipped, and a group left empty gets
// no handler.
void ApplyRadioGroupKeys(const DialogTemplate& t, QWidget* face) {
    std::vector<TemplateItemKind> kinds;
    for (const DialogItem& item : t.items)
        kinds.push_back({item.kind == ControlKind::RadioButton, (item.style & kStyleGroup) != 0});
    for (const auto& group : RadioGroups(kinds)) {
        std::vector<QRadioButton*> buttons;
        for (size_t index : group)
            for (QObject* child : face->children()) {
                auto* button = qobject_cast<QRadioButton*>(child);
                if (button && WDialog::ControlIdOf(button) == t.items[index].id) {
                    buttons.push_back(button);
                    break;
                }
            }
        if (!buttons.empty()) new RadioGroupKeys(std::move(buttons), face);
    }
}

// Push buttons are wired to OnCommand with their template id, so a derived OnCommand sees their
// clicks. Other kinds are returned unconnected.
QWidget* WDialog::CreateControl(const DialogItem& item, QWidget* parent) {
    QWidget* w = CreateTemplateControl(item, parent);
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        const unsigned id = item.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
    return w;
}

// OK and Cancel end the modal loop with their own id as the result, so DoModal returns IDOK_BUTTON
// after OK. Any other id is left to derived classes.
bool WDialog::OnCommand(unsigned id) {
    if (id == IDOK_BUTTON) {
        done(IDOK_BUTTON);
        return true;
    }
    if (id == IDCANCEL_BUTTON) {
        done(IDCANCEL_BUTTON);
        return true;
    }
    return false;
}

// Built on first use. The Close action carries kScClose in its data, which ShowSystemMenu reads
// back to dispatch it.
QMenu* WDialog::SystemMenu() {
    if (!m_pSystemMenu) {
        m_pSystemMenu = new QMenu(this);
        m_pSystemMenu->setObjectName(QStringLiteral("systemMenu"));
        QAction* close = m_pSystemMenu->addAction(FromAnsi(LoadString(IDS_CLOSE_ITEM)));
        close->setData(kScClose);
    }
    return m_pSystemMenu;
}

// SystemMenu builds the menu if needed, so appended items always follow Close.
void WDialog::AppendSystemMenuItem(unsigned id, const QString& text) {
    QAction* action = SystemMenu()->addAction(text);
    action->setData(id);
}

void WDialog::ShowSystemMenu() {
    // exec blocks until the menu closes. Only a picked action with a nonzero id reaches
    // OnSysCommand.
    QAction* picked = SystemMenu()->exec(mapToGlobal(QPoint(0, 0)));
    if (unsigned id = MenuActionId(picked)) OnSysCommand(id);
}

void WDialog::OnSysCommand(unsigned id) {
    if (id == kScClose) close();
}

// Mouse moves, presses and releases of the controls are relayed to the tooltip; those of the
// client area itself are not. The event is not consumed here; the base filter's answer is
// returned.
bool WDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (auto* w = qobject_cast<QWidget*>(watched); w && w != m_pClient && m_pToolTip)
            m_pToolTip->RelayEvent(w, static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

WProdDialog::WProdDialog(unsigned templateId, unsigned menuResourceId, ControlMenuMap menuMap,
                         bool systemMenuHelp, QWidget* parent)
    : WDialog(templateId, parent), m_help(menuResourceId, std::move(menuMap)),
      m_bSystemMenuHelp(systemMenuHelp) {}

// Runs before the controls are made, so every control inherits the family font set on the dialog,
// and the Help item lands after Close in the window menu.
void WProdDialog::OnCreate() {
    setFont(FamilyDialogFont());
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    if (m_bSystemMenuHelp) AppendSystemMenuItem(ID_SYS_HELP, FromAnsi(LoadString(IDS_HELP_ITEM)));
}

// The popup is prepared by the virtual PrepareControlMenu and the chosen item goes through
// OnCommand, so derived dialogs can take part in both steps.
void WProdDialog::ShowControlMenu(QWidget* requestWindow, QPoint globalPos, bool fromKeyboard) {
    m_help.ShowControlMenu(
        ClientArea(), requestWindow, globalPos, fromKeyboard,
        [this](int x, int y, unsigned id, QMenu* menu) { return PrepareControlMenu(x, y, id, menu); },
        [this](unsigned id) { OnCommand(id); });
}

int WProdDialog::PrepareControlMenu(int, int, unsigned, QMenu*) {
    return 0;
}

bool WProdDialog::OnCommand(unsigned id) {
    switch (id) {
    case ID_WHATS_THIS:
        m_help.WhatsThis(TemplateId());
        return true;
    case ID_SYS_HELP:
        WContextHelp::HelpOwnContext(this, TemplateId());
        return true;
    case IDHELP_BUTTON9: {
        QWidget* button = GetDlgItem(IDHELP_BUTTON9);
        // The help button itself is the context window when it exists; otherwise the dialog is.
        WContextHelp::HelpOwnContext(button ? button : this, TemplateId());
        return true;
    }
    default:
        return WDialog::OnCommand(id);
    }
}

// The window menu's Help item takes the same path as the help command.
void WProdDialog::OnSysCommand(unsigned id) {
    if (id == ID_SYS_HELP)
        OnCommand(ID_SYS_HELP);
    else
        WDialog::OnSysCommand(id);
}

// Help events are tried first; an event that FilterHelpEvent takes never reaches the tooltip
// relay.
bool WProdDialog::eventFilter(QObject* watched, QEvent* event) {
    if (FilterHelpEvent(ClientArea(), watched, event, TemplateId(),
                        [this](QWidget* w, QPoint at, bool keyboard) { ShowControlMenu(w, at, keyboard); }))
        return true;
    return WDialog::eventFilter(watched, event);
}
