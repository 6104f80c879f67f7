/*
 * Provides context menus and F1 / What's This help for dialog controls in Qt. FilterHelpEvent maps
 * a watched widget to the face's direct child that carries a control id. It sends context-menu
 * requests to the showMenu callback, turns Shift+F10 into a keyboard context-menu request, and
 * answers F1 and What's This with a popup from the help map. ShowControlMenu works out which
 * control was hit, asks PlanContextMenu whether to pass the request on or show the control's popup
 * or a bare menu, adds a What's This item to any menu it shows, and dispatches the picked id. The
 * chosen control is remembered for a later WhatsThis call.
 */
#include "dialogs/WContextHelp.h"

#include "dialogs/WDialog.h"
#include "dialogs/WHelp.h"
#include "resources/helpmaps.h"
#include "resources/resource.h"
#include "resources/strings.h"
#include "resources/ui/ansitext.h"
#include "resources/ui/qtresources.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

// Climbs parents from widget to the first widget that is a direct child of face and has a nonzero
// id. Returns null for face itself or when no such widget is found.
QWidget* ControlOfFace(QWidget* face, QWidget* widget) {
    for (QWidget* w = widget; w && w != face; w = w->parentWidget())
        if (w->parentWidget() == face && WDialog::ControlIdOf(w) != 0) return w;
    return nullptr;
}

WContextHelp::WContextHelp(unsigned menuResourceId, ControlMenuMap map)
    : m_nMenuResourceId(menuResourceId), m_map(std::move(map)) {}

bool WContextHelp::ShowControlMenu(QWidget* face, QWidget* requestWindow, QPoint globalPos, bool fromKeyboard,
                                   const Prepare& prepare, const Dispatch& dispatch) {
    QWidget* chosen = requestWindow;
    if (chosen == face) {
        // Static controls and frames let the request through to the face: find the control there.
        std::vector<QWidget*> controls;
        std::vector<ChildRect> rects;
        for (QObject* child : face->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // controls and rects stay index-aligned, so PickChildAt's index maps back to a widget.
            // Each rect's right and bottom are left+width and top+height.
            if (!w || w->isWindow() || !w->isVisibleTo(face) || WDialog::ControlIdOf(w) == 0) continue;
            const QRect g = w->geometry();
            controls.push_back(w);
            rects.push_back(ChildRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
        }
        // A keyboard request carries no useful point, so the cursor position is used instead.
        const QPoint p = face->mapFromGlobal(fromKeyboard ? QCursor::pos() : globalPos);
        const int index = PickChildAt(rects, p.x(), p.y());
        // A miss keeps the face as chosen, which gives control id 0.
        if (index >= 0) chosen = controls[static_cast<size_t>(index)];
    }
    m_pChosen = chosen;
    m_nChosenId = chosen == face ? 0 : WDialog::ControlIdOf(chosen);

    int popupIndex = 0;
    const ContextMenuPlan plan =
        PlanContextMenu(chosen == face, m_nMenuResourceId, m_map, m_nChosenId, &popupIndex);
    // Returning false lets the caller pass the event on.
    if (plan == ContextMenuPlan::PassOn) return false;

    std::unique_ptr<QMenu> menu;
    if (plan == ContextMenuPlan::ControlMenu) {
        menu.reset(LoadPopupMenu(m_nMenuResourceId, popupIndex, nullptr));
        if (!menu) return true; // a menu that cannot be loaded shows nothing
        menu->addSeparator();
    } else {
        menu = std::make_unique<QMenu>();
    }
    menu->setObjectName(QStringLiteral("controlMenu"));
    QAction* whatsThis = menu->addAction(FromAnsi(LoadString(IDS_WHATS_THIS)));
    // The id is stored in the action's data so MenuActionId can read it back; dispatch runs only
    // for a nonzero id.
    whatsThis->setData(static_cast<unsigned>(ID_WHATS_THIS));

    const QPoint at = fromKeyboard ? QCursor::pos() : globalPos;
    // prepare runs only for a control's own popup, before it is shown, with the point and control
    // id.
    if (plan == ContextMenuPlan::ControlMenu && prepare) prepare(at.x(), at.y(), m_nChosenId, menu.get());
    QAction* picked = menu->exec(at);
    const unsigned id = MenuActionId(picked);
    // The menu is destroyed before dispatch, so the command runs with the popup already gone.
    menu.reset();
    if (id && dispatch) dispatch(id);
    return true;
}

// Uses the control remembered by the last ShowControlMenu. Shows nothing when none was chosen or
// the help map fails to load.
void WContextHelp::WhatsThis(unsigned helpTemplateId) const {
    auto map = LoadHelpMap(helpTemplateId);
    if (!map || !m_pChosen) return;
    help::ShowControlPopup(m_pChosen, *map);
}

bool WContextHelp::HelpRequest(QWidget* control, unsigned helpTemplateId) {
    auto map = LoadHelpMap(helpTemplateId);
    if (!map || !control) return false;
    help::ShowControlPopup(control, *map);
    return true;
}

bool WContextHelp::HelpOwnContext(QWidget* window, unsigned helpTemplateId) {
    auto map = LoadHelpMap(helpTemplateId);
    if (!map) return false;
    // Shows the help context of the window itself, taken from the map's ownContext.
    return help::ShowContext(window, map->ownContext);
}

bool FilterHelpEvent(QWidget* face, QObject* watched, QEvent* event, unsigned helpTemplateId,
                     const ShowMenuFn& showMenu) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // face maps to itself and other widgets to their control; widgets outside any control are not
    // filtered.
    QWidget* control = !widget ? nullptr : widget == face ? face : ControlOfFace(face, widget);
    if (!control) return false;
    switch (event->type()) {
    case QEvent::ContextMenu: {
        auto* e = static_cast<QContextMenuEvent*>(event);
        showMenu(control, e->globalPos(), e->reason() == QContextMenuEvent::Keyboard);
        return true;
    }
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier) {
            // The keyboard's other way to the context menu: the request the Menu key makes, for the
            // widget with the focus (the key may have come up to here from it).
            QWidget* target = QApplication::focusWidget();
            // Falls back to the watched widget when the focus widget is neither it nor inside it.
            if (!target || (target != widget && !widget->isAncestorOf(target))) target = widget;
            const QPoint at = QCursor::pos();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, target->mapFromGlobal(at), at);
            QApplication::sendEvent(target, &request);
            return true;
        }
        // F1 shows help only without modifiers, and only on a control, not on the face.
        if (control == face || e->key() != Qt::Key_F1 || e->modifiers() != Qt::NoModifier) return false;
        WContextHelp::HelpRequest(control, helpTemplateId);
        return true;
    }
    case QEvent::QueryWhatsThis:
        if (control == face) return false;
        // Accepting QueryWhatsThis tells Qt the control has help, so What's This mode then
        // delivers the WhatsThis event handled below.
        event->accept();
        return true;
    case QEvent::WhatsThis:
        if (control == face) return false;
        WContextHelp::HelpRequest(control, helpTemplateId);
        return true;
    default:
        return false;
    }
}
