/*
 * Finds which Unicode characters a font file maps and turns them into the Coverage page's figures.
 * ReadCharacterMap lists a face's codes through FreeType, sorted and without duplicates.
 * MeasureCoverage walks that sorted list: it groups the codes into Unicode blocks by runs, counts
 * them per script through ICU, and checks them against ten alphabets that are built once from a
 * pattern or from locale exemplar letters. CoverageLines and CoverageBlockLines format the result.
 * CodesInBlock and MissingCodePoints binary-search the same list, so they depend on its order.
 */
#include "properties/coverage.h"

#include "fontdata/FontItem.h"
#include "fontdata/type1.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "resources/strings.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <unicode/uchar.h>
#include <unicode/ulocdata.h>
#include <unicode/uscript.h>
#include <unicode/uset.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Lets a unique_ptr close ICU sets, so every return path frees them.
struct SetCloser {
    void operator()(USet* set) const { uset_close(set); }
};
using SetPtr = std::unique_ptr<USet, SetCloser>;

// ICU's long property names use underscores between words.
std::string SpacedName(const char* name) {
    // A null name gives an empty string; "Basic_Latin" becomes "Basic Latin".
    std::string s = name ? name : "";
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

// The code points of an integer property's value: a block or a script.
SetPtr PropertySet(UProperty property, int value) {
    UErrorCode status = U_ZERO_ERROR;
    SetPtr set(uset_openEmpty());
    // The status is not checked; on failure the set stays empty, which MeasureCoverage treats as a
    // block of a single code.
    uset_applyIntPropertyValue(set.get(), property, value, &status);
    return set;
}

// The single code points of a set (strings of several characters left out).
std::vector<char32_t> SetCodes(const USet* set) {
    std::vector<char32_t> codes;
    const int32_t count = uset_getItemCount(set);
    for (int32_t i = 0; i < count; ++i) {
        UChar32 start = 0, end = 0;
        UErrorCode status = U_ZERO_ERROR;
        // uset_getItem returns 0 for a range and a string's length otherwise.
        if (uset_getItem(set, i, &start, &end, nullptr, 0, &status) != 0) continue; // a string
        // Each range is expanded: U+0041 to U+005A pushes 26 codes.
        for (UChar32 c = start; c <= end; ++c) codes.push_back(static_cast<char32_t>(c));
    }
    return codes;
}

struct Alphabet {
    unsigned nameId;
    const char* pattern; // a set of its own, or
    const char* locales; // the union of these locales' letters, upper and lower case
};

// The alphabets the page checks, in the order it lists them.
const Alphabet kAlphabets[] = {
    {IDS_ALPHABET_LATIN1, "[\\u0020-\\u007E\\u00A0-\\u00FF]", nullptr},
    {IDS_ALPHABET_CENTRAL_EUROPEAN, nullptr, "cs pl hu sk sl hr"},
    {IDS_ALPHABET_CYRILLIC, nullptr, "ru uk bg sr"},
    {IDS_ALPHABET_GREEK, nullptr, "el"},
    {IDS_ALPHABET_VIETNAMESE, nullptr, "vi"},
    {IDS_ALPHABET_ARABIC, nullptr, "ar"},
    {IDS_ALPHABET_HEBREW, nullptr, "he"},
    {IDS_ALPHABET_CHINESE, nullptr, "zh"},
    {IDS_ALPHABET_JAPANESE, nullptr, "ja"},
    {IDS_ALPHABET_KOREAN, nullptr, "ko"},
};

// The letters of an alphabet, made once.
const std::vector<std::vector<char32_t>>& AlphabetCodes() {
    // Built on the first call in kAlphabets' order, so index i in MeasureCoverage finds the
    // matching alphabet.
    static const std::vector<std::vector<char32_t>> sets = [] {
        std::vector<std::vector<char32_t>> out;
        for (const Alphabet& alphabet : kAlphabets) {
            SetPtr set(uset_openEmpty());
            if (alphabet.pattern) {
                UErrorCode status = U_ZERO_ERROR;
                std::u16string pattern(alphabet.pattern,
                                       alphabet.pattern + std::char_traits<char>::length(alphabet.pattern));
                uset_applyPattern(set.get(), pattern.data(), static_cast<int32_t>(pattern.size()), 0,
                                  &status);
            } else {
                for (const std::string& locale : platform::Split(alphabet.locales, ' ')) {
                    UErrorCode status = U_ZERO_ERROR;
                    ULocaleData* data = ulocdata_open(locale.c_str(), &status);
                    // A locale ICU cannot open is skipped and adds no letters.
                    if (U_FAILURE(status)) continue;
                    // The standard exemplar set with case mappings added gives both upper and
                    // lower case.
                    SetPtr letters(ulocdata_getExemplarSet(data, nullptr, USET_ADD_CASE_MAPPINGS,
                                                           ULOCDATA_ES_STANDARD, &status));
                    if (U_SUCCESS(status) && letters) uset_addAll(set.get(), letters.get());
                    ulocdata_close(data);
                }
            }
            out.push_back(SetCodes(set.get()));
        }
        return out;
    }();
    return sets;
}

std::string Thousands(int n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: for
        // 1234567, before indices 1 and 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

std::optional<std::vector<char32_t>> ReadCharacterMap(const std::string& hostPath, int face) {
    FT_Library library = nullptr;
    // Failing to start FreeType gives no map at all, which differs from an empty map.
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    std::optional<std::vector<char32_t>> result;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(library, hostPath.c_str(), face, &ftFace) == 0) {
        // FreeType picks the Unicode map when there is one; a symbol font has only its own.
        if (!ftFace->charmap) FT_Select_Charmap(ftFace, FT_ENCODING_MS_SYMBOL);
        std::vector<char32_t> codes;
        if (ftFace->charmap) {
            FT_UInt glyph = 0;
            // The walk stops when FreeType returns glyph index 0, which marks the end of the map.
            for (FT_ULong c = FT_Get_First_Char(ftFace, &glyph); glyph != 0;
                 c = FT_Get_Next_Char(ftFace, c, &glyph))
                codes.push_back(static_cast<char32_t>(c));
        }
        // Sorting and removing duplicates give the strictly increasing list that every later
        // binary search and block run needs.
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        result = std::move(codes);
        FT_Done_Face(ftFace);
    }
    FT_Done_FreeType(library);
    return result;
}

std::optional<std::vector<char32_t>> FontCharacterMap(const FontItem& item) {
    const std::string file =
        item.m_nType == FT_TYPE1 ? OutlinePathOf(item.m_strFilePath) : item.m_strFilePath;
    if (file.empty()) return std::nullopt;
    const auto host = platform::HostPath(file);
    if (!host) return std::nullopt;
    // A collection's face maps its own characters.
    return ReadCharacterMap(*host, item.m_nType == FT_TYPE1 ? 0 : item.m_nFaceIndex);
}

FontCoverage MeasureCoverage(const std::vector<char32_t>& codes) {
    FontCoverage coverage;
    coverage.characters = static_cast<int>(codes.size());
    // Keyed by script code, so scripts enter the list in code order before the stable sort.
    std::map<int, int> scriptCounts;
    for (char32_t c : codes) {
        const auto code = static_cast<UChar32>(c);
        const int block = ublock_getCode(code);
        // Sorted codes put each block's codes in one run, so an entry is opened only when the
        // block changes: U+0041 and U+0042 share Basic Latin, and U+00E9 opens Latin-1 Supplement.
        if (coverage.blocks.empty() || coverage.blocks.back().block != block) {
            BlockCoverage b;
            b.block = block;
            b.name = SpacedName(u_getPropertyValueName(UCHAR_BLOCK, block, U_LONG_PROPERTY_NAME));
            SetPtr set = PropertySet(UCHAR_BLOCK, block);
            // A code outside every block (No_Block) counts as a block of its own code point.
            if (block == UBLOCK_NO_BLOCK || uset_isEmpty(set.get())) {
                b.first = b.last = c;
            } else {
                UChar32 start = 0, end = 0;
                UErrorCode status = U_ZERO_ERROR;
                // A block is one range; the one holding the code.
                for (int32_t i = 0, n = uset_getItemCount(set.get()); i < n; ++i) {
                    uset_getItem(set.get(), i, &start, &end, nullptr, 0, &status);
                    if (start <= code && code <= end) break;
                }
                b.first = static_cast<char32_t>(start);
                b.last = static_cast<char32_t>(end);
            }
            // Basic Latin, U+0000 to U+007F, gives 128.
            b.size = static_cast<int>(b.last - b.first + 1);
            coverage.blocks.push_back(std::move(b));
        }
        BlockCoverage& current = coverage.blocks.back();
        ++current.covered;
        // No_Block codes next to each other in the list share one entry whose size reaches the
        // latest code: a first code X and then X+5 give size 6 with 2 covered.
        if (block == UBLOCK_NO_BLOCK) current.size = static_cast<int>(c - current.first + 1);
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(code, &status);
        // Shared punctuation and marks belong to no script of their own.
        if (U_SUCCESS(status) && script != USCRIPT_COMMON && script != USCRIPT_INHERITED &&
            script != USCRIPT_UNKNOWN)
            ++scriptCounts[script];
    }
    for (const auto& [script, covered] : scriptCounts) {
        ScriptCoverage s;
        s.script = script;
        s.name = SpacedName(uscript_getName(static_cast<UScriptCode>(script)));
        s.covered = covered;
        // The size counts every code point of the script, not only those in the font.
        s.size = uset_size(PropertySet(UCHAR_SCRIPT, script).get());
        coverage.scripts.push_back(std::move(s));
    }
    // The best-covered share comes first, and stable sorting keeps code order among equal shares.
    // 20 of 40 against 30 of 100: 20·100 = 2000 > 30·40 = 1200, so the first goes ahead.
    std::stable_sort(coverage.scripts.begin(), coverage.scripts.end(),
                     [](const ScriptCoverage& a, const ScriptCoverage& b) {
                         // covered / size, compared without division
                         return static_cast<long long>(a.covered) * b.size >
                                static_cast<long long>(b.covered) * a.size;
                     });
    for (size_t i = 0; i < std::size(kAlphabets); ++i) {
        AlphabetCoverage a;
        a.name = LoadString(kAlphabets[i].nameId);
        const std::vector<char32_t>& letters = AlphabetCodes()[i];
        a.size = static_cast<int>(letters.size());
        for (char32_t c : letters)
            if (!std::binary_search(codes.begin(), codes.end(), c)) ++a.missing;
        coverage.alphabets.push_back(std::move(a));
    }
    return coverage;
}

std::vector<char32_t> CodesInBlock(const std::vector<char32_t>& codes, const BlockCoverage& block) {
    // Both ends are inclusive: upper_bound on last keeps a code equal to last.
    auto from = std::lower_bound(codes.begin(), codes.end(), block.first);
    auto to = std::upper_bound(from, codes.end(), block.last);
    return std::vector<char32_t>(from, to);
}

std::string UnicodeCharacterLabel(char32_t code) {
    char number[16];
    // %04X pads to at least four hex digits: U+0041, while U+1F600 keeps all five.
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
    char name[256];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_charName(static_cast<UChar32>(code), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    // Each code is looked up by its Unicode name first, then by its alias.
    if (U_FAILURE(status) || length <= 0) {
        // Control codes have only an alias, if that.
        status = U_ZERO_ERROR;
        length = u_charName(static_cast<UChar32>(code), U_CHAR_NAME_ALIAS, name, sizeof name, &status);
    }
    // With neither a name nor an alias, only the number is returned.
    if (U_FAILURE(status) || length <= 0) return number;
    return std::string(number) + " " + std::string(name, static_cast<size_t>(length));
}

int AnsiCodeOf(char32_t code) {
    // Zero, surrogates and values past U+10FFFF have no byte.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    std::string utf8;
    const auto c = static_cast<uint32_t>(code);
    if (c < 0x80) {
        // ASCII is its own byte, with no conversion.
        return static_cast<int>(c);
    } else if (c < 0x800) {
        utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F))};
    } else {
        // Code points from U+10000 up get -1 without a lookup; Windows-1252 holds none of them.
        return -1;
    }
    const std::string ansi = platform::Utf8ToAnsi(utf8);
    // A result that is not exactly one byte cannot be the code's single byte.
    if (ansi.size() != 1) return -1;
    // A character Windows-1252 lacks comes back as a stand-in: check the way back.
    if (platform::AnsiToUtf8(ansi) != utf8) return -1;
    return static_cast<unsigned char>(ansi[0]);
}

