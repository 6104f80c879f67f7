#pragma once
// Font previews of the list panes: each row's name drawn in its own face. A worker thread loads the
// face from the font file and draws the name into an image, which comes back to the pane by a queued
// call; painting only ever draws images that are ready. A row whose preview is not ready yet draws in
// the interface font, and one whose face cannot be loaded or cannot draw the name keeps the interface
// font with a dotted underline as its mark.
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <deque>

class FontItem;
class QAbstractItemView;

class PanePreviews : public QObject {
    Q_OBJECT
public:
    explicit PanePreviews(QAbstractItemView* view);
    // Waits for the previews being drawn: their results come back to this object.
    ~PanePreviews() override;

    enum class State { Pending, Ready, Failed };
    // A name drawn in black on a transparent image at the view's pixel ratio; ascent and descent in
    // the view's pixels, for placing its baseline.
    struct Preview {
        QImage image;
        qreal ascent = 0, descent = 0;
    };
    // The preview of `text` in the font's face for rows `pixelSize` high; asks for it when there is none yet.
    State Find(const FontItem& font, const QString& text, int pixelSize, Preview* preview);
    // The view paints again: previews asked for in neither this frame nor the one before (rows
    // scrolled away) are not drawn unless asked for again.
    void NewFrame() { ++m_nFrame; }
    // Forgets the previews asked for that no worker has begun (the pane refills, previews go off).
    void DropQueued();
    // Waits until every preview asked for is ready or failed (tests, benchmarks).
    void WaitForAll();
    // Previews asked for and not ready yet: queued or being drawn.
    int PendingCount() const { return static_cast<int>(m_queue.size() + m_running.size()); }

private:
    struct Request {
        QString key;
        std::string windowsPath;
        int face = 0;
        int pixelSize = 0;
        QString text;
        qreal ratio = 1;
    };
    void StartJobs();
    void Deliver(const QString& key, const Preview& preview, bool drawn);

    QAbstractItemView* m_pView;
    QThreadPool m_pool;
    // Newest first: the rows on screen now go before those asked for while scrolling past.
    std::deque<Request> m_queue;
    // The requests of the queue, with the frame that last asked for each.
    QHash<QString, quint64> m_wanted;
    QSet<QString> m_running;
    QCache<QString, Preview> m_ready; // cost in kilobytes
    QSet<QString> m_failed;
    quint64 m_nFrame = 0;
    bool m_bStartPosted = false;
};
