/*
 * Measures and draws sample text in a sheet page's own font file where it can, and in a system
 * substitute where it cannot. The constructor loads the given outline file as a raw font, else the
 * active face matching the logical font, sized from the logical font's height. For a variable
 * font's instance it also makes an InstanceFace from the file that loaded. Glyphs maps text to
 * glyph indexes with a symbol-font fallback. Advance and Draw share that mapping, the per-text
 * choice between instance and default outlines, and the pen positions, so a measured width matches
 * the drawn one.
 */
#include "properties/ui/PageFont.h"

#include "app/ui/QtUiPort.h"
#include "fontdata/SfntTables.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/paths.h"
#include "platform/trace.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <cstring>

namespace {

// A raw font of the file's face at `pixels`: a face of a collection and the tables of a WOFF file are
// made a font file of their own first, since a raw font reads only the first face of a file.
QRawFont RawFace(const std::string& hostPath, int faceIndex, qreal pixels) {
    const QString path = QString::fromUtf8(hostPath.c_str());
    // Only the first face of a plain file can be opened by its path directly.
    if (faceIndex == 0 && !hostPath.ends_with(".woff") && !hostPath.ends_with(".WOFF"))
        return QRawFont(path, pixels);
    const std::string bytes = platform::host::ReadFile(hostPath).value_or(std::string());
    const std::string plain = SfntTables::PlainFont(MemorySource(bytes), faceIndex);
    // When the file cannot be made into a plain font, the path is tried as it is.
    if (plain.empty()) return QRawFont(path, pixels);
    QRawFont raw;
    raw.loadFromData(QByteArray(plain.data(), static_cast<qsizetype>(plain.size())), pixels,
                     QFont::PreferDefaultHinting);
    return raw;
}

// A raw font of the file at the logical font's height: a positive height is the cell height
// (ascent + descent, per em `cellPerEm` when the caller knows it), a negative one the em height.
QRawFont LoadRaw(const std::string& hostPath, int height, qreal cellPerEm = 0, int faceIndex = 0) {
    // Probed at 100 pixels, so its ascent and descent are per-100 figures for turning a cell
    // height into a pixel size.
    QRawFont probe = RawFace(hostPath, faceIndex, 100);
    if (!probe.isValid()) return {};
    qreal pixels = -height;
    if (height > 0) {
        const qreal cell = cellPerEm > 0 ? cellPerEm * 100 : probe.ascent() + probe.descent();
        // Example: a cell height of 20 with cellPerEm 1.25 gives a cell of 125 and a pixel size of
        // 20 * 100 / 125 = 16. A cell of zero takes the height itself as pixels.
        pixels = cell > 0 ? height * 100.0 / cell : height;
    }
    // Kept at 1 pixel or more, which a height of 0 or a very large cell would otherwise fall
    // below.
    probe.setPixelSize(qMax<qreal>(pixels, 1));
    return probe;
}

} // namespace

