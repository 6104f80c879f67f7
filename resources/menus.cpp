/*
 * Builds the program's menus once as trees of MenuItem: popups carry child items, and popups and
 * separators have id 0. FindMenu returns a pointer into a static vector made by MakeMenus on its
 * first call, so the LoadString texts are fetched then. FindMenuItem searches one menu's items
 * depth first for a command id.
 */
#include "resources/menus.h"

#include "resources/resource.h"
#include "resources/strings.h"

namespace {

// A plain command with the given flags and no children.
MenuItem Item(unsigned id, const char* text, unsigned flags = 0) {
    return MenuItem{id, text, flags, {}};
}
// Id 0 and the separator flag, so FindMenuItem never returns it.
MenuItem Separator() {
    return MenuItem{0, "", kMenuSeparator, {}};
}
// Id 0; the child items are moved into the popup.
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
    return MenuItem{0, text, kMenuPopup, std::move(items)};
}

// The main menu starts with most File and Edit commands grayed and with All, Display Fontnames and
// Show Warnings checked; these are only the states the menu is built with.
std::vector<MenuResource> MakeMenus() {
    std::vector<MenuResource> menus;
    menus.push_back(MenuResource{
        IDR_MAINMENU,
        {
            Popup("&File", {Item(ID_FILE_BROWSE, "&Browse..."),
                            Popup("&Print", {Item(ID_PRINT_ALL, "&All Installed Fonts..."),
                                             Item(ID_PRINT_PERMANENT, "&Permanent Fonts..."),
                                             Item(ID_PRINT_TEMPORARY, "&Temporary Fonts..."), Separator(),
                                             Item(ID_PRINT_FOLDER, "&Current Folder..."),
                                             Item(ID_PRINT_GROUPS, "&Group List...")}),
                            Separator(), Item(ID_FILE_NEW_GROUP, "&New Group"),
                            Item(ID_FILE_GROUP_ICON, "&Create Group Icon", kMenuGrayed),
                            Item(ID_FILE_RENAME_GROUP, "Rena&me Group", kMenuGrayed),
                            Item(ID_FILE_EXPORT_GROUP, LoadString(IDS_EXPORT_GROUP_MENU), kMenuGrayed),
                            Separator(), Item(ID_FILE_INSTALL, "Instal&l Font", kMenuGrayed),
                            Item(ID_FILE_INSTALL_TEMP, "Install Temporaril&y", kMenuGrayed), Separator(),
                            Item(ID_FILE_PROPERTIES, "Propert&ies...", kMenuGrayed), Separator(),
                            Item(ID_FILE_EXIT, "E&xit")}),
            Popup("&Edit", {Item(ID_EDIT_CUT, "Cu&t", kMenuGrayed), Item(ID_EDIT_COPY, "&Copy", kMenuGrayed),
                            Item(ID_EDIT_PASTE, "&Paste", kMenuGrayed), Separator(),
                            Item(ID_EDIT_DELETE, "&Delete", kMenuGrayed), Separator(),
                            Item(ID_EDIT_SELECT_ALL, "Select &All", kMenuGrayed), Separator(),
                            Item(ID_EDIT_FIND, LoadString(IDS_FIND_MENU))}),
            Popup("&View",
                  {Item(ID_VIEW_ALL, "&All", kMenuChecked), Item(ID_VIEW_POSTSCRIPT, "&PostScript Only"),
                   Item(ID_VIEW_TRUETYPE, "&TrueType Only"), Separator(),
                   Item(ID_VIEW_FILENAMES, "Display F&ilenames"),
                   Item(ID_VIEW_FONTNAMES, "Display F&ontnames", kMenuChecked),
                   Item(ID_VIEW_SUBFOLDERS, "Include &Subfolders"), Separator(),
                   Item(ID_VIEW_WARNINGS, "Show &Warnings", kMenuChecked), Separator(),
                   Item(ID_VIEW_PREVIEWS, LoadString(IDS_PREVIEWS_MENU)),
                   Item(ID_VIEW_STATUS_DETAILS, LoadString(IDS_STATUS_DETAILS_MENU)), Separator(),
                   Item(ID_VIEW_FIND_DUPLICATES, LoadString(IDS_FIND_DUPLICATES_MENU))}),
            Popup("&Help", {Item(ID_HELP_FINDER, "&Help Topics"), Item(ID_HELP_USING, "&Using Help"),
                            Separator(), Item(ID_APP_ABOUT, "&About Kelvra TYPESTOW...")}),
        }});
    // One popup holding only Select All.
    menus.push_back(MenuResource{
        IDR_GROUP_DLG_MENU,
        {Popup("&Grp Ctrl", {Item(ID_GRP_SELECT_ALL, "Select &All")})},
    });
    // The popups' order must match PaneMenuIndex, from kPopupFileCtrl at 0 to kPopupSource at 4,
    // so reordering them breaks those indexes. They reuse the main menu's command ids but carry no
    // flags, so none starts grayed or checked.
    menus.push_back(MenuResource{
        IDR_PANE_MENUS,
        {
            Popup("FileCtrl", {Item(ID_FILE_BROWSE, "&Browse...")}),
            Popup("Perm", {Item(ID_EDIT_CUT, "Cu&t"), Item(ID_EDIT_COPY, "&Copy"),
                           Item(ID_EDIT_PASTE, "&Paste"), Separator(), Item(ID_EDIT_DELETE, "&Delete"),
                           Separator(), Item(ID_FILE_PROPERTIES, "Propert&ies...")}),
            Popup("Temp",
                  {Item(ID_EDIT_CUT, "Cu&t"), Item(ID_EDIT_COPY, "&Copy"), Item(ID_EDIT_PASTE, "&Paste"),
                   Separator(), Item(ID_EDIT_DELETE, "&Delete"), Separator(),
                   Item(ID_FILE_INSTALL, "Instal&l"), Item(ID_FILE_INSTALL_TEMP, "Install Temporaril&y"),
                   Separator(), Item(ID_FILE_PROPERTIES, "Propert&ies...")}),
            Popup("Group",
                  {Item(ID_FILE_NEW_GROUP, "&New Group"), Item(ID_FILE_GROUP_ICON, "&Create Group Icon"),
                   Separator(), Item(ID_EDIT_CUT, "Cu&t"), Item(ID_EDIT_COPY, "&Copy"),
                   Item(ID_EDIT_PASTE, "&Paste"), Separator(), Item(ID_EDIT_DELETE, "&Delete"),
                   Item(ID_FILE_RENAME_GROUP, "Rena&me"),
                   Item(ID_FILE_EXPORT_GROUP, LoadString(IDS_EXPORT_GROUP_MENU)), Separator(),
                   Item(ID_FILE_INSTALL, "Instal&l"), Item(ID_FILE_INSTALL_TEMP, "Install Temporaril&y"),
                   Separator(), Item(ID_FILE_PROPERTIES, "Propert&ies...")}),
            Popup("Source", {Item(ID_FILE_BROWSE, "&Browse..."), Separator(), Item(ID_EDIT_COPY, "&Copy"),
                             Item(ID_EDIT_DELETE, "&Delete"), Separator(), Item(ID_FILE_INSTALL, "Instal&l"),
                             Item(ID_FILE_INSTALL_TEMP, "Install Temporaril&y"), Separator(),
                             Item(ID_VIEW_FILENAMES, "Display F&ilenames"),
                             Item(ID_VIEW_FONTNAMES, "Display F&ontnames"), Separator(),
                             Item(ID_FILE_PROPERTIES, "Propert&ies...")}),
        }});
    return menus;
}

} // namespace

// Linear scan; nullptr for an unknown menu number. The pointer stays valid for the program's
// lifetime.
const MenuResource* FindMenu(unsigned id) {
    static const std::vector<MenuResource> menus = MakeMenus();
    for (const auto& m : menus)
        if (m.id == id) return &m;
    return nullptr;
}

// Depth first, in item order, so a command that occurs twice is found at its first place; in menu
// 159, ID_FILE_BROWSE is found in FileCtrl before Source. Popups and separators never match, so
// searching for id 0 returns nullptr.
const MenuItem* FindMenuItem(const std::vector<MenuItem>& items, unsigned id) {
    for (const auto& item : items) {
        if (!(item.flags & (kMenuPopup | kMenuSeparator)) && item.id == id) return &item;
        if (item.flags & kMenuPopup)
            if (const MenuItem* found = FindMenuItem(item.items, id)) return found;
    }
    return nullptr;
}
