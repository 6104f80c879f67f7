// A variable font drawn in one of its instances: the outlines and advances of Debian's Inter at
// each weight, and files that give no instance (a static font, a damaged or missing file).
#include "fontdata/InstanceFace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ft2build.h>
#include <limits>
#include <sstream>
#include <unistd.h>
#include FT_FREETYPE_H

namespace {

namespace fs = std::filesystem;

// Tests on this path go through the InterFace fixture, which skips them when the file is absent;
// the last test checks for the file itself and leaves out the truncated copy's source bytes when
// it is missing.
const char* const kInter = "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Each instance is built at this size, and the checks read extents and advances as fractions of
// it: for 100, -0.45 * kEm is 45 units above the baseline.
constexpr double kEm = 100;

// Looks up a character's glyph index through FreeType directly, apart from InstanceFace, so the
// tests pick glyphs by the font's own character map. It returns 0 when the library or the face
// fails to open, and 0 is also FreeType's index for a character the face lacks.
uint32_t GlyphOf(const std::string& path, char32_t code) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    uint32_t glyph = 0;
    if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, path.c_str(), 0, &face) == 0)
        glyph = FT_Get_Char_Index(face, code);
    // Each resource is released only if it was created, the face before the library that owns it.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    return glyph;
}

// The horizontal extent of an outline's points, control points included.
double InkWidth(const std::vector<OutlineStep>& outline) {
    double left = std::numeric_limits<double>::max(), right = std::numeric_limits<double>::lowest();
    for (const OutlineStep& step : outline) {
        // How many x values the step carries: a cubic has two control points and its end, a quad
        // one control point and its end, and any other kind just its point. A Move at x 10
        // followed by a Line at x 30 gives a width of 20.
        const int points = step.kind == OutlineStep::Cubic ? 3 : step.kind == OutlineStep::Quad ? 2 : 1;
        for (int k = 0; k < points; ++k) {
            left = std::min(left, step.x[k]);
            right = std::max(right, step.x[k]);
        }
    }
    // An empty outline would leave left at the largest double and right at the lowest, so it is
    // given 0 here.
    return outline.empty() ? 0 : right - left;
}

// Reads a whole file as bytes; the last test uses it to take the first third of the variable font.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct InterFace : testing::Test {
    void SetUp() override {
        if (!fs::exists(kInter)) GTEST_SKIP() << "fonts-inter-variable is not installed";
    }
};

} // namespace

// Each weight is checked against the one before, so the stem and the advance must grow strictly
// from Thin to Black. They start from 0, so the first weight only has to give positive values. The
// stem is the ink width of 'l', and the advance is that of 'n'.
TEST_F(InterFace, HeavierInstancesHaveWiderStemsAndAdvances) {
    const uint32_t l = GlyphOf(kInter, U'l'), n = GlyphOf(kInter, U'n');
    ASSERT_NE(l, 0u);
    ASSERT_NE(n, 0u);
    // Thin, Regular, Bold and Black of the font's weight axis.
    double previousStem = 0, previousAdvance = 0;
    for (const double weight : {100.0, 400.0, 700.0, 900.0}) {
        // A new face is built for each weight, so no instance is reused between iterations.
        const InstanceFace face(kInter, 0, {weight}, kEm);
        ASSERT_TRUE(face.IsValid()) << weight;
        const double stem = InkWidth(face.Glyph(l).outline);
        const double advance = face.Glyph(n).advance;
        EXPECT_GT(stem, previousStem) << weight;
        EXPECT_GT(advance, previousAdvance) << weight;
        EXPECT_LT(advance, kEm) << weight;
        previousStem = stem;
        previousAdvance = advance;
    }
}

TEST_F(InterFace, CoordinatesOutsideTheAxisOrUnreadableKeepToWhatTheFontHas) {
    const uint32_t n = GlyphOf(kInter, U'n');
    // Builds a fresh face for each coordinate list, so each case is read on its own instance.
    const auto advance = [n](const std::vector<double>& coordinates) {
        return InstanceFace(kInter, 0, coordinates, kEm).Glyph(n).advance;
    };
    const double regular = advance({400});
    struct Case {
        const char* name;
        std::vector<double> coordinates;
        double expected;
    };
    // The expected advances come from InstanceFace itself. An out-of-range value must equal the
    // advance at the axis end, NaN or no value must equal the default, and extra values must be
    // ignored.
    const Case cases[] = {
        {"none: the default", {}, regular},
        {"above the axis: its maximum", {5000}, advance({900})},
        {"below the axis: its minimum", {-5000}, advance({100})},
        {"not a number: the default", {std::nan("")}, regular},
        {"more values than axes: the first", {700, 1, 2}, advance({700})},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(advance(c.coordinates), c.expected) << c.name;
}

// A space is reported as loaded, with an advance and an empty outline. A glyph index beyond the
// face reports loaded as false.
TEST_F(InterFace, ABlankHasAnAdvanceButNoOutline) {
    const InstanceFace face(kInter, 0, {700}, kEm);
    const InstanceGlyph& space = face.Glyph(GlyphOf(kInter, U' '));
    EXPECT_TRUE(space.loaded);
    EXPECT_TRUE(space.outline.empty());
    EXPECT_GT(space.advance, 0);
    const InstanceGlyph& o = face.Glyph(GlyphOf(kInter, U'o'));
    ASSERT_FALSE(o.outline.empty());
    EXPECT_EQ(o.outline.front().kind, OutlineStep::Move);
    // On the baseline, which the steps put at y 0 with y growing downward: an x-height above it,
    // its overshoot a little below.
    double top = 0, bottom = 0;
    // Only each step's first point is read, so a curve's control points do not widen these bounds.
    for (const OutlineStep& step : o.outline) {
        top = std::min(top, step.y[0]);
        bottom = std::max(bottom, step.y[0]);
    }
    // With kEm at 100, the top of 'o' must lie between 45 and 65 units above the baseline, and its
    // overshoot less than 3 below it.
    EXPECT_GT(top, -0.65 * kEm);
    EXPECT_LT(top, -0.45 * kEm);
    EXPECT_GT(bottom, 0);
    EXPECT_LT(bottom, 0.03 * kEm);
    // A glyph the face does not have.
    EXPECT_FALSE(face.Glyph(1000000).loaded);
}

TEST(InstanceFaces, FilesWithoutInstancesGiveNone) {
    // The process id keeps concurrent runs from sharing one folder.
    const fs::path dir = fs::temp_directory_path() / ("typestow-instance-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string inter = fs::exists(kInter) ? Slurp(kInter) : std::string();
    const auto write = [&dir](const char* name, const std::string& bytes) {
        std::ofstream((dir / name).string(), std::ios::binary) << bytes;
        return (dir / name).string();
    };
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"a static font", fs::exists(kDejaVu) ? kDejaVu : ""},
        {"a missing file", (dir / "missing.ttf").string()},
        {"no font at all", write("text.ttf", "not a font, only some words")},
        {"a variable font cut short", write("cut.ttf", inter.substr(0, inter.size() / 3))},
    };
    for (const Case& c : cases) {
        // An empty path marks the static font as absent, and that case is skipped.
        if (c.path.empty()) continue;
        const InstanceFace face(c.path, 0, {700}, kEm);
        EXPECT_FALSE(face.IsValid()) << c.name;
        // An invalid face must refuse every glyph, including index 0.
        for (const uint32_t glyph : {0u, 1u, 100u}) EXPECT_FALSE(face.Glyph(glyph).loaded) << c.name;
    }
    fs::remove_all(dir);
}
