/*
 * Adapts the print device interface to Qt. StartJob asks the UI port for a destination, builds a
 * high-resolution QPrinter (a PDF writer when a file was chosen) and begins a QPainter on it.
 * Until that painter is active, every drawing call does nothing. A selected PageFont, while
 * present, does the measuring and drawing in place of the painter's fixed-pitch default font;
 * EndJob and AbortJob drop both the font and the printer. WListPrinter passes the device it
 * inherits through DeviceHolder to the list printer.
 */
#include "printing/ui/WListPrinter.h"

#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "platform/text.h"
#include "properties/ui/PageFont.h"
#include "resources/strings.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPen>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <cmath>

WPrintDevice::WPrintDevice(QWidget* owner, platform::UiPort& ui) : m_pOwner(owner), m_ui(ui) {
    // A fixed-pitch default font keeps the columns that tabs and padding make straight.
    m_defaultFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_defaultFont.setPointSize(10);
}

WPrintDevice::~WPrintDevice() {
    // Aborts rather than ends, so a job still open when the device goes away is dropped, not
    // finished; with no active painter AbortJob does nothing.
    AbortJob();
}

bool WPrintDevice::StartJob() {
    auto choice = m_ui.PrintDialog(m_pOwner);
    // An empty choice means the dialog was cancelled; no printer is made then.
    if (!choice) return false;
    m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!choice->outputFile.empty()) {
        m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
        m_pPrinter->setOutputFileName(QString::fromStdString(choice->outputFile));
    } else if (!choice->printerName.empty()) {
        m_pPrinter->setPrinterName(QString::fromStdString(choice->printerName));
    }
    // A copy count below 1 from the dialog is raised to 1.
    m_pPrinter->setCopyCount(std::max(choice->copies, 1));
    m_pPrinter->setDocName(FromAnsi(LoadString(IDS_PRINT_DOCUMENT)));
    if (!m_painter.begin(m_pPrinter.get())) {
        // Said, not only left on standard error: the user chose a destination that took nothing.
        // The choice holds host (UTF-8) names; boxes take Windows-1252 text.
        const std::string& named = !choice->outputFile.empty() ? choice->outputFile : choice->printerName;
        const std::string where =
            named.empty() ? std::string("the default printer") : "\"" + platform::Utf8ToAnsi(named) + "\"";
        // Dropping the printer here makes Metrics return zeros and NewPage return false for this
        // failed job.
        m_pPrinter.reset();
        m_ui.MessageBox(m_pOwner, FormatString(IDS_PRINT_CANNOT_START, {where}),
                        LoadString(IDS_CAPTION_ERROR), platform::kMbOk | platform::kMbIconError);
        return false;
    }
    // Each job starts in the default font and a black pen, set on the painter only after begin
    // succeeds.
    m_painter.setFont(m_defaultFont);
    m_painter.setPen(QPen(Qt::black));
    return true;
}

printing::PageMetrics WPrintDevice::Metrics() const {
    if (!m_pPrinter) return {};
    return {m_pPrinter->width(), m_pPrinter->height(), m_pPrinter->logicalDpiX(), m_pPrinter->logicalDpiY()};
}

int WPrintDevice::TextHeight(const std::string&) const {
    // The text itself is never measured: the height is the selected font's line height rounded up,
    // else the default font's height, or 0 with no job.
    if (m_pFont) return static_cast<int>(std::ceil(m_pFont->LineHeight()));
    return m_painter.isActive() ? m_painter.fontMetrics().height() : 0;
}

bool WPrintDevice::NewPage() {
    return m_pPrinter && m_painter.isActive() && m_pPrinter->newPage();
}

bool WPrintDevice::EndJob() {
    if (!m_painter.isActive()) return false;
    bool ok = m_painter.end();
    m_pFont.reset();
    m_pPrinter.reset();
    return ok;
}

void WPrintDevice::AbortJob() {
    if (!m_painter.isActive()) return;
    // abort goes before end, so the printer discards the job instead of completing it.
    m_pPrinter->abort();
    m_painter.end();
    m_pFont.reset();
    m_pPrinter.reset();
}

