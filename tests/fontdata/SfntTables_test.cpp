// OpenType, collections and web fonts: the reader on real Debian fonts (checked against fontTools),
// WOFF and WOFF2 files made from them at test time, damaged containers, the Source scan, and the
// registration of collections.
#include "app/WFontMgrApp.h"
#include "fontdata/InstanceFace.h"
#include "fontdata/SfntTables.h"
#include "fontdata/registration.h"
#include "fontdata/truetypereader.h"
#include "install/batches.h"
#include "install/engine.h"
#include "install/scan.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "properties/infolines.h"
#include "tests/support/FakePane.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// fontTools is driven through Debian's own interpreter: python3-fonttools installs there.
constexpr const char* kPython = "/usr/bin/python3";

// Writes each byte as two lowercase hex digits, high nibble first, the same form as Python's
// bytes.hex(). This lets our line be compared with fontTools' line as plain strings: "A" (0x41)
// becomes "41".
std::string Hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Runs a Python script with arguments; its standard output, or nullopt when it failed (fontTools
// missing, for one).
std::optional<std::string> RunPython(const std::string& script, const std::vector<std::string>& args) {
    // Every call writes its script to the same file, named by the process id. The file is removed
    // once the pipe closes.
    const fs::path file = fs::temp_directory_path() / ("typestow-sfnt-" + std::to_string(::getpid()) + ".py");
    std::ofstream(file) << script;
    // The script path and each argument are wrapped in single quotes for the shell.
    std::string command = std::string(kPython) + " '" + file.string() + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    // Standard error is discarded, so the result holds only what the script printed. A failure
    // shows only in the exit status.
    command += " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int rc = ::pclose(pipe);
    fs::remove(file);
    // A non-zero exit, such as a failed fontTools import or a file it cannot parse, makes callers
    // skip or fail instead of comparing partial output.
    if (rc != 0) return std::nullopt;
    return out;
}

// One line per face, as fontTools reads it: the reader's own rules (US English records, low bytes,
// the last record winning, at most 128 bytes) applied to fontTools' name records.
const char* kFactsScript = R"PY(
import sys
from fontTools.ttLib import TTFont, TTCollection
TAGS = ["cmap","glyf","hhea","hmtx","loca","maxp","name","post","OS/2","cvt ","fpgm","hdmx","kern",
        "LTSH","prep","WIN ","VDMX","FOCA","head"]
def low(b):
    b = b[:128]
    return bytes(x for x in b[1::2] if x)
for path in sys.argv[1:]:
    faces = len(TTCollection(path, lazy=True).fonts) if path.lower().endswith((".ttc", ".otc")) else 1
    for i in range(faces):
        f = TTFont(path, fontNumber=i, lazy=True)
        names = {}
        for r in f["name"].names:
            if r.langID == 0x409 and r.nameID in (1, 2, 4, 6):
                raw = r.string if isinstance(r.string, bytes) else r.toBytes()
                names[r.nameID] = low(raw)
        keys = f.reader.keys()
        flags = "".join("1" if t in keys else "0" for t in TAGS)
        cff = int("CFF " in keys or "CFF2" in keys)
        axes = len(f["fvar"].axes) if "fvar" in keys else 0
        inst = len(f["fvar"].instances) if "fvar" in keys else 0
        print("\t".join([path, str(i)] + [names.get(n, b"").hex() for n in (1, 2, 4, 6)] +
                        [flags, str(cff), str(f["maxp"].numGlyphs), str(axes), str(inst)]))
)PY";

// Builds the same tab-separated line that kFactsScript prints: the path and face, the four names
// in hex, one flag per table, the outline flag, then the counts of glyphs, axes and instances. The
// flags must follow the script's TAGS order for whole lines to compare equal. "cannot open" never
// matches a script line, so an unreadable file shows up as a mismatch.
std::string OurFacts(const std::string& path, int face) {
    auto file = platform::ReadFile::OpenHost(path);
    if (!file) return "cannot open";
    FontItem item;
    item.m_nFaceIndex = face;
    ReadTrueTypeInfo(item, FileSource(*file));
    std::string flags;
    // One character per known table, in the reader's table order.
    for (int t = 0; t < kTableCount; ++t) flags += item.m_bTable[t] ? '1' : '0';
    std::ostringstream line;
    line << path << '\t' << face << '\t' << Hex(item.m_strFamilyName) << '\t' << Hex(item.m_strStyle) << '\t'
         << Hex(item.m_strFullName) << '\t' << Hex(item.m_strPostScriptName) << '\t' << flags << '\t'
         << item.m_bPostScriptOutlines << '\t' << item.m_nGlyphs << '\t' << item.m_axes.size() << '\t'
         << item.m_instances.size();
    return line.str();
}

