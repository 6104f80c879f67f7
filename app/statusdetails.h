#pragma once
// The status line with View > Font Details in Status Line on: what kind of font the selected row
// is, its file and the folder it lies in, and for an installed font whether another file provides
// the same full name. The texts are UTF-8, so that a file shows under its real name.
#include "fontdata/FontItem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The font's outlines and container, or Type 1; "Unknown" for a font of another type. The sfnt
// facts are those the reader left in the item.
std::string FontKindText(const FontItem& font);

// " kind; file in folder", and for an installed font "; also provided by ..." or "; no other file
// provides this name". `sameName` holds the other files (Windows paths) that give the font's name.
std::string FontStatusDetails(const FontItem& font, bool installed, const std::vector<std::string>& sameName);

// The installed files that provide one full name more than once, as the duplicate finder sees
// them, kept until fonts next change: a click in a pane asks this again and again.
class SameNameFiles {
public:
    // The other installed files that give the font's full name, in the finder's order.
    std::vector<std::string> OthersOf(const FontItem& font);
    // The next question looks again.
    void Forget() { m_bValid = false; }

private:
    bool m_bValid = false;
    uint64_t m_nSequence = 0;
    std::map<std::string, std::vector<std::string>> m_files; // full name -> files
};