void WPrintDevice::DrawText(int x, int y, const std::string& text) {
    if (!m_painter.isActive()) return;
    if (m_pFont) {
        m_pFont->Draw(m_painter, QPointF(x, y), FromAnsi(text));
        return;
    }
    // QPainter draws at the baseline, so the top-left point of the interface is moved down by the
    // ascent.
    m_painter.drawText(QPoint(x, y + m_painter.fontMetrics().ascent()), FromAnsi(text));
}

void WPrintDevice::DrawLine(int x0, int y0, int x1, int y1) {
    if (m_painter.isActive()) m_painter.drawLine(x0, y0, x1, y1);
}

bool WPrintDevice::SelectFont(const platform::LOGFONTA& font, const OutlineFile& outline) {
    // Replaces any font selected before and reports success every time.
    m_pFont = std::make_unique<PageFont>(font, outline);
    return true;
}

void WPrintDevice::RestoreFont() {
    m_pFont.reset();
}

printing::CharMetrics WPrintDevice::FontMetrics() const {
    printing::CharMetrics metrics;
    if (!m_pFont) {
        // Without a selected font the range is fixed at 32 to 255, and width and height stay 0
        // when no job is active.
        metrics.firstChar = 32;
        metrics.lastChar = 255;
        if (m_painter.isActive()) {
            metrics.maxCharWidth = m_painter.fontMetrics().maxWidth();
            metrics.height = m_painter.fontMetrics().height();
        }
        return metrics;
    }
    // The font's own text metrics on the printer: its code range and its widest character.
    metrics.firstChar = m_pFont->FirstChar();
    metrics.lastChar = m_pFont->LastChar();
    metrics.maxCharWidth = static_cast<int>(std::ceil(m_pFont->MaxCharWidth()));
    metrics.height = static_cast<int>(std::ceil(m_pFont->LineHeight()));
    return metrics;
}

void WPrintDevice::DrawTextBox(const printing::PrintRect& box, const std::string& text) {
    if (!m_painter.isActive()) return;
    auto advance = [this](const QString& s) {
        return m_pFont ? m_pFont->Advance(s)
                       : static_cast<qreal>(m_painter.fontMetrics().horizontalAdvance(s));
    };
    // One height serves every line, since TextHeight ignores the text it is given.
    const qreal lineHeight = TextHeight("CC");
    const qreal width = box.right - box.left;
    // Greedy word wrap; a word wider than the box stands on a line of its own and is cut there.
    QStringList lines;
    QString line;
    // Only spaces split words and empty pieces are skipped, so runs of blanks collapse and a tab
    // stays inside its word.
    for (const QString& word : FromAnsi(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // Example, width 100 and each word 40 wide: "aa bb" measures 90 and stays; "aa bb cc"
        // measures 140, so "aa bb" is kept and "cc" starts the next line. An empty line always
        // takes the word, however wide.
        if (!line.isEmpty() && advance(candidate) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty()) lines << line;
    m_painter.save();
    // The clip cuts off the part of an overlong word past the right edge; save and restore keep it
    // from reaching later drawing.
    m_painter.setClipRect(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top));
    qreal y = box.top;
    for (const QString& l : lines) {
        // A line is drawn only when its full height fits above the bottom; it and all lines after
        // it are dropped.
        if (y + lineHeight > box.bottom) break;
        if (m_pFont)
            m_pFont->Draw(m_painter, QPointF(box.left, y), l);
        else
            m_painter.drawText(QPointF(box.left, y + m_painter.fontMetrics().ascent()), l);
        y += lineHeight;
    }
    m_painter.restore();
}

bool WPrintDevice::SelectPen(int width) {
    if (!m_painter.isActive()) return false;
    // A width below 1 becomes 1.
    m_painter.setPen(QPen(Qt::black, std::max(width, 1), Qt::SolidLine));
    return true;
}

WListPrinter::WListPrinter(QWidget* owner, bool autoStart) : WListPrinter(owner, TheApp().Ui(), autoStart) {}

// DeviceHolder is the first base, so m_printDevice is built before ListPrinter's constructor takes
// a reference to it.
WListPrinter::WListPrinter(QWidget* owner, platform::UiPort& ui, bool autoStart)
    : DeviceHolder(owner, ui), printing::ListPrinter(m_printDevice, autoStart) {}
