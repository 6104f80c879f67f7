#pragma once
// A face of a variable font set to a point of its design space (a named instance), read through
// FreeType: the glyph outlines and advances of that instance at a size in pixels. The drawing code
// fills the outlines itself, since the widgets' own font engine draws only a font's default.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One step of a glyph outline, in pixels, y growing downward from the baseline: a move starts a
// contour, a line, quadratic or cubic curve continues it to its last point.
struct OutlineStep {
    enum Kind : uint8_t { Move, Line, Quad, Cubic };
    Kind kind = Move;
    double x[3] = {};
    double y[3] = {};
};

// A glyph of the instance: its advance in pixels and its outline (none for a blank). `loaded` is
// false when the file does not give the glyph in this instance (a glyph it lacks, damaged variation
// data): the caller then draws its text otherwise.
struct InstanceGlyph {
    bool loaded = false;
    double advance = 0;
    std::vector<OutlineStep> outline;
};

class InstanceFace {
public:
    // `hostPath` and `faceIndex` name the face (a host path; the face of a collection, else 0);
    // `coordinates` the instance, one value per axis in the font's axis order (axes beyond them
    // keep their default). Not valid when the file is no font, has no variations, or refuses them.
    InstanceFace(const std::string& hostPath, int faceIndex, const std::vector<double>& coordinates,
                 double pixelsPerEm);
    ~InstanceFace();
    InstanceFace(const InstanceFace&) = delete;
    InstanceFace& operator=(const InstanceFace&) = delete;

    bool IsValid() const { return m_face != nullptr; }
    // Loaded once: a text is measured several times before it is drawn.
    const InstanceGlyph& Glyph(uint32_t glyph) const;

private:
    struct Face;
    std::unique_ptr<Face> m_face;
    mutable std::unordered_map<uint32_t, InstanceGlyph> m_glyphs;
};
