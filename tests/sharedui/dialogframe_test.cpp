// The dialog framework's rules without a window: the control at a point, the context menu of a
// control, radio groups and their keys.
#include "resources/dialogs.h"
#include "resources/resource.h"
#include "sharedui/dialogframe.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(DialogFrame, ChildNearestToTheLeftOfThePointWins) {
    const std::vector<ChildRect> children = {
        {0, 0, 100, 20}, // 0
        {10, 0, 50, 50}, // 1: nearer to the left of x = 30
        {10, 0, 40, 10}, // 2: as near as 1, found later
        {200, 200, 210, 210},
    };
    EXPECT_EQ(PickChildAt(children, 30, 5), 2);
    EXPECT_EQ(PickChildAt(children, 30, 15), 1);
    EXPECT_EQ(PickChildAt(children, 5, 5), 0);
    EXPECT_EQ(PickChildAt(children, 100, 5), -1); // right edges are outside
    EXPECT_EQ(PickChildAt(children, 150, 150), -1);
}

TEST(DialogFrame, ContextMenuPlans) {
    const ControlMenuMap map = {{1015, 0}, {1004, 1}, {0, 0}, {1003, 2}};
    int index = -1;
    EXPECT_EQ(PlanContextMenu(true, 159, map, 0, &index), ContextMenuPlan::PassOn);
    EXPECT_EQ(PlanContextMenu(false, 159, map, 1004, &index), ContextMenuPlan::ControlMenu);
    EXPECT_EQ(index, 1);
    // Entries after the end mark do not count.
    EXPECT_EQ(PlanContextMenu(false, 159, map, 1003, &index), ContextMenuPlan::WhatsThisOnly);
    EXPECT_EQ(PlanContextMenu(false, 0, map, 1004, &index), ContextMenuPlan::WhatsThisOnly);
    EXPECT_EQ(PlanContextMenu(false, 159, map, 1047, &index), ContextMenuPlan::WhatsThisOnly);
}

TEST(DialogFrame, RadioGroupsOfATemplate) {
    // The Group Icon Type template: one group of its three buttons, after the group box.
    std::vector<TemplateItemKind> kinds;
    for (const DialogItem& item : FindDialogTemplate(IDD_GROUP_ICON_TYPE)->items)
        kinds.push_back({item.kind == ControlKind::RadioButton, (item.style & kStyleGroup) != 0});
    EXPECT_EQ(RadioGroups(kinds), (std::vector<std::vector<size_t>>{{1, 2, 3}}));
    // A new group starts at the group style, and after any other kind of control.
    const std::vector<TemplateItemKind> mixed = {{true, false},  {true, false}, {true, true}, {true, false},
                                                 {false, false}, {true, false}, {false, true}};
    EXPECT_EQ(RadioGroups(mixed), (std::vector<std::vector<size_t>>{{0, 1}, {2, 3}, {5}}));
    EXPECT_TRUE(RadioGroups({}).empty());
}

TEST(DialogFrame, ArrowKeysAndTheTabStopOfARadioGroup) {
    const struct {
        std::vector<bool> usable;
        size_t from;
        bool forward;
        size_t to;
    } steps[] = {
        {{true, true, true}, 0, true, 1},
        {{true, true, true}, 2, true, 0}, // round from the last to the first
        {{true, true, true}, 0, false, 2},
        {{true, false, true}, 0, true, 2},  // a disabled or hidden button is passed over
        {{false, true, false}, 1, true, 1}, // no other: stays
        {{true}, 0, false, 0},
    };
    for (const auto& c : steps)
        EXPECT_EQ(StepInRadioGroup(c.usable, c.from, c.forward), c.to)
            << c.from << (c.forward ? " down" : " up");
    EXPECT_EQ(RadioTabStop({true, true, true}, 2), 2);
    EXPECT_EQ(RadioTabStop({true, true, true}, -1), 0);  // none checked: the first
    EXPECT_EQ(RadioTabStop({false, true, false}, 2), 1); // the checked one cannot take the focus
    EXPECT_EQ(RadioTabStop({false, false}, 0), -1);
}

} // namespace