// Lists the files in a folder whose extension matches one of the given ones exactly, so case
// counts. The error_code overload gives an empty list for a missing folder instead of throwing.
// The list is sorted, so the order does not depend on the directory.
std::vector<std::string> FilesIn(const std::string& folder, const std::vector<std::string>& extensions) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        for (const std::string& ext : extensions)
            if (e.path().extension() == ext) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SfntFormats, ReaderAgreesWithFontToolsOnRealOpenTypeFaces) {
    std::vector<std::string> files = FilesIn("/usr/share/fonts/opentype/cantarell", {".otf"});
    for (const auto& f : FilesIn("/usr/share/fonts/opentype/urw-base35", {".otf"})) files.push_back(f);
    for (const char* ttc : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                            "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"})
        if (fs::exists(ttc)) files.push_back(ttc);
    for (const auto& f : FilesIn("/usr/share/fonts/truetype/inter-vf", {".ttf"})) files.push_back(f);
    // Fewer than 10 files means the font packages are not all installed, and the comparison would
    // cover too little.
    if (files.size() < 10) GTEST_SKIP() << "fonts-cantarell, fonts-noto-cjk or fonts-urw-base35 missing";
    auto theirs = RunPython(kFactsScript, files);
    if (!theirs) GTEST_SKIP() << "python3-fonttools is not installed";

    // Each line fontTools printed names its own path and face, so our reader is run on exactly the
    // faces it saw.
    std::istringstream lines(*theirs);
    std::string line;
    int faces = 0, collectionFaces = 0, postScript = 0, variable = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string path, face;
        std::getline(fields, path, '\t');
        std::getline(fields, face, '\t');
        // The whole line is compared, so any single field that differs fails the check and the
        // message shows both lines.
        EXPECT_EQ(OurFacts(path, std::stoi(face)), line);
        ++faces;
        // A face counts as part of a collection when its index is not 0 or its file ends in .ttc.
        // Face 0 of a .ttc file still counts.
        if (face != "0" || path.ends_with(".ttc")) ++collectionFaces;
        // Counts lines with a field equal to exactly 1, which includes lines whose outline flag is
        // set.
        if (line.find("\t1\t") != std::string::npos) ++postScript;
        if (!line.ends_with("\t0\t0")) ++variable;
    }
    EXPECT_GE(faces, 50);
    EXPECT_GT(collectionFaces, 0);
    EXPECT_GT(postScript, 0);
}

TEST(SfntFormats, CollectionFacesAndTheTypeLine) {
    const std::string ttc = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!fs::exists(ttc)) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    auto file = platform::ReadFile::OpenHost(ttc);
    ASSERT_TRUE(file);
    const FileSource source(*file);
    // The face count is read from the collection header, and each face below it is read through
    // the same source.
    const int faces = SfntTables::CountFaces(source);
    EXPECT_GE(faces, 5);
    std::set<std::string> names;
    for (int face = 0; face < faces; ++face) {
        FontItem item;
        item.m_nType = FT_TRUETYPE;
        item.m_nFaceIndex = face;
        ReadTrueTypeInfo(item, source);
        EXPECT_EQ(item.m_nContainer, FC_COLLECTION);
        EXPECT_EQ(item.m_nFaceCount, faces);
        EXPECT_EQ(item.m_bPostScriptOutlines, 1);
        names.insert(item.m_strFullName);
        if (face == 1) {
            // InfoLines numbers faces from one: face index 1 is "face 2 of" the count.
            EXPECT_EQ(InfoLines(item)[5], "Font Type:\tTrueType (OpenType PostScript outlines, face 2 of " +
                                              std::to_string(faces) + " in a collection)");
        }
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(faces)) << "every face has its own full name";

    // A face past the last one reads nothing.
    FontItem beyond;
    // An index equal to the face count is one past the last face. The reader must mark the item as
    // read and leave its names empty.
    beyond.m_nFaceIndex = faces;
    ReadTrueTypeInfo(beyond, source);
    EXPECT_TRUE(beyond.m_strFullName.empty());
    EXPECT_EQ(beyond.m_bInfoRead, 1);
}

TEST(SfntFormats, VariableFontAxesAndInstances) {
    const std::string path = "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf";
    if (!fs::exists(path)) GTEST_SKIP() << "fonts-inter-variable is not installed";
    auto file = platform::ReadFile::OpenHost(path);
    ASSERT_TRUE(file);
    FontItem item;
    item.m_nType = FT_TRUETYPE;
    ReadTrueTypeInfo(item, FileSource(*file));
    ASSERT_FALSE(item.m_axes.empty());
    const FontAxis& weight = item.m_axes[0];
    EXPECT_EQ(weight.tag, "wght");
    EXPECT_EQ(weight.name, "Weight");
    EXPECT_LE(weight.minimum, weight.defaultValue);
    EXPECT_LE(weight.defaultValue, weight.maximum);
    ASSERT_FALSE(item.m_instances.empty());
    bool bold = false;
    for (const FontInstance& instance : item.m_instances) {
        EXPECT_EQ(instance.coordinates.size(), item.m_axes.size());
        EXPECT_FALSE(instance.name.empty());
        // The instance named Bold must sit at 700 on the first axis, the weight axis checked
        // above.
        if (instance.name == "Bold") bold = instance.coordinates[0] == 700;
    }
    EXPECT_TRUE(bold);
    const auto lines = InfoLines(item);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Variation Axes:"), lines.end());
    // An instance line begins with a tab, its name, another tab, and the axis tag with its
    // coordinate.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.starts_with("\tBold\twght 700"); }),
              lines.end());
}

