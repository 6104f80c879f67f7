// Watching a FontItem: whichever way a list lets go of a font, its watchers are told once, before
// the font goes and while it is still whole; a watcher that stopped watching is not told.
#include "fontdata/FontItem.h"
#include "fontdata/FontItemWatcher.h"
#include "groups/FontGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Recorder : FontItemWatcher {
    std::vector<std::string> told; // the full names it was told about, read as the item goes
    std::function<void(FontItem&)> also;
    void FontItemGoing(FontItem& item) override {
        told.push_back(item.m_strFullName);
        if (also) also(item);
    }
};

std::unique_ptr<FontItem> Named(const std::string& name) {
    auto item = std::make_unique<FontItem>();
    item->m_strFullName = name;
    return item;
}

TEST(ItemWatch, EveryWayAListDeletesAFontTellsItsWatchersFirst) {
    // The font lives in a group of a group list; each way lets go of it at one of those levels.
    struct Case {
        const char* name;
        std::function<void(GroupList&, FontList&, FontItem*)> drop;
    } cases[] = {
        {"the list emptied", [](GroupList&, FontList& fonts, FontItem*) { fonts.RemoveAll(); }},
        {"taken out and dropped",
         [](GroupList&, FontList& fonts, FontItem* f) { fonts.RemoveAt(fonts.Find(f)); }},
        {"its group taken out and dropped",
         [](GroupList& groups, FontList&, FontItem*) { groups.RemoveAt(0); }},
        {"the group list emptied", [](GroupList& groups, FontList&, FontItem*) { groups.RemoveAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupList groups;
        FontList& fonts = *groups.AddTail(std::make_unique<FontGroup>())->m_pFonts;
        FontItem* watched = fonts.AddTail(Named("Watched"));
        fonts.AddTail(Named("Other"));
        Recorder a, b, unwatched;
        WatchFontItem(watched, &a);
        WatchFontItem(watched, &b);
        WatchFontItem(watched, &a); // once is enough
        WatchFontItem(watched, &unwatched);
        UnwatchFontItem(watched, &unwatched);
        EXPECT_EQ(WatchersOf(watched), 2u);
        c.drop(groups, fonts, watched);
        EXPECT_EQ(a.told, std::vector<std::string>{"Watched"});
        EXPECT_EQ(b.told, std::vector<std::string>{"Watched"});
        EXPECT_TRUE(unwatched.told.empty());
        EXPECT_EQ(WatchersOf(watched), 0u);
    }
}

TEST(ItemWatch, AMovedFontIsNotGoneAndACopyIsNotWatched) {
    FontList from, to;
    FontItem* font = from.AddTail(Named("Moved"));
    Recorder r;
    WatchFontItem(font, &r);
    // Cut in the Permanently Installed pane moves the object itself onto the clipboard.
    to.AddTail(from.RemoveAt(from.Find(font)));
    { FontItem copy(*font); }
    EXPECT_TRUE(r.told.empty());
    to.RemoveAll();
    EXPECT_EQ(r.told, std::vector<std::string>{"Moved"});
}

TEST(ItemWatch, AWatcherMayLetGoOfOthersWhileItIsTold) {
    FontList list;
    FontItem* font = list.AddTail(Named("F"));
    FontItem* neighbour = list.AddTail(Named("N"));
    Recorder first, second, onNeighbour;
    first.also = [&](FontItem& item) {
        UnwatchFontItem(&item, &second); // already told: no effect on the telling
        UnwatchFontItem(neighbour, &onNeighbour);
    };
    WatchFontItem(font, &first);
    WatchFontItem(font, &second);
    WatchFontItem(neighbour, &onNeighbour);
    list.RemoveAll();
    EXPECT_EQ(first.told, std::vector<std::string>{"F"});
    EXPECT_EQ(second.told, std::vector<std::string>{"F"});
    EXPECT_TRUE(onNeighbour.told.empty());
}

} // namespace
