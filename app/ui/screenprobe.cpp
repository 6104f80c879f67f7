/*
 * Tells what kind of window the screen shows at a global point. On X11 it asks the X server
 * through the program's own xcb connection: it reads the root's children with their geometry and
 * map state, and describes a candidate by its client window and window type. It leaves the choice
 * of the topmost window at the point to platform::ScreenWindowAt. Elsewhere it falls back on Qt's
 * widget lookup and the platform name. Atom lookups are cached across calls in function statics,
 * reset when the connection changes.
 */
#include "app/ui/screenprobe.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#ifdef TYPESTOW_HAVE_XCB
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <xcb/xcb.h>
#endif

namespace {

#ifdef TYPESTOW_HAVE_XCB

// xcb hands each reply out as malloc'd memory to be released with free; this holder frees it on
// scope exit, and a null reply from a failed request gives an empty holder.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> Take(T* reply) {
    return Reply<T>(reply, &std::free);
}

// Atoms by name, asked of the server once each; one that does not exist yet is asked again next
// time, since a window manager or desktop may bring it later.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // Atoms belong to one server, so a call with another connection clears the cache first.
    static xcb_connection_t* cachedFor = nullptr;
    static std::map<std::string, xcb_atom_t> cache;
    if (cachedFor != c) {
        cache.clear();
        cachedFor = c;
    }
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // only_if_exists is 1, so an unknown name yields XCB_ATOM_NONE instead of creating the atom;
    // that answer is not stored.
    auto reply = Take(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(strlen(name)), name), nullptr));
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    if (atom != XCB_ATOM_NONE) cache[name] = atom;
    return atom;
}

bool HasProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    if (property == XCB_ATOM_NONE) return false;
    // A read of zero length fetches no data but still reports the type, and type NONE means the
    // property is absent.
    auto reply =
        Take(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ANY, 0, 0), nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

// The program's window inside a top-level: the top-level itself when it carries WM_STATE (or when
// nothing below it does: no window manager), else the first descendant that does.
xcb_window_t ClientWindow(xcb_connection_t* c, xcb_window_t top, xcb_atom_t wmState) {
    if (wmState == XCB_ATOM_NONE || HasProperty(c, top, wmState)) return top;
    std::vector<xcb_window_t> level{top};
    // Breadth first and at most four levels down, so a shallower client wins over a deeper one;
    // past that depth the top-level itself is returned.
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (xcb_window_t w : level) {
            auto tree = Take(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
            // A window destroyed between listing and query gives no tree and is skipped.
            if (!tree) continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                if (HasProperty(c, children[i], wmState)) return children[i];
                next.push_back(children[i]);
            }
        }
        level = std::move(next);
    }
    return top;
}

bool HasWindowType(xcb_connection_t* c, xcb_window_t w, xcb_atom_t typeProperty, xcb_atom_t wanted) {
    if (typeProperty == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE) return false;
    auto reply = Take(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, typeProperty, XCB_ATOM_ATOM, 0, 32), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, four per atom.
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + n, wanted) != atoms + n;
}

std::vector<xcb_window_t> OwnWindows() {
    std::vector<xcb_window_t> ids;
    // Only windows with a native handle that are visible count; on xcb winId is the X window id
    // compared below.
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && w->isVisible()) ids.push_back(static_cast<xcb_window_t>(w->winId()));
    return ids;
}

platform::ScreenWindowKind X11WindowAt(xcb_connection_t* c, QPoint globalPos) {
    // Qt's coordinates are device-independent; the server's are pixels.
    QPoint at = globalPos;
    // Offsets from the screen's origin are scaled, the origin is not: screen at (1920,0), ratio 2,
    // point (2020,100) gives (1920,0) + (100,100)*2 = (2120,200).
    if (QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QPoint origin = screen->geometry().topLeft();
        at = origin + (globalPos - origin) * screen->devicePixelRatio();
    }
    const std::vector<xcb_window_t> own = OwnWindows();
    // The connection's default root, replaced by the root of the program's first window when that
    // can be queried, so the stack read is the one its windows live on.
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (!own.empty())
        if (auto tree = Take(xcb_query_tree_reply(c, xcb_query_tree(c, own.front()), nullptr)))
            root = tree->root;
    auto tree = Take(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) return platform::ScreenWindowKind::Undetermined;
    // The X server lists children in stacking order, bottom-most first.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());

    // All requests first, then the replies: one round trip for the whole stack.
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    for (int i = 0; i < count; ++i) {
        attributes.push_back(xcb_get_window_attributes(c, children[i]));
        geometries.push_back(xcb_get_geometry(c, children[i]));
    }
    std::vector<platform::StackedWindow> stack;
    for (int i = 0; i < count; ++i) {
        auto a = Take(xcb_get_window_attributes_reply(c, attributes[static_cast<size_t>(i)], nullptr));
        auto g = Take(xcb_get_geometry_reply(c, geometries[static_cast<size_t>(i)], nullptr));
        if (!a || !g) continue; // gone meanwhile
        platform::StackedWindow w;
        w.id = children[i];
        w.x = g->x;
        w.y = g->y;
        w.width = g->width;
        w.height = g->height;
        w.border = g->border_width;
        w.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
        w.inputOnly = a->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
        stack.push_back(w);
    }
    // Called with a top-level id; it counts as own when either it or its client is one of the
    // program's windows, since under a window manager the top-level is the manager's frame.
    const auto describe = [&](uint32_t id) {
        platform::TopLevelFacts facts;
        const xcb_window_t client = ClientWindow(c, id, Atom(c, "WM_STATE"));
        facts.own = std::find(own.begin(), own.end(), client) != own.end() ||
                    std::find(own.begin(), own.end(), id) != own.end();
        facts.desktopType =
            HasWindowType(c, client, Atom(c, "_NET_WM_WINDOW_TYPE"), Atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP"));
        return facts;
    };
    return platform::ScreenWindowAt(stack, at.x(), at.y(), describe);
}

#endif

} // namespace

// The X server is asked only when built with xcb and running on it; otherwise a point over any
// widget of this program is Own.
platform::ScreenWindowKind WindowSystemAt(QPoint globalPos) {
#ifdef TYPESTOW_HAVE_XCB
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* c = x11->connection()) return X11WindowAt(c, globalPos);
#endif
    if (QApplication::widgetAt(globalPos)) return platform::ScreenWindowKind::Own;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return platform::ScreenWindowKind::Desktop;
    return platform::ScreenWindowKind::Undetermined;
}
