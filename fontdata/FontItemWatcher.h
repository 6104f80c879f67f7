#pragma once
// Windows that show a FontItem owned by a list (the Font Properties sheets) watch it here. Whatever
// deletes the item (a pane's Delete or Cut, a Source rescan, an uninstall batch, the rebuild after a
// font change, shut-down) tells its watchers first, from the item's destructor while the item is
// still whole: each watcher gives back what it holds on the font and stops using the pointer. So a
// window never outlives the font it shows, whichever list deletes it.
#include <cstddef>

class FontItem;

class FontItemWatcher {
public:
    // The item is being deleted. Called once; the watcher is no longer registered on it.
    virtual void FontItemGoing(FontItem& item) = 0;

protected:
    ~FontItemWatcher() = default;
};

// A watcher registered twice on one item is told once.
void WatchFontItem(const FontItem* item, FontItemWatcher* watcher);
void UnwatchFontItem(const FontItem* item, FontItemWatcher* watcher);
size_t WatchersOf(const FontItem* item);
// Tells the item's watchers, in the order they came, and forgets them. The item's destructor calls it.
void NotifyFontItemGoing(FontItem& item);
