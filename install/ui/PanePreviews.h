#pragma once
// Font previews of the list panes: each row's name drawn in its own face. The faces are loaded from
// the font files in idle time, a few at a time, never while a row is painted; a row whose face is
// not loaded yet draws in the interface font, and one whose face cannot be loaded keeps the
// interface font with a dotted underline as its mark.
#include <QHash>
#include <QObject>
#include <QRawFont>
#include <QStringList>
#include <QTimer>

class FontItem;
class QAbstractItemView;

class PanePreviews : public QObject {
    Q_OBJECT
public:
    explicit PanePreviews(QAbstractItemView* view);

    enum class State { Pending, Ready, Failed };
    // The face of a font for rows `pixelSize` high; asks for it to be loaded when it is not yet.
    State Face(const FontItem& font, int pixelSize, QRawFont* face);
    // Loads every face asked for so far, at once (tests, benchmarks).
    void LoadPending();
    int PendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    void LoadSome();
    QAbstractItemView* m_pView;
    // By file and row size: a list refill makes new FontItems of the same files.
    QHash<QString, QRawFont> m_faces;
    QHash<QString, bool> m_failed;
    QStringList m_pending;
    QHash<QString, std::pair<QString, int>> m_files; // key -> host file and pixel size
    QTimer m_idle;
};
