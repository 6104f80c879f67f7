#include "fontdata/FontItemWatcher.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

using WatchMap = std::unordered_map<const FontItem*, std::vector<FontItemWatcher*>>;

// Never destroyed: fonts held by objects with static lifetime may still go after the program's
// other statics.
WatchMap& Watches() {
    static auto* watches = new WatchMap;
    return *watches;
}

} // namespace

void WatchFontItem(const FontItem* item, FontItemWatcher* watcher) {
    if (!item || !watcher) return;
    auto& list = Watches()[item];
    if (std::find(list.begin(), list.end(), watcher) == list.end()) list.push_back(watcher);
}

void UnwatchFontItem(const FontItem* item, FontItemWatcher* watcher) {
    auto& watches = Watches();
    const auto it = watches.find(item);
    if (it == watches.end()) return;
    std::erase(it->second, watcher);
    if (it->second.empty()) watches.erase(it);
}

size_t WatchersOf(const FontItem* item) {
    const auto& watches = Watches();
    const auto it = watches.find(item);
    return it == watches.end() ? 0 : it->second.size();
}

void NotifyFontItemGoing(FontItem& item) {
    auto& watches = Watches();
    if (watches.empty()) return;
    const auto it = watches.find(&item);
    if (it == watches.end()) return;
    // Taken out first: a watcher may unregister itself, or others, while it is told.
    std::vector<FontItemWatcher*> told = std::move(it->second);
    watches.erase(it);
    for (FontItemWatcher* watcher : told) watcher->FontItemGoing(item);
}
