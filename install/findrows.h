#pragma once
// Find across the panes: which rows a find text keeps. The text is looked for in what a row shows
// (a Type 1 font's name with its style, or the file name where the pane shows file names), letters
// compared without regard to case.
#include "fontdata/FontItem.h"

#include <string>
#include <string_view>
#include <vector>

class FindText {
public:
    FindText() = default;
    explicit FindText(std::string_view text);

    // An empty find text keeps every row.
    bool IsEmpty() const { return m_lower.empty(); }
    // Whether the find text occurs in `text`.
    bool IsIn(std::string_view text) const;
    // Whether every row this text keeps is also kept by `before` (it holds that text): a keystroke
    // that adds to the text needs to look only at the rows shown.
    bool Narrows(const FindText& before) const { return m_lower.find(before.m_lower) != std::string::npos; }

private:
    std::string m_lower;
};

// The rows that the find text keeps, in their order.
std::vector<FontItem*> KeepFoundRows(const std::vector<FontItem*>& rows, const FindText& find,
                                     bool fileNames);
// Whether a font's row is kept.
bool IsFound(const FontItem& font, const FindText& find, bool fileNames);
