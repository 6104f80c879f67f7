/*
 * Prints font lists, group lists, folder listings and font specimens on a PrintDevice. ListPrinter
 * holds the job's state: whether a job is open, margins from the device's resolution and the
 * height of the next line. PrintLine breaks pages, draws the header above each page's first line
 * and ends the job on a line marked last. The list printers build their lines, set the header and
 * pass them to PrintLines, which marks the final line; the specimen printers open the job with a
 * blank line so the header shows, draw in the font directly on the device and end the job
 * themselves.
 */
#include "printing/ListPrinter.h"

#include "fontdata/type1.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace printing {

std::string FormatFontLine(const FontItem& font) {
    unsigned id = font.m_nType == FT_TRUETYPE ? IDS_GROUP_FONT_TTF
                  : font.m_nType == FT_TYPE1  ? IDS_GROUP_FONT_ATM
                                              : IDS_GROUP_FONT_UNKNOWN;
    return FormatString(id, {font.m_strFullName});
}

// Tabs become blanks up to the next multiple of kTabWidth, and the result never passes
// kMaxPrintLine characters, dropping the rest. A tab already on a tab stop still adds a whole tab
// width, since one blank goes in before the first test.
std::string ExpandTabs(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (out.size() >= kMaxPrintLine) break;
        if (c == '\t') {
            do out += ' ';
            while (out.size() % kTabWidth != 0 && out.size() < kMaxPrintLine);
        } else {
            out += c;
        }
    }
    return out;
}

ListPrinter::ListPrinter(PrintDevice& device, bool autoStart)
    : m_device(device), m_bAutoStart(autoStart), m_strHeader(LoadString(IDS_PRINT_DOCUMENT)) {}

// A job still open is aborted, not ended; EndJob clears the flag, so a finished job is left alone.
ListPrinter::~ListPrinter() {
    if (m_bStarted) m_device.AbortJob();
}

// Calling it on an open job does nothing and succeeds. The line height is that of the device's
// current font; the margins are inch fractions times the resolution.
int ListPrinter::BeginJob() {
    if (m_bStarted) return 1;
    if (!m_device.StartJob()) return 0;
    m_bStarted = true;
    m_nLineHeight = m_device.TextHeight("CC");
    m_page = m_device.Metrics();
    m_nTopMargin = static_cast<int>(m_page.dpiY * m_fTopMargin);
    m_nLeftMargin = static_cast<int>(m_page.dpiX * m_fLeftMargin);
    m_y = m_nTopMargin;
    return 1;
}

void ListPrinter::SetHeader(const std::string& header) {
    m_strHeader = header.substr(0, kMaxHeader);
}

// Gives 0 when no job is open and auto-start is off, or when starting or breaking the page fails;
// with last equal to 1 it gives EndJob's result.
int ListPrinter::PrintLine(const std::string& text, int last) {
    if (!m_bStarted) {
        if (!m_bAutoStart || !BeginJob()) return 0;
    }
    // The bottom margin equals the top one; a line that would reach into it goes on the next page.
    if (m_nTopMargin + m_y + m_nLineHeight > m_page.height && m_y != m_nTopMargin) {
        // Never at the top of a page, so a line too tall for an empty page still prints there
        // instead of breaking again and again.
        if (!NewPage()) return 0;
    }
    // The header goes only with a page's first line, three line heights above it and indented
    // twice the left margin; a page that gets no line through PrintLine has no header.
    if (m_y == m_nTopMargin && !m_strHeader.empty())
        m_device.DrawText(2 * m_nLeftMargin, m_y - 3 * m_nLineHeight, m_strHeader);
    m_device.DrawText(m_nLeftMargin, m_y, ExpandTabs(text));
    m_y += m_nLineHeight;
    if (last == 1) return EndJob();
    return 1;
}

int ListPrinter::NewPage() {
    if (!m_bStarted) return 0;
    // The position returns to the top even when the device fails.
    m_y = m_nTopMargin;
    return m_device.NewPage() ? 1 : 0;
}

