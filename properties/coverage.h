#pragma once
// What a font covers of Unicode: the code points of its character map, grouped by Unicode block
// and by script, and which of a short list of alphabets it holds completely. The Unicode facts
// (blocks, scripts, character names, the alphabets' letters) come from ICU.
#include <optional>
#include <string>
#include <vector>

// The code points a font file maps, ascending: the Unicode character map of the face, or the
// symbol map when the font has no Unicode one. Nothing when the file cannot be read as a font.
// `hostPath` is a host path; `face` the face of a collection (0 for a single font).
std::optional<std::vector<char32_t>> ReadCharacterMap(const std::string& hostPath, int face = 0);
class FontItem;
// The character map of a font of the lists: a TrueType file's own, a Type 1 font's from the .PFB
// beside its metrics.
std::optional<std::vector<char32_t>> FontCharacterMap(const FontItem& item);

struct BlockCoverage {
    int block = 0;      // the block's ICU code
    std::string name;   // "Basic Latin"
    char32_t first = 0; // the block's range
    char32_t last = 0;
    int covered = 0; // code points of the block the font maps
    int size = 0;    // code points of the block
};

struct ScriptCoverage {
    int script = 0;
    std::string name; // "Latin"
    int covered = 0;
    int size = 0; // code points of the script
};

struct AlphabetCoverage {
    std::string name; // "Greek"
    int missing = 0;  // letters of the alphabet the font lacks
    int size = 0;
    bool Complete() const { return size > 0 && missing == 0; }
};

struct FontCoverage {
    int characters = 0;
    std::vector<BlockCoverage> blocks;       // every block the map touches, in code order
    std::vector<ScriptCoverage> scripts;     // by share covered, largest first
    std::vector<AlphabetCoverage> alphabets; // the list's order
};

// `codes` ascending, as ReadCharacterMap gives them.
FontCoverage MeasureCoverage(const std::vector<char32_t>& codes);

// The codes of `codes` that lie in the block, ascending.
std::vector<char32_t> CodesInBlock(const std::vector<char32_t>& codes, const BlockCoverage& block);

// "U+0041 LATIN CAPITAL LETTER A"; a code without a name gives its number alone.
std::string UnicodeCharacterLabel(char32_t code);
// The Windows-1252 byte that spells the code, or -1 when there is none.
int AnsiCodeOf(char32_t code);

// The code points of `text` that the character map `codes` (ascending) lacks, each once, in the
// order of the text. Controls and line breaks need no glyph and are never missing; in a symbol map
// a Windows-1252 character counts as present at its byte or its byte in the private area at 0xF000,
// where such fonts put them.
std::vector<char32_t> MissingCodePoints(const std::vector<char32_t>& codes, const std::u32string& text);

// The lines the Coverage page shows and prints, Windows-1252: characters, complete alphabets,
// scripts, then blocks, each script or block as its count of characters, a tab and its name.
std::vector<std::string> CoverageLines(const FontCoverage& coverage);
// The block lines of `typestow-info coverage`: name, covered, size separated by tabs, UTF-8.
std::vector<std::string> CoverageBlockLines(const FontCoverage& coverage);
