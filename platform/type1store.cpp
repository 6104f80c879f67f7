#include "platform/type1store.h"

#include "platform/atm.h"
#include "platform/files.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/lock.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/statecache.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr const char* kHeader = "TYPESTOW TYPE 1 FONTS 1";

// The Type 1 service runs inside the program's process but with its own copy of the platform
// code, so it cannot share the program's ImageLock (two flock descriptions in one process would
// wait for each other). Its records get a lock of their own; the session start takes it after the
// ImageLock, the service takes only this one, so the two never wait in a circle.
class RecordLock {
public:
    RecordLock() { Lock().Acquire(); }
    ~RecordLock() { Lock().Release(); }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

private:
    static ProcessLock& Lock() {
        static ProcessLock& lock = *new ProcessLock(".type1.lock");
        return lock;
    }
};

std::string RecordFile() {
    return CurrentImage().SessionDir() + "/type1fonts";
}

// Tabs and line ends would break the record lines; names and paths never need them.
std::string Clean(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

std::optional<std::vector<Type1Record>> Parse(const std::string& bytes) {
    std::vector<std::string> lines = Split(bytes, '\n');
    if (lines.empty() || lines[0] != kHeader) return std::nullopt;
    std::vector<Type1Record> out;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        std::vector<std::string> f = Split(lines[i], '\t');
        if (f.size() != 6 || f[0].empty() || f[3].empty()) return std::nullopt;
        char* end = nullptr;
        long style = std::strtol(f[1].c_str(), &end, 10);
        if (*end || style < 0 || style > 3 || (f[2] != "0" && f[2] != "1")) return std::nullopt;
        out.push_back(Type1Record{f[0], static_cast<uint16_t>(style), f[2] == "1", f[3], f[4], f[5]});
    }
    return out;
}

using ParsedRecords = std::optional<std::vector<Type1Record>>;

CachedFile<ParsedRecords>& Cache() {
    // Never destroyed: nothing needs it at exit.
    static CachedFile<ParsedRecords>& cache =
        *new CachedFile<ParsedRecords>([](const std::optional<std::string>& bytes) {
            return std::make_shared<const ParsedRecords>(bytes ? Parse(*bytes) : std::nullopt);
        });
    return cache;
}

// The records as the file holds them; nullopt when it is missing or damaged.
ParsedRecords Read() {
    return *Cache().Get(RecordFile());
}

std::string Serialize(const std::vector<Type1Record>& records) {
    std::string bytes = std::string(kHeader) + "\n";
    for (const auto& r : records)
        bytes += Clean(r.menuName) + "\t" + std::to_string(r.style) + "\t" + (r.permanent ? "1" : "0") +
                 "\t" + Clean(r.metricsPath) + "\t" + Clean(r.outlinePath) + "\t" + Clean(r.postScriptName) +
                 "\n";
    return bytes;
}

bool Write(const std::vector<Type1Record>& records) {
    const std::string bytes = Serialize(records);
    if (!host::WriteFileAtomic(RecordFile(), bytes)) return false;
    Cache().Put(RecordFile(), bytes, std::make_shared<const ParsedRecords>(Parse(bytes)));
    return true;
}

uint16_t StyleFromText(const std::string& text) {
    std::string s = LowerAnsi(Trim(text));
    if (s == "bolditalic") return 3;
    if (s == "bold") return 2;
    if (s == "italic") return 1;
    return 0;
}

std::vector<Type1Record> BootRecords() {
    std::vector<Type1Record> out;
    for (const auto& [key, value] : profile::Entries("ATM.INI", "Fonts")) {
        Type1Record r;
        size_t comma = key.find(',');
        r.menuName = Trim(key.substr(0, comma));
        r.style = comma == std::string::npos ? 0 : StyleFromText(key.substr(comma + 1));
        r.permanent = true;
        // "metrics,outline": paths may hold commas, so split where the outline's drive begins.
        size_t split = std::string::npos;
        for (size_t i = 0; i + 2 < value.size(); ++i)
            if (value[i] == ',' && HasDriveLetter(std::string_view(value).substr(i + 1))) {
                split = i;
                break;
            }
        if (split == std::string::npos) split = value.rfind(',');
        r.metricsPath = Trim(value.substr(0, split));
        r.outlinePath = split == std::string::npos ? std::string() : Trim(value.substr(split + 1));
        if (r.menuName.empty() || r.metricsPath.empty() || !FileExists(r.metricsPath)) continue;
        r.postScriptName = PostScriptNameOfPfm(r.metricsPath);
        auto same = [&](const Type1Record& o) {
            return o.style == r.style && EqualNoCase(o.menuName, r.menuName);
        };
        if (std::none_of(out.begin(), out.end(), same)) out.push_back(std::move(r));
    }
    return out;
}

// The records under the lock; a missing or damaged file is rebuilt from ATM.INI, as a fresh
// session would have it.
std::vector<Type1Record> LoadLocked() {
    if (auto records = Read()) return *records;
    std::vector<Type1Record> records = BootRecords();
    if (host::IsDirectory(CurrentImage().SessionDir())) Write(records);
    return records;
}

