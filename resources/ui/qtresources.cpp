/*
 * Turns the program's built-in resource data into Qt objects. Pictures held as XPM text become
 * pixmaps, and a horizontal strip picture is cut into equal icons. Menu resources become QMenu
 * trees whose command actions carry their command numbers as data. MenuActionId, FindMenuAction,
 * EnableMenuItem and CheckMenuItem then work on those actions by command number, so the rest of
 * the program can reach a menu item without keeping a pointer to it. The dialog font comes from
 * one dialog template's face and point size.
 */
#include "resources/ui/qtresources.h"

#include "resources/dialogs.h"
#include "resources/menus.h"
#include "resources/pictures.h"
#include "resources/resource.h"
#include "resources/ui/ansitext.h"

#include <QAction>
#include <QBitmap>
#include <QMenu>
#include <QMenuBar>
#include <vector>

// QPixmap's XPM constructor wants an array of const char*, so pointers into the returned lines are
// gathered first. They stay valid only as long as `lines` does, which covers the constructor call.
QPixmap LoadPicture(unsigned id) {
    const auto& lines = PictureXpm(id);
    if (lines.empty()) return QPixmap();
    std::vector<const char*> xpm;
    xpm.reserve(lines.size());
    for (const auto& line : lines) xpm.push_back(line.c_str());
    return QPixmap(xpm.data());
}

QList<QIcon> LoadImageList(unsigned bitmapId, int width, QColor transparent) {
    QList<QIcon> images;
    QPixmap strip = LoadPicture(bitmapId);
    if (strip.isNull() || width <= 0) return images;
    // Every pixel of exactly the transparent colour is masked before the strip is cut, so each
    // icon keeps its own part of the mask.
    strip.setMask(strip.createMaskFromColor(transparent, Qt::MaskInColor));
    // Only whole images are taken. Example: a 100-pixel strip with width 16 gives six icons, and
    // the last 4 pixels are dropped.
    for (int x = 0; x + width <= strip.width(); x += width)
        images.append(QIcon(strip.copy(x, 0, width, strip.height())));
    return images;
}

// Recurses into popups, so nested menus of any depth are built. Separators and popups get no
// command number.
void AppendMenuItems(QMenu* menu, const MenuItem& popup) {
    for (const auto& item : popup.items) {
        if (item.flags & kMenuSeparator) {
            menu->addSeparator();
        } else if (item.flags & kMenuPopup) {
            QMenu* sub = menu->addMenu(FromAnsi(item.text));
            AppendMenuItems(sub, item);
        } else {
            QAction* action = menu->addAction(FromAnsi(item.text));
            action->setData(item.id);
            action->setEnabled(!(item.flags & kMenuGrayed));
            // CheckMenuItem makes the action checkable first. Items not marked checked in the
            // resource therefore start without a check box.
            if (item.flags & kMenuChecked) CheckMenuItem(action, true);
        }
    }
}

void BuildMenuBar(QMenuBar* bar, unsigned menuId) {
    const MenuResource* res = FindMenu(menuId);
    if (!res) return;
    for (const auto& popup : res->items) {
        QMenu* menu = bar->addMenu(FromAnsi(popup.text));
        AppendMenuItems(menu, popup);
    }
}

QMenu* LoadPopupMenu(unsigned menuId, int index, QWidget* parent) {
    const MenuResource* res = FindMenu(menuId);
    // An unknown menu or an out-of-range index gives nullptr. The new menu is deleted along with
    // `parent`; with a null parent, the caller must delete it.
    if (!res || index < 0 || index >= static_cast<int>(res->items.size())) return nullptr;
    const MenuItem& popup = res->items[static_cast<size_t>(index)];
    auto* menu = new QMenu(FromAnsi(popup.text), parent);
    AppendMenuItems(menu, popup);
    return menu;
}

unsigned MenuActionId(const QAction* action) {
    // Separators and popup entries answer 0 whatever their data, and an action without data also
    // reads as 0.
    if (!action || action->isSeparator() || action->menu()) return 0;
    return action->data().toUInt();
}

namespace {
// Depth-first: a match inside an earlier submenu wins over a later top-level action with the same
// id.
QAction* FindIn(const QList<QAction*>& actions, unsigned id) {
    for (QAction* a : actions) {
        if (a->menu()) {
            if (QAction* found = FindIn(a->menu()->actions(), id)) return found;
        } else if (MenuActionId(a) == id) {
            return a;
        }
    }
    return nullptr;
}
} // namespace

QAction* FindMenuAction(QWidget* menuOrBar, unsigned id) {
    return menuOrBar ? FindIn(menuOrBar->actions(), id) : nullptr;
}

void EnableMenuItem(QAction* action, bool enable) {
    if (action) action->setEnabled(enable);
}

void CheckMenuItem(QAction* action, bool check) {
    if (!action) return;
    // Unchecking a non-checkable action leaves it as it is, so it never gains a check box only to
    // show it empty.
    if (check && !action->isCheckable()) action->setCheckable(true);
    if (action->isCheckable()) action->setChecked(check);
}

QFont FamilyDialogFont() {
    const DialogTemplate* t = FindDialogTemplate(IDD_EMPTY_FONT);
    QFont font;
    if (!t) return font; // the system's own variable-pitch font
    font.setFamily(FromAnsi(t->fontFace));
    font.setPointSize(t->pointSize);
    // The weight is forced to Normal whatever the template says. SansSerif is only a hint, used
    // when the named face is not installed.
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
