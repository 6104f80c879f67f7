#pragma once
// A logical font of the property pages made drawable: the font's own outline file when one is given
// (a Type 1 .PFB, placed by its text metrics), else the very file of the active face the logical
// font selects, both through QRawFont; when neither can be loaded, the substitute Qt picks for the
// face name. A variable font asked for in one of its instances takes that instance's outlines and
// advances from the same file.
#include "fontdata/InstanceFace.h"
#include "fontdata/type1.h"
#include "platform/gdi.h"

#include <QFont>
#include <QRawFont>
#include <QString>
#include <memory>
#include <string>

class QPainter;

class PageFont {
public:
    // `outline`: the file to draw from; none (an empty path) to look the face up by name.
    explicit PageFont(const platform::LOGFONTA& lf, const OutlineFile& outline = {});
    ~PageFont();

    // True when the font draws from the font file itself.
    bool IsExact() const { return m_raw.isValid(); }
    // True when it draws the instance the outline asked for; false when it draws the default (no
    // instance asked for, or the file would not give it). A text of glyphs the instance cannot give
    // is measured and drawn in the default too.
    bool DrawsInstance() const { return m_instance != nullptr; }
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
    bool InstanceGives(const QVector<quint32>& glyphs) const;
    // The pen position of each glyph from the start of the run, by the instance's advances or the
    // default's, and the run's end.
    QVector<QPointF> Positions(const QVector<quint32>& glyphs, bool instance, qreal* end = nullptr) const;
    QRawFont m_raw;
    // The character map stays the raw font's: every instance maps characters alike.
    std::unique_ptr<InstanceFace> m_instance;
    QFont m_substitute;
    // From the outline's text metrics, in pixels; 0 when the file's own serve.
    qreal m_ascent = 0;
    qreal m_descent = 0;
};
