#pragma once
// Fonts provided twice: every full name that more than one file gives among the installed fonts
// (the registry's Fonts key, ATM.INI and the session's font table) and, when asked, a Source folder.
#include "fontdata/FontItem.h"
#include "install/PanePort.h"

#include <cstdint>
#include <string>
#include <vector>

struct DuplicateFile {
    std::string path; // Windows path
    std::string kind; // "P" (registered), "T" (only in the session's table) or "Source"
    FontType type = FT_TRUETYPE;
    int face = 0;        // the face of a collection that provides the font
    std::string version; // the head table's revision ("2.037"); empty for Type 1 fonts
    uint64_t size = 0;
    int64_t mtime = 0; // seconds since 1970
};

struct DuplicateFont {
    std::string fullName;
    std::vector<DuplicateFile> files; // two or more, installed ones first
};

// The duplicates of the image as it stands, by full name; `sourceFolder` (a Windows path, or empty
// for none) adds the fonts of that folder. Without `readVersions` the files' versions stay empty.
std::vector<DuplicateFont> FindDuplicates(const std::string& sourceFolder = {}, bool readVersions = true);

// One line per file: full name, kind, TTF or ATM, version, size, date (YYYY-MM-DD HH:MM), path,
// tab-separated; the fonts in full-name order.
std::vector<std::string> DuplicateLines(const std::vector<DuplicateFont>& duplicates);

// The font a duplicate's file stands for in the program's lists: the installed lists' or the Source
// list's own item, or else a new item for it appended to the list of its kind (an installed font
// the lists left out because another file has its name). Null for a file that is gone.
FontItem* DuplicateListItem(const DuplicateFont& font, const DuplicateFile& file);

// A pane of the chosen fonts only, so that the panes' own batches (with their questions) act on a
// font chosen elsewhere. Rows are nothing to it.
class ChosenFontsPane : public PanePort {
public:
    ChosenFontsPane(std::vector<FontItem*> fonts, platform::WindowHandle owner)
        : m_fonts(std::move(fonts)), m_owner(owner) {}
    std::vector<FontItem*> SelectedFonts() override { return m_fonts; }
    void AddRow(FontItem*) override {}
    bool RemoveRow(FontItem*) override { return true; }
    void SortRows() override {}
    void Refill() override {}
    platform::WindowHandle OwnerWindow() override { return m_owner; }

private:
    std::vector<FontItem*> m_fonts;
    platform::WindowHandle m_owner;
};
