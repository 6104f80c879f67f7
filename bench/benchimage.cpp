/*
 * Builds benchmark images from the host's .ttf files. It makes a fresh image, writes renamed
 * copies of the originals into its Fonts folder, records each copy in the image's registry Fonts
 * key, and then writes group files through the program's own FontGroup and WriteGroupFile. Renamed
 * edits a font in memory with big-endian helpers: it appends a new name table and points the
 * existing name record at it. MakeImage opens the new image as current, which CurrentImage() later
 * relies on for the registry path.
 */
#include "benchimage.h"

#include "app/WFontMgrApp.h"
#include "groups/FontGroup.h"
#include "groups/groupfile.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/ui.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace bench {

namespace {

// Font tables store numbers big-endian, so bytes 0x01 0x02 read as 0x0102. The caller must keep
// at+1 (or at+3) inside f.
uint16_t U16(const std::string& f, size_t at) {
    return uint16_t((uint8_t(f[at]) << 8) | uint8_t(f[at + 1]));
}
uint32_t U32(const std::string& f, size_t at) {
    return (uint32_t(U16(f, at)) << 16) | U16(f, at + 2);
}
// Put16 and Put32 overwrite bytes in place; Add16 appends.
void Put16(std::string& f, size_t at, uint16_t v) {
    f[at] = char(v >> 8);
    f[at + 1] = char(v & 0xFF);
}
void Put32(std::string& f, size_t at, uint32_t v) {
    Put16(f, at, uint16_t(v >> 16));
    Put16(f, at + 2, uint16_t(v & 0xFFFF));
}
void Add16(std::string& f, uint16_t v) {
    f += char(v >> 8);
    f += char(v & 0xFF);
}

} // namespace

