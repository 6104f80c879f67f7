#pragma once
// A logical font of the property pages made drawable: the font's own outline file when one is given
// (a Type 1 .PFB, placed by its text metrics), else the very file of the active face the logical
// font selects, both through QRawFont; when neither can be loaded, the substitute Qt picks for the
// face name.
#include "fontdata/type1.h"
#include "platform/gdi.h"

#include <QFont>
#include <QRawFont>
#include <QString>
#include <string>

class QPainter;

class PageFont {
public:
    // `outline`: the file to draw from; none (an empty path) to look the face up by name.
    explicit PageFont(const platform::LOGFONTA& lf, const OutlineFile& outline = {});

    // True when the font draws from the font file itself.
    bool IsExact() const { return m_raw.isValid(); }
    qreal Ascent() const;
    qreal LineHeight() const;
    qreal Advance(const QString& text) const;
    // Draws `text` with its top left at `topLeft`.
    void Draw(QPainter& painter, QPointF topLeft, const QString& text) const;

    // The glyph a single-byte code draws; 0 for none (or a substitute font).
    quint32 GlyphOfCode(int code) const;
    // Text metrics: the first and last code from 32 to 255 that has a glyph (the control codes below
    // draw as blanks), the widest character.
    int FirstChar() const;
    int LastChar() const;
    qreal MaxCharWidth() const;

private:
    QVector<quint32> Glyphs(const QString& text) const;
    QRawFont m_raw;
    QFont m_substitute;
    // From the outline's text metrics, in pixels; 0 when the file's own serve.
    qreal m_ascent = 0;
    qreal m_descent = 0;
};