auto SameFont(const std::string& menuName, uint16_t style) {
    return [&menuName, style](const Type1Record& o) {
        return o.style == style && EqualNoCase(o.menuName, menuName);
    };
}

// Puts the record in place of the one of its menu name and style, or at the end.
void PutRecord(std::vector<Type1Record>& records, const Type1Record& record) {
    auto it = std::find_if(records.begin(), records.end(), SameFont(record.menuName, record.style));
    if (it != records.end())
        *it = record;
    else
        records.push_back(record);
}

// Takes out the record of the menu name and style; false when there is none.
bool DropRecord(std::vector<Type1Record>& records, const std::string& menuName, uint16_t style) {
    auto it = std::find_if(records.begin(), records.end(), SameFont(menuName, style));
    if (it == records.end()) return false;
    records.erase(it);
    return true;
}

// A change held in memory: an added record, or (remove) a menu name and style.
struct HeldChange {
    bool remove = false;
    Type1Record record;
};

struct Hold {
    bool on = false;
    std::vector<HeldChange> changes;
    // The changes replayed over the file's parse `base`; kept while the file stays the same, so
    // that a large batch does not replay everything on each question.
    std::shared_ptr<const ParsedRecords> base;
    std::vector<Type1Record> view;
};

Hold& Held() {
    static Hold hold;
    return hold;
}

// The held changes replayed over the file as it is now, so that what another writer put there
// meanwhile is kept. The caller holds the RecordLock.
std::vector<Type1Record>& HeldViewLocked() {
    Hold& hold = Held();
    std::shared_ptr<const ParsedRecords> base = Cache().Get(RecordFile());
    if (base && *base && base == hold.base) return hold.view;
    hold.view = LoadLocked();
    hold.base = Cache().Get(RecordFile());
    for (const HeldChange& c : hold.changes)
        if (c.remove)
            DropRecord(hold.view, c.record.menuName, c.record.style);
        else
            PutRecord(hold.view, c.record);
    return hold.view;
}

void ForgetHeld() {
    Hold& hold = Held();
    hold.on = false;
    hold.changes.clear();
    hold.base.reset();
    hold.view.clear();
}

} // namespace

std::vector<Type1Record> ActiveType1Fonts() {
    if (!CurrentImage().IsValid()) return {};
    // While the service holds changes for a batch of this program, it alone knows the session's
    // fonts; ask it rather than the file.
    if (auto held = atm::HeldSessionRecords())
        if (auto records = Parse(*held)) return *records;
    if (Held().on) {
        RecordLock lock;
        return HeldViewLocked();
    }
    if (auto records = Read()) return *records;
    RecordLock lock;
    return LoadLocked();
}

bool AddType1Record(const Type1Record& record) {
    if (!CurrentImage().IsValid() || record.menuName.empty()) return false;
    // A record is a line: a name or path with a line break could not be found again by its own text.
    for (const std::string* text : {&record.menuName, &record.metricsPath, &record.outlinePath})
        if (HasLineBreak(*text)) return false;
    RecordLock lock;
    if (Held().on) {
        PutRecord(HeldViewLocked(), record);
        Held().changes.push_back(HeldChange{false, record});
        return true;
    }
    std::vector<Type1Record> records = LoadLocked();
    PutRecord(records, record);
    return Write(records);
}

bool RemoveType1Record(const std::string& menuName, uint16_t style) {
    if (!CurrentImage().IsValid()) return false;
    RecordLock lock;
    if (Held().on) {
        if (!DropRecord(HeldViewLocked(), menuName, style)) return false;
        Type1Record removed;
        removed.menuName = menuName;
        removed.style = style;
        Held().changes.push_back(HeldChange{true, removed});
        return true;
    }
    std::vector<Type1Record> records = LoadLocked();
    return DropRecord(records, menuName, style) && Write(records);
}

void HoldType1Changes() {
    Held().on = true;
}

bool WriteHeldType1Changes() {
    if (Held().changes.empty() || !CurrentImage().IsValid()) {
        ForgetHeld();
        return true;
    }
    RecordLock lock;
    std::vector<Type1Record> records = HeldViewLocked();
    ForgetHeld();
    return Write(records);
}

std::string HeldType1RecordsText() {
    if (!CurrentImage().IsValid()) return Serialize({});
    RecordLock lock;
    return Serialize(HeldViewLocked());
}

void LoadBootTimeType1Fonts() {
    if (!CurrentImage().IsValid()) return;
    RecordLock lock;
    Write(BootRecords());
}

std::vector<Type1Record> BootTimeType1Fonts() {
    if (!CurrentImage().IsValid()) return {};
    return BootRecords();
}

std::string PostScriptNameOfPfm(const std::string& metricsPath) {
    auto file = ReadFile::Open(metricsPath);
    if (!file || file->Size() <= 139) return {};
    uint8_t b[4];
    if (!file->ReadExact(139, b, 4)) return {};
    uint32_t offset = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    char name[40];
    size_t n = file->ReadAt(offset, name, sizeof name);
    return std::string(name, strnlen(name, n));
}

} // namespace platform
