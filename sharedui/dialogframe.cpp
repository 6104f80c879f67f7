/*
 * Makes the dialog framework's window-free decisions as plain functions over small value types.
 * They hit-test child rectangles, map a control to its context popup, list the standard sheet
 * buttons, and handle the keyboard in radio groups. Only the static button list lives between
 * calls, so each function can be tested on its own.
 */
#include "sharedui/dialogframe.h"

int PickChildAt(const std::vector<ChildRect>& children, int x, int y) {
    int best = -1;
    int bestDistance = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const ChildRect& r = children[i];
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        // Distance counts from the left edge only. Because of the <=, a later child at the same
        // distance replaces an earlier one. Example: at x=50, children starting at 10 and 40 give
        // distances 40 and 10, so the second wins.
        const int distance = x - r.left;
        if (best < 0 || distance <= bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<int> PopupIndexFor(const ControlMenuMap& map, unsigned controlId) {
    for (const auto& entry : map) {
        // The scan stops at the first entry with control id 0, even if entries follow it, so
        // control id 0 never matches.
        if (entry.controlId == 0) break;
        if (entry.controlId == controlId) return entry.popupIndex;
    }
    return std::nullopt;
}

ContextMenuPlan PlanContextMenu(bool chosenIsDialog, unsigned menuResourceId, const ControlMenuMap& map,
                                unsigned controlId, int* popupIndex) {
    // When chosenIsDialog is set, no menu is planned and popupIndex is not touched.
    if (chosenIsDialog) return ContextMenuPlan::PassOn;
    if (menuResourceId != 0) {
        if (auto index = PopupIndexFor(map, controlId)) {
            // popupIndex may be null, and it is written only when the plan is ControlMenu.
            if (popupIndex) *popupIndex = *index;
            return ContextMenuPlan::ControlMenu;
        }
    }
    return ContextMenuPlan::WhatsThisOnly;
}

const std::vector<SheetButton>& SheetButtons() {
    static const std::vector<SheetButton> buttons = {
        {kSheetOk, 1}, {kSheetCancel, 2}, {kSheetHelp, 57669}, {kSheetApplyNow, 59904}};
    return buttons;
}

std::vector<std::vector<size_t>> RadioGroups(const std::vector<TemplateItemKind>& items) {
    std::vector<std::vector<size_t>> groups;
    bool inRun = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].radio) {
            inRun = false;
            continue;
        }
        // A group starts at a radio button that follows a non-radio item or at one with
        // startsGroup, so groups.back() is never taken on an empty vector. Example: kinds [radio,
        // radio with startsGroup, edit, radio] give groups {0}, {1} and {3}.
        if (!inRun || items[i].startsGroup) groups.emplace_back();
        groups.back().push_back(i);
        inRun = true;
    }
    return groups;
}

size_t StepInRadioGroup(const std::vector<bool>& usable, size_t from, bool forward) {
    const size_t n = usable.size();
    for (size_t k = 1; k < n; ++k) {
        // Adding n before subtracting keeps the unsigned arithmetic from wrapping: with n=4 and
        // from=0, stepping back tries 3, then 2, then 1. `from` itself is never tested, so an
        // empty or one-button group returns `from`.
        const size_t i = forward ? (from + k) % n : (from + n - k) % n;
        if (usable[i]) return i;
    }
    return from;
}

int RadioTabStop(const std::vector<bool>& usable, int checked) {
    if (checked >= 0 && static_cast<size_t>(checked) < usable.size() && usable[checked]) return checked;
    for (size_t i = 0; i < usable.size(); ++i)
        if (usable[i]) return static_cast<int>(i);
    return -1;
}
