// FontItem: the member-wise copy, matching by name and file, display order.
#include "fontdata/FontItem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a font with only the full name and file path set; the empty default path serves the
// name-only tests.
std::unique_ptr<FontItem> Font(const std::string& full, const std::string& path = {}) {
    auto f = std::make_unique<FontItem>();
    f->m_strFullName = full;
    f->m_strFilePath = path;
    return f;
}

TEST(FontItem, StartsEmptyAndCopiesEveryField) {
    FontItem fresh;
    EXPECT_EQ(fresh.m_nType, FT_UNSET);
    EXPECT_EQ(fresh.m_bInstalled, 0);
    EXPECT_EQ(fresh.m_logFont.elfFullName[0], '\0');

    FontItem a;
    a.m_strFullName = "Arial Bold";
    a.m_strOriginalPath = "D:\\ARIALBD.TTF";
    a.m_nType = FT_TRUETYPE;
    // Values are set at indexes away from the start of each array, so a copy of only the leading
    // elements would fail the checks below.
    a.m_panose[9] = 4;
    a.m_bTable[18] = 1;
    std::strcpy(a.m_logFont.elfStyle, "Bold");
    a.m_textMetric.tmWeight = 700;
    FontItem b(a);
    EXPECT_EQ(b.m_strOriginalPath, a.m_strOriginalPath);
    EXPECT_EQ(b.m_panose[9], 4);
    EXPECT_EQ(b.m_bTable[18], 1);
    EXPECT_STREQ(b.m_logFont.elfStyle, "Bold");
    EXPECT_EQ(b.m_textMetric.tmWeight, 700);
}

TEST(FontItem, SetFromEnumLogFontTakesNamesFromTheRecord) {
    platform::ENUMLOGFONTA elf{};
    // All 64 bytes filled with no terminator: the full name must come out as exactly 64
    // characters, bounded by the field and not by a NUL.
    std::memcpy(elf.elfFullName, std::string(64, 'F').data(), 64); // no NUL: all 64 characters
    std::strcpy(elf.elfLogFont.lfFaceName, "Face");
    FontItem item;
    item.SetFromEnumLogFont(elf);
    EXPECT_EQ(item.m_strFullName, std::string(64, 'F'));
    EXPECT_EQ(item.m_strFamilyName, "Face");
    EXPECT_EQ(item.m_bHasLogFont, 1);
}

TEST(FontMatching, SameFontAndFile) {
    struct Case {
        std::string nameA, pathA, nameB, pathB;
        int same;
    } cases[] = {
        {"Arial", "C:\\WINDOWS\\FONTS\\ARIAL.TTF", "Arial", "D:\\other\\arial.ttf",
         1}, // base names ignore case
        {"Arial", "C:\\A\\ARIAL.TTF", "Arial", "C:\\A\\ARIAL2.TTF", 0},
        {"Arial", "C:\\A\\ARIAL.TTF", "arial", "C:\\A\\ARIAL.TTF", 0}, // names are case-sensitive
        {"Arial", "", "Arial", "", 1},                                 // no path: empty base names
        {"Arial", "C:\\A\\ARIAL.TTF", "Arial", "", 0},
        {"Helv", "C:\\PS\\HV.PFM", "Helv", "C:\\PS\\HV.PFB", 1}, // the extension does not count
    };
    // Names compare case-sensitively; files compare by base name without folder, case or
    // extension, so "C:\WINDOWS\FONTS\ARIAL.TTF" and "D:\other\arial.ttf" both reduce to arial and
    // match, while one empty path against a real one does not.
    for (const Case& c : cases) {
        auto a = Font(c.nameA, c.pathA), b = Font(c.nameB, c.pathB);
        EXPECT_EQ(IsSameFontAndFile(*a, *b), c.same) << c.pathA << " / " << c.pathB;
    }
}

TEST(FontMatching, FindByFullNameReturnsTheFirst) {
    FontList list;
    FontItem* first = list.AddTail(Font("Arial", "C:\\A.TTF"));
    list.AddTail(Font("Arial", "C:\\B.TTF"));
    list.AddTail(Font("Times"));
    EXPECT_EQ(FindFontByFullName(list, "Arial"), first);
    EXPECT_EQ(FindFontByFullName(list, "arial"), nullptr);
    EXPECT_EQ(FindFontByFullName(list, "Times")->m_strFullName, "Times");
    EXPECT_EQ(FindFontByFullName(FontList(), "Arial"), nullptr);
}