std::vector<std::string> CoverageLines(const FontCoverage& coverage) {
    std::vector<std::string> lines;
    // The first line is the total number of mapped characters.
    lines.push_back(FormatString(IDS_COVERAGE_CHARACTERS, {Thousands(coverage.characters)}));
    std::string complete;
    for (const AlphabetCoverage& a : coverage.alphabets)
        if (a.Complete()) complete += (complete.empty() ? "" : ", ") + a.name;
    lines.push_back(
        FormatString(IDS_COVERAGE_ALPHABETS, {complete.empty() ? LoadString(IDS_COVERAGE_NONE) : complete}));
    lines.push_back(LoadString(IDS_COVERAGE_SCRIPTS));
    for (const ScriptCoverage& s : coverage.scripts)
        lines.push_back(FormatString(IDS_COVERAGE_ROW, {Thousands(s.covered), Thousands(s.size), s.name}));
    lines.push_back(LoadString(IDS_COVERAGE_BLOCKS));
    for (const BlockCoverage& b : coverage.blocks)
        lines.push_back(FormatString(IDS_COVERAGE_ROW, {Thousands(b.covered), Thousands(b.size), b.name}));
    return lines;
}

std::vector<std::string> CoverageBlockLines(const FontCoverage& coverage) {
    std::vector<std::string> lines;
    for (const BlockCoverage& b : coverage.blocks)
        lines.push_back(b.name + "\t" + std::to_string(b.covered) + "\t" + std::to_string(b.size));
    return lines;
}

std::vector<char32_t> MissingCodePoints(const std::vector<char32_t>& codes, const std::u32string& text) {
    const auto has = [&codes](char32_t code) { return std::binary_search(codes.begin(), codes.end(), code); };
    std::vector<char32_t> missing;
    for (const char32_t code : text) {
        // C0 and C1 control codes are never reported as missing.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) continue;
        if (has(code)) continue;
        const int byte = AnsiCodeOf(code);
        // A Windows-1252 character also counts as present when the font maps its byte, either
        // directly or at 0xF000 plus the byte: the euro sign U+20AC is byte 0x80, so U+F080 or
        // U+0080 is enough.
        if (byte > 0 && (has(static_cast<char32_t>(0xF000 | byte)) || has(static_cast<char32_t>(byte))))
            continue;
        // Each missing code is listed once, in the order of its first appearance in the text.
        if (std::find(missing.begin(), missing.end(), code) == missing.end()) missing.push_back(code);
    }
    return missing;
}
