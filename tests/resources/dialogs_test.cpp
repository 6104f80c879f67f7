// Dialog templates as data, in dialog units, and their conversion to pixels.
#include "resources/dialogs.h"
#include "resources/resource.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Each case gives a length in dialog units, a DPI, and the pixels expected across (x) and down
// (y). The two axes scale differently: at 96 DPI, 50 units become 75 pixels across but 81 down.
TEST(DialogUnits, BaseUnitsOfTheDialogFontScaledByDpi) {
    struct Case {
        int du, dpi, x, y;
    };
    // Zero stays zero, while 1 and 3 units already give 2 and 5 pixels. The 418 and 257 cases are
    // the main window template's width and height, 627 by 418 pixels at 96 DPI. At 144 DPI, 50
    // units give 113 by 122.
    const Case cases[] = {
        {50, 96, 75, 81}, {14, 96, 21, 23}, {220, 96, 330, 358}, {164, 96, 246, 267}, {1, 96, 2, 2},
        {3, 96, 5, 5},    {0, 96, 0, 0},    {50, 144, 113, 122}, {418, 96, 627, 679}, {257, 96, 386, 418},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.du, c.dpi), c.x) << c.du << " at " << c.dpi;
        EXPECT_EQ(DialogUnitsToPixelsY(c.du, c.dpi), c.y) << c.du << " at " << c.dpi;
    }
    // The button's 50 by 14 size comes out as 75 by 23, the same as the 96 DPI cases for 50 and 14
    // above, and its position 303, 236 converts to 455, 384.
    const DialogItem button{IDC_CLOSE, ControlKind::PushButton, "Close", 303, 236, 50, 14, 0};
    EXPECT_EQ(DialogItemPixels(button), (PixelRect{455, 384, 75, 23}));
}

TEST(DialogTemplates, TheMainWindowAndTheGroupDialogs) {
    const DialogTemplate* main = FindDialogTemplate(IDD_FONTMGR);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->caption, "Kelvra TYPESTOW");
    EXPECT_EQ(main->cx, 418);
    EXPECT_EQ(main->cy, 257);
    EXPECT_EQ(main->menu, IDR_MAINMENU);
    EXPECT_EQ(main->items.size(), 17u);
    const DialogItem* temp = main->Item(IDC_TEMP_PANE);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->kind, ControlKind::ListView);
    EXPECT_EQ((std::vector<int>{temp->x, temp->y, temp->cx, temp->cy}),
              (std::vector<int>{212, 132, 200, 95}));
    EXPECT_EQ(main->Item(IDC_PERM_CAPTION)->text, " Permanently Installed");
    EXPECT_TRUE(main->Item(IDC_SOURCE_PANE)->style & kListIconMode);
    EXPECT_TRUE(main->Item(IDC_GROUPS_PANE)->style & kTreeEditLabels);

    const DialogTemplate* icon = FindDialogTemplate(IDD_GROUP_ICON_TYPE);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->caption, "Group Icon Type");
    EXPECT_EQ(icon->Item(ID_HELP)->text, "&Help");
    EXPECT_EQ(icon->Item(IDOK_BUTTON)->kind, ControlKind::DefPushButton);

    const DialogTemplate* group = FindDialogTemplate(IDD_INSTALL_GROUP);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->caption, "Install Font Group");
    EXPECT_EQ(group->Item(IDC_ADD_TEMP)->kind, ControlKind::DefPushButton);
    EXPECT_EQ(group->Item(IDC_GROUP_NAME)->text, "Fonts in Group : ");
    EXPECT_EQ(FindDialogTemplate(999), nullptr);
}

} // namespace
