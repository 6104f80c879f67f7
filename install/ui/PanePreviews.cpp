#include "install/ui/PanePreviews.h"

#include "fontdata/ByteSource.h"
#include "fontdata/FontItem.h"
#include "fontdata/SfntTables.h"
#include "fontdata/type1.h"
#include "platform/hostfs.h"
#include "platform/paths.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace {

// Images kept for rows scrolled away, in kilobytes: a few thousand rows' worth.
constexpr int kCacheKilobytes = 48 * 1024;

// The face of a file at a pixel size. A raw font reads only the first face of a file, and no WOFF
// tables: a face of a collection and a WOFF file are made a plain font file of their own first.
QRawFont LoadFace(const std::string& hostPath, int face, int pixelSize) {
    const QString path = QString::fromUtf8(hostPath.c_str());
    const bool woff = hostPath.size() > 5 && (hostPath.ends_with(".woff") || hostPath.ends_with(".WOFF"));
    if (face == 0 && !woff) return QRawFont(path, pixelSize);
    const std::string bytes = platform::host::ReadFile(hostPath).value_or(std::string());
    const std::string plain = SfntTables::PlainFont(MemorySource(bytes), face);
    if (plain.empty()) return {};
    QRawFont raw;
    raw.loadFromData(QByteArray(plain.data(), static_cast<qsizetype>(plain.size())), pixelSize,
                     QFont::PreferDefaultHinting);
    return raw;
}

// Runs on a worker: the name in the face, or false when the face cannot be loaded or has none of
// the name's glyphs.
bool DrawPreview(const std::string& windowsPath, int faceIndex, int pixelSize, const QString& text,
                 qreal ratio, PanePreviews::Preview* preview) {
    const auto host = windowsPath.empty() ? std::nullopt : platform::HostPath(windowsPath);
    if (!host) return false;
    const QRawFont face = LoadFace(*host, faceIndex, pixelSize);
    if (!face.isValid()) return false;
    const QList<quint32> glyphs = face.glyphIndexesForString(text);
    if (std::none_of(glyphs.begin(), glyphs.end(), [](quint32 g) { return g != 0; })) return false;
    QList<QPointF> positions;
    qreal x = 0;
    for (const QPointF& advance : face.advancesForGlyphIndexes(glyphs)) {
        positions.append(QPointF(x, 0));
        x += advance.x();
    }
    const qreal ascent = face.ascent(), descent = face.descent();
    const QSize size(std::max(1, static_cast<int>(std::ceil((x + 1) * ratio))),
                     std::max(1, static_cast<int>(std::ceil((ascent + descent + 1) * ratio))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawGlyphRun(QPointF(0, ascent), run);
    painter.end();
    preview->image = image;
    preview->ascent = ascent;
    preview->descent = descent;
    return true;
}

} // namespace

PanePreviews::PanePreviews(QAbstractItemView* view) : QObject(view), m_pView(view) {
    // Two workers: a face loads while another draws, and the other programs keep a core.
    m_pool.setMaxThreadCount(std::min(2, std::max(1, QThread::idealThreadCount())));
    m_pool.setExpiryTimeout(5000);
    m_ready.setMaxCost(kCacheKilobytes);
}

PanePreviews::~PanePreviews() {
    DropQueued();
    m_pool.clear();
    m_pool.waitForDone();
}

PanePreviews::State PanePreviews::Find(const FontItem& font, const QString& text, int pixelSize,
                                       Preview* preview) {
    // A Type 1 font draws from its outline file beside the metrics; whether that is there is the
    // worker's to find out, since painting touches no files.
    const bool type1 = font.m_nType == FT_TYPE1 && !font.m_strFilePath.empty();
    const std::string windowsPath = type1 ? OutlinePathOf(font.m_strFilePath) : font.m_strFilePath;
    const int face = type1 ? 0 : font.m_nFaceIndex;
    const qreal ratio = m_pView->viewport()->devicePixelRatioF();
    const QString key = QString::fromLatin1(windowsPath.c_str()) + QLatin1Char('#') + QString::number(face) +
                        QLatin1Char('@') + QString::number(pixelSize) + QLatin1Char('x') +
                        QString::number(ratio) + QLatin1Char('|') + text;
    if (const Preview* ready = m_ready.object(key)) {
        *preview = *ready;
        return State::Ready;
    }
    if (m_failed.contains(key)) return State::Failed;
    if (m_running.contains(key)) return State::Pending;
    if (auto queued = m_wanted.find(key); queued != m_wanted.end()) {
        *queued = m_nFrame;
        return State::Pending;
    }
    m_wanted.insert(key, m_nFrame);
    m_queue.push_front(Request{key, windowsPath, face, pixelSize, text, ratio});
    // Once the paint is over, for all the rows it asked for: nothing is started from inside it.
    if (!m_bStartPosted) {
        m_bStartPosted = true;
        QMetaObject::invokeMethod(this, &PanePreviews::StartJobs, Qt::QueuedConnection);
    }
    return State::Pending;
}

void PanePreviews::StartJobs() {
    m_bStartPosted = false;
    while (!m_queue.empty() && static_cast<int>(m_running.size()) < m_pool.maxThreadCount()) {
        Request request = std::move(m_queue.front());
        m_queue.pop_front();
        // Asked for last before the last two frames: the row is no longer on screen.
        if (m_wanted.take(request.key) + 1 < m_nFrame) continue;
        m_running.insert(request.key);
        auto job = [this, request] {
            Preview preview;
            const bool drawn = DrawPreview(request.windowsPath, request.face, request.pixelSize, request.text,
                                           request.ratio, &preview);
            QMetaObject::invokeMethod(
                this, [this, key = request.key, preview, drawn] { Deliver(key, preview, drawn); },
                Qt::QueuedConnection);
        };
        m_pool.start(job);
    }
}

void PanePreviews::Deliver(const QString& key, const Preview& preview, bool drawn) {
    m_running.remove(key);
    if (drawn)
        m_ready.insert(key, new Preview(preview),
                       std::max<int>(1, static_cast<int>(preview.image.sizeInBytes() / 1024)));
    else
        m_failed.insert(key);
    StartJobs();
    m_pView->viewport()->update();
}

void PanePreviews::DropQueued() {
    m_queue.clear();
    m_wanted.clear();
}

void PanePreviews::WaitForAll() {
    while (PendingCount() > 0) {
        StartJobs();
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this);
    }
}
