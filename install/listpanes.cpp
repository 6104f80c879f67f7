/*
 * Builds and orders the rows of the font list panes and decides what their menus and keys allow.
 * Rows are pointers to fonts owned by lists elsewhere: row text and picture come from each font,
 * sorting merges rows appended after an ordered run, and widths are estimated from per-byte
 * advances. Right-click selection edits a caller's selection flags, while the clipboard and
 * new-group functions build lists of copies that hold one entry per same font and file.
 */
#include "install/listpanes.h"

#include "app/WFontMgrApp.h"
#include "platform/paths.h"
#include "resources/pictures.h"
#include "resources/resource.h"
#include "resources/strings.h"

#include <algorithm>

// With file names shown, the text is whatever follows the last backslash, or the whole path when
// it has none. Otherwise a Type 1 font with a style reads name, separator string, style; every
// other font shows its full name.
std::string PaneRowText(const FontItem& font, bool showFileName) {
    if (showFileName) {
        const size_t slash = font.m_strFilePath.find_last_of('\\');
        return slash == std::string::npos ? font.m_strFilePath : font.m_strFilePath.substr(slash + 1);
    }
    if (font.m_nType == FT_TYPE1 && !font.m_strStyle.empty())
        return font.m_strFullName + LoadString(IDS_STYLE_SEPARATOR) + font.m_strStyle;
    return font.m_strFullName;
}

int PaneRowImage(const FontItem& font) {
    switch (font.m_nType) {
    case FT_TRUETYPE:
        // The page with an "A" for PostScript outlines in an sfnt file.
        return font.m_bPostScriptOutlines ? kImageLetterPage : kImageTrueType;
    case FT_TYPE1:
        return kImageType1;
    default:
        return kImageOpenFolder;
    }
}

// inOrder counts the leading rows already in order, and 0 means measure them. Example: names A, C,
// E, B, D give 3 by is_sorted_until. The tail B, D is sorted, and the merge puts B before C and D
// before E, giving A, B, C, D, E.
void SortPaneRows(std::vector<FontItem*>& rows, size_t inOrder) {
    const auto before = [](const FontItem* a, const FontItem* b) { return CompareByFullName(*a, *b) < 0; };
    if (inOrder == 0)
        inOrder = static_cast<size_t>(std::is_sorted_until(rows.begin(), rows.end(), before) - rows.begin());
    inOrder = std::min(inOrder, rows.size());
    const auto sortedEnd = rows.begin() + static_cast<std::ptrdiff_t>(inOrder);
    std::stable_sort(sortedEnd, rows.end(), before);
    // When nothing was in order the stable sort has already sorted every row, and when everything
    // was, nothing was added: no merge is needed.
    if (inOrder == 0 || inOrder == rows.size()) return;
    // After a batch only the rows it added are out of order: each finds its place among the others by
    // binary search, so that the names of thousands of rows in order are not read again. A row goes
    // after the equal names before it, which keeps equal names in their order as sorting the whole would.
    std::vector<FontItem*> merged;
    merged.reserve(rows.size());
    auto from = rows.begin();
    for (auto added = sortedEnd; added != rows.end(); ++added) {
        // The added rows are now in order, so each one's place lies at or after the previous
        // one's, and the search starts at `from`.
        const auto at = std::upper_bound(from, sortedEnd, *added, before);
        merged.insert(merged.end(), from, at);
        merged.push_back(*added);
        from = at;
    }
    merged.insert(merged.end(), from, sortedEnd);
    rows = std::move(merged);
}

std::vector<FontItem*> PaneRowsOf(const FontList& list, int viewType) {
    std::vector<FontItem*> rows;
    for (FontItem* font : list)
        if (PassesViewFilter(*font, viewType)) rows.push_back(font);
    SortPaneRows(rows);
    return rows;
}

// A text's width is the sum of its bytes' advances, with no kerning. Every index within slack of
// the widest is returned, in order. Example: widths 10, 14, 13 with slack 2 keep indices 1 and 2.
// No texts give no candidates.
std::vector<size_t> WidestRowCandidates(const std::vector<std::string>& texts,
                                        const std::array<float, 256>& advance, float slack) {
    std::vector<float> widths(texts.size());
    float widest = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        float width = 0;
        for (const char c : texts[i]) width += advance[static_cast<unsigned char>(c)];
        widths[i] = width;
        widest = std::max(widest, width);
    }
    std::vector<size_t> candidates;
    for (size_t i = 0; i < widths.size(); ++i)
        if (widths[i] >= widest - slack) candidates.push_back(i);
    return candidates;
}

// Commands not listed stay enabled. Cut and paste never apply to the Source pane, and temporary
// install applies only there. Properties needs exactly one selected row.
bool ListPaneItemEnabled(ListPaneKind kind, unsigned id, size_t selected, bool clipboardEmpty) {
    const bool none = selected == 0;
    const bool source = kind == ListPaneKind::Source;
    switch (id) {
    case ID_FILE_PROPERTIES:
        return selected == 1;
    case ID_FILE_GROUP_ICON:
    case ID_FILE_RENAME_GROUP:
        return false;
    case ID_FILE_INSTALL:
        return kind != ListPaneKind::Permanent && !none;
    case ID_FILE_INSTALL_TEMP:
        return source && !none;
    case ID_EDIT_DELETE:
    case ID_EDIT_COPY:
        return !none;
    case ID_EDIT_CUT:
        return !source && !none;
    case ID_EDIT_PASTE:
        return !source && !clipboardEmpty;
    default:
        return true;
    }
}

