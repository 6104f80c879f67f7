#pragma once
// Type 1 fonts: the .PFM metrics file read for names and style, the .PFB outline path beside it, the
// style code Adobe Type Manager takes, and the "ATM.INI" entries of permanently installed ones.
#include "fontdata/ByteSource.h"
#include "fontdata/FontItem.h"

#include <string>
#include <vector>

// Reads the PostScript name of a .PFM file's bytes and derives style, full and family names from it.
// 1 when read, 0 when the file is too short or its name offset cannot be read.
int ReadPfmInfoFrom(FontItem& item, const ByteSource& file);

// The face records a Type 1 font gives its users, from the .PFM header: the logical font and text
// metrics (heights and widths in pixels at 16 pixels per em, as the font table gives TrueType
// faces), each filled only while the item does not hold it yet. 1 when the header was read, 0 when
// it is too short.
int ReadPfmMetricsFrom(FontItem& item, const ByteSource& file);
// The same from the file named by m_strFilePath; 0 when it cannot be opened.
int ReadPfmMetrics(FontItem& item);

// The outline file of a metrics file: the extension replaced by "pfb"; no extension, unchanged.
std::string OutlinePathOf(const std::string& metricsPath);
// How a Type 1 font is drawn from its own outline: the .PFB beside its .PFM (empty for other fonts
// and for a missing outline), and the ascent and descent in ems its text metrics give (0 when it
// has none). The outline's own ascent is its bounding box's top, often above the em; the metrics
// place the baseline and size the cell as the font's users expect.
struct OutlineFile {
    std::string path;
    double ascent = 0;
    double descent = 0;
    // For a variable font, the instance to draw: a value per axis, in the font's axis order; none
    // draws the font's default.
    std::vector<double> coordinates = {};
    bool operator==(const OutlineFile&) const = default;
};
OutlineFile OutlineFileToDraw(const FontItem& item);
// 2 "bold", 1 "italic", 3 "bolditalic", 0 anything else (compared exactly).
int StyleCodeOf(const std::string& style);
// The style code of a font Adobe Type Manager reports: 2 when lfWeight is above 500, plus 1 when italic.
int StyleCodeOfLogFont(const platform::LOGFONTA& logFont);
// The style text of a code: "bold", "italic", "bolditalic", or "" for 0.
const char* StyleTextOf(int code);

// Section "Fonts" of "ATM.INI": key full name[,style], value "pfm,pfb".
std::string AtmIniKey(const FontItem& item);
std::string AtmIniValue(const FontItem& item);
bool WriteAtmIniEntry(const FontItem& item);
void DeleteAtmIniEntry(const FontItem& item);
bool HasAtmIniEntry(const FontItem& item);

extern const char* const kAtmIni;        // "ATM.INI"
extern const char* const kAtmIniSection; // "Fonts"