// WOFF and WOFF2 copies of real fonts, made by fontTools.
const char* kWebFontScript = R"PY(
import sys
from fontTools.ttLib import TTFont
src, out = sys.argv[1], sys.argv[2]
for flavor in ("woff", "woff2"):
    f = TTFont(src)
    f.flavor = flavor
    f.save(out + "." + flavor)
)PY";

// Made once for the suite: fontTools takes seconds to pack a font.
struct WebFonts : testing::Test {
    // Shared by all tests of the suite. The folder is created once and deleted in
    // TearDownTestSuite.
    static inline TempDir* dir = nullptr;
    static inline std::vector<std::string> sources;
    static inline bool made = false;
    static void SetUpTestSuite() {
        dir = new TempDir;
        for (const char* path : {"/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf"}) {
            if (!fs::exists(path)) continue;
            // The script adds ".woff" and ".woff2" to this base name, and Packed builds the same
            // names again.
            const std::string out = dir->Path() + "/" + fs::path(path).stem().string();
            // The first failed packing stops the setup with made still false, so every test skips,
            // even if earlier sources were already packed.
            if (!RunPython(kWebFontScript, {path, out})) return;
            sources.push_back(path);
        }
        // made is true only when at least one font was packed, so sources[0] can be used in the
        // tests.
        made = !sources.empty();
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
        sources.clear();
    }
    void SetUp() override {
        if (!made) GTEST_SKIP() << "source fonts, python3-fonttools or python3-brotli missing";
    }
    static std::string Packed(const std::string& source, const char* flavour) {
        return dir->Path() + "/" + fs::path(source).stem().string() + "." + flavour;
    }
};

// Leaves the item at its defaults when the file cannot be opened, so later comparisons fail
// instead of crashing.
FontItem ReadHost(const std::string& path) {
    FontItem item;
    item.m_nType = FT_TRUETYPE;
    auto file = platform::ReadFile::OpenHost(path);
    if (file) ReadTrueTypeInfo(item, FileSource(*file));
    return item;
}

TEST_F(WebFonts, ReadTheSameFactsAsTheFontTheyCameFrom) {
    for (const std::string& source : sources) {
        const FontItem plain = ReadHost(source);
        // Each web flavour is paired with the container type the reader must report for it.
        for (const auto& [flavour, container] : {std::pair{"woff", FC_WOFF}, std::pair{"woff2", FC_WOFF2}}) {
            SCOPED_TRACE(Packed(source, flavour));
            const FontItem packed = ReadHost(Packed(source, flavour));
            EXPECT_EQ(packed.m_nContainer, container);
            EXPECT_FALSE(packed.m_strFullName.empty());
            EXPECT_EQ(packed.m_strFullName, plain.m_strFullName);
            EXPECT_EQ(packed.m_strFamilyName, plain.m_strFamilyName);
            EXPECT_EQ(packed.m_strStyle, plain.m_strStyle);
            EXPECT_EQ(packed.m_strPostScriptName, plain.m_strPostScriptName);
            EXPECT_EQ(packed.m_nGlyphs, plain.m_nGlyphs);
            EXPECT_EQ(packed.m_nMaxPoints, plain.m_nMaxPoints);
            EXPECT_EQ(packed.m_nKernPairs, plain.m_nKernPairs);
            EXPECT_EQ(packed.m_bEmbeddable, plain.m_bEmbeddable);
            EXPECT_EQ(packed.m_bHasPanose, plain.m_bHasPanose);
            // Both PANOSE arrays are compared over 10 bytes.
            EXPECT_TRUE(std::equal(plain.m_panose, plain.m_panose + 10, packed.m_panose));
            EXPECT_EQ(packed.m_textMetric.tmWeight, plain.m_textMetric.tmWeight);
            EXPECT_EQ(packed.m_bPostScriptOutlines, plain.m_bPostScriptOutlines);
            EXPECT_EQ(packed.m_axes.size(), plain.m_axes.size());
            EXPECT_EQ(packed.m_instances.size(), plain.m_instances.size());
            // WOFF2 may drop a DSIG or reorder nothing we flag: the known tables are the same.
            EXPECT_TRUE(std::equal(plain.m_bTable, plain.m_bTable + kTableCount, packed.m_bTable));
        }
    }
}

