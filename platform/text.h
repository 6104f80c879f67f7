#pragma once
// Windows-1252 text helpers. Everything above the platform layer holds single-byte ANSI text;
// host names are UTF-8 and are converted only at the file-system boundary.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace textinternal {
extern const std::array<unsigned char, 256> kUpperAnsi;
}
// Inline: paths and names of thousands of fonts are compared character by character.
inline char UpperAnsi(char c) {
    return static_cast<char>(textinternal::kUpperAnsi[static_cast<unsigned char>(c)]);
}
char LowerAnsi(char c);
std::string UpperAnsi(std::string_view s);
std::string LowerAnsi(std::string_view s);
// Case-insensitive comparison as Windows compares file, section, key and registry names.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);

std::string AnsiToUtf8(std::string_view ansi);
// One character, by its Unicode code point, added in UTF-8.
void AppendUtf8(std::string& out, char32_t u);
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToAnsi(std::string_view utf8);

// The name a host file or folder has on the Windows side: its Windows-1252 spelling when that holds
// every character (and gives the same name back), else a stable alias, as a long name on a Windows
// disk gets a short one: the spellable start of the name, "~", eight hex digits of a hash of the
// whole host name, and the extension ("字体.ttf" -> "~5C2D90B1.ttf"). Two host names never share a
// Windows name unless their hashes meet.
std::string WindowsNameOf(std::string_view hostName);

// Blanks and tabs at both ends removed.
std::string Trim(std::string_view s);
// A CR or LF in the text: it cannot stand in a line of a text file such as the registry or a profile.
bool HasLineBreak(std::string_view s);
std::string TrimRight(std::string_view s);
std::vector<std::string> Split(std::string_view s, char sep);

} // namespace platform
