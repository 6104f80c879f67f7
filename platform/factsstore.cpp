#include "platform/factsstore.h"

#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/text.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace platform::fontinternal {

// ---------------------------------------------------------------------------------------------
// The facts cache kept in the image (it outlives the session), so that a later run, even after a
// restart, reads no font file whose facts it already holds. One binary file, replaced atomically;
// a file that does not check out (damaged, cut short, another layout) is ignored and rebuilt.

constexpr char kFactsMagic[8] = {'T', 'S', 'F', 'A', 'C', 'T', 'S', '\n'};
constexpr uint32_t kFactsFormat = 2; // bump when the computed facts change
constexpr size_t kFactsHeader = 8 + 4 * 4 + 8;

PersistState& Persist() {
    static PersistState p;
    return p;
}

std::string FactsFile() {
    return CurrentImage().Root() + "/cache/fontfacts";
}

uint64_t Checksum(const char* p, size_t n) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001B3ull;
    return h ^ (h >> 32);
}

template <typename T> void Append(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T> bool Take(const std::string& in, size_t& at, T& v) {
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

// The entries of a facts file; nullopt when the file does not check out.
std::optional<std::vector<std::pair<std::string, FileFacts>>> ParseFactsFile(const std::string& bytes) {
    if (bytes.size() < kFactsHeader || std::memcmp(bytes.data(), kFactsMagic, 8) != 0) return std::nullopt;
    size_t at = 8;
    uint32_t format = 0, elfSize = 0, tmSize = 0, count = 0;
    uint64_t sum = 0;
    Take(bytes, at, format);
    Take(bytes, at, elfSize);
    Take(bytes, at, tmSize);
    Take(bytes, at, count);
    Take(bytes, at, sum);
    if (format != kFactsFormat || elfSize != sizeof(ENUMLOGFONTA) || tmSize != sizeof(NEWTEXTMETRICA))
        return std::nullopt;
    if (Checksum(bytes.data() + at, bytes.size() - at) != sum) return std::nullopt;
    std::vector<std::pair<std::string, FileFacts>> out;
    if (count > (bytes.size() - at) / 8) return std::nullopt;
    out.reserve(count);
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t pathSize = 0, faceCount = 0;
        FileFacts facts;
        if (!Take(bytes, at, pathSize) || pathSize == 0 || bytes.size() - at < pathSize) return std::nullopt;
        std::string path = bytes.substr(at, pathSize);
        at += pathSize;
        if (!Take(bytes, at, facts.stamp.device) || !Take(bytes, at, facts.stamp.inode) ||
            !Take(bytes, at, facts.stamp.size) || !Take(bytes, at, facts.stamp.mtimeNs) ||
            !Take(bytes, at, facts.stamp.ctimeNs) || !Take(bytes, at, faceCount) || faceCount > 64)
            return std::nullopt;
        facts.stamp.ok = true;
        facts.racy = false;
        for (uint32_t k = 0; k < faceCount; ++k) {
            FaceFacts f;
            int32_t index = 0;
            if (!Take(bytes, at, index) || !Take(bytes, at, f.logFont) || !Take(bytes, at, f.textMetric))
                return std::nullopt;
            f.faceIndex = index;
            f.logFont.elfLogFont.lfFaceName[kLfFaceSize - 1] = '\0';
            f.logFont.elfFullName[sizeof f.logFont.elfFullName - 1] = '\0';
            f.logFont.elfStyle[sizeof f.logFont.elfStyle - 1] = '\0';
            f.faceKey = UpperAnsi(f.logFont.elfLogFont.lfFaceName);
            facts.faces.push_back(std::move(f));
        }
        out.emplace_back(std::move(path), std::move(facts));
    }
    if (at != bytes.size()) return std::nullopt;
    return out;
}

// Takes the stored facts of files this process does not know yet.
void MergeFactsFile(PersistState& p) {
    const std::string file = FactsFile();
    const FileStamp stamp = StampOf(file);
    if (stamp == p.fileStamp) return;
    p.fileStamp = stamp;
    if (!stamp.ok) return;
    auto bytes = host::ReadFile(file);
    if (!bytes) return;
    auto entries = ParseFactsFile(*bytes);
    if (!entries) return;
    auto& cache = FactsCache();
    for (auto& [path, facts] : *entries) {
        facts.imageTag = p.imageTag;
        cache.try_emplace(std::move(path), std::move(facts));
    }
}

// The stored facts of the current image, read once per image.
void UsePersistentFacts() {
    PersistState& p = Persist();
    const std::string& root = CurrentImage().Root();
    if (p.root == root || root.empty()) return;
    p.root = root;
    ++p.imageTag;
    p.fileStamp = FileStamp{};
    p.dirty = false;
    MergeFactsFile(p);
}

// `whenDue`: only when the last store is a while ago or the new facts are many.
void SaveFactsFile(bool whenDue) {
    PersistState& p = Persist();
    if (!p.dirty || p.root != CurrentImage().Root() || p.root.empty()) return;
    // Storing writes every entry: a run of single additions outside a batch stores once in a while,
    // or once the new facts are a good part of the whole, not once per font.
    const int64_t now = NowNs();
    if (whenDue && p.lastSaveNs != 0 && now - p.lastSaveNs < 2'000'000'000 &&
        p.unsaved * 16 < FactsCache().size())
        return;
    p.dirty = false;
    p.unsaved = 0;
    p.lastSaveNs = now;
    // Another program may have stored facts since: keep them.
    MergeFactsFile(p);
    std::string body;
    uint32_t count = 0;
    for (const auto& [path, facts] : FactsCache()) {
        if (!facts.stamp.ok || facts.racy || facts.imageTag != p.imageTag) continue;
        Append(body, static_cast<uint32_t>(path.size()));
        body += path;
        Append(body, facts.stamp.device);
        Append(body, facts.stamp.inode);
        Append(body, facts.stamp.size);
        Append(body, facts.stamp.mtimeNs);
        Append(body, facts.stamp.ctimeNs);
        Append(body, static_cast<uint32_t>(facts.faces.size()));
        for (const auto& f : facts.faces) {
            Append(body, static_cast<int32_t>(f.faceIndex));
            Append(body, f.logFont);
            Append(body, f.textMetric);
        }
        ++count;
    }
    std::string bytes(kFactsMagic, 8);
    Append(bytes, kFactsFormat);
    Append(bytes, static_cast<uint32_t>(sizeof(ENUMLOGFONTA)));
    Append(bytes, static_cast<uint32_t>(sizeof(NEWTEXTMETRICA)));
    Append(bytes, count);
    Append(bytes, Checksum(body.data(), body.size()));
    bytes += body;
    const std::string file = FactsFile();
    host::MakeDirectories(file.substr(0, file.rfind('/')));
    // A cache that cannot be written (read-only image) only costs time.
    // Nor need it wait for the disk: a store cut short by a power loss fails its checksum and is
    // rebuilt, and a batch of new fonts would otherwise wait for megabytes of it.
    if (host::WriteFileAtomic(file, bytes, false)) p.fileStamp = StampOf(file);
}

uint64_t& FilesRead() {
    static uint64_t count = 0;
    return count;
}

// The facts of a file through the cache; `changed` tells whether they were computed afresh.
const FileFacts& FactsOf(const std::string& hostPath, bool* changed) {
    UsePersistentFacts();
    const uint64_t moment = CurrentReadMoment();
    FileFacts& slot = FactsCache()[hostPath];
    if (moment != 0 && slot.moment == moment) {
        if (changed) *changed = false;
        return slot;
    }
    const FileStamp stamp = StampOf(hostPath);
    slot.moment = moment;
    if (slot.stamp.ok && slot.stamp == stamp && !slot.racy) {
        if (changed) *changed = false;
        return slot;
    }
    const int64_t now = NowNs();
    if (stamp.ok) ++FilesRead();
    slot.faces = stamp.ok ? ComputeFacts(hostPath) : std::vector<FaceFacts>{};
    // A stamp that moved while reading may not describe what was read.
    slot.stamp = stamp.ok && StampOf(hostPath) == stamp ? stamp : FileStamp{};
    slot.racy = IsRacyStamp(slot.stamp, now);
    slot.imageTag = Persist().imageTag;
    if (!slot.racy) {
        Persist().dirty = true;
        ++Persist().unsaved;
    }
    if (changed) *changed = true;
    return slot;
}

} // namespace platform::fontinternal