// Any pane kind other than Source and Permanent gets the temporary pane's list.
const std::vector<unsigned>& ItemsGrayedOnFocusLoss(ListPaneKind kind) {
    static const std::vector<unsigned> perm = {ID_FILE_PROPERTIES, ID_EDIT_CUT,    ID_EDIT_COPY,
                                               ID_EDIT_PASTE,      ID_EDIT_DELETE, ID_EDIT_SELECT_ALL};
    static const std::vector<unsigned> source = {ID_FILE_PROPERTIES, ID_FILE_INSTALL, ID_FILE_INSTALL_TEMP,
                                                 ID_EDIT_COPY,       ID_EDIT_DELETE,  ID_EDIT_SELECT_ALL};
    static const std::vector<unsigned> temp = {ID_FILE_PROPERTIES, ID_FILE_INSTALL, ID_EDIT_CUT,
                                               ID_EDIT_COPY,       ID_EDIT_PASTE,   ID_EDIT_DELETE,
                                               ID_EDIT_SELECT_ALL};
    switch (kind) {
    case ListPaneKind::Source:
        return source;
    case ListPaneKind::Permanent:
        return perm;
    default:
        return temp;
    }
}

std::vector<unsigned> PaneKeyCommands(ListPaneKind kind, PaneKey key) {
    const bool source = kind == ListPaneKind::Source;
    switch (key) {
    case PaneKey::Insert:
    case PaneKey::CtrlV:
        // The Source pane takes no paste, so these keys yield no command there.
        return source ? std::vector<unsigned>{} : std::vector<unsigned>{PANE_PASTE};
    case PaneKey::Delete:
        return {PANE_DELETE};
    case PaneKey::CtrlC:
        return {PANE_COPY};
    case PaneKey::CtrlX:
        // The Source pane has no cut: Ctrl+X there copies and then deletes, in that order.
        return source ? std::vector<unsigned>{PANE_COPY, PANE_DELETE} : std::vector<unsigned>{PANE_CUT};
    }
    return {};
}

// Returns false, changing nothing, when the pressed row is out of range or already selected. With
// Shift the anchor is the last selected row, else the focused row if valid, else 0. Example: only
// row 2 selected, row 5 pressed: rows 2 to 4 are set by the loop and 5 after it.
bool SelectOnRightClick(RowSelection& rows, int pressed, bool shift, bool ctrl) {
    const int count = static_cast<int>(rows.selected.size());
    if (pressed < 0 || pressed >= count || rows.selected[static_cast<size_t>(pressed)]) return false;
    if (shift) {
        int anchor = -1;
        for (int i = 0; i < count; ++i)
            if (rows.selected[static_cast<size_t>(i)]) anchor = i;
        if (anchor < 0) anchor = rows.focused >= 0 && rows.focused < count ? rows.focused : 0;
        std::fill(rows.selected.begin(), rows.selected.end(), false);
        const int step = anchor < pressed ? 1 : -1;
        for (int i = anchor; i != pressed; i += step) rows.selected[static_cast<size_t>(i)] = true;
    } else if (!ctrl) {
        std::fill(rows.selected.begin(), rows.selected.end(), false);
    }
    rows.selected[static_cast<size_t>(pressed)] = true;
    rows.focused = pressed;
    return true;
}

namespace {

bool HoldsSameFontAndFile(const FontList& list, const FontItem& font) {
    for (const FontItem* held : list)
        if (IsSameFontAndFile(*held, font)) return true;
    return false;
}

void AppendUnlessHeld(FontList& list, std::unique_ptr<FontItem> copy) {
    if (!HoldsSameFontAndFile(list, *copy)) list.AddTail(std::move(copy));
}

} // namespace

// The clipboard is emptied first, so it holds only this selection's copies, with duplicates of the
// same font and file left out.
void CopyToClipboard(const std::vector<FontItem*>& selection, FontList& clipboard) {
    clipboard.RemoveAll();
    for (const FontItem* font : selection) AppendUnlessHeld(clipboard, std::make_unique<FontItem>(*font));
}

// Moves the path to the other field. Example: file path "X" with no original becomes no file path
// with original "X", and the reverse.
void SwapInOrigin(FontItem& copy) {
    if (!copy.m_strOriginalPath.empty()) {
        copy.m_strFilePath = copy.m_strOriginalPath;
        copy.m_strOriginalPath.clear();
    } else {
        copy.m_strOriginalPath = copy.m_strFilePath;
        copy.m_strFilePath.clear();
    }
}

void CopyWithOriginToClipboard(const std::vector<FontItem*>& selection, FontList& clipboard) {
    clipboard.RemoveAll();
    for (const FontItem* font : selection) {
        auto copy = std::make_unique<FontItem>(*font);
        // The app's temporary-install lookup runs on the copy before the swap, so the swap acts on
        // the paths that lookup leaves; the selected fonts are not touched.
        TheApp().LookupTempInstallRecord(*copy);
        SwapInOrigin(*copy);
        AppendUnlessHeld(clipboard, std::move(copy));
    }
}

std::unique_ptr<FontList> CopiesForNewGroup(const std::vector<FontItem*>& selection) {
    auto fonts = std::make_unique<FontList>();
    for (const FontItem* font : selection) AppendUnlessHeld(*fonts, std::make_unique<FontItem>(*font));
    return fonts;
}

std::string StatusLineText(const FontItem& font) {
    // The text starts with a space, and a font without a file path shows the unknown string.
    return " " + (font.m_strFilePath.empty() ? std::string(LoadString(IDS_UNKNOWN)) : font.m_strFilePath);
}