std::vector<std::string> HostTrueTypeFiles() {
    std::vector<std::string> files;
    for (const char* dir : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/truetype/dejavu",
                            "/usr/share/fonts/truetype/liberation"}) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::string ext = it->path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (it->is_regular_file() && ext == ".ttf") files.push_back(it->path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Renamed(const std::string& font, const std::string& family, const std::string& style,
                    const std::string& full) {
    std::string f = font;
    // The 12-byte offset table holds numTables at byte 4, and the 16-byte table records start at
    // 12 (tag, checksum, offset, length). No record lies at 0, so 0 means no name table was found;
    // if several match, the last one wins.
    if (f.size() < 12) return f;
    const int tables = U16(f, 4);
    size_t record = 0;
    for (int i = 0; i < tables; ++i)
        if (f.compare(12 + 16 * size_t(i), 4, "name") == 0) record = 12 + 16 * size_t(i);
    if (record == 0) return f;
    // A new name table (Windows, Unicode BMP, US English) at the end of the file.
    const std::string ps = [&] {
        std::string s;
        for (char c : full)
            if (c != ' ') s += c;
        return s;
    }();
    const std::pair<uint16_t, std::string> names[] = {{1, family}, {2, style}, {3, full}, {4, full}, {6, ps}};
    std::string table;
    // Format 0 header: 5 records, then string storage at 6 + 12 × 5 = 66.
    Add16(table, 0);
    Add16(table, uint16_t(std::size(names)));
    Add16(table, uint16_t(6 + 12 * std::size(names)));
    std::string strings;
    for (const auto& [id, text] : names) {
        // Each record is platform 3, encoding 1, language 0x409, the name id, the length in bytes
        // (two per character, stored as UTF-16BE by widening each byte) and the offset into the
        // strings.
        Add16(table, 3);
        Add16(table, 1);
        Add16(table, 0x409);
        Add16(table, id);
        Add16(table, uint16_t(text.size() * 2));
        Add16(table, uint16_t(strings.size()));
        for (char c : text) Add16(strings, uint8_t(c));
    }
    table += strings;
    while (f.size() % 4) f += '\0';
    const size_t offset = f.size();
    f += table;
    while (f.size() % 4) f += '\0';
    // The checksum is the sum of big-endian 32-bit words over the padded table, wrapping modulo
    // 2^32.
    uint32_t sum = 0;
    for (size_t i = offset; i < f.size(); i += 4) sum += U32(f, i);
    Put32(f, record + 4, sum);
    Put32(f, record + 8, uint32_t(offset));
    Put32(f, record + 12, uint32_t(table.size()));
    return f;
}

// mkdtemp replaces the XXXXXX in place in the string's buffer; on failure it returns null, which
// gives an empty string.
std::string ScratchFolder() {
    std::string folder = (fs::temp_directory_path() / "typestow-bench-XXXXXX").string();
    return ::mkdtemp(folder.data()) ? folder : std::string();
}

bool MakeImage(const std::string& root, const platform::ImageOptions& options, std::string& error) {
    const platform::CreateImageResult made = platform::CreateImage(root, options);
    if (!made) {
        error = made.error;
        return false;
    }
    if (platform::OpenImage(root)) return true;
    error = "cannot open the new image " + root;
    return false;
}

std::string ScratchImage(const char* program) {
    const std::string folder = ScratchFolder();
    std::string error = "cannot make a scratch folder";
    // error is preset to cover a failed ScratchFolder; MakeImage overwrites it when it fails
    // itself.
    if (!folder.empty() && MakeImage(folder + "/image", {}, error)) return folder;
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return {};
}

bool MakeBenchImage(const std::string& root, int fonts, int groups, BenchImage& out, std::string& error,
                    uint64_t maxOriginalBytes) {
    std::vector<std::string> originals;
    for (const auto& path : HostTrueTypeFiles()) {
        std::error_code ec;
        if (fs::file_size(path, ec) > maxOriginalBytes) continue;
        if (auto bytes = platform::host::ReadFile(path)) originals.push_back(std::move(*bytes));
    }
    // Checked before MakeImage, so nothing is created when no originals qualify.
    if (originals.empty()) {
        error = "no host TrueType fonts to copy (install fonts-noto-core, fonts-dejavu-core)";
        return false;
    }
    if (!MakeImage(root, {}, error)) return false;
    out.root = root;
    auto fontsHost = platform::HostPath(platform::FontsFolder());
    if (!fontsHost) {
        error = "the image has no Fonts folder";
        return false;
    }
    out.fontsFolder = *fontsHost;
    platform::host::MakeDirectories(out.fontsFolder);

    // Registered as fonts copied from elsewhere usually are: lower-case host names, while the
    // catalog looks for "name.TTF", so every look-up needs the case-insensitive match.
    static const char* const kStyles[] = {"Regular", "Bold", "Italic", "Bold Italic"};
    const std::string regFile = platform::CurrentImage().RegistryPath();
    platform::RegistryText reg(platform::host::ReadFile(regFile).value_or(std::string()));
    std::vector<std::string> files;
    // Font i has family i/4 and style i%4, and the Regular style drops the style from its full
    // name. For example, i=5 gives "Stow Bench 00001 Bold" in sb00005.ttf, copied from original 5
    // mod the number of originals, and registered as "Stow Bench 00001 Bold (TrueType)".
    for (int i = 0; i < fonts; ++i) {
        char family[40], file[40];
        std::snprintf(family, sizeof family, "Stow Bench %05d", i / 4);
        const std::string style = kStyles[i % 4];
        const std::string full = i % 4 == 0 ? std::string(family) : std::string(family) + " " + style;
        std::snprintf(file, sizeof file, "sb%05d.ttf", i);
        if (!platform::host::WriteFileAtomic(
                out.fontsFolder + "/" + file,
                Renamed(originals[size_t(i) % originals.size()], family, style, full))) {
            error = "cannot write " + out.fontsFolder + "/" + file;
            return false;
        }
        reg.Set(platform::FontsRegistryKey(),
                platform::RegValue{full + " (TrueType)", platform::kRegSz, file, 0});
        out.fullNames.push_back(full);
        files.push_back(file);
    }
    // The registry text is read once, from the file or as empty text, and written back once after
    // all fonts are added.
    if (!platform::host::WriteFileAtomic(regFile, reg.Bytes())) {
        error = "cannot write the registry";
        return false;
    }

    platform::ConsoleUi ui;
    WFontMgrApp app(ui);
    const std::string programFolder = app.ProgramFolder();
    // Each group takes 20 consecutive fonts, wrapping modulo fonts: with fonts=30, group 1 takes
    // 20..29 and then 0..9. When fonts is 0, the groups are written empty.
    for (int g = 0; g < groups; ++g) {
        char name[40];
        std::snprintf(name, sizeof name, "Bench Group %04d", g);
        FontGroup group(programFolder + name + ".FGP", name);
        for (int k = 0; k < 20 && fonts > 0; ++k) {
            const size_t i = (size_t(g) * 20 + size_t(k)) % size_t(fonts);
            auto item = std::make_unique<FontItem>();
            item->m_strFullName = out.fullNames[i];
            item->m_strFilePath = platform::FontsFolder() + "\\" + files[i];
            item->m_nType = FT_TRUETYPE;
            group.m_pFonts->AddTail(std::move(item));
        }
        if (!WriteGroupFile(group.m_strPath, group)) {
            error = "cannot write the group file " + group.m_strPath;
            return false;
        }
    }
    return true;
}

// Runs through the shell, so the time includes starting the shell. Only exit status 0 counts as
// success.
double TimeCommand(const std::string& command) {
    auto t0 = std::chrono::steady_clock::now();
    int rc = std::system((command + " > /dev/null 2>&1").c_str());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return rc == 0 ? s : -1.0;
}

} // namespace bench