int ListPrinter::EndJob() {
    if (!m_bStarted) return 0;
    // The flag drops before the device is asked, so a failed end is not aborted again by the
    // destructor.
    m_bStarted = false;
    return m_device.EndJob() ? 1 : 0;
}

namespace {

// View filter 2 keeps Type 1 fonts, 4 keeps TrueType fonts; any other value keeps all.
bool Selected(const FontItem& font, int viewFilter) {
    if (viewFilter == 2) return font.m_nType == FT_TYPE1;
    if (viewFilter == 4) return font.m_nType == FT_TRUETYPE;
    return true;
}

// Only the final line carries last = 1, so the job ends with it; the first failing line stops the
// rest and gives 0. An empty list gives 1 without starting a job.
int PrintLines(ListPrinter& printer, const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (!printer.PrintLine(lines[i], i + 1 == lines.size() ? 1 : 0)) return 0;
    return 1;
}

} // namespace

// A filter that leaves no font prints nothing, starts no job and still succeeds.
int PrintFontList(ListPrinter& printer, const FontList& list, int viewFilter, unsigned headerId) {
    std::vector<std::string> lines;
    for (FontItem* font : list)
        if (Selected(*font, viewFilter)) lines.push_back(FormatFontLine(*font));
    if (lines.empty()) return 1;
    printer.SetHeader(LoadString(headerId));
    return PrintLines(printer, lines);
}

// Permanent fonts come before temporary ones.
int PrintAllInstalled(ListPrinter& printer, const FontList& tempList, const FontList& permList,
                      unsigned headerId) {
    std::vector<std::string> lines;
    for (FontItem* font : permList) lines.push_back(FormatFontLine(*font));
    for (FontItem* font : tempList) lines.push_back(FormatFontLine(*font));
    if (lines.empty()) return 1;
    printer.SetHeader(LoadString(headerId));
    return PrintLines(printer, lines);
}

// Each group prints its name, its fonts indented six blanks, then a blank line; the blank line
// after the last group ends the job. A group without a font list prints only its name and the
// blank line.
int PrintGroupList(ListPrinter& printer, const GroupList& groups) {
    if (groups.IsEmpty()) return 1;
    printer.SetHeader(LoadString(IDS_PRINT_GROUPS));
    size_t index = 0;
    for (FontGroup* group : groups) {
        ++index;
        if (!printer.PrintLine(group->m_strName)) return 0;
        if (group->m_pFonts)
            for (FontItem* font : *group->m_pFonts)
                if (!printer.PrintLine("      " + FormatFontLine(*font))) return 0;
        if (!printer.PrintLine("   ", index == groups.GetCount() ? 1 : 0)) return 0;
    }
    return 1;
}

