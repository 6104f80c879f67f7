#include "install/ui/PanePreviews.h"

#include "fontdata/FontItem.h"
#include "fontdata/type1.h"
#include "platform/paths.h"

#include <QAbstractItemView>

namespace {
// Faces loaded per idle moment: scrolling stays smooth while the rows on screen fill in.
constexpr int kFacesPerIdle = 4;
} // namespace

PanePreviews::PanePreviews(QAbstractItemView* view) : QObject(view), m_pView(view) {
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &PanePreviews::LoadSome);
}

PanePreviews::State PanePreviews::Face(const FontItem& font, int pixelSize, QRawFont* face) {
    // A Type 1 font draws from its outline file beside the metrics.
    const OutlineFile outline = OutlineFileToDraw(font);
    const std::string& windowsPath = outline.path.empty() ? font.m_strFilePath : outline.path;
    const QString key =
        QString::fromLatin1(windowsPath.c_str()) + QLatin1Char('@') + QString::number(pixelSize);
    if (auto it = m_faces.constFind(key); it != m_faces.constEnd()) {
        *face = *it;
        return State::Ready;
    }
    if (m_failed.contains(key)) return State::Failed;
    if (!m_files.contains(key)) {
        const auto host = windowsPath.empty() ? std::nullopt : platform::HostPath(windowsPath);
        if (!host) {
            m_failed.insert(key, true);
            return State::Failed;
        }
        m_files.insert(key, {QString::fromUtf8(host->c_str()), pixelSize});
        m_pending.append(key);
        if (!m_idle.isActive()) m_idle.start();
    }
    return State::Pending;
}

void PanePreviews::LoadSome() {
    for (int i = 0; i < kFacesPerIdle && !m_pending.isEmpty(); ++i) {
        const QString key = m_pending.takeFirst();
        const auto [file, pixelSize] = m_files.value(key);
        QRawFont face(file, pixelSize);
        if (face.isValid())
            m_faces.insert(key, face);
        else
            m_failed.insert(key, true);
    }
    if (m_pending.isEmpty()) m_idle.stop();
    m_pView->viewport()->update();
}

void PanePreviews::LoadPending() {
    while (!m_pending.isEmpty()) LoadSome();
}