// A variable web font draws its instances from the packed file as from the font it came from.
TEST_F(WebFonts, AVariableWebFontGivesTheInstancesOfItsSource) {
    // The variable source is told apart by its ".var.ttf" suffix. It is in sources only if it was
    // present and was packed.
    const auto inter = std::find_if(sources.begin(), sources.end(),
                                    [](const std::string& s) { return s.ends_with(".var.ttf"); });
    if (inter == sources.end()) GTEST_SKIP() << "fonts-inter-variable is not installed";
    const InstanceFace plain(*inter, 0, {700}, 100);
    ASSERT_TRUE(plain.IsValid());
    for (const char* flavour : {"woff", "woff2"}) {
        SCOPED_TRACE(flavour);
        const InstanceFace packed(Packed(*inter, flavour), 0, {700}, 100);
        ASSERT_TRUE(packed.IsValid());
        // Indices are taken as they stand, not by character, so the same glyphs are compared in
        // both files.
        for (const uint32_t glyph : {1u, 50u, 100u, 500u}) {
            EXPECT_TRUE(packed.Glyph(glyph).loaded) << glyph;
            EXPECT_DOUBLE_EQ(packed.Glyph(glyph).advance, plain.Glyph(glyph).advance) << glyph;
            EXPECT_EQ(packed.Glyph(glyph).outline.size(), plain.Glyph(glyph).outline.size()) << glyph;
        }
    }
}

// Drawing needs a face as a file of its own: a collection's face, a WOFF's unpacked tables.
TEST_F(WebFonts, FacesBecomeFontFilesOfTheirOwn) {
    for (const std::string& source : sources) {
        const FontItem plain = ReadHost(source);
        for (const char* flavour : {"woff", "woff2"}) {
            SCOPED_TRACE(Packed(source, flavour));
            const std::string packed = platform::host::ReadFile(Packed(source, flavour)).value_or("");
            // Rebuilds face 0 of the packed bytes as a plain sfnt file in memory.
            const std::string own = SfntTables::PlainFont(MemorySource(packed), 0);
            // The test expects PlainFont to give nothing for a WOFF2 copy of a font with TrueType
            // outlines.
            const bool transformedGlyf = std::string(flavour) == "woff2" && !plain.m_bPostScriptOutlines;
            if (transformedGlyf) {
                EXPECT_TRUE(own.empty()) << "a transformed glyf table cannot be had";
                continue;
            }
            FontItem item;
            ReadTrueTypeInfo(item, MemorySource(own));
            EXPECT_EQ(item.m_nContainer, FC_PLAIN);
            EXPECT_EQ(item.m_strFullName, plain.m_strFullName);
            EXPECT_EQ(item.m_nGlyphs, plain.m_nGlyphs);
            EXPECT_TRUE(std::equal(plain.m_bTable, plain.m_bTable + kTableCount, item.m_bTable));
        }
    }
    const std::string ttc = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!fs::exists(ttc)) return;
    auto file = platform::ReadFile::OpenHost(ttc);
    ASSERT_TRUE(file);
    FontItem face;
    // Face index 2 of the collection is read directly, and then read again from its rebuilt
    // standalone file. The full names must match.
    face.m_nFaceIndex = 2;
    ReadTrueTypeInfo(face, FileSource(*file));
    const std::string own = SfntTables::PlainFont(FileSource(*file), 2);
    FontItem item;
    ReadTrueTypeInfo(item, MemorySource(own));
    EXPECT_EQ(item.m_strFullName, face.m_strFullName);
    EXPECT_EQ(item.m_nContainer, FC_PLAIN);
    EXPECT_EQ(item.m_bPostScriptOutlines, 1);
}

TEST_F(WebFonts, DamagedCopiesReadWithoutHarm) {
    // Uses the first packed source; SetUp has already skipped the test unless at least one was
    // made.
    const std::string woff = platform::host::ReadFile(Packed(sources[0], "woff")).value_or("");
    const std::string woff2 = platform::host::ReadFile(Packed(sources[0], "woff2")).value_or("");
    ASSERT_FALSE(woff.empty());
    ASSERT_FALSE(woff2.empty());
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"WOFF cut after its directory", woff.substr(0, 44 + 20 * 4)},
        {"WOFF cut in half", woff.substr(0, woff.size() / 2)},
        {"WOFF2 cut in its header", woff2.substr(0, 30)},
        {"WOFF2 cut in half", woff2.substr(0, woff2.size() / 2)},
        {"WOFF2 stream garbled", woff2.substr(0, woff2.size() / 2) + std::string(woff2.size() / 2, '\x55')},
        {"collection of 4e9 faces", std::string("ttcf\0\1\0\0\xff\xff\xff\xff", 12) + std::string(40, '\0')},
    };
    // Every damaged copy must leave the item marked as read. Its full name must stay within 64
    // characters, the most that half of a 128-byte name record can give. CountFaces must give at
    // most 11, even for a header that claims billions of faces.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontItem item;
        ReadTrueTypeInfo(item, MemorySource(c.bytes));
        EXPECT_EQ(item.m_bInfoRead, 1);
        EXPECT_LE(item.m_strFullName.size(), 64u);
        EXPECT_LE(SfntTables::CountFaces(MemorySource(c.bytes)), 11);
    }
    // A WOFF table whose packed bytes are damaged is left unread, and the others still are.
    std::string broken = woff;
    const auto* bytes = reinterpret_cast<const uint8_t*>(woff.data());
    // In the WOFF header, the table count is the 16-bit value at byte 12. The 20-byte directory
    // entries start at byte 44, and each entry's second word is its table's offset in the file.
    for (uint32_t i = 0; i < U16(bytes + 12); ++i) {
        const uint8_t* e = bytes + 44 + 20 * i;
        if (std::memcmp(e, "name", 4) != 0) continue;
        const uint32_t offset = U32(e + 4);
        // XOR with 0x5A changes each of the 8 bytes, starting 2 bytes into the name table's stored
        // data. Only that table's data is damaged.
        for (int k = 0; k < 8; ++k) broken[offset + 2 + k] ^= 0x5A;
    }
    FontItem item;
    ReadTrueTypeInfo(item, MemorySource(broken));
    // The glyph count comes from another table, so it is still read even though the name table is
    // not.
    EXPECT_GT(item.m_nGlyphs, 0);
}

