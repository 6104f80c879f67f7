/*
 * Parses, queries and edits .INI text as a list of lines kept verbatim, so comments, blank lines
 * and malformed lines survive a write. The readers in profile resolve a bare file name into the
 * Windows folder and map it to a host path. They then read a parse that the file cache keeps for
 * each version of the file. Write holds the image lock across read, edit and atomic replace, skips
 * the write when the text is unchanged, and hands the new parse to the cache.
 */
#include "platform/profile.h"

#include "platform/files.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/lock.h"
#include "platform/paths.h"
#include "platform/statecache.h"
#include "platform/text.h"

#include <cstdint>

namespace platform {

namespace {

std::string StripLine(const std::string& line) {
    // Every trailing CR and LF goes, so a line from a CR LF file loses its CR.
    std::string s = line;
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

bool ParseSection(const std::string& line, std::string& name) {
    // Text after the first ']' is ignored, so "[ Fonts ] ; note" names "Fonts". A line with '['
    // and no ']' is neither a section nor a key, and it stays as it is.
    std::string t = Trim(line);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

bool ParseKey(const std::string& line, std::string& key, std::string& value) {
    std::string t = Trim(line);
    // Lines starting with ';' or '[' are never keys. The first '=' splits, so "a = b=c" gives key
    // "a" and value "b=c".
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

std::string Unquote(const std::string& v) {
    // Only a matching pair of the same quote, ' or ", is removed; mixed quotes or a single quote
    // character stay.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

ProfileText::ProfileText(const std::string& bytes) {
    size_t start = 0;
    // Splits on LF. A final LF adds no empty line, and empty input gives no lines at all.
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        if (nl == std::string::npos) nl = bytes.size();
        m_lines.push_back(StripLine(bytes.substr(start, nl - start)));
        start = nl + 1;
    }
}

std::optional<std::string> ProfileText::Get(const std::string& section, const std::string& key) const {
    std::string sec = Trim(section), k = Trim(key);
    // in is reset at every header, so a section written twice is searched in both places and the
    // first match in file order wins. Keys before any header belong to no section.
    bool in = false;
    for (const auto& line : m_lines) {
        std::string name, key2, value;
        if (ParseSection(line, name)) {
            in = EqualNoCase(name, sec);
        } else if (in && ParseKey(line, key2, value) && EqualNoCase(key2, k)) {
            return Unquote(value);
        }
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> ProfileText::Entries(const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> out;
    std::string sec = Trim(section);
    bool in = false;
    for (const auto& line : m_lines) {
        std::string name, key, value;
        // Duplicate keys and repeated sections all contribute, in file order.
        if (ParseSection(line, name)) {
            in = EqualNoCase(name, sec);
        } else if (in && ParseKey(line, key, value)) {
            out.emplace_back(key, Unquote(value));
        }
    }
    return out;
}

std::vector<std::string> ProfileText::Sections() const {
    std::vector<std::string> out;
    for (const auto& line : m_lines) {
        std::string name;
        // A name comes back once per header, duplicates included.
        if (ParseSection(line, name)) out.push_back(name);
    }
    return out;
}

void ProfileText::Set(const std::string& section, const std::optional<std::string>& key,
                      const std::optional<std::string>& value) {
    std::string sec = Trim(section);
    // Locate the first section of that name: its header line and the end of its body.
    size_t header = SIZE_MAX, end = m_lines.size();
    // Only the first section of the name is edited, though Get reads all of them. Its body ends at
    // the next header of any name.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::string name;
        if (!ParseSection(m_lines[i], name)) continue;
        if (header != SIZE_MAX) {
            end = i;
            break;
        }
        if (EqualNoCase(name, sec)) header = i;
    }
    if (!key) {
        // Deleting a section removes its header and every line up to the next header, comments and
        // blank lines included. A missing section is not an error.
        if (header != SIZE_MAX) m_lines.erase(m_lines.begin() + header, m_lines.begin() + end);
        return;
    }
    std::string k = Trim(*key);
    if (header == SIZE_MAX) {
        if (!value) return;
        // A new section is set off by a blank line unless the text already ends in one.
        if (!m_lines.empty() && !Trim(m_lines.back()).empty()) m_lines.emplace_back();
        m_lines.push_back("[" + sec + "]");
        m_lines.push_back(k + "=" + *value);
        return;
    }
    // A new key goes at the end of its section: after its last non-blank line.
    size_t lastLine = header;
    // Tracking the last non-blank line keeps a section's trailing blank lines between it and the
    // next header after an insert. Only the first key of the name is replaced or erased; a later
    // duplicate is left.
    for (size_t i = header + 1; i < end; ++i) {
        if (!Trim(m_lines[i]).empty()) lastLine = i;
        std::string key2, v;
        if (!ParseKey(m_lines[i], key2, v)) continue;
        if (EqualNoCase(key2, k)) {
            if (value)
                m_lines[i] = key2 + "=" + *value; // keeps the case already in the file
            else
                m_lines.erase(m_lines.begin() + i);
            return;
        }
    }
    // With no such key, a delete does nothing.
    if (value) m_lines.insert(m_lines.begin() + lastLine + 1, k + "=" + *value);
}

std::string ProfileText::Bytes() const {
    std::string out;
    for (const auto& line : m_lines) {
        // Every line ends in CR LF, so a file with LF endings or no final line break yields
        // different bytes and is rewritten on the next Write.
        out += line;
        out += "\r\n";
    }
    return out;
}

namespace profile {

std::string ResolveProfilePath(const std::string& file) {
    // Any backslash, slash or colon keeps the name as given, whether it is relative or not.
    if (file.find('\\') == std::string::npos && file.find('/') == std::string::npos &&
        file.find(':') == std::string::npos)
        return CurrentImage().WindowsDir() + "\\" + file;
    return file;
}

unsigned ParseProfileInt(const std::string& text, int def) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Only blanks, or nothing at all, give the default; text without digits, such as "abc" or "-",
    // gives 0.
    if (i == text.size()) return static_cast<unsigned>(def);
    bool neg = false;
    if (text[i] == '-' || text[i] == '+') neg = text[i++] == '-';
    uint32_t v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        v = v * 10u + static_cast<uint32_t>(text[i++] - '0');
    return neg ? 0u - v : v;
}

namespace {
CachedFile<ProfileText>& Cache() {
    // Never destroyed: nothing needs it at exit.
    static CachedFile<ProfileText>& cache =
        *new CachedFile<ProfileText>([](const std::optional<std::string>& bytes) {
            // A file with no bytes to read parses as an empty text, so every lookup in it gives
            // the default.
            return std::make_shared<const ProfileText>(bytes ? *bytes : std::string());
        });
    return cache;
}

// The file as it stands on disk, parsed once per version of the file.
std::shared_ptr<const ProfileText> Load(const std::string& file) {
    auto hostPath = HostPath(ResolveProfilePath(file));
    // A path that does not resolve reads as an empty file.
    if (!hostPath) return std::make_shared<const ProfileText>();
    return Cache().Get(*hostPath);
}
} // namespace

unsigned GetString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& def, std::string& out, unsigned size) {
    auto v = Load(file)->Get(section, key);
    // A value from the file was already trimmed by ParseKey; only the default needs trimming here.
    std::string value = v ? *v : TrimRight(def);
    // size 0 must not reach size - 1, which would wrap to the largest unsigned value.
    if (size == 0) {
        out.clear();
        return 0;
    }
    // Example: size 5 and value "abcdefg" give "abcd" and a count of 4.
    if (value.size() > size - 1) value.resize(size - 1);
    out = value;
    return static_cast<unsigned>(out.size());
}

std::string GetString(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& def) {
    auto v = Load(file)->Get(section, key);
    return v ? *v : TrimRight(def);
}

unsigned GetInt(const std::string& file, const std::string& section, const std::string& key, int def) {
    auto v = Load(file)->Get(section, key);
    // An empty value gives the default, just like a missing one, while a value with no leading
    // digits gives 0.
    if (!v || v->empty()) return static_cast<unsigned>(def);
    return ParseProfileInt(*v, def);
}

std::vector<std::pair<std::string, std::string>> Entries(const std::string& file,
                                                         const std::string& section) {
    return Load(file)->Entries(section);
}

bool Write(const std::string& file, const std::string& section, const std::optional<std::string>& key,
           const std::optional<std::string>& value) {
    // A line break would split one entry over several lines, so such text is refused before the
    // lock is taken.
    if (HasLineBreak(section) || (key && HasLineBreak(*key)) || (value && HasLineBreak(*value))) return false;
    // The lock spans read, edit and replace, so another program's write cannot fall between them
    // and be lost.
    ImageLock lock;
    auto hostPath = HostPath(ResolveProfilePath(file));
    if (!hostPath) return false;
    auto bytes = host::ReadFile(*hostPath);
    if (!bytes) {
        // A file that cannot be read counts as absent. Deleting from it succeeds without creating
        // it, while writing needs the parent folder to exist.
        if (!value || !key) return true; // nothing to delete
        std::string parent = hostPath->substr(0, hostPath->rfind('/'));
        if (!host::IsDirectory(parent)) return false;
    }
    ProfileText text(bytes ? *bytes : std::string());
    text.Set(section, key, value);
    std::string out = text.Bytes();
    // Unchanged text is not rewritten, so the file keeps its version and the cache keeps its
    // parse.
    if (bytes && out == *bytes) return true;
    if (!host::WriteFileAtomic(*hostPath, out)) return false;
    // The cache gets the written bytes together with their parse, so the next Load of this file
    // needs no parse.
    Cache().Put(*hostPath, out, std::make_shared<const ProfileText>(out));
    return true;
}

} // namespace profile
} // namespace platform