PageFont::PageFont(const platform::LOGFONTA& lf, const OutlineFile& outline) {
    // A zero height would give no size at all, so 16 is used and taken as a cell height.
    const int height = lf.lfHeight == 0 ? 16 : lf.lfHeight;
    std::string drawnFile;
    int drawnFace = 0;
    if (!outline.path.empty())
        if (auto host = platform::HostPath(outline.path)) {
            // The outline's ascent and descent are per em, so multiplying by the pixel size gives
            // pixels; without them the raw font's own metrics are used.
            const bool metrics = outline.ascent > 0 && outline.descent >= 0;
            m_raw = LoadRaw(*host, height, metrics ? outline.ascent + outline.descent : 0);
            if (m_raw.isValid()) drawnFile = *host;
            if (m_raw.isValid() && metrics) {
                m_ascent = outline.ascent * m_raw.pixelSize();
                m_descent = outline.descent * m_raw.pixelSize();
            }
        }
    if (!m_raw.isValid())
        if (auto face = platform::MatchActiveFace(lf)) {
            m_raw = LoadRaw(face->hostPath, height, 0, face->faceIndex);
            if (m_raw.isValid()) {
                drawnFile = face->hostPath;
                drawnFace = face->faceIndex;
            }
        }
    // The instance must come from the file and face that actually loaded, so none is made when
    // neither source gave a font.
    if (!outline.coordinates.empty() && !drawnFile.empty()) {
        m_instance =
            std::make_unique<InstanceFace>(drawnFile, drawnFace, outline.coordinates, m_raw.pixelSize());
        // A file that will not take the instance draws its default, as before.
        if (!m_instance->IsValid()) m_instance.reset();
    }
    const QString family = QString::fromLatin1(lf.lfFaceName, static_cast<int>(strnlen(lf.lfFaceName, 32)));
    m_substitute = QFont(family);
    // A negative height is already the em in pixels. A positive cell height is taken at four
    // fifths for the em, so 20 gives 16, never below 1.
    if (height < 0)
        m_substitute.setPixelSize(-height);
    else
        m_substitute.setPixelSize(qMax(height * 4 / 5, 1));
    // Weights of 600 and above draw bold; all others draw normal.
    m_substitute.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    m_substitute.setItalic(lf.lfItalic != 0);
}

PageFont::~PageFont() = default;

QVector<quint32> PageFont::Glyphs(const QString& text) const {
    QVector<quint32> glyphs = m_raw.glyphIndexesForString(text);
    // Symbol fonts map their bytes into the private area at 0xF000 (older ones at the byte itself),
    // bytes 0x80-0x9F included, whose Windows-1252 characters lie above U+00FF.
    for (int i = 0; i < glyphs.size() && i < text.size(); ++i) {
        if (glyphs[i] != 0) continue;
        const std::string byte = ToAnsi(QString(text[i]));
        // A character without a Windows-1252 byte comes back as '?'. That must not pick up the
        // question mark's glyph, so only a real '?' may use that byte.
        if (byte.size() != 1 || (byte[0] == '?' && text[i] != QLatin1Char('?'))) continue;
        const char16_t code = static_cast<unsigned char>(byte[0]);
        // The private-area code is tried first, then the byte itself, and the first that gives a
        // glyph is kept.
        for (const char16_t candidate : {static_cast<char16_t>(0xF000 | code), code}) {
            const QVector<quint32> symbol = m_raw.glyphIndexesForString(QString(QChar(candidate)));
            if (!symbol.isEmpty() && symbol.first() != 0) {
                glyphs[i] = symbol.first();
                break;
            }
        }
    }
    return glyphs;
}

quint32 PageFont::GlyphOfCode(int code) const {
    // Only codes 1 to 255 of an exact font have glyphs here; the substitute gives 0 for every
    // code.
    if (!IsExact() || code <= 0 || code > 255) return 0;
    const QVector<quint32> glyphs = Glyphs(FromAnsi(std::string(1, static_cast<char>(code))));
    return glyphs.isEmpty() ? 0 : glyphs.first();
}

int PageFont::FirstChar() const {
    if (!IsExact()) return 32;
    // An exact font with no glyph from 32 to 255 reports 32 here, and 32 as its last code as well.
    for (int code = 32; code < 256; ++code)
        if (GlyphOfCode(code)) return code;
    return 32;
}

int PageFont::LastChar() const {
    if (!IsExact()) return 255;
    // Scans down to 33 only, so 32 is the answer when nothing above it has a glyph.
    for (int code = 255; code > 32; --code)
        if (GlyphOfCode(code)) return code;
    return 32;
}

qreal PageFont::MaxCharWidth() const {
    return IsExact() ? m_raw.maxCharWidth() : QFontMetricsF(m_substitute).maxWidth();
}

