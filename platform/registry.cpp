/*
 * Holds the image's registry as REGEDIT4 text. Values of keys under HKEY_LOCAL_MACHINE are parsed
 * and indexed by their upper-cased name, while other roots, unparsed lines and lines before the
 * first key are written back as read. Readers in reg see the open batch's pending text if there is
 * one, otherwise a parse that the file cache keeps for each version of the file. Every change goes
 * through Modify under the image lock. Outside a batch it edits a copy and replaces the file at
 * once; inside one it edits one pending text taken over from the cache and writes it when the
 * batch ends.
 */
#include "platform/registry.h"

#include "platform/batch.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/lock.h"
#include "platform/statecache.h"
#include "platform/text.h"

#include <cstdio>

namespace platform {

namespace {

const std::string kHklm = "HKEY_LOCAL_MACHINE";

std::string NormalizeKey(const std::string& key) {
    std::string k = key;
    // Only a leading HKEY_LOCAL_MACHINE, in any case, and one backslash after it are removed;
    // another root's name stays part of the path. Example: "hkey_local_machine\Software\X\" gives
    // "Software\X".
    if (k.size() >= kHklm.size() && EqualNoCase(k.substr(0, kHklm.size()), kHklm)) {
        k = k.substr(kHklm.size());
        if (!k.empty() && k[0] == '\\') k = k.substr(1);
    }
    while (!k.empty() && k.back() == '\\') k.pop_back();
    while (!k.empty() && k.front() == '\\') k.erase(0, 1);
    return k;
}

// Reads a quoted string starting at s[i] == '"'; i ends past the closing quote.
bool ReadQuoted(const std::string& s, size_t& i, std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    out.clear();
    while (i < s.size()) {
        char c = s[i++];
        if (c == '\\' && i < s.size()) {
            out += s[i++];
        } else if (c == '"') {
            return true;
        } else {
            out += c;
        }
    }
    return false;
}

void AppendQuoted(std::string& out, const std::string& s) {
    out += '"';
    // Runs without a character to escape go in at once: the Fonts key holds thousands of paths.
    size_t from = 0;
    // Each backslash and each quote gets a backslash in front, the inverse of ReadQuoted: C:\A"b
    // is written as "C:\\A\"b".
    for (size_t at; (at = s.find_first_of("\\\"", from)) != std::string::npos; from = at + 1) {
        out.append(s, from, at - from);
        out += '\\';
        out += s[at];
    }
    out.append(s, from, std::string::npos);
    out += '"';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseValueLine(const std::string& line, RegValue& v) {
    size_t i = 0;
    if (line.empty()) return false;
    // '@' names the default value, which is held with an empty name.
    if (line[0] == '@') {
        v.name.clear();
        i = 1;
    } else if (!ReadQuoted(line, i, v.name)) {
        return false;
    }
    // No blanks are allowed around '=', and a string value must end the line right after its
    // closing quote.
    if (i >= line.size() || line[i] != '=') return false;
    ++i;
    std::string rest = line.substr(i);
    if (!rest.empty() && rest[0] == '"') {
        size_t j = 0;
        if (!ReadQuoted(rest, j, v.data) || j != rest.size()) return false;
        v.type = kRegSz;
        return true;
    }
    if (rest.rfind("dword:", 0) == 0) {
        std::string hex = rest.substr(6);
        // A dword needs exactly eight hex digits: "dword:0000001f" gives 31, while "dword:1f" is
        // refused.
        if (hex.size() != 8) return false;
        uint32_t d = 0;
        for (char c : hex) {
            int h = HexDigit(c);
            if (h < 0) return false;
            d = d * 16 + static_cast<uint32_t>(h);
        }
        v.type = kRegDword;
        v.dword = d;
        return true;
    }
    if (rest.rfind("hex:", 0) == 0) {
        std::string bytes;
        std::string hex = rest.substr(4);
        size_t p = 0;
        while (p < hex.size()) {
            // Commas, blanks and continuation backslashes between bytes are skipped; the caller
            // has already taken out the line breaks. "hex:0a,ff" gives the bytes 0x0a and 0xff,
            // while an odd digit at the end fails the line.
            if (hex[p] == ',' || hex[p] == ' ' || hex[p] == '\\') {
                ++p;
                continue;
            }
            if (p + 1 >= hex.size()) return false;
            int a = HexDigit(hex[p]), b = HexDigit(hex[p + 1]);
            if (a < 0 || b < 0) return false;
            bytes += static_cast<char>(a * 16 + b);
            p += 2;
        }
        v.type = kRegBinary;
        v.data = bytes;
        return true;
    }
    // Any other form, such as hex(2): or a bare number, fails, and the line is then kept raw.
    return false;
}

void AppendValue(std::string& line, const RegValue& v) {
    if (v.name.empty())
        line += '@';
    else
        AppendQuoted(line, v.name);
    line += '=';
    char buf[32];
    switch (v.type) {
    case kRegDword:
        // Eight lowercase digits, the form that ParseValueLine requires.
        std::snprintf(buf, sizeof buf, "dword:%08x", v.dword);
        line += buf;
        break;
    case kRegBinary:
        line += "hex:";
        for (size_t i = 0; i < v.data.size(); ++i) {
            // Binary data goes on one line without continuations, two lowercase digits per byte.
            std::snprintf(buf, sizeof buf, "%s%02x", i ? "," : "", static_cast<unsigned char>(v.data[i]));
            line += buf;
        }
        break;
    default:
        // Every type other than dword and binary is written in the quoted string form.
        AppendQuoted(line, v.data);
        break;
    }
}

bool IsBlank(const std::string& s) {
    return Trim(s).empty();
}

} // namespace

RegistryText::RegistryText(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        if (nl == std::string::npos) nl = bytes.size();
        std::string line = bytes.substr(start, nl - start);
        // Only one CR at the end of a line is dropped; EndLine restores CR LF on output.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = nl + 1;
    }
    Key* current = nullptr;
    for (size_t n = 0; n < lines.size(); ++n) {
        // Joined parts keep their LF, so a raw entry is written back over the same lines; flat
        // below drops the LFs for parsing.
        std::string line = lines[n];
        // A hex value may continue over lines ending in a backslash.
        while (line.size() > 1 && line.back() == '\\' && line.find("=hex") != std::string::npos &&
               n + 1 < lines.size())
            line += "\n" + lines[++n];
        // Bytes always writes the header itself, so it is not kept as preamble.
        if (n == 0 && line == "REGEDIT4") continue;
        // A "[-...]" line is not taken as a header here; it is kept as a raw line of the key
        // before it, or of the preamble.
        if (!line.empty() && line[0] == '[' && line.back() == ']' && (line.size() < 2 || line[1] != '-')) {
            std::string name = line.substr(1, line.size() - 2);
            Key key;
            key.header = line;
            // Local means HKEY_LOCAL_MACHINE itself or a key below it, matched at a backslash.
            // Only such keys get a path and are indexed.
            bool local = name.size() >= kHklm.size() && EqualNoCase(name.substr(0, kHklm.size()), kHklm) &&
                         (name.size() == kHklm.size() || name[kHklm.size()] == '\\');
            key.local = local;
            if (local) key.path = NormalizeKey(name);
            m_keys.push_back(std::move(key));
            // current is set again after each push_back, so it never points into storage that an
            // earlier push moved.
            current = &m_keys.back();
            continue;
        }
        // Blank lines are dropped, because Bytes writes one after every key.
        if (IsBlank(line)) continue;
        Entry e;
        std::string flat = line;
        for (size_t p; (p = flat.find('\n')) != std::string::npos;) flat.erase(p, 1);
        // Values are parsed only in local keys; every other line, and any line that fails to
        // parse, is kept raw with its line breaks.
        if (current && current->local && ParseValueLine(flat, e.value)) {
            e.parsed = true;
        } else {
            e.raw = line;
        }
        // Lines before the first header form the preamble.
        if (current)
            current->entries.push_back(std::move(e));
        else
            m_preamble.push_back(line);
    }
    Reindex();
}

void RegistryText::Key::IndexEntry(size_t i) {
    // emplace keeps the first entry of a name, so Find answers with that one, and a later entry
    // only sets duplicates. Deleted entries are never indexed.
    if (entries[i].parsed && !entries[i].deleted &&
        !byName.emplace(UpperAnsi(entries[i].value.name), i).second)
        duplicates = true;
}

void RegistryText::Key::Reindex() {
    byName.clear();
    duplicates = false;
    for (size_t i = 0; i < entries.size(); ++i) IndexEntry(i);
}

void RegistryText::Reindex() {
    m_keyIndex.clear();
    for (size_t i = 0; i < m_keys.size(); ++i) {
        m_keys[i].Reindex();
        // Non-local keys are not indexed, and of two keys with the same path the first answers.
        if (m_keys[i].local) m_keyIndex.emplace(UpperAnsi(m_keys[i].path), i);
    }
}

namespace {

// Ends the line that starts at `start`: a line break inside it (a raw value of several lines)
// becomes CR LF.
void EndLine(std::string& out, size_t start) {
    // A raw hex value joined from two lines goes out again as two lines, each ending in CR LF.
    if (out.find('\n', start) != std::string::npos) {
        const std::string line = out.substr(start);
        out.resize(start);
        for (char c : line) {
            if (c == '\n') out += '\r';
            out += c;
        }
    }
    out += "\r\n";
}

} // namespace

std::string RegistryText::Bytes() {
    // Not const: each entry's rendered line is cached in its text and reused until Set clears it,
    // and the output size is kept to reserve for the next call.
    std::string out;
    out.reserve(m_lastSize);
    out = "REGEDIT4\r\n\r\n";
    for (const auto& line : m_preamble) {
        const size_t start = out.size();
        out += line;
        EndLine(out, start);
    }
    if (!m_preamble.empty()) out += "\r\n";
    for (auto& key : m_keys) {
        const size_t start = out.size();
        // Local headers are rebuilt from the path in the canonical HKEY_LOCAL_MACHINE spelling;
        // other headers go out as read.
        if (key.local) {
            out += '[';
            out += kHklm;
            if (!key.path.empty()) {
                out += '\\';
                out += key.path;
            }
            out += ']';
        } else {
            out += key.header;
        }
        EndLine(out, start);
        for (auto& e : key.entries) {
            if (e.deleted) continue;
            // An empty text means the entry is not rendered yet, or Set has cleared it.
            if (e.text.empty()) {
                if (e.parsed)
                    AppendValue(e.text, e.value);
                else
                    e.text = e.raw;
                EndLine(e.text, 0);
            }
            out += e.text;
        }
        // Each key ends with a blank line, the one the parser dropped.
        out += "\r\n";
    }
    m_lastSize = out.size();
    return out;
}

RegistryText::Key* RegistryText::FindKey(const std::string& key) {
    // Any spelling of the same key finds it, since the lookup uses the normalized, upper-cased
    // path.
    auto it = m_keyIndex.find(UpperAnsi(NormalizeKey(key)));
    return it == m_keyIndex.end() ? nullptr : &m_keys[it->second];
}

const RegistryText::Key* RegistryText::FindKey(const std::string& key) const {
    // Shares the lookup with the non-const overload and hands the result back as const.
    return const_cast<RegistryText*>(this)->FindKey(key);
}

bool RegistryText::KeyExists(const std::string& key) const {
    if (FindKey(key)) return true;
    // A key exists also when only its subkeys were written.
    return !Subkeys(key).empty();
}

const RegValue* RegistryText::Find(const std::string& key, const std::string& name) const {
    const Key* k = FindKey(key);
    if (!k) return nullptr;
    auto it = k->byName.find(UpperAnsi(name));
    // The pointer stays valid only while the text is unchanged, because Set and DeleteValue can
    // move the entries.
    return it == k->byName.end() ? nullptr : &k->entries[it->second].value;
}

std::vector<RegValue> RegistryText::Values(const std::string& key) const {
    std::vector<RegValue> out;
    // Duplicates all appear here in file order, though Find returns only the first; raw lines are
    // left out.
    if (const Key* k = FindKey(key))
        for (const auto& e : k->entries)
            if (e.parsed && !e.deleted) out.push_back(e.value);
    return out;
}

std::vector<std::string> RegistryText::Subkeys(const std::string& key) const {
    std::string k = NormalizeKey(key);
    std::vector<std::string> out;
    for (const auto& entry : m_keys) {
        if (!entry.local || entry.path.size() <= k.size()) continue;
        // A descendant must continue k at a backslash, so "Software\AB" is no child of
        // "Software\A". An empty k takes the first part of every local path.
        if (!k.empty() && (!EqualNoCase(entry.path.substr(0, k.size()), k) || entry.path[k.size()] != '\\'))
            continue;
        std::string rest = entry.path.substr(k.empty() ? 0 : k.size() + 1);
        // Only the first part below k counts: under "Software", both "Software\A\B" and
        // "software\a" give "A", kept in the spelling seen first.
        std::string child = rest.substr(0, rest.find('\\'));
        bool seen = false;
        for (const auto& c : out) seen = seen || EqualNoCase(c, child);
        if (!seen && !child.empty()) out.push_back(child);
    }
    return out;
}

void RegistryText::CreateKey(const std::string& key) {
    // An existing key, in any spelling, is kept as it is.
    if (FindKey(key)) return;
    Key k;
    k.path = NormalizeKey(key);
    m_keys.push_back(std::move(k));
    // The key goes at the end, so every earlier index entry stays valid and only the new one is
    // added.
    m_keyIndex.emplace(UpperAnsi(m_keys.back().path), m_keys.size() - 1);
}

void RegistryText::Set(const std::string& key, const RegValue& value) {
    CreateKey(key);
    // Looked up again after CreateKey, since its push_back can move m_keys.
    Key* k = FindKey(key);
    // An existing value keeps its stored name spelling and its position. Its cached line is
    // cleared so that Bytes renders it again.
    if (auto it = k->byName.find(UpperAnsi(value.name)); it != k->byName.end()) {
        Entry& e = k->entries[it->second];
        std::string keepName = e.value.name;
        e.value = value;
        e.value.name = keepName;
        e.text.clear();
        return;
    }
    Entry e;
    e.parsed = true;
    e.value = value;
    k->entries.push_back(std::move(e));
    k->IndexEntry(k->entries.size() - 1);
}

bool RegistryText::DeleteValue(const std::string& key, const std::string& name) {
    Key* k = FindKey(key);
    if (!k) return false;
    auto it = k->byName.find(UpperAnsi(name));
    if (it == k->byName.end()) return false;
    // The entry is only marked, so the index positions of the other entries stay right.
    k->entries[it->second].deleted = true;
    k->byName.erase(it);
    // Entries taken out stay in place until they are many: a program that installs and uninstalls
    // for hours keeps the registry it holds from growing with every uninstall.
    if (++k->deleted > 64 && k->deleted * 2 > k->entries.size()) {
        // Example: with 100 entries, the 65th deletion compacts, since 65 > 64 and 130 > 100; with
        // 200 entries it waits until more than 100 are marked.
        std::erase_if(k->entries, [](const Entry& e) { return e.deleted; });
        k->deleted = 0;
        // Erasing moved the positions, so the name index is rebuilt.
        k->Reindex();
    } else if (k->duplicates) {
        // A later entry of the same name now answers to it.
        k->Reindex();
    }
    return true;
}

bool RegistryText::DeleteKey(const std::string& key) {
    std::string k = NormalizeKey(key);
    bool any = false;
    // Going backward means an erase moves only keys already visited. A key matches at its own path
    // or at a backslash below it, so the whole subtree goes, while non-local keys are left.
    for (size_t i = m_keys.size(); i-- > 0;) {
        const auto& e = m_keys[i];
        if (!e.local) continue;
        bool match = EqualNoCase(e.path, k) ||
                     (e.path.size() > k.size() && EqualNoCase(e.path.substr(0, k.size()), k) &&
                      e.path[k.size()] == '\\');
        if (match) {
            m_keys.erase(m_keys.begin() + static_cast<long>(i));
            any = true;
        }
    }
    // Erasing shifted positions, so the key index and every name index are rebuilt.
    if (any) Reindex();
    return any;
}

namespace reg {

namespace {

CachedFile<RegistryText>& Cache() {
    // Never destroyed: nothing needs it at exit.
    static CachedFile<RegistryText>& cache =
        *new CachedFile<RegistryText>([](const std::optional<std::string>& bytes) {
            // Not made const: a batch that takes it over changes it in place.
            return std::make_shared<RegistryText>(bytes ? *bytes : std::string());
        });
    return cache;
}

// The registry changed by the open batch and not yet written.
struct PendingText {
    std::string path;
    std::shared_ptr<RegistryText> text;
};
PendingText& Pending() {
    // Static and never destroyed, like the cache.
    static PendingText& pending = *new PendingText;
    return pending;
}

void WritePending() {
    // The pending slot is reset explicitly after the move, because moved-from members are left
    // unspecified; Load then stops seeing it, and a later Modify starts a new one.
    PendingText p = std::move(Pending());
    Pending() = PendingText{};
    if (!p.text) return;
    const std::string bytes = p.text->Bytes();
    // Only a successful write passes the parse to the cache, keyed by the bytes written, so no
    // later reader has to parse it again.
    if (host::WriteFileAtomic(p.path, bytes)) Cache().Put(p.path, bytes, std::move(p.text));
}

// The registry as this process sees it: the open batch's changes, else the file as it stands on
// disk, parsed once per version of the file.
std::shared_ptr<const RegistryText> Load() {
    const std::string& path = CurrentImage().RegistryPath();
    // The pending text counts only for the registry path it was taken for.
    if (Pending().text && Pending().path == path) return Pending().text;
    return Cache().Get(path);
}

template <typename F> long Modify(F&& change) {
    if (!CurrentImage().IsValid()) return kRegAccessDenied;
    // Outside a batch, the lock covers read, change and write; inside one, it covers the change to
    // the pending text.
    ImageLock lock;
    const std::string path = CurrentImage().RegistryPath();
    if (InBatch()) {
        PendingText& p = Pending();
        // A pending text for another registry path is written out first, so the one pending slot
        // serves a single path.
        if (p.text && p.path != path) WritePending();
        const bool fresh = !p.text;
        if (fresh) {
            // Refused now, as the write at the end would be.
            if (host::IsReadOnly(path)) return kRegAccessDenied;
            // The whole registry is large: the cache's parse is taken over rather than copied.
            std::shared_ptr<const RegistryText> current = Cache().Take(path);
            // use_count 1 means no reader holds the cached parse, so it can change in place;
            // otherwise it is copied, so that a reader's copy never sees the batch.
            p.text = current.use_count() == 1 ? std::const_pointer_cast<RegistryText>(current)
                                              : std::make_shared<RegistryText>(*current);
            p.path = path;
        }
        const long rc = change(*p.text);
        if (rc == kRegOk) {
            // The file is written at the batch end, with every change made during the batch.
            DeferUntilBatchEnd(&p, WritePending);
        } else if (fresh) {
            // Nothing changed, nothing owed.
            Cache().Restore(path, std::move(p.text));
            p = PendingText{};
        }
        // A failed change on a text that was already pending leaves the batch's earlier changes
        // pending.
        return rc;
    }
    // The loaded parse is shared with readers and with the cache, so it is copied before the
    // change.
    RegistryText text = *Load();
    long rc = change(text);
    if (rc != kRegOk) return rc;
    const std::string bytes = text.Bytes();
    // A failed write leaves file and cache as they were and reports access denied.
    if (!host::WriteFileAtomic(path, bytes)) return kRegAccessDenied;
    // The cache gets a parse of the written bytes, keyed by them, for the next Load.
    Cache().Put(path, bytes, std::make_shared<RegistryText>(bytes));
    return kRegOk;
}

} // namespace

bool KeyExists(const std::string& key) {
    return Load()->KeyExists(key);
}

long QueryValue(const std::string& key, const std::string& name, RegValue& out, size_t bufferSize,
                size_t* needed) {
    auto text = Load();
    // text keeps the parse alive while v points into it.
    const RegValue* v = text->Find(key, name);
    if (!v) return kRegNotFound;
    // Sizes: 4 for a dword, the string length plus a terminator for a string, and the raw length
    // otherwise. Example: "abc" needs 4, so a buffer of 3 gets kRegMoreData with *needed set to 4.
    size_t size = v->type == kRegDword ? 4 : v->type == kRegSz ? v->data.size() + 1 : v->data.size();
    if (needed) *needed = size;
    if (size > bufferSize) return kRegMoreData;
    out = *v;
    return kRegOk;
}

long QueryString(const std::string& key, const std::string& name, std::string& out, size_t bufferSize,
                 size_t* needed) {
    RegValue v;
    long rc = QueryValue(key, name, v, bufferSize, needed);
    if (rc != kRegOk) return rc;
    // A dword comes back as decimal text, although the size checked above is still 4 for it.
    if (v.type == kRegDword)
        out = std::to_string(v.dword);
    else
        out = v.data;
    return kRegOk;
}

long SetString(const std::string& key, const std::string& name, const std::string& data) {
    // Line breaks are refused, as each value is written on one line of the file.
    if (HasLineBreak(key) || HasLineBreak(name) || HasLineBreak(data)) return kRegInvalidParameter;
    return Modify([&](RegistryText& t) {
        t.Set(key, RegValue{name, kRegSz, data, 0});
        return kRegOk;
    });
}

long SetDword(const std::string& key, const std::string& name, uint32_t data) {
    if (HasLineBreak(key) || HasLineBreak(name)) return kRegInvalidParameter;
    return Modify([&](RegistryText& t) {
        t.Set(key, RegValue{name, kRegDword, {}, data});
        return kRegOk;
    });
}

long DeleteValue(const std::string& key, const std::string& name) {
    // A missing key or value fails the change, so nothing is written.
    return Modify(
        [&](RegistryText& t) { return t.DeleteValue(key, name) ? long(kRegOk) : long(kRegNotFound); });
}

long DeleteKey(const std::string& key) {
    // Removes the key together with every key below it, and writes nothing when none matches.
    return Modify([&](RegistryText& t) { return t.DeleteKey(key) ? long(kRegOk) : long(kRegNotFound); });
}

long CreateKey(const std::string& key) {
    if (HasLineBreak(key)) return kRegInvalidParameter;
    return Modify([&](RegistryText& t) {
        t.CreateKey(key);
        return kRegOk;
    });
}

std::vector<RegValue> EnumValues(const std::string& key) {
    return Load()->Values(key);
}
std::vector<std::string> EnumSubkeys(const std::string& key) {
    return Load()->Subkeys(key);
}

} // namespace reg
} // namespace platform