// The test image is declared before the UI and the app, so it is built first and destroyed last.
// SetUp gives the app empty source, permanent and temporary lists before each test.
struct ImageTest : testing::Test {
    TestImage image;
    ScriptedUi ui;
    WFontMgrApp app{ui};
    void SetUp() override {
        app.m_sourceList = std::make_unique<FontList>();
        app.m_permList = std::make_unique<FontList>();
        app.m_tempList = std::make_unique<FontList>();
    }
};

// A collection of two DejaVu faces, made by fontTools.
const char* kCollectionScript = R"PY(
import sys
from fontTools.ttLib import TTFont, TTCollection
c = TTCollection()
c.fonts = [TTFont(p) for p in sys.argv[2:]]
c.save(sys.argv[1])
)PY";

// Returns the bytes of a new two-face collection, or an empty string when either source font is
// missing or fontTools fails. Every caller skips on empty.
std::string MakeCollection(const std::string& out) {
    const char* a = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const char* b = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!fs::exists(a) || !fs::exists(b) || !RunPython(kCollectionScript, {out, a, b})) return {};
    return platform::host::ReadFile(out).value_or("");
}

TEST_F(ImageTest, SourceScanListsEveryKindOnceEachFaceByItsName) {
    TempDir dir;
    const std::string cantarell = "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf";
    const std::string collection = MakeCollection(dir.Path() + "/pair.ttc");
    if (collection.empty() || !fs::exists(cantarell)) GTEST_SKIP() << "fonts or python3-fonttools missing";
    ASSERT_TRUE(RunPython(kWebFontScript,
                          {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", dir.Path() + "/serif"}));
    const std::string cantarellBytes = platform::host::ReadFile(cantarell).value_or("");
    image.WriteFile("C:\\MIX\\CANT.OTF", cantarellBytes);
    image.WriteFile("C:\\MIX\\PAIR.TTC", collection);
    image.WriteFile("C:\\MIX\\serif.woff", platform::host::ReadFile(dir.Path() + "/serif.woff").value_or(""));
    image.WriteFile("C:\\MIX\\serif2.woff2",
                    platform::host::ReadFile(dir.Path() + "/serif.woff2").value_or(""));
    image.WriteFile("C:\\MIX\\plain.ttf",
                    platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").value_or(""));
    // The same bytes under an extension the scan does not match, so they must not appear in the
    // list.
    image.WriteFile("C:\\MIX\\not.otfx", cantarellBytes);
    // Two files whose names Windows-1252 cannot spell stay two fonts, each under its own alias.
    const std::string mix = image.Host("C:\\MIX");
    // These files are copied on the host, so their names reach the scan only through the aliases.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", mix + "/字体.ttf");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", mix + "/文字.ttf");

    ScanSourceFolder("C:\\MIX");
    std::vector<std::string> listed;
    // The two names must alias to different paths that still map back to their own host files.
    const std::string alias1 = "C:\\MIX\\" + platform::WindowsNameOf("字体.ttf");
    const std::string alias2 = "C:\\MIX\\" + platform::WindowsNameOf("文字.ttf");
    EXPECT_NE(alias1, alias2);
    EXPECT_EQ(platform::HostPath(alias1), mix + "/字体.ttf");
    EXPECT_EQ(platform::HostPath(alias2), mix + "/文字.ttf");
    // Alias rows are reduced to the full name, so the expectation does not depend on how an alias
    // is spelled.
    for (FontItem* f : *app.m_sourceList) {
        if (f->m_strFilePath == alias1 || f->m_strFilePath == alias2) {
            listed.push_back(f->m_strFullName + " | alias");
            continue;
        }
        EXPECT_EQ(f->m_nType, FT_TRUETYPE);
        listed.push_back(f->m_strFullName + " | " + f->m_strFilePath + " | " +
                         std::to_string(f->m_nFaceIndex));
    }
    // The TrueType files first (in the folder's order), then the other sfnt patterns in their order.
    std::sort(listed.begin(), listed.begin() + std::min<size_t>(3, listed.size()));
    // Each collection face has a row of its own with its index, and not.otfx appears nowhere.
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "DejaVu Sans Bold | alias",
                          "DejaVu Sans | C:\\MIX\\plain.ttf | 0",
                          "DejaVu Serif Bold | alias",
                          "Cantarell Regular | C:\\MIX\\CANT.OTF | 0",
                          "DejaVu Sans | C:\\MIX\\PAIR.TTC | 0",
                          "DejaVu Sans Bold | C:\\MIX\\PAIR.TTC | 1",
                          "DejaVu Serif | C:\\MIX\\serif.woff | 0",
                          "DejaVu Serif | C:\\MIX\\serif2.woff2 | 0",
                      }));
}

TEST_F(ImageTest, ACollectionIsRegisteredOnceByAllItsFacesAndListedFaceByFace) {
    TempDir dir;
    const std::string collection = MakeCollection(dir.Path() + "/pair.ttc");
    if (collection.empty()) GTEST_SKIP() << "fonts-dejavu-core or python3-fonttools missing";
    const std::string fonts = platform::CurrentImage().WindowsDir() + "\\Fonts\\";
    image.WriteFile(fonts + "PAIR.TTC", collection);

    FontItem bold;
    bold.m_nType = FT_TRUETYPE;
    bold.m_strFilePath = fonts + "PAIR.TTC";
    bold.m_nFaceIndex = 1;
    // EnsureTrueTypeInfo returns 1 once the face's names are read from face index 1 of the file.
    ASSERT_EQ(bold.EnsureTrueTypeInfo(), 1);
    ASSERT_EQ(bold.m_strFullName, "DejaVu Sans Bold");
    ASSERT_EQ(InstallPermanent(bold), 1);
    // The registry value name joins the names of all the file's faces with " & ", even though only
    // face 1 was installed.
    EXPECT_EQ(bold.m_strRegistryName, "DejaVu Sans & DejaVu Sans Bold (TrueType)");
    std::string data;
    EXPECT_EQ(platform::reg::QueryString(platform::FontsRegistryKey(), bold.m_strRegistryName, data),
              platform::kRegOk);
    EXPECT_EQ(data, fonts + "PAIR.TTC");

    // Every face of the file is installed, and each is classified by the one value.
    app.m_bFontsChanged = 1;
    ASSERT_EQ(app.RefreshInstalledFonts(), 1);
    std::map<std::string, std::string> perm;
    for (const FontItem* f : *app.m_permList)
        perm[f->m_strFullName] = f->m_strRegistryName + " = " + f->m_strFilePath;
    // Both faces are listed under the one value and the one file, and nothing appears in the
    // temporary list.
    EXPECT_EQ(perm["DejaVu Sans"], bold.m_strRegistryName + " = " + fonts + "PAIR.TTC");
    EXPECT_EQ(perm["DejaVu Sans Bold"], bold.m_strRegistryName + " = " + fonts + "PAIR.TTC");
    EXPECT_TRUE(app.m_tempList->IsEmpty());

    // An installed face read again finds its own face of the file by its name.
    FontItem* listedBold = FindFontByFullName(*app.m_permList, "DejaVu Sans Bold");
    ASSERT_TRUE(listedBold);
    ASSERT_EQ(listedBold->EnsureTrueTypeInfo(), 1);
    // The face listed by name is read again and finds index 1 by matching its full name within the
    // file.
    EXPECT_EQ(listedBold->m_nFaceIndex, 1);
    EXPECT_EQ(listedBold->m_strFullName, "DejaVu Sans Bold");
}

// Include Subfolders: every folder below once, links followed only on the drive.
TEST_F(ImageTest, SubfoldersAreScannedEachOnce) {
    const std::string sans =
        platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").value_or("");
    const std::string bold =
        platform::host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf").value_or("");
    if (sans.empty() || bold.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    image.WriteFile("C:\\TREE\\TOP.TTF", sans);
    image.WriteFile("C:\\TREE\\A\\B\\DEEP.TTF", bold);
    TempDir outside;
    std::ofstream(outside.Path() + "/x.ttf") << "not on the drive";
    const std::string tree = image.Host("C:\\TREE");
    fs::create_directory_symlink(tree, tree + "/A/loop");         // back up the tree: already walked
    fs::create_directory_symlink(outside.Path(), tree + "/out");  // off the drive: not followed
    fs::create_directory_symlink(tree + "/A/B", tree + "/again"); // the same folder by another way

    // Parents come before children, and each folder appears once: "loop" and "again" lead back to
    // folders already listed, and "out" is not followed.
    EXPECT_EQ(platform::FolderTree("C:\\TREE"),
              (std::vector<std::string>{"C:\\TREE", "C:\\TREE\\A", "C:\\TREE\\A\\B"}));
    // A folder that does not exist gives an empty tree.
    EXPECT_TRUE(platform::FolderTree("C:\\NOWHERE").empty());

    ScanSourceFolder("C:\\TREE");
    // Without subfolders, only TOP.TTF is found.
    EXPECT_EQ(app.m_sourceList->GetCount(), 1u) << "off by default";
    app.m_bScanSubfolders = 1;
    ScanSourceFolder("C:\\TREE");
    std::vector<std::string> paths;
    for (const FontItem* f : *app.m_sourceList) paths.push_back(f->m_strFilePath);
    // The second scan lists two paths, not three, so TOP.TTF from the first scan is not counted
    // twice.
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\TREE\\TOP.TTF", "C:\\TREE\\A\\B\\DEEP.TTF"}));
}

// Uninstalling one face of a collection takes the file and so every face: asked once, by name.
TEST_F(ImageTest, UninstallingAFaceOfACollectionAsksForItsCompanions) {
    TempDir dir;
    const std::string collection = MakeCollection(dir.Path() + "/pair.ttc");
    if (collection.empty()) GTEST_SKIP() << "fonts-dejavu-core or python3-fonttools missing";
    const std::string fonts = platform::CurrentImage().WindowsDir() + "\\Fonts\\";
    image.WriteFile(fonts + "PAIR.TTC", collection);
    FontItem face;
    face.m_nType = FT_TRUETYPE;
    face.m_strFilePath = fonts + "PAIR.TTC";
    ASSERT_EQ(face.EnsureTrueTypeInfo(), 1);
    ASSERT_EQ(InstallPermanent(face), 1);
    app.m_clipboard = std::make_unique<FontList>();

    // The first pass answers No and the second Yes, on the same installed file. The registry check
    // after the loop sees the result of the Yes.
    for (const int answer : {platform::kIdNo, platform::kIdYes}) {
        SCOPED_TRACE(answer);
        app.m_bFontsChanged = 1;
        ASSERT_EQ(app.RefreshInstalledFonts(), 1);
        ASSERT_EQ(app.m_permList->GetCount(), 2u);
        FakePane pane(app.m_permList);
        pane.Refill();
        pane.Select(FindFontByFullName(*app.m_permList, "DejaVu Sans Bold"));
        ui.boxes.clear();
        // Answers are queued in order: Yes to the first confirmation, then this pass's answer to
        // the question about the collection.
        ui.Answer(platform::kIdYes).Answer(answer);
        DeletePermanent(pane);
        ASSERT_GE(ui.boxes.size(), 2u);
        EXPECT_EQ(ui.boxes[1].text,
                  "\"DejaVu Sans Bold\" shares its file with other fonts of a collection, "
                  "which will be uninstalled too:\n\nDejaVu Sans\n\nUninstall all of them?");
        // Answering No leaves both faces in the pane and in the list. Answering Yes removes both,
        // even though only one face was selected.
        EXPECT_EQ(pane.rows.size(), answer == platform::kIdYes ? 0u : 2u);
        EXPECT_EQ(app.m_permList->GetCount(), answer == platform::kIdYes ? 0u : 2u);
    }
    EXPECT_TRUE(platform::reg::EnumValues(platform::FontsRegistryKey()).empty());
}

// Every face of a collection selected together: the file goes once, with no failure reported and no
// row left behind, whether the faces are deleted, cut or installed only for the session.
TEST_F(ImageTest, UninstallingEveryFaceOfACollectionAtOnceTakesTheFileOnce) {
    TempDir dir;
    const std::string collection = MakeCollection(dir.Path() + "/pair.ttc");
    if (collection.empty()) GTEST_SKIP() << "fonts-dejavu-core or python3-fonttools missing";
    const std::string fonts = platform::CurrentImage().WindowsDir() + "\\Fonts\\";
    const std::string source = "C:\\SRC\\PAIR.TTC";
    image.WriteFile(source, collection);
    app.m_clipboard = std::make_unique<FontList>();
    struct Case {
        const char* name;
        bool temporary;
        // Each case runs one of the pane commands on every face at once.
        void (*uninstall)(PanePort&);
    };
    const Case cases[] = {{"delete", false, DeletePermanent},
                          {"cut", false, CutPermanent},
                          {"delete temporary", true, DeleteTemporary}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An uninstall moves the file out of the Fonts folder.
        image.WriteFile(fonts + "PAIR.TTC", collection);
        FontItem face;
        face.m_nType = FT_TRUETYPE;
        // The temporary case installs from the source folder. The permanent cases install from the
        // Fonts folder itself.
        face.m_strFilePath = c.temporary ? source : fonts + "PAIR.TTC";
        ASSERT_EQ(face.EnsureTrueTypeInfo(), 1);
        ASSERT_EQ(c.temporary ? InstallTemporaryRecorded(face) : InstallPermanent(face), 1);
        app.m_bFontsChanged = 1;
        ASSERT_EQ(app.RefreshInstalledFonts(), 1);
        // The faces as this program installed them for the session: each knows its file.
        if (c.temporary)
            for (FontItem* f : *app.m_tempList) f->m_strFilePath = face.m_strFilePath;
        // FakePane is given the owning pointer of the list, so the list is reached through this
        // slot.
        std::unique_ptr<FontList>& slot = c.temporary ? app.m_tempList : app.m_permList;
        FontList& list = *slot;
        ASSERT_EQ(list.GetCount(), 2u);
        FakePane pane(slot);
        pane.Refill();
        pane.SelectAll();
        ui.boxes.clear();
        ui.Answer(platform::kIdYes);
        c.uninstall(pane);
        ASSERT_EQ(ui.boxes.size(), 1u) << ui.boxes.back().text; // the confirmation alone
        EXPECT_TRUE(pane.rows.empty());
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_TRUE(platform::reg::EnumValues(platform::FontsRegistryKey()).empty());
        // Neither a registry value nor an active font file remains for the collection.
        EXPECT_TRUE(platform::ActiveFontFiles().empty());
        // Both faces on the clipboard name the one file, where the uninstall left it.
        if (c.uninstall == CutPermanent) {
            ASSERT_EQ(app.m_clipboard->GetCount(), 2u);
            EXPECT_EQ(app.m_clipboard->GetAt(0)->m_strFilePath, app.m_clipboard->GetAt(1)->m_strFilePath);
            EXPECT_TRUE(platform::FileExists(app.m_clipboard->GetAt(1)->m_strFilePath));
        }
    }
}

// Installing one face of a collection installs the file: the pane lists every face at once, as the
// catalog lists them afterwards.
TEST_F(ImageTest, InstallingOneFaceOfACollectionListsEveryFace) {
    TempDir dir;
    const std::string collection = MakeCollection(dir.Path() + "/pair.ttc");
    if (collection.empty()) GTEST_SKIP() << "fonts-dejavu-core or python3-fonttools missing";
    image.WriteFile("C:\\SRC\\PAIR.TTC", collection);
    // The permanent pass runs first. Each pass refreshes the lists from the image as the previous
    // pass left it.
    for (const bool temporary : {false, true}) {
        SCOPED_TRACE(temporary ? "temporary" : "permanent");
        app.m_bFontsChanged = 1;
        ASSERT_EQ(app.RefreshInstalledFonts(), 1);
        auto bold = std::make_unique<FontItem>();
        bold->m_nType = FT_TRUETYPE;
        bold->m_strFilePath = "C:\\SRC\\PAIR.TTC";
        bold->m_nFaceIndex = 1;
        ASSERT_EQ(bold->EnsureTrueTypeInfo(), 1);
        // The clipboard holds only face index 1 of the file.
        app.m_clipboard = std::make_unique<FontList>();
        app.m_clipboard->AddTail(std::move(bold));
        FakePane permPane(app.m_permList), tempPane(app.m_tempList);
        // Pasting into the permanent pane also takes the temporary pane, so both are passed in.
        if (temporary)
            PasteIntoTemporary(tempPane);
        else
            PasteIntoPermanent(permPane, tempPane);
        FakePane& pane = temporary ? tempPane : permPane;
        // Both faces appear in the pane, even though only the bold face was pasted.
        EXPECT_EQ(pane.RowNames(), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Bold"}));
        const FontList& list = temporary ? *app.m_tempList : *app.m_permList;
        ASSERT_EQ(list.GetCount(), 2u);
        for (const FontItem* face : list) {
            EXPECT_EQ(face->m_nFaceIndex, face->m_strFullName == "DejaVu Sans Bold" ? 1 : 0);
            // Every face in the list names the same file as the first entry.
            EXPECT_EQ(face->m_strFilePath, list.GetAt(0)->m_strFilePath);
        }
        // Taken out again, both faces at once.
        pane.SelectAll();
        // One Yes answers the confirmation for removing both faces.
        ui.Answer(platform::kIdYes);
        if (temporary)
            DeleteTemporary(pane);
        else
            DeletePermanent(pane);
        EXPECT_TRUE(pane.rows.empty());
        EXPECT_TRUE(platform::ActiveFontFiles().empty());
    }
}

TEST_F(ImageTest, OpenTypeSuffixAndCollectionNamesAreAccepted) {
    const std::string key = platform::FontsRegistryKey();
    // Registers a single face under the "(OpenType)" suffix and a three-face collection value
    // whose name joins the faces with " & ".
    ASSERT_EQ(platform::reg::SetString(key, "Other (OpenType)", "OTHER.OTF"), platform::kRegOk);
    ASSERT_EQ(platform::reg::SetString(key, "One & Two & Three (OpenType)", "C:\\X.TTC"), platform::kRegOk);
    app.m_bFontsChanged = 1;
    ASSERT_EQ(app.RefreshInstalledFonts(), 1); // reads the collection values of the key
    struct Case {
        std::string full;
        int permanent;
        std::string registryName;
    } cases[] = {
        {"Other", 1, "Other (OpenType)"},
        {"Two", 1, "One & Two & Three (OpenType)"},
        {"Three", 1, "One & Two & Three (OpenType)"},
        {"One & Two", 0, ""},
        {"Four", 0, ""},
    };
    // A full name matches only one whole face name of a value. "One & Two" is not a face of its
    // own, and "Four" is not registered, so both are classified 0 with no registry name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        FontItem item;
        item.m_strFullName = c.full;
        EXPECT_EQ(app.ClassifyInstalledFont(item), c.permanent);
        EXPECT_EQ(item.m_strRegistryName, c.registryName);
    }
    // Only " & " with spaces on both sides separates names, so "B&C" stays a single name.
    EXPECT_EQ(SplitCollectionName("A & B&C & D"), (std::vector<std::string>{"A", "B&C", "D"}));
}

} // namespace