qreal PageFont::Ascent() const {
    // Outline metrics, when the constructor set them, take precedence over the raw font's own.
    if (m_ascent > 0) return m_ascent;
    return IsExact() ? m_raw.ascent() : QFontMetricsF(m_substitute).ascent();
}

qreal PageFont::LineHeight() const {
    if (m_ascent > 0) return m_ascent + m_descent;
    return IsExact() ? m_raw.ascent() + m_raw.descent() + m_raw.leading()
                     : QFontMetricsF(m_substitute).lineSpacing();
}

bool PageFont::InstanceGives(const QVector<quint32>& glyphs) const {
    // All or nothing: one glyph the instance cannot give makes the whole text use the default
    // outlines, so a line never mixes the two.
    if (!m_instance) return false;
    for (const quint32 glyph : glyphs)
        if (!m_instance->Glyph(glyph).loaded) {
            platform::Trace("sample instance",
                            "a glyph the instance does not give: the default draws the text");
            return false;
        }
    return true;
}

QVector<QPointF> PageFont::Positions(const QVector<quint32>& glyphs, bool instance, qreal* end) const {
    QVector<QPointF> positions;
    positions.reserve(glyphs.size());
    // Each glyph starts where the previous advance ended, on the baseline at y 0, and `end`
    // receives the total width.
    qreal x = 0;
    if (instance) {
        for (const quint32 glyph : glyphs) {
            positions.append(QPointF(x, 0));
            x += m_instance->Glyph(glyph).advance;
        }
    } else {
        for (const QPointF& a : m_raw.advancesForGlyphIndexes(glyphs)) {
            positions.append(QPointF(x, 0));
            x += a.x();
        }
    }
    if (end) *end = x;
    return positions;
}

qreal PageFont::Advance(const QString& text) const {
    if (!IsExact()) return QFontMetricsF(m_substitute).horizontalAdvance(text);
    qreal width = 0;
    const QVector<quint32> glyphs = Glyphs(text);
    // Makes the same instance choice as Draw, so the width measured is the width drawn.
    Positions(glyphs, InstanceGives(glyphs), &width);
    return width;
}

void PageFont::Draw(QPainter& painter, QPointF topLeft, const QString& text) const {
    if (!IsExact()) {
        painter.save();
        painter.setFont(m_substitute);
        // The substitute's own ascent places its baseline, as Ascent does for the exact font
        // below.
        painter.drawText(topLeft + QPointF(0, QFontMetricsF(m_substitute).ascent()), text);
        painter.restore();
        return;
    }
    const QVector<quint32> glyphs = Glyphs(text);
    const bool instance = InstanceGives(glyphs);
    const QVector<QPointF> positions = Positions(glyphs, instance);
    // Glyph positions and outlines are relative to the baseline, one ascent below the top-left
    // corner.
    const QPointF origin = topLeft + QPointF(0, Ascent());
    if (instance) {
        // The instance's outlines, filled in the pen's colour as a glyph run is drawn.
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (int i = 0; i < glyphs.size(); ++i) {
            const QPointF at = origin + positions[i];
            for (const OutlineStep& step : m_instance->Glyph(glyphs[i]).outline) {
                // Outline points are offsets from the glyph's pen position, at the scale of the
                // instance face made at the raw font's pixel size.
                const auto point = [&](int k) { return at + QPointF(step.x[k], step.y[k]); };
                switch (step.kind) {
                case OutlineStep::Move:
                    path.moveTo(point(0));
                    break;
                case OutlineStep::Line:
                    path.lineTo(point(0));
                    break;
                case OutlineStep::Quad:
                    path.quadTo(point(0), point(1));
                    break;
                case OutlineStep::Cubic:
                    path.cubicTo(point(0), point(1), point(2));
                    break;
                }
            }
        }
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, painter.pen().color());
        painter.restore();
        return;
    }
    // The default outlines are drawn as a glyph run of the raw font at the same positions.
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(origin, run);
}