// In mode 3 each path is padded to six blanks past the longest path, then the font line follows
// with whether the font is installed permanently or temporarily, found by full name with the
// permanent list asked first. With a longest path of 30 characters every font line starts at
// column 36.
std::vector<std::string> FolderListLines(const std::vector<FontItem*>& rows, int mode,
                                         const FontList* permList, const FontList* tempList) {
    size_t column = 0;
    if (mode == 3)
        for (const FontItem* font : rows) column = std::max(column, font->m_strFilePath.size());
    column += 6;
    std::vector<std::string> lines;
    for (const FontItem* font : rows) {
        std::string line;
        if (mode == 1) {
            line = font->m_strFilePath;
        } else if (mode == 2) {
            line = FormatFontLine(*font);
        } else {
            line = font->m_strFilePath;
            line.resize(column, ' ');
            line += FormatFontLine(*font);
            if (permList && FindFontByFullName(*permList, font->m_strFullName))
                line += std::string(" : ") + LoadString(IDS_PRINT_IS_PERMANENT);
            else if (tempList && FindFontByFullName(*tempList, font->m_strFullName))
                line += std::string(" : ") + LoadString(IDS_PRINT_IS_TEMPORARY);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

int PrintFolderList(ListPrinter& printer, const std::vector<FontItem*>& rows, int mode,
                    const FontList* permList, const FontList* tempList) {
    if (rows.empty()) return 1;
    printer.SetHeader(LoadString(IDS_PRINT_FOLDER));
    return PrintLines(printer, FolderListLines(rows, mode, permList, tempList));
}

// Unlike the list printers, an empty list gives 0; the header is whichever was set last, the
// document name by default.
int PrintInfoLines(ListPrinter& printer, const std::vector<std::string>& lines) {
    if (lines.empty()) return 0;
    return PrintLines(printer, lines);
}

int PrintCoverageLines(ListPrinter& printer, const FontItem& item, const std::vector<std::string>& lines) {
    if (lines.empty()) return 0;
    printer.SetHeader(
        FormatString(IDS_PRINT_FONT_HEADER, {LoadString(IDS_PRINT_DOCUMENT), item.m_strFullName}));
    return PrintLines(printer, lines);
}

// The face name is cleared, then copied leaving its last byte, so a long family name still ends in
// NUL. A negative height asks for the character height in device units: 12 points at 600 dots per
// inch gives -(600 * 12 / 72) = -100. A width of 0 leaves it to the device.
platform::LOGFONTA PrintLogFont(const FontItem& item, int pointSize, int dpiY) {
    platform::LOGFONTA lf = item.m_logFont.elfLogFont;
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::strncpy(lf.lfFaceName, item.m_strFamilyName.c_str(), sizeof lf.lfFaceName - 1);
    lf.lfHeight = -(dpiY * pointSize / 72);
    lf.lfWidth = 0;
    return lf;
}

namespace {

// The job, the header naming the font and the first line that prints it, then the font itself (in
// the instance given, for a variable font).
int StartFontPrintout(ListPrinter& printer, const FontItem& item, int pointSize,
                      const std::vector<double>& instance = {}) {
    // The blank line is what brings up the header, since ListPrinter draws it only with a line; it
    // prints in the default font, before the font is chosen.
    if (!printer.BeginJob()) return 0;
    printer.SetHeader(
        FormatString(IDS_PRINT_FONT_HEADER, {LoadString(IDS_PRINT_DOCUMENT), item.m_strFullName}));
    if (!printer.PrintLine("  ")) return 0;
    // A font that cannot be made leaves the printer's default font in place.
    OutlineFile file = OutlineFileToDraw(item);
    file.coordinates = instance;
    printer.Device().SelectFont(PrintLogFont(item, pointSize, printer.Page().dpiY), file);
    return 1;
}

std::string Number(const char* format, int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

int PrintSample(ListPrinter& printer, const FontItem& item, int pointSize, unsigned textId,
                const std::vector<double>& instance) {
    std::string text = LoadString(textId);
    if (!StartFontPrintout(printer, item, pointSize, instance)) return 0;
    const PageMetrics& page = printer.Page();
    // The text box is inset one inch from each page edge by the device's resolution, not by the
    // list margins.
    int left = page.dpiX, top = page.dpiY;
    printer.Device().DrawTextBox({left, top, page.width - left, page.height - top}, text);
    printer.Device().RestoreFont();
    return printer.EndJob();
}

int PrintCharacterTable(ListPrinter& printer, const FontItem& item, int pointSize) {
    if (!StartFontPrintout(printer, item, pointSize)) return 0;
    PrintDevice& device = printer.Device();
    const PageMetrics& page = printer.Page();
    platform::LOGFONTA lf = PrintLogFont(item, pointSize, page.dpiY);
    const OutlineFile file = OutlineFileToDraw(item);
    // The grid pen is one point wide; failing here returns 0 with the job still open, for the
    // destructor to abort.
    if (!device.SelectPen(page.dpiY / 72)) return 0;
    CharMetrics metrics = device.FontMetrics();
    // Codes are held to 0..255 because each cell draws one byte; when the first code is past the
    // last, count is not positive and no row prints.
    int first = std::clamp(metrics.firstChar, 0, 255);
    int last = std::clamp(metrics.lastChar, 0, 255);
    int count = last - first + 1;
    // Empty cells would never move on across or down the page.
    int e = std::max(metrics.maxCharWidth * 3 / 2, 1);
    // Cells are half again the widest character and rows half again the font height.
    int h = std::max(metrics.height * 3 / 2, 1);
    int left = printer.LeftMargin(), top = printer.TopMargin();
    // A font too wide for one column across still gets one column a row, so the table ends.
    int n = std::max((page.width - 2 * left - e) / e, 1);
    // The cell left of the grid holds the row numbers: a page 5100 wide with a left margin of 300
    // and e = 150 gives (5100 - 600 - 150) / 150 = 29 columns.
    int x0 = left + e, y0 = top + h;

    // Column numbers use the device's default font, half a row above the first row; the font is
    // then chosen again for the cells.
    device.RestoreFont();
    for (int column = 0; column < n; ++column)
        device.DrawText(x0 + e / 4 + column * e, y0 - h / 2, Number("%2d", column));
    device.SelectFont(lf, file);

    // placed counts every cell of a row, filled or not, so the last row runs to full width: codes
    // 32 to 255 give count 224, and with 29 columns eight rows hold 232 cells, the last eight
    // empty.
    int y = y0, code = first, placed = 0;
    while (placed < count) {
        device.DrawLine(x0, y, x0 + n * e, y);
        device.RestoreFont();
        // Each row is labelled with its first code, in the default font.
        device.DrawText(x0 - e, y + h / 4, Number("%3d", code));
        device.SelectFont(lf, file);
        int x = x0;
        for (int column = 0; column < n; ++column) {
            device.DrawLine(x, y, x, y + h);
            if (code <= last) device.DrawText(x + e / 6, y + h / 6, std::string(1, static_cast<char>(code)));
            ++code;
            ++placed;
            x += e;
        }
        device.DrawLine(x, y, x, y + h);
        y += h;
        // Only when rows remain: a table that ends at the foot of a page leaves no empty page.
        if (y >= page.height - top && placed < count) {
            if (!printer.NewPage()) return 0;
            y = y0;
        }
    }
    // The bottom rule of the last row.
    device.DrawLine(x0, y, x0 + n * e, y);
    device.RestoreFont();
    return printer.EndJob();
}

int PrintWaterfall(ListPrinter& printer, const FontItem& item, const std::vector<int>& pointSizes,
                   const std::string& text) {
    // As in StartFontPrintout, the blank line brings up the header. y then tracks the page by
    // itself, since the drawing below bypasses PrintLine and never moves the printer's position.
    if (!printer.BeginJob()) return 0;
    printer.SetHeader(
        FormatString(IDS_PRINT_FONT_HEADER, {LoadString(IDS_PRINT_DOCUMENT), item.m_strFullName}));
    if (!printer.PrintLine("  ")) return 0;
    PrintDevice& device = printer.Device();
    const PageMetrics& page = printer.Page();
    const OutlineFile file = OutlineFileToDraw(item);
    // The sizes take a column half an inch wide.
    const int labelX = printer.LeftMargin(), textX = labelX + page.dpiX / 2;
    int y = printer.Y();
    bool pageEmpty = true;
    for (int size : pointSizes) {
        // A font that cannot be made leaves the printer's default font in place.
        const bool selected = device.SelectFont(PrintLogFont(item, size, page.dpiY), file);
        // A row is as tall as the font but never less than a text line, so a size that cannot be
        // measured still moves down.
        const int height = std::max({selected ? device.FontMetrics().height : 0, printer.LineHeight(), 1});
        // The bottom margin equals the top one; a line taller than the page still gets a page.
        if (!pageEmpty && y + height > page.height - printer.TopMargin()) {
            device.RestoreFont();
            // The blank line after the break draws the header on the new page; the size's font is
            // chosen again because it was restored for the break.
            if (!printer.NewPage() || !printer.PrintLine("  ")) return 0;
            y = printer.Y();
            device.SelectFont(PrintLogFont(item, size, page.dpiY), file);
        }
        device.DrawText(textX, y, text);
        device.RestoreFont();
        // The size label comes after the restore, in the default font.
        device.DrawText(labelX, y, std::to_string(size));
        y += height;
        pageEmpty = false;
    }
    return printer.EndJob();
}

} // namespace printing
