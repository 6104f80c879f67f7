/*
 * Compares single-byte texts level by level. Each character becomes weights: blanks and symbols
 * first, then digits, then letters, with accent and case set aside. Two texts are ordered by those
 * weights, then by accent, then by case when case counts, then by the ignored characters, and last
 * by raw bytes. Texts that are printable ASCII without hyphen or apostrophe skip building keys and
 * get the same order.
 */
#include "platform/collate.h"

#include <algorithm>

#include <string>
#include <vector>

namespace platform {

namespace {

enum Accent : unsigned char {
    kNone,
    kGrave,
    kAcute,
    kCircumflex,
    kTilde,
    kDiaeresis,
    kRing,
    kCedilla,
    kCaron,
    kStroke,
    kLigature,
    kOrdinal,
};

// Letters of 0xC0..0xFF: base letter(s) in lower case and the accent; "" for the two symbols.
struct Latin1Letter {
    const char* base;
    Accent accent;
};
// Indexed by code minus 0xC0; entry 23 is empty, so 0xD7 and 0xF7 fail the base check in MakeKey
// and take the symbol branch.
const Latin1Letter kLatin1Upper[32] = {
    {"a", kGrave},      {"a", kAcute},     {"a", kCircumflex}, {"a", kTilde},     {"a", kDiaeresis},
    {"a", kRing},       {"ae", kLigature}, {"c", kCedilla},    {"e", kGrave},     {"e", kAcute},
    {"e", kCircumflex}, {"e", kDiaeresis}, {"i", kGrave},      {"i", kAcute},     {"i", kCircumflex},
    {"i", kDiaeresis},  {"d", kStroke},    {"n", kTilde},      {"o", kGrave},     {"o", kAcute},
    {"o", kCircumflex}, {"o", kTilde},     {"o", kDiaeresis},  {"", kNone},       {"o", kStroke},
    {"u", kGrave},      {"u", kAcute},     {"u", kCircumflex}, {"u", kDiaeresis}, {"y", kAcute},
    {"th", kLigature},  {"ss", kLigature},
};

// The lower-case letters 0xE0..0xFF follow the upper-case order, but for 0xFF (y diaeresis)
// where the upper half has the sharp s.
Latin1Letter Latin1Of(unsigned char c) {
    if (c == 0xFF) return {"y", kDiaeresis};
    // The modulo maps a lower-case code onto its capital's entry: 0xE9 gives 41 % 32 = 9, the e
    // acute entry.
    return kLatin1Upper[(c - 0xC0) % 32];
}

struct Weight {
    unsigned primary;
    unsigned char secondary;
    unsigned char tertiary; // 1 for upper case
};

struct SortKey {
    std::vector<Weight> weights;
    std::string ignored; // hyphens, apostrophes and control characters, in order
};

void AddLetters(SortKey& key, const char* base, Accent accent, bool upper) {
    // A ligature pushes one weight per base letter, so 0xC6 gives a then e, each with kLigature
    // and the same case.
    for (const char* p = base; *p; ++p)
        key.weights.push_back(
            {0x400u + static_cast<unsigned>(*p - 'a'), accent, static_cast<unsigned char>(upper ? 1 : 0)});
}

SortKey MakeKey(std::string_view text) {
    SortKey key;
    key.weights.reserve(text.size() + 4);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '-' || c == '\'' || c == 0xAD || c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D ||
            c == 0x8F || c == 0x90 || c == 0x9D) {
            // An ignored character adds no weight, so "coop" and "co-op" tie on every weight level
            // and only the ignored strings split them: "" before "-", so "coop" sorts first.
            key.ignored += ch;
        } else if (c >= 'a' && c <= 'z') {
            key.weights.push_back({0x400u + (c - 'a'), kNone, 0});
        } else if (c >= 'A' && c <= 'Z') {
            // Capitals share the primary of their lower-case letter; only the tertiary weight
            // tells "B" from "b".
            key.weights.push_back({0x400u + (c - 'A'), kNone, 1});
        } else if (c >= '0' && c <= '9') {
            // Digits (0x300 and up) sort after blanks and symbols (0x100 plus the code, at most
            // 0x1FF) and before letters (0x400 and up).
            key.weights.push_back({0x300u + (c - '0'), kNone, 0});
        } else if (c == 0xB9 || c == 0xB2 || c == 0xB3) {
            // Superscripts share their digit's primary and differ from it only at the accent
            // level, through kOrdinal.
            key.weights.push_back({0x300u + (c == 0xB9 ? 1u : c == 0xB2 ? 2u : 3u), kOrdinal, 0});
        } else if (c == 0x8A || c == 0x9A) {
            AddLetters(key, "s", kCaron, c == 0x8A);
        } else if (c == 0x8E || c == 0x9E) {
            AddLetters(key, "z", kCaron, c == 0x8E);
        } else if (c == 0x8C || c == 0x9C) {
            AddLetters(key, "oe", kLigature, c == 0x8C);
        } else if (c == 0x9F) {
            AddLetters(key, "y", kDiaeresis, true);
        } else if (c == 0xAA || c == 0xBA) {
            AddLetters(key, c == 0xAA ? "a" : "o", kOrdinal, false);
        } else if (c >= 0xC0 && Latin1Of(c).base[0] != '\0') {
            // 0xDF (sharp s) is a lower-case letter although it sits among the capitals.
            const Latin1Letter letter = Latin1Of(c);
            AddLetters(key, letter.base, letter.accent, c < 0xE0 && c != 0xDF);
        } else {
            // Blanks and symbols sort before digits, in the order of their codes.
            key.weights.push_back({0x100u + c, kNone, 0});
        }
    }
    return key;
}

