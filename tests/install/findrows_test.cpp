// Find across the panes: which rows and groups a find text keeps.
#include "groups/FontGroup.h"
#include "groups/GroupPane.h"
#include "install/findrows.h"
#include "install/listpanes.h"

#include <gtest/gtest.h>

namespace {

// Heap-allocates a font row with only the fields the find code reads. Callers hand it to a
// FontList's AddTail and keep the returned pointer. The defaults give a TrueType row with no path
// and no style.
std::unique_ptr<FontItem> Font(const std::string& name, FontType type = FT_TRUETYPE,
                               const std::string& path = "", const std::string& style = "") {
    auto f = std::make_unique<FontItem>();
    f->m_strFullName = name;
    f->m_nType = type;
    f->m_strFilePath = path;
    f->m_strStyle = style;
    return f;
}

// IsIn is a substring test that ignores case. An empty find text is in every row, even an empty
// one, while a non-empty text is never in an empty row. "Bold " against "Inter Bold" shows the
// find text is not trimmed.
TEST(FindRows, TextIsFoundAnywhereInTheRowWithoutRegardToCase) {
    struct Case {
        const char* find;
        const char* row;
        bool found;
    };
    const Case cases[] = {
        {"", "Anything", true},
        {"", "", true},
        {"inter", "Inter Display Bold", true},
        {"DISPLAY", "Inter Display Bold", true},
        {"bold", "Inter Display Bold", true},
        {"ter di", "Inter Display Bold", true},
        {"interr", "Inter Display Bold", false},
        {"x", "", false},
        {"\xE4gypt", "\xC4GYPTIENNE", true}, // Windows-1252 letters fold too
        {"\x9A",
         "\x8A"
         "ans",
         true},
        {"Bold ", "Inter Bold", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FindText(c.find).IsIn(c.row), c.found) << c.find << " in " << c.row;
}

// rows is not in list order (arial, inter, times), so the expected vectors show KeepFoundRows
// keeps its input's order. "BOLD" keeps arial by its name and times by its Type 1 style.
TEST(FindRows, RowsKeepTheirOrderAndAreFoundByWhatThePaneShows) {
    FontList list;
    FontItem* inter = list.AddTail(Font("Inter", FT_TRUETYPE, "C:\\F\\INTER.TTF"));
    FontItem* times = list.AddTail(Font("Times", FT_TYPE1, "C:\\PS\\TIB.PFM", "bolditalic"));
    FontItem* arial = list.AddTail(Font("Arial Bold", FT_TRUETYPE, "C:\\F\\ARIALBD.TTF"));
    const std::vector<FontItem*> rows = {arial, inter, times};
    EXPECT_EQ(KeepFoundRows(rows, FindText(""), false), rows);
    EXPECT_EQ(KeepFoundRows(rows, FindText("BOLD"), false), (std::vector<FontItem*>{arial, times}));
    // The style belongs to a Type 1 row; with file names shown only the file name counts.
    EXPECT_EQ(KeepFoundRows(rows, FindText("italic"), false), (std::vector<FontItem*>{times}));
    // With file names on, times shows only "TIB.PFM". So "italic" no longer matches, "tib.p"
    // matches ignoring case, and "C:\\F" matches nothing because no row keeps its folder.
    EXPECT_EQ(KeepFoundRows(rows, FindText("italic"), true), (std::vector<FontItem*>{}));
    EXPECT_EQ(KeepFoundRows(rows, FindText("tib.p"), true), (std::vector<FontItem*>{times}));
    EXPECT_EQ(KeepFoundRows(rows, FindText("C:\\F"), true), (std::vector<FontItem*>{}));
}

// Three fonts, nine texts and both modes make 54 checks. Each one compares IsFound with a search
// of PaneRowText, so the two can't drift apart.
TEST(FindRows, WhatIsFoundIsTheRowTextAsThePaneBuildsIt) {
    // Every row agrees with a search of the text the pane shows, where it spans a Type 1 font's
    // name and style or is a path without a folder.
    const auto times = Font("Times", FT_TYPE1, "C:\\PS\\TIB.PFM", "bold");
    const auto bare = Font("Bare", FT_TRUETYPE, "BARE.TTF");
    const auto plainType1 = Font("Symbol", FT_TYPE1, "C:\\PS\\SY.PFM");
    for (const FontItem* font : {times.get(), bare.get(), plainType1.get()})
        for (const char* text : {"es,bo", "times,", ",", "bare.t", "c:", "ps\\", "sy.p", "symbol", "bold"})
            for (bool fileNames : {false, true})
                EXPECT_EQ(IsFound(*font, FindText(text), fileNames),
                          FindText(text).IsIn(PaneRowText(*font, fileNames)))
                    << font->m_strFullName << " / " << text << " / " << fileNames;
}

// Narrows(before) holds when the new text contains the old one ignoring case. "" to "a" narrows.
// Shortening, clearing or reordering ("ab" to "ba") does not.
TEST(FindRows, ATextThatHoldsTheTextBeforeItNarrowsTheRows) {
    const struct {
        const char* before;
        const char* now;
        bool narrows;
    } cases[] = {{"", "a", true},          {"in", "INT", true}, {"ter", "inter", true},
                 {"inter", "inte", false}, {"a", "", false},    {"ab", "ba", false}};
    for (const auto& c : cases)
        EXPECT_EQ(FindText(c.now).Narrows(FindText(c.before)), c.narrows) << c.before << " -> " << c.now;
}

// "s,bo" matches neither "Headings" nor "Inter", so it can only come from the Type 1 row text
// "Times,bold". These fonts have no path.
TEST(FindRows, AGroupIsFoundByItsNameOrOneOfItsFonts) {
    FontGroup group("C:\\KELVRA\\TYPESTOW\\", "Headings");
    group.m_pFonts->AddTail(Font("Inter"));
    group.m_pFonts->AddTail(Font("Times", FT_TYPE1, "", "bold"));
    EXPECT_TRUE(IsGroupFound(group, FindText("")));
    EXPECT_TRUE(IsGroupFound(group, FindText("heading")));
    EXPECT_TRUE(IsGroupFound(group, FindText("INTER")));
    EXPECT_TRUE(IsGroupFound(group, FindText("s,bo")));
    EXPECT_FALSE(IsGroupFound(group, FindText("Arial")));
}

} // namespace
