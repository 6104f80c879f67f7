// The menu bar and the context popups as data.
#include "resources/menus.h"
#include "resources/resource.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(Menus, MenuBarStartsWithTheGrayedAndCheckedItems) {
    const MenuResource* bar = FindMenu(IDR_MAINMENU);
    ASSERT_NE(bar, nullptr);
    // The bar holds four top-level popups, and View is the third.
    ASSERT_EQ(bar->items.size(), 4u);
    EXPECT_EQ(bar->items[2].text, "&View");
    // FindMenuItem is handed only the top-level popups and still finds these commands, so it
    // searches inside them. Every one of them must start grayed.
    for (unsigned id :
         {ID_FILE_GROUP_ICON, ID_FILE_RENAME_GROUP, ID_FILE_INSTALL, ID_FILE_INSTALL_TEMP, ID_FILE_PROPERTIES,
          ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, ID_EDIT_SELECT_ALL})
        EXPECT_TRUE(FindMenuItem(bar->items, id)->flags & kMenuGrayed) << id;
    // These view options must start checked.
    for (unsigned id : {ID_VIEW_ALL, ID_VIEW_FONTNAMES, ID_VIEW_WARNINGS})
        EXPECT_TRUE(FindMenuItem(bar->items, id)->flags & kMenuChecked) << id;
    // New Group must start enabled, unlike the group commands grayed above.
    EXPECT_FALSE(FindMenuItem(bar->items, ID_FILE_NEW_GROUP)->flags & kMenuGrayed);
    EXPECT_EQ(FindMenuItem(bar->items, ID_PRINT_FOLDER)->text, "&Current Folder...");
    EXPECT_EQ(FindMenuItem(bar->items, ID_FILE_EXIT)->text, "E&xit");
}

TEST(Menus, ContextPopupsInTheirOrder) {
    const MenuResource* panes = FindMenu(IDR_PANE_MENUS);
    ASSERT_NE(panes, nullptr);
    std::vector<std::string> names;
    for (const auto& popup : panes->items) names.push_back(popup.text);
    // The popups are later picked by position through kPopupPerm, kPopupSource and kPopupGroup, so
    // this order ties those constants to the names.
    EXPECT_EQ(names, (std::vector<std::string>{"FileCtrl", "Perm", "Temp", "Group", "Source"}));
    // Only items with a nonzero id are kept, so anything with id 0 drops out of the lists compared
    // below.
    auto ids = [](const MenuItem& popup) {
        std::vector<unsigned> out;
        for (const auto& item : popup.items)
            if (item.id) out.push_back(item.id);
        return out;
    };
    // Vectors compare element by element, so the order of the commands in each popup is checked as
    // well as their presence.
    EXPECT_EQ(ids(panes->items[kPopupPerm]), (std::vector<unsigned>{ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                                                                    ID_EDIT_DELETE, ID_FILE_PROPERTIES}));
    EXPECT_EQ(ids(panes->items[kPopupSource]),
              (std::vector<unsigned>{ID_FILE_BROWSE, ID_EDIT_COPY, ID_EDIT_DELETE, ID_FILE_INSTALL,
                                     ID_FILE_INSTALL_TEMP, ID_VIEW_FILENAMES, ID_VIEW_FONTNAMES,
                                     ID_FILE_PROPERTIES}));
    // The group's own ten commands, with Export Group after Rename.
    EXPECT_EQ(
        ids(panes->items[kPopupGroup]),
        (std::vector<unsigned>{ID_FILE_NEW_GROUP, ID_FILE_GROUP_ICON, ID_EDIT_CUT, ID_EDIT_COPY,
                               ID_EDIT_PASTE, ID_EDIT_DELETE, ID_FILE_RENAME_GROUP, ID_FILE_EXPORT_GROUP,
                               ID_FILE_INSTALL, ID_FILE_INSTALL_TEMP, ID_FILE_PROPERTIES}));
    const MenuResource* grp = FindMenu(IDR_GROUP_DLG_MENU);
    ASSERT_NE(grp, nullptr);
    EXPECT_EQ(grp->items[0].text, "&Grp Ctrl");
    // The first popup of the group dialog's menu must begin with Select All.
    EXPECT_EQ(grp->items[0].items[0].id, static_cast<unsigned>(ID_GRP_SELECT_ALL));
}

} // namespace
