#pragma once
// One font, as every list, group and pane of the program holds it.
#include "fontdata/OwningList.h"
#include "platform/gdi.h"

#include <cstdint>
#include <string>
#include <vector>

enum FontType : int32_t {
    FT_OTHER = 0x3000,
    FT_TRUETYPE = 0x3002,
    FT_TYPE1 = 0x3004,
    FT_UNSET = 0x3010,
};

// What holds an sfnt font's tables. Every kind is FT_TRUETYPE in lists and group files; this tells
// them apart where it matters (the Info page, the pane icon, installing a collection).
enum FontContainer : int32_t {
    FC_PLAIN = 0,      // a .TTF or .OTF file
    FC_COLLECTION = 1, // one face of a .TTC or .OTC file
    FC_WOFF = 2,       // tables packed with zlib
    FC_WOFF2 = 3,      // tables packed in one brotli stream
};

// One axis of a variable font (from "fvar"); values in the axis's own units.
struct FontAxis {
    std::string tag;
    std::string name;
    double minimum = 0;
    double defaultValue = 0;
    double maximum = 0;
};

// One named instance of a variable font: its subfamily name and a value per axis, in axis order.
struct FontInstance {
    std::string name;
    std::vector<double> coordinates;
};

// Order of the table-presence flags in m_bTable: nine required tables, then ten optional ones.
constexpr int kTableCount = 19;
constexpr int kRequiredTableCount = 9;
extern const char* const kTableTags[kTableCount];

class FontItem {
public:
    FontItem();
    // Tells the windows that watch the item (fontdata/FontItemWatcher.h) before it goes.
    virtual ~FontItem();
    FontItem(const FontItem&) = default; // the member-wise copy used between lists
    FontItem& operator=(const FontItem&) = default;

    void SetFromEnumLogFont(const platform::ENUMLOGFONTA& elf);
    void SetFromTextMetric(const platform::NEWTEXTMETRICA& tm);
    // Reads the TrueType file named by m_strFilePath once; 1 when the facts are there, 0 when the file
    // could not be opened (the item is then unchanged and a later call tries again).
    int EnsureTrueTypeInfo();
    // Names and style from the .PFM file named by m_strFilePath; 1 when settled (read now, or the file
    // could not be opened), 0 when the file is too short or its name offset cannot be read.
    int ReadPfmInfo();

    int32_t m_bInstalled = 0;
    int32_t m_bPreviewInstalled = 0;
    int32_t m_nPreviewUsers = 0;
    int32_t m_bEmbeddable = 0;
    int32_t m_bInfoRead = 0;
    int32_t m_bHasLogFont = 0;
    int32_t m_bHasTextMetric = 0;
    int32_t m_bRemote = 0;
    int32_t m_bCopiedToFonts = 0;
    FontType m_nType = FT_UNSET;
    int32_t m_nFileSize = 0;
    std::string m_strFullName;
    std::string m_strFamilyName;
    std::string m_strPostScriptName;
    std::string m_strFilePath;
    std::string m_strOriginalPath;
    std::string m_strRegistryName;
    std::string m_strStyle;
    platform::NEWTEXTMETRICA m_textMetric{};
    platform::ENUMLOGFONTA m_logFont{};
    int32_t m_panose[10] = {};
    int32_t m_bHasPanose = 0;
    int32_t m_nGlyphs = 0;
    int32_t m_nMaxPoints = 0;
    int32_t m_nMaxContours = 0;
    int32_t m_nKernPairs = 0;
    int32_t m_bTable[kTableCount] = {};
    // The sfnt flavour, read with the facts above; plain values so that copies carry them.
    int32_t m_bPostScriptOutlines = 0; // outlines in a "CFF " or "CFF2" table instead of "glyf"
    FontContainer m_nContainer = FC_PLAIN;
    int32_t m_nFaceIndex = 0; // the face of a collection this item stands for
    int32_t m_nFaceCount = 1; // faces in the file: more than one only for a collection
    std::vector<FontAxis> m_axes;
    std::vector<FontInstance> m_instances;
};

using FontList = OwningList<FontItem>;

// Fonts are matched by exact full name: a byte-for-byte, case-sensitive comparison.
bool IsSameName(const std::string& a, const std::string& b);
// The first item of the list with that full name, or nullptr.
FontItem* FindFontByFullName(const FontList& list, const std::string& fullName);
// Same full name, and the file base names (no folder, no extension) equal ignoring case; a font
// without a file path has an empty base name.
int IsSameFontAndFile(const FontItem& a, const FontItem& b);
// The first font of the list that is the same font and file as `item`, or nullptr. A batch asks this
// of a list of thousands for each of its fonts: the full names of the list are kept in an index
// that follows appends and removals, so a font of a name the list does not hold costs no walk.
FontItem* FindSameFontAndFile(const FontList& list, const FontItem& item);
// A key equal for two fonts exactly when IsSameFontAndFile holds, for sets of many fonts.
std::string SameFontAndFileKey(const FontItem& item);
// Display order: ascending full name by unsigned bytes. Negative, 0 or positive.
int CompareByFullName(const FontItem& a, const FontItem& b);
// The items of a list in display order (the list keeps its own order); equal names keep list order.
std::vector<FontItem*> InDisplayOrder(const FontList& list);
// The View filter: 2 shows only Type 1 fonts, 4 only TrueType fonts, any other value every font.
bool PassesViewFilter(const FontItem& font, int viewType);
