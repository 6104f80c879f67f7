/*
 * Converts text between the image's single-byte code page and UTF-8, folds case within that code
 * page, and offers small string helpers, including the mapping of host file names to Windows
 * names. ToUnicode and FromUnicode translate single bytes through the kHigh table. AppendUtf8 and
 * the decoder in Utf8ToAnsi handle the UTF-8 side. UpperOf fills kUpperAnsi at compile time, and
 * LowerAnsi undoes it. Characters the code page lacks become '?', which WindowsNameOf checks for
 * before it builds a hashed name.
 */
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

// Windows-1252 code points 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The five unassigned bytes in 0x80..0x9F map to the same-valued code point, so no byte is lost on
// the way to Unicode.
char32_t ToUnicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80] ? kHigh[c - 0x80] : c;
    return c;
}

// Returns the byte for a code point, or -1 when the code page has none: values below 0x80 and in
// 0xA0..0xFF are the same byte, and the rest are looked up in kHigh.
int FromUnicode(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    // The reverse of ToUnicode's fallback: an unassigned byte that was decoded to its own value
    // comes back as that byte, so such text survives a round trip.
    if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] == 0) return static_cast<int>(u);
    return -1;
}

} // namespace

// Encodes one code point in one to four bytes; for example U+00E9 gives 0xC0|3 = C3 and then
// 0x80|0x29 = A9.
void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

namespace {

// Letters a..z, and the range 0xE0..0xFE except 0xF7, sit 32 above their capitals; the four pairs
// in the switch lie outside those ranges.
constexpr unsigned char UpperOf(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return c;
    }
}

// A constexpr function, so the whole table is a compile-time constant.
constexpr std::array<unsigned char, 256> UpperTable() {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = UpperOf(static_cast<unsigned char>(c));
    return t;
}

} // namespace

namespace textinternal {
// Filled at compile time, so that no static initialiser runs before it.
constinit const std::array<unsigned char, 256> kUpperAnsi = UpperTable();
} // namespace textinternal

// The reverse of UpperOf: capitals 0xC0..0xDE except 0xD7 move up by 32, and the switch undoes
// UpperOf's four special pairs.
char LowerAnsi(char ch) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
    switch (c) {
    case 0x8A:
        return static_cast<char>(0x9A);
    case 0x8C:
        return static_cast<char>(0x9C);
    case 0x8E:
        return static_cast<char>(0x9E);
    case 0x9F:
        return static_cast<char>(0xFF);
    default:
        return ch;
    }
}

std::string UpperAnsi(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = UpperAnsi(c);
    return r;
}

std::string LowerAnsi(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = LowerAnsi(c);
    return r;
}

// Compares by upper-cased unsigned byte, so byte order decides: "abc" against "ABD" gives -1. When
// one string is a prefix of the other, the shorter sorts first.
int CompareNoCase(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(UpperAnsi(a[i]));
        auto y = static_cast<unsigned char>(UpperAnsi(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // The size test first skips the character loop for strings of different lengths.
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

std::string AnsiToUtf8(std::string_view ansi) {
    if (std::all_of(ansi.begin(), ansi.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(ansi); // ASCII is the same in both
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// Bad input never stops decoding: each bad byte becomes one '?', as does each code point the code
// page lacks. C3 A9 gives (3 << 6) | 0x29 = 0xE9, while a code point above U+00FF that is not in
// kHigh gives '?'.
std::string Utf8ToAnsi(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t u = 0;
        size_t len = 1;
        if (c < 0x80) {
            u = c;
        } else if ((c & 0xE0) == 0xC0) {
            u = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            u = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            u = c & 0x07;
            len = 4;
        } else {
            // A byte that cannot start a sequence, such as a stray continuation byte or 0xF8 and
            // above, is replaced and skipped on its own.
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut short by the end of the input yields a single '?' for all its remaining
        // bytes.
        if (i + len > s.size()) {
            out += '?';
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            u = (u << 6) | (cc & 0x3F);
        }
        // After a bad continuation byte, decoding resumes at the byte after the lead, so the
        // offending byte is read again as a possible lead.
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        int b = FromUnicode(u);
        out += b < 0 ? '?' : static_cast<char>(b);
        i += len;
    }
    return out;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Only spaces and tabs are trimmed; TrimRight below also strips CR and LF, and only from the end.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return std::string(s.substr(b, e - b));
}

std::string TrimRight(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(0, e));
}

// Always returns at least one part: an empty input gives one empty string, "a,,b" gives "a", ""
// and "b", and a trailing separator adds a final empty part.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        parts.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return parts;
}

// ASCII names pass through unchanged, and a name whose conversion is exact is returned converted;
// otherwise a hashed name is built.
std::string WindowsNameOf(std::string_view hostName) {
    if (std::all_of(hostName.begin(), hostName.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(hostName);
    std::string ansi = Utf8ToAnsi(hostName);
    // '?' also stands for what the code page lacks, so a name holding one is checked by converting back.
    if (ansi.find('?') == std::string::npos || AnsiToUtf8(ansi) == hostName) return ansi;
    uint32_t hash = 2166136261u; // FNV-1a over the host's bytes
    for (char c : hostName) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // A leading dot gives no extension; the extension keeps its dot and is dropped whole if any of
    // it fails to convert.
    const size_t dot = hostName.rfind('.');
    std::string extension;
    if (dot != std::string_view::npos && dot > 0) {
        extension = Utf8ToAnsi(hostName.substr(dot));
        if (extension.find('?') != std::string::npos) extension.clear();
    }
    std::string start;
    // Up to six converted characters of the stem, with '?' dropped, then '~' and the hash, then
    // the extension; a stem that converts to nothing gives just '~', the digits and the extension.
    for (char c : Utf8ToAnsi(hostName.substr(0, dot == std::string_view::npos ? hostName.size() : dot)))
        if (c != '?' && start.size() < 6) start += c;
    // Room for '~', eight hex digits and the NUL.
    char digits[10];
    std::snprintf(digits, sizeof digits, "~%08X", hash);
    return start + digits + extension;
}

} // namespace platform