// Weights are compared position by position for one level. Every level reads the same vector, so
// positions line up across levels.
template <typename Get> int CompareLevel(const SortKey& a, const SortKey& b, Get get) {
    const size_t n = a.weights.size() < b.weights.size() ? a.weights.size() : b.weights.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned x = get(a.weights[i]), y = get(b.weights[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // A key that matches as far as it goes but is shorter sorts first: "ab" before "abc".
    if (a.weights.size() != b.weights.size()) return a.weights.size() < b.weights.size() ? -1 : 1;
    return 0;
}

int CompareBytes(std::string_view a, std::string_view b) {
    const int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Printable ASCII other than hyphen and apostrophe: one weight per character, no accent.
bool IsPlain(unsigned char c) {
    return c >= 0x20 && c < 0x7F && c != '-' && c != '\'';
}

unsigned PlainPrimary(unsigned char c) {
    if (c >= 'a' && c <= 'z') return 0x400u + (c - 'a');
    if (c >= 'A' && c <= 'Z') return 0x400u + (c - 'A');
    if (c >= '0' && c <= '9') return 0x300u + (c - '0');
    return 0x100u + c;
}

// Compare for two plain texts (most names are) without building their keys; the same answer.
int ComparePlain(std::string_view a, std::string_view b, bool withCase) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned x = PlainPrimary(static_cast<unsigned char>(a[i]));
        const unsigned y = PlainPrimary(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Without case, "Abc" and "abc" compare equal.
    if (!withCase) return 0;
    for (size_t i = 0; i < n; ++i) {
        // Lower case sorts before upper at the first position where they differ, as tertiary 0
        // before 1 does in the full path.
        const bool x = a[i] >= 'A' && a[i] <= 'Z', y = b[i] >= 'A' && b[i] <= 'Z';
        if (x != y) return x ? 1 : -1;
    }
    return CompareBytes(a, b);
}

int Compare(std::string_view a, std::string_view b, bool withCase) {
    if (a == b) return 0; // equal texts are equal at every level
    // A hyphen, an apostrophe, or any byte outside 0x20..0x7E sends both texts down the full key
    // path.
    if (std::all_of(a.begin(), a.end(), [](char c) { return IsPlain(static_cast<unsigned char>(c)); }) &&
        std::all_of(b.begin(), b.end(), [](char c) { return IsPlain(static_cast<unsigned char>(c)); }))
        return ComparePlain(a, b, withCase);
    const SortKey ka = MakeKey(a), kb = MakeKey(b);
    if (int r = CompareLevel(ka, kb, [](const Weight& w) { return w.primary; })) return r;
    if (int r = CompareLevel(ka, kb, [](const Weight& w) { return unsigned(w.secondary); })) return r;
    if (withCase)
        if (int r = CompareLevel(ka, kb, [](const Weight& w) { return unsigned(w.tertiary); })) return r;
    // The ignored characters count only once every weight level ties, and they count even when
    // case does not.
    if (int r = CompareBytes(ka.ignored, kb.ignored)) return r;
    // With case, two different texts never compare equal because the bytes decide last; without
    // case, "ABC" and "abc" answer 0.
    return withCase ? CompareBytes(a, b) : 0;
}

} // namespace

int CompareStringAnsi(std::string_view a, std::string_view b) {
    return Compare(a, b, true);
}

int CompareStringAnsiNoCase(std::string_view a, std::string_view b) {
    return Compare(a, b, false);
}

} // namespace platform
