#pragma once
// Decisions of the dialog framework that need no window: which control a context-menu request
// on a dialog's face is for, which menu it gets, and which standard sheet buttons a mask shows.
#include <optional>
#include <vector>

// One entry of a control menu map: the control and the index of its popup in the menu resource.
// An entry with control id 0 ends the map.
struct ControlMenuEntry {
    unsigned controlId = 0;
    int popupIndex = 0;
};
using ControlMenuMap = std::vector<ControlMenuEntry>;

// A child's rectangle in its dialog's coordinates; right and bottom are exclusive.
struct ChildRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The child whose rectangle holds the point and whose left edge lies nearest to its left; of
// equally near ones the last. -1 when no child holds the point.
int PickChildAt(const std::vector<ChildRect>& children, int x, int y);

std::optional<int> PopupIndexFor(const ControlMenuMap& map, unsigned controlId);

enum class ContextMenuPlan {
    PassOn,        // the request goes on to the parent: no menu
    ControlMenu,   // the control's popup with "What's This?" appended
    WhatsThisOnly, // a popup holding only "What's This?"
};
ContextMenuPlan PlanContextMenu(bool chosenIsDialog, unsigned menuResourceId, const ControlMenuMap& map,
                                unsigned controlId, int* popupIndex);

// The standard sheet buttons by mask bit: 1 OK, 2 Cancel, 4 Help, 8 Apply Now.
enum SheetButtonBit : unsigned {
    kSheetOk = 1,
    kSheetCancel = 2,
    kSheetHelp = 4,
    kSheetApplyNow = 8,
    kSheetAllButtons = 15,
};
struct SheetButton {
    unsigned bit;
    unsigned id;
};
// The four buttons in their order with their ids (1, 2, 57669, 59904).
const std::vector<SheetButton>& SheetButtons();

// Radio groups of a dialog template as the dialog manager keeps them. A group is a run of radio
// buttons in template order, begun by one with the group style or by one that follows another kind
// of control. Each group comes as the indexes of its buttons in the template.
struct TemplateItemKind {
    bool radio = false;
    bool startsGroup = false;
};
std::vector<std::vector<size_t>> RadioGroups(const std::vector<TemplateItemKind>& items);

// The arrow keys in a radio group: from button `from`, the next (forward) or the previous button
// that can take the check, round the group; `from` when no other can.
size_t StepInRadioGroup(const std::vector<bool>& usable, size_t from, bool forward);

// A group's one tab stop: the checked button when it can take the focus, else the first that can;
// -1 when none can.
int RadioTabStop(const std::vector<bool>& usable, int checked);
