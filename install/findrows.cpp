#include "install/findrows.h"

#include "install/listpanes.h"
#include "platform/text.h"

#include <algorithm>
#include <array>

namespace {

// Windows-1252 lower case of every byte, made once: a keystroke looks through every row of four
// panes, so the comparison allocates nothing.
const std::array<char, 256>& LowerTable() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = platform::LowerAnsi(static_cast<char>(c));
        return t;
    }();
    return table;
}

} // namespace

FindText::FindText(std::string_view text) : m_lower(platform::LowerAnsi(text)) {}

bool FindText::IsIn(std::string_view text) const {
    if (m_lower.empty()) return true;
    const auto& lower = LowerTable();
    return std::search(text.begin(), text.end(), m_lower.begin(), m_lower.end(), [&lower](char a, char b) {
               return lower[static_cast<unsigned char>(a)] == b;
           }) != text.end();
}

bool IsFound(const FontItem& font, const FindText& find, bool fileNames) {
    if (find.IsEmpty()) return true;
    // The row's text where it lies in the font already, so that a keystroke builds no strings; only
    // a Type 1 font with a style shows a text of its own making.
    if (fileNames) {
        const std::string_view path = font.m_strFilePath;
        const size_t slash = path.find_last_of('\\');
        return find.IsIn(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    if (font.m_nType == FT_TYPE1 && !font.m_strStyle.empty()) return find.IsIn(PaneRowText(font, false));
    return find.IsIn(font.m_strFullName);
}

std::vector<FontItem*> KeepFoundRows(const std::vector<FontItem*>& rows, const FindText& find,
                                     bool fileNames) {
    if (find.IsEmpty()) return rows;
    std::vector<FontItem*> kept;
    for (FontItem* font : rows)
        if (IsFound(*font, find, fileNames)) kept.push_back(font);
    return kept;
}
