/*
 * Opens one face through a FreeType library of its own, sets it to the caller's design coordinates
 * and to a size of pixelsPerEm pixels per em, and keeps it only when every step succeeds, so
 * IsValid() is false after any failure. Glyph() then loads each glyph unhinted on first request,
 * turns its outline into OutlineSteps through FreeType's decomposition callbacks, and caches the
 * result, failures included.
 */
#include "fontdata/InstanceFace.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H

// A library of its own: a face is used from one thread, and FreeType libraries are not shared
// between threads.
struct InstanceFace::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face belongs to the library, so it is released first.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Sets the design coordinates the caller gives, as many as the font has axes.
bool SetCoordinates(FT_Library library, FT_Face face, const std::vector<double>& coordinates) {
    // The variation record is read only for the axis count and released at once.
    FT_MM_Var* master = nullptr;
    if (FT_Get_MM_Var(face, &master) != 0 || !master) return false;
    const size_t axes = master->num_axis;
    FT_Done_MM_Var(library, master);
    std::vector<FT_Fixed> fixed(axes, 0);
    // Starting from the face's current coordinates lets axes past the caller's list, and
    // non-finite values, keep the value they already have.
    if (FT_Get_Var_Design_Coordinates(face, static_cast<FT_UInt>(axes), fixed.data()) != 0) return false;
    for (size_t a = 0; a < std::min(axes, coordinates.size()); ++a)
        if (std::isfinite(coordinates[a]))
            fixed[a] =
                static_cast<FT_Fixed>(std::lround(std::clamp(coordinates[a], -32768.0, 32767.0) * 65536));
    return FT_Set_Var_Design_Coordinates(face, static_cast<FT_UInt>(axes), fixed.data()) == 0;
}

// FreeType's 26.6 units: 64 to a pixel.
constexpr double k26Dot6 = 64.0;

struct Decomposition {
    std::vector<OutlineStep> steps;
    void Add(OutlineStep::Kind kind, std::initializer_list<const FT_Vector*> points) {
        OutlineStep step;
        step.kind = kind;
        int i = 0;
        for (const FT_Vector* p : points) {
            // Divided by 64 for pixels and y negated because FreeType's y grows upward: y = 640
            // becomes -10.
            step.x[i] = p->x / k26Dot6;
            step.y[i] = -p->y / k26Dot6;
            ++i;
        }
        steps.push_back(step);
    }
};

Decomposition& Of(void* user) {
    return *static_cast<Decomposition*>(user);
}

} // namespace

InstanceFace::InstanceFace(const std::string& hostPath, int faceIndex, const std::vector<double>& coordinates,
                           double pixelsPerEm) {
    auto made = std::make_unique<Face>();
    if (FT_Init_FreeType(&made->library) != 0) {
        made->library = nullptr;
        return;
    }
    // A negative face index opens the first face.
    if (FT_New_Face(made->library, hostPath.c_str(), std::max(faceIndex, 0), &made->face) != 0) {
        made->face = nullptr;
        return;
    }
    // Returning here destroys `made`, which releases face and library, and m_face stays null.
    if (!FT_HAS_MULTIPLE_MASTERS(made->face) || !FT_IS_SCALABLE(made->face)) return;
    if (!SetCoordinates(made->library, made->face, coordinates)) return;
    const double pixels = std::clamp(pixelsPerEm, 1.0, 16384.0);
    // At 72 dpi a size in points equals one in pixels: 12.5 pixels per em is passed as 800.
    if (FT_Set_Char_Size(made->face, 0, static_cast<FT_F26Dot6>(std::lround(pixels * k26Dot6)), 72, 72) != 0)
        return;
    m_face = std::move(made);
}

InstanceFace::~InstanceFace() = default;

const InstanceGlyph& InstanceFace::Glyph(uint32_t glyph) const {
    const auto known = m_glyphs.find(glyph);
    if (known != m_glyphs.end()) return known->second;
    // Inserted before loading so that a glyph which fails is cached as not loaded and never tried
    // again; references into an unordered_map stay valid across later insertions.
    InstanceGlyph& made = m_glyphs[glyph];
    if (!m_face || glyph >= static_cast<uint32_t>(m_face->face->num_glyphs)) return made;
    if (FT_Load_Glyph(m_face->face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return made;
    FT_GlyphSlot slot = m_face->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return made;
    // Zero-initialised, so shift and delta are 0 and the points reach the callbacks unchanged.
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* user) {
        Of(user).Add(OutlineStep::Move, {to});
        return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* user) {
        Of(user).Add(OutlineStep::Line, {to});
        return 0;
    };
    funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
        Of(user).Add(OutlineStep::Quad, {control, to});
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        Of(user).Add(OutlineStep::Cubic, {c1, c2, to});
        return 0;
    };
    Decomposition outline;
    if (FT_Outline_Decompose(&slot->outline, &funcs, &outline) != 0) return made;
    made.outline = std::move(outline.steps);
    // Unrounded, as the layout of the default draws.
    made.advance = slot->linearHoriAdvance / 65536.0;
    made.loaded = true;
    return made;
}