TEST(FontMatching, FindSameFontAndFileFollowsAppendsAndRemovals) {
    // The list keeps an index of its names beside it: it must see every append and removal, in a
    // list large enough for the index to grow several times.
    FontList list;
    // 3000 fonts, enough for the name index to grow several times while they are appended.
    for (int i = 0; i < 3000; ++i)
        list.AddTail(Font("Font " + std::to_string(i), "C:\\F\\F" + std::to_string(i) + ".TTF"));
    const auto probe = [&](const std::string& name, const std::string& path) {
        return FindSameFontAndFile(list, *Font(name, path));
    };
    // Same name with a different folder and case still matches; "f2998" fails on the base name
    // alone.
    EXPECT_EQ(probe("Font 2999", "D:\\f2999.ttf"), list.GetAt(2999));
    EXPECT_EQ(probe("Font 2999", "D:\\f2998.ttf"), nullptr);
    EXPECT_EQ(probe("Font 3000", "C:\\F\\F3000.TTF"), nullptr);

    list.AddTail(Font("Font 3000", "C:\\F\\F3000.TTF"));
    EXPECT_EQ(probe("Font 3000", "C:\\F\\F3000.TTF"), list.GetAt(3000));
    // After removing index 10, later items shift down one, so Font 11 is now at index 10.
    auto gone = list.RemoveAt(10);
    EXPECT_EQ(probe("Font 10", "C:\\F\\F10.TTF"), nullptr);
    EXPECT_EQ(probe("Font 11", "C:\\F\\F11.TTF"), list.GetAt(10));
    // Removed and appended in one go, before the next question.
    list.RemoveIf([](const FontItem* f) { return f->m_strFullName == "Font 20"; });
    // Font 10 comes back at the tail, after Font 20 was removed, with no probe in between.
    list.AddTail(std::move(gone));
    EXPECT_EQ(probe("Font 20", "C:\\F\\F20.TTF"), nullptr);
    EXPECT_EQ(probe("Font 10", "C:\\F\\F10.TTF"), list.GetAt(list.GetCount() - 1));
    // Many removals one at a time, more than the list keeps a record of, and new items that may
    // take the addresses of the old ones.
    for (int i = 0; i < 2500; ++i) list.RemoveAt(0);
    // Of 3000 items, 2500 removed from the front leave 500: Font 2502 to Font 3000, then Font 10,
    // so Font 2000 is gone.
    EXPECT_EQ(probe("Font 2000", "C:\\F\\F2000.TTF"), nullptr);
    for (int i = 0; i < 100; ++i)
        list.AddTail(Font("New " + std::to_string(i), "C:\\N" + std::to_string(i) + ".TTF"));
    // 100 added, the last 50 removed: New 0 to New 49 remain and New 49 is last.
    for (int i = 0; i < 50; ++i) list.RemoveAt(list.GetCount() - 1);
    EXPECT_EQ(probe("New 49", "C:\\N49.TTF"), list.GetAt(list.GetCount() - 1));
    EXPECT_EQ(probe("New 50", "C:\\N50.TTF"), nullptr);
    EXPECT_EQ(probe("Font 2999", "C:\\F\\F2999.TTF")->m_strFullName, "Font 2999");
    // After emptying, a font appended again under an old name is found at its new index 0.
    list.RemoveAll();
    EXPECT_EQ(probe("Font 11", "C:\\F\\F11.TTF"), nullptr);
    list.AddTail(Font("Font 11", "C:\\F\\F11.TTF"));
    EXPECT_EQ(probe("Font 11", "C:\\F\\F11.TTF"), list.GetAt(0));
}

TEST(FontMatching, DisplayOrderComparesUnsignedBytes) {
    FontList list;
    // Bytes compare as unsigned: the empty name first, upper case before lower case, the 0xE9 byte
    // after all ASCII, and both "B" entries kept.
    for (const char* name : {"b", "\xE9t\xE9", "B", "a", "Zeta", "", "B"}) list.AddTail(Font(name));
    std::vector<std::string> names;
    for (FontItem* f : InDisplayOrder(list)) names.push_back(f->m_strFullName);
    EXPECT_EQ(names, (std::vector<std::string>{"", "B", "B", "Zeta", "a", "b", "\xE9t\xE9"}));
    // Read as a signed char, 0xE9 would be negative and sort before "Z"; unsigned it sorts after.
    EXPECT_LT(CompareByFullName(*Font("Z"), *Font("\xE9")), 0);
    EXPECT_EQ(CompareByFullName(*Font("x"), *Font("x")), 0);
    // A name that is a prefix of another sorts before it: "a" before "ab".
    EXPECT_GT(CompareByFullName(*Font("ab"), *Font("a")), 0);
}

} // namespace
