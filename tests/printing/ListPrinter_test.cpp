/*
 * Drives the list and page printers against RecordingDevice, a fake device that logs each dialog,
 * page, font, pen and drawn string along with the page it landed on. Each test builds FontItem
 * rows with Font and wraps the device in a ListPrinter. That printer starts the job on the first
 * line by default; with false, the page printers start the job themselves. The test then calls one
 * Print function and compares drawn texts and coordinates with values worked out from the fake's
 * metrics: a 2400 by 3000 page at 300 pixels an inch, 50-pixel text lines, and a font 40 wide at
 * its widest and 60 high.
 */
#include "printing/ListPrinter.h"

#include "resources/strings.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace printing;

namespace {

// Records what a printout draws, page by page.
struct Drawn {
    // The device's page counter when the item was drawn: 1 on the first page, one more after each
    // NewPage.
    int page;
    int x, y;
    std::string text; // empty for lines
    // The far end of a drawn line; text leaves both at 0.
    int x1 = 0, y1 = 0;
    bool inFont = false; // drawn in a selected font rather than the default one
};

// The bool switches make the dialog, the job start, the font or the pen fail. Tests overwrite
// metrics, lineHeight and chars before printing to change the page, the resolution or the selected
// font's character range.
class RecordingDevice : public PrintDevice {
public:
    bool dialogOk = true;
    bool startFails = false;
    bool fontFails = false;
    bool penFails = false;
    int dialogs = 0, pages = 0, ended = 0, aborted = 0;
    // Page width and height in pixels, then horizontal and vertical resolution; the printers use
    // one inch of each as the margin, 300 here.
    PageMetrics metrics{2400, 3000, 300, 300};
    int lineHeight = 50;
    // First and last character code, widest character and height of the selected font; the
    // character table makes cells half as large again, 60 by 90.
    CharMetrics chars{32, 255, 40, 60};
    std::vector<Drawn> drawn;
    std::vector<platform::LOGFONTA> fonts;
    std::vector<std::string> fontFiles;
    std::vector<PrintRect> boxes;
    std::vector<int> pens;
    bool fontSelected = false;

    // Stands for both the dialog and the job start: dialogs counts every call even when one of
    // them fails, and a started job is on page 1.
    bool StartJob() override {
        ++dialogs;
        if (!dialogOk || startFails) return false;
        pages = 1;
        return true;
    }
    PageMetrics Metrics() const override { return metrics; }
    int TextHeight(const std::string&) const override { return lineHeight; }
    bool NewPage() override {
        ++pages;
        return true;
    }
    bool EndJob() override {
        ++ended;
        return true;
    }
    void AbortJob() override { ++aborted; }
    void DrawText(int x, int y, const std::string& text) override {
        // Stamps the current page and whether a font is selected, which is how tests tell sample
        // text from labels in the printer's own font.
        drawn.push_back({pages, x, y, text, 0, 0, fontSelected});
    }
    void DrawLine(int x0, int y0, int x1, int y1) override {
        drawn.push_back({pages, x0, y0, "", x1, y1, fontSelected});
    }
    // The requested font and outline path are recorded before the failure check, so tests can see
    // what was asked for even when fontFails is set.
    bool SelectFont(const platform::LOGFONTA& font, const OutlineFile& outline) override {
        fonts.push_back(font);
        fontFiles.push_back(outline.path);
        if (fontFails) return false;
        fontSelected = true;
        return true;
    }
    void RestoreFont() override { fontSelected = false; }
    CharMetrics FontMetrics() const override { return chars; }
    void DrawTextBox(const PrintRect& box, const std::string& text) override {
        boxes.push_back(box);
        drawn.push_back({pages, box.left, box.top, text, 0, 0, fontSelected});
    }
    bool SelectPen(int width) override {
        pens.push_back(width);
        return !penFails;
    }

    // Drawn strings in order; lines drop out because their text is empty.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Drawn& d : drawn)
            if (!d.text.empty()) out.push_back(d.text);
        return out;
    }
};

// Full and family name are set alike, so both the formatted list line and the sample header show
// name.
std::unique_ptr<FontItem> Font(const std::string& name, FontType type, const std::string& path = {}) {
    auto font = std::make_unique<FontItem>();
    font->m_strFullName = name;
    font->m_strFamilyName = name;
    font->m_nType = type;
    font->m_strFilePath = path;
    return font;
}

// Copies pointers only; the FontList keeps ownership and must outlive the rows.
std::vector<FontItem*> Rows(const FontList& list) {
    std::vector<FontItem*> rows;
    for (FontItem* font : list) rows.push_back(font);
    return rows;
}

// Mixes all three types, with TrueType and Type 1 interleaved, so each filter's output order is
// visible.
FontList MixedList() {
    FontList list;
    list.AddTail(Font("Arial", FT_TRUETYPE));
    list.AddTail(Font("Courier PS", FT_TYPE1));
    list.AddTail(Font("Odd", FT_OTHER));
    list.AddTail(Font("Times", FT_TRUETYPE));
    list.AddTail(Font("Helvetica", FT_TYPE1));
    return list;
}

} // namespace

TEST(PrintLines, FontLineFormatsAndTabExpansion) {
    // The tag follows the name: TrueType gives TTF, Type 1 gives ATM, and both FT_OTHER and
    // FT_UNSET give Unknown.
    EXPECT_EQ(FormatFontLine(*Font("Arial", FT_TRUETYPE)), "Arial [TTF]");
    EXPECT_EQ(FormatFontLine(*Font("Courier", FT_TYPE1)), "Courier [ATM]");
    EXPECT_EQ(FormatFontLine(*Font("Odd", FT_OTHER)), "Odd [Unknown]");
    EXPECT_EQ(FormatFontLine(*Font("Unset", FT_UNSET)), "Unset [Unknown]");

    struct Case {
        std::string in, out;
    } cases[] = {
        {"a\tb", "a       b"},
        {"\t", "        "},
        {"12345678\tx", "12345678        x"},
        {"no tabs", "no tabs"},
    };
    // Tab stops fall every eight columns: "a\tb" pads to column 8. A tab met exactly at column 8
    // still moves a full stop, to 16.
    for (const Case& c : cases) EXPECT_EQ(ExpandTabs(c.in), c.out) << c.in;
    // The Info page's size line: the value starts at column 24.
    std::string size = ExpandTabs("File Size:\t\t1234 bytes");
    // "File Size:" is 10 characters wide, so the first tab reaches column 16 and the second
    // reaches 24.
    EXPECT_EQ(size.find("1234"), 24u);
    // Long lines and many tabs stop at 511 characters.
    EXPECT_EQ(ExpandTabs(std::string(2000, 'x')).size(), kMaxPrintLine);
    // 200 tabs would expand to 1600 spaces and are cut to the same limit as 2000 plain characters.
    EXPECT_EQ(ExpandTabs(std::string(200, '\t')).size(), kMaxPrintLine);
}

TEST(PrintLines, FilteredListsPrintInOrderAndEndAfterTheLastPrintedLine) {
    FontList list = MixedList();
    struct Case {
        // 1 keeps every type, 2 keeps only Type 1, 4 keeps only TrueType and also drops FT_OTHER.
        int filter;
        std::vector<std::string> lines;
    } cases[] = {
        {1, {"Arial [TTF]", "Courier PS [ATM]", "Odd [Unknown]", "Times [TTF]", "Helvetica [ATM]"}},
        {2, {"Courier PS [ATM]", "Helvetica [ATM]"}},
        // The last item is filtered out: the job still ends after "Times".
        {4, {"Arial [TTF]", "Times [TTF]"}},
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        ListPrinter printer(device);
        // Each filter returns 1 with the header first; Started turning false shows the job was
        // ended rather than left open.
        EXPECT_EQ(PrintFontList(printer, list, c.filter, IDS_PRINT_PERMANENT), 1);
        std::vector<std::string> expected{"Kelvra TYPESTOW: List of fonts installed permanently"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(device.Texts(), expected) << c.filter;
        EXPECT_EQ(device.ended, 1);
        EXPECT_EQ(device.aborted, 0);
        EXPECT_FALSE(printer.Started());
    }
}

TEST(PrintLines, NothingToPrintShowsNoDialog) {
    FontList type1Only;
    type1Only.AddTail(Font("Courier PS", FT_TYPE1));
    FontList empty;
    GroupList noGroups;
    RecordingDevice device;
    ListPrinter printer(device);
    // A list that filters to nothing, or is empty, counts as printed (1) and opens no dialog; the
    // folder print's null lists are never read when there are no rows.
    EXPECT_EQ(PrintFontList(printer, type1Only, 4, IDS_PRINT_TEMPORARY), 1);
    EXPECT_EQ(PrintFontList(printer, empty, 1, IDS_PRINT_TEMPORARY), 1);
    EXPECT_EQ(PrintAllInstalled(printer, empty, empty, IDS_PRINT_ALL_INSTALLED), 1);
    EXPECT_EQ(PrintGroupList(printer, noGroups), 1);
    EXPECT_EQ(PrintFolderList(printer, {}, 3, nullptr, nullptr), 1);
    EXPECT_EQ(device.dialogs, 0);
    // The Info page alone reports an empty list as not printed.
    EXPECT_EQ(PrintInfoLines(printer, {}), 0);
    EXPECT_EQ(device.dialogs, 0);
}

TEST(PrintLines, CancelledDialogOrFailedStartPrintsNothing) {
    FontList list = MixedList();
    for (bool cancel : {true, false}) {
        RecordingDevice device;
        (cancel ? device.dialogOk : device.startFails) = false;
        if (!cancel) device.startFails = true;
        ListPrinter printer(device);
        // A cancelled dialog and a failed start both give 0 after exactly one dialog, with nothing
        // drawn and no EndJob.
        EXPECT_EQ(PrintFontList(printer, list, 1, IDS_PRINT_PERMANENT), 0);
        EXPECT_EQ(device.dialogs, 1);
        EXPECT_TRUE(device.drawn.empty());
        EXPECT_EQ(device.ended, 0);
    }
    // Without auto-start a line before the job gives 0 and shows no dialog.
    RecordingDevice device;
    ListPrinter printer(device, false);
    EXPECT_EQ(printer.PrintLine("x"), 0);
    EXPECT_EQ(device.dialogs, 0);
}

TEST(PrintLines, AllInstalledPrintsPermanentThenTemporaryUnfiltered) {
    FontList temp, perm;
    temp.AddTail(Font("T1", FT_TYPE1));
    perm.AddTail(Font("P1", FT_TRUETYPE));
    perm.AddTail(Font("P2", FT_OTHER));
    RecordingDevice device;
    ListPrinter printer(device);
    // The permanent list comes first and no filter applies, so P2 of type FT_OTHER is printed too.
    EXPECT_EQ(PrintAllInstalled(printer, temp, perm, IDS_PRINT_ALL_INSTALLED), 1);
    EXPECT_EQ(device.Texts(),
              (std::vector<std::string>{"Kelvra TYPESTOW: List of all fonts currently installed", "P1 [TTF]",
                                        "P2 [Unknown]", "T1 [ATM]"}));
    EXPECT_EQ(device.ended, 1);
}

TEST(PrintLines, GroupListIndentsFontsAndSeparatesGroups) {
    GroupList groups;
    auto* a = groups.AddTail(std::make_unique<FontGroup>("", "Office"));
    a->m_pFonts = std::make_unique<FontList>();
    a->m_pFonts->AddTail(Font("Arial", FT_TRUETYPE));
    a->m_pFonts->AddTail(Font("Courier", FT_TYPE1));
    groups.AddTail(std::make_unique<FontGroup>("", "Empty"))->m_pFonts = std::make_unique<FontList>();
    RecordingDevice device;
    ListPrinter printer(device);
    // Each group's name is followed by its fonts indented six spaces, then a three-space separator
    // line; an empty group still gets the separator.
    EXPECT_EQ(PrintGroupList(printer, groups), 1);
    EXPECT_EQ(device.Texts(),
              (std::vector<std::string>{"Kelvra TYPESTOW: List of font groups", "Office", "      Arial [TTF]",
                                        "      Courier [ATM]", "   ", "Empty", "   "}));
    EXPECT_EQ(device.ended, 1);
}

TEST(PrintLines, FolderListModesAndWhereEachFontIsInstalled) {
    FontList source, perm, temp;
    source.AddTail(Font("Arial", FT_TRUETYPE, "C:\\FONTS\\ARIAL.TTF"));
    source.AddTail(Font("Courier", FT_TYPE1, "C:\\PS\\COUR.PFM"));
    source.AddTail(Font("Loose", FT_TRUETYPE, "A:\\L.TTF"));
    perm.AddTail(Font("Arial", FT_TRUETYPE));
    temp.AddTail(Font("Courier", FT_TYPE1));
    temp.AddTail(Font("Arial", FT_TRUETYPE)); // permanent wins
    std::vector<FontItem*> rows = Rows(source);

    // Mode 1 prints paths, mode 2 formatted names, and mode 3 both plus where each font is
    // installed; a font in neither list, like Loose, gets no suffix.
    EXPECT_EQ(FolderListLines(rows, 1, &perm, &temp),
              (std::vector<std::string>{"C:\\FONTS\\ARIAL.TTF", "C:\\PS\\COUR.PFM", "A:\\L.TTF"}));
    EXPECT_EQ(FolderListLines(rows, 2, &perm, &temp),
              (std::vector<std::string>{"Arial [TTF]", "Courier [ATM]", "Loose [TTF]"}));
    // Column: the longest path (18) plus 6.
    EXPECT_EQ(FolderListLines(rows, 3, &perm, &temp),
              (std::vector<std::string>{"C:\\FONTS\\ARIAL.TTF      Arial [TTF] : Permanent",
                                        "C:\\PS\\COUR.PFM          Courier [ATM] : Temporary",
                                        "A:\\L.TTF                Loose [TTF]"}));

    // A path longer than any fixed buffer is printed whole up to the line limit, never overrun.
    FontList longList;
    // The path is 3 + 600 + 6 = 609 characters, past kMaxPrintLine, so the printed line is cut to
    // exactly that length.
    longList.AddTail(Font("Long", FT_TRUETYPE, "C:\\" + std::string(600, 'D') + "\\X.TTF"));
    std::vector<FontItem*> longRows = Rows(longList);
    RecordingDevice device;
    ListPrinter printer(device);
    EXPECT_EQ(PrintFolderList(printer, longRows, 3, &perm, &temp), 1);
    ASSERT_EQ(device.Texts().size(), 2u);
    EXPECT_EQ(device.Texts()[0], "Kelvra TYPESTOW: List of font files ");
    EXPECT_EQ(device.Texts()[1].size(), kMaxPrintLine);
}

TEST(PrintLines, LongListsBreakPagesBetweenTheMarginsWithAHeaderEach) {
    RecordingDevice device; // 3000 pixels high at 300 per inch, lines 50 high
    FontList list;
    for (int i = 0; i < 100; ++i) list.AddTail(Font("F" + std::to_string(i), FT_TRUETYPE));
    ListPrinter printer(device);
    EXPECT_EQ(PrintFontList(printer, list, 1, IDS_PRINT_PERMANENT), 1);
    // Lines start at 300 and fit while 300 + y + 50 <= 3000: y 300..2650, 48 lines a page.
    std::vector<int> perPage(4, 0);
    // Body lines sit at the left margin of 300; anything drawn elsewhere must be the header.
    for (const Drawn& d : device.drawn) {
        if (d.x == 300) {
            ++perPage[d.page];
            EXPECT_GE(d.y, 300);
            EXPECT_LE(d.y + 50, 2700);
        } else {
            // The header: twice the left margin in, three lines above the first line.
            EXPECT_EQ(d.x, 600);
            EXPECT_EQ(d.y, 300 - 150);
            EXPECT_EQ(d.text, "Kelvra TYPESTOW: List of fonts installed permanently");
        }
    }
    EXPECT_EQ(device.pages, 3);
    // 100 fonts split 48, 48 and 4 over three pages; perPage is indexed by the 1-based page
    // number.
    EXPECT_EQ(perPage[1], 48);
    EXPECT_EQ(perPage[2], 48);
    EXPECT_EQ(perPage[3], 4);
    size_t headers = 0;
    for (const Drawn& d : device.drawn) headers += d.x == 600;
    // The header repeats once per page, found by its x of 600.
    EXPECT_EQ(headers, 3u);

    // Margins are truncated printer pixels; an empty header draws nothing.
    RecordingDevice odd;
    odd.metrics = {1000, 1000, 150, 97};
    ListPrinter plain(odd);
    plain.SetHeader("");
    EXPECT_EQ(plain.PrintLine("x", 1), 1);
    EXPECT_EQ(odd.Texts(), std::vector<std::string>{"x"});
    // With resolution 150 by 97, the margins are 150 and 97, so the first line starts exactly
    // there.
    EXPECT_EQ(odd.drawn[0].x, 150);
    EXPECT_EQ(odd.drawn[0].y, 97);
}

TEST(PrintLines, AJobNotEndedIsAbandoned) {
    RecordingDevice device;
    {
        ListPrinter printer(device);
        // The job is still open when the printer leaves this scope.
        EXPECT_EQ(printer.PrintLine("one"), 1);
    }
    // Destroying the printer aborts the unfinished job rather than ending it.
    EXPECT_EQ(device.aborted, 1);
    EXPECT_EQ(device.ended, 0);
}

TEST(PrintPages, SampleAtTheSizeInsideTheMargins) {
    auto font = Font("Gill Sans", FT_TRUETYPE);
    font->m_logFont.elfLogFont.lfWeight = 700;
    font->m_logFont.elfLogFont.lfWidth = 12;
    RecordingDevice device;
    // Auto-start is off; PrintSample opens the job itself.
    ListPrinter printer(device, false);
    EXPECT_EQ(PrintSample(printer, *font, 24, IDS_SAMPLE_TEXT), 1);
    ASSERT_EQ(device.fonts.size(), 1u);
    EXPECT_EQ(device.fonts[0].lfHeight, -100); // 300 * 24 / 72
    // The stored width of 12 is not passed on, while the weight and face name are.
    EXPECT_EQ(device.fonts[0].lfWidth, 0);
    EXPECT_EQ(device.fonts[0].lfWeight, 700);
    EXPECT_STREQ(device.fonts[0].lfFaceName, "Gill Sans");
    ASSERT_EQ(device.boxes.size(), 1u);
    // The text box is the page inside one-inch margins: 300 to 2400 - 300 across, 300 to 3000 -
    // 300 down.
    EXPECT_EQ(device.boxes[0].left, 300);
    EXPECT_EQ(device.boxes[0].top, 300);
    EXPECT_EQ(device.boxes[0].right, 2100);
    EXPECT_EQ(device.boxes[0].bottom, 2700);
    // The header, a two-space spacer line, then the sample string, all inside the job.
    EXPECT_EQ(device.Texts(), (std::vector<std::string>{"Kelvra TYPESTOW : Gill Sans", "  ",
                                                        "The quick brown fox jumped over the lazy dog."}));
    EXPECT_EQ(device.ended, 1);

    // Cancelled: nothing at all.
    RecordingDevice cancelled;
    cancelled.dialogOk = false;
    ListPrinter none(cancelled, false);
    // A cancelled dialog returns 0 and draws nothing, not even the header.
    EXPECT_EQ(PrintSample(none, *font, 24, IDS_SAMPLE_TEXT), 0);
    EXPECT_TRUE(cancelled.drawn.empty());
}

TEST(PrintPages, WaterfallPrintsEachSizeOnItsLineAndBreaksPagesWithTheHeader) {
    auto font = Font("Gill Sans", FT_TRUETYPE);
    RecordingDevice device; // font lines 60 high; 2400 pixels between the margins
    device.chars.height = 900;
    ListPrinter printer(device, false);
    EXPECT_EQ(PrintWaterfall(printer, *font, {8, 24, 72}, "Hamburgefonts"), 1);
    ASSERT_EQ(device.fonts.size(), 4u); // the 72 is made again on its new page
    // 300 * 8 / 72 is 33.3, truncated to 33. fonts[2] is the 72-point font at 300, made before the
    // row is found not to fit; fonts[3] is its remake.
    EXPECT_EQ(device.fonts[0].lfHeight, -33);
    EXPECT_EQ(device.fonts[2].lfHeight, -300);
    // At 900 a row, the 72-point row no longer fits under the first two, so a new page repeats the
    // header and spacer before it.
    EXPECT_EQ(device.Texts(), (std::vector<std::string>{
                                  "Kelvra TYPESTOW : Gill Sans", "  ", "Hamburgefonts", "8", "Hamburgefonts",
                                  "24", "Kelvra TYPESTOW : Gill Sans", "  ", "Hamburgefonts", "72"}));
    std::vector<Drawn> lines;
    for (const Drawn& d : device.drawn)
        if (d.text == "Hamburgefonts" || d.text == "8" || d.text == "24" || d.text == "72")
            lines.push_back(d);
    // The sizes in the printer's font at the left margin, the text half an inch further in the font.
    EXPECT_EQ(lines[0].x, 450);
    EXPECT_TRUE(lines[0].inFont);
    EXPECT_EQ(lines[1].x, 300);
    EXPECT_FALSE(lines[1].inFont);
    // Rows step by the font's height of 900, not by the 50-pixel printer line.
    EXPECT_EQ(lines[2].y, lines[0].y + 900);
    EXPECT_EQ(lines[4].page, 2);
    // On page 2 the moved row starts at 350, 50 below the 300 top margin.
    EXPECT_EQ(lines[4].y, 350);
    EXPECT_EQ(device.ended, 1);

    RecordingDevice cancelled;
    cancelled.dialogOk = false;
    ListPrinter none(cancelled, false);
    EXPECT_EQ(PrintWaterfall(none, *font, {8}, "x"), 0);
    EXPECT_TRUE(cancelled.drawn.empty());
}

TEST(PrintPages, CharacterTableLabelsAndCells) {
    auto font = Font("Gill Sans", FT_TRUETYPE);
    RecordingDevice device; // cells 60 by 90 from metrics 40 by 60
    ListPrinter printer(device, false);
    // 18 points at 300 per inch is 300 * 18 / 72 = 75, so the font is asked for at -75; the grid
    // pen is 300 / 72 = 4 pixels wide.
    EXPECT_EQ(PrintCharacterTable(printer, *font, 18), 1);
    EXPECT_EQ(device.fonts.front().lfHeight, -75);
    EXPECT_EQ(device.pens, std::vector<int>{300 / 72});
    // n = (2400 - 600 - 60) / 60 = 29 columns; x0 = 360, y0 = 390.
    std::vector<std::string> columnLabels, rowLabels, chars;
    for (const Drawn& d : device.drawn) {
        // Lines, spacers and the header above the top margin are skipped; the rest is sorted by
        // font, then by y.
        if (d.text.empty() || d.text == "  " || d.y < 300) continue;
        if (d.inFont)
            chars.push_back(d.text);
        else if (d.y == 390 - 45)
            columnLabels.push_back(d.text);
        else
            rowLabels.push_back(d.text);
    }
    // 29 column labels run 0 to 28, two characters wide. The row labels give each row's first
    // code: 32, then 32 + 29 = 61.
    ASSERT_EQ(columnLabels.size(), 29u);
    EXPECT_EQ(columnLabels[0], " 0");
    EXPECT_EQ(columnLabels[1], " 1");
    EXPECT_EQ(columnLabels[28], "28");
    ASSERT_FALSE(rowLabels.empty());
    EXPECT_EQ(rowLabels[0], " 32");
    EXPECT_EQ(rowLabels[1], " 61");
    // One cell for each code from 32 to 255 inclusive.
    ASSERT_EQ(chars.size(), 224u); // 32..255
    EXPECT_EQ(chars.front(), " ");
    EXPECT_EQ(chars[33], "A");
    // Each code is its row label plus its column: 'A' (65) is at row 61, column 4.
    for (const Drawn& d : device.drawn)
        if (d.inFont && d.text == "A") {
            // 10 and 15 are half of 60 - 40 and of 90 - 60, centring the 40 by 60 character in its
            // cell; y is one cell row below the first.
            EXPECT_EQ(d.x, 360 + 4 * 60 + 10);
            EXPECT_EQ(d.y, 390 + 90 + 15);
        }
    EXPECT_EQ(device.ended, 1);
}

TEST(PrintPages, CharacterTableEdges) {
    auto font = Font("Wide", FT_TRUETYPE);
    {
        // Wider than the page: one column a row, the table still ends, on several pages.
        RecordingDevice device;
        // Cells become 7500 wide, and (2400 - 600 - 7500) / 7500 is below 1, yet one column is
        // kept, so 224 rows run over several pages.
        device.chars = {32, 255, 5000, 60};
        ListPrinter printer(device, false);
        EXPECT_EQ(PrintCharacterTable(printer, *font, 18), 1);
        EXPECT_EQ(device.ended, 1);
        EXPECT_GT(device.pages, 1);
    }
    {
        // Rows that end exactly at the foot of a page leave no empty page behind.
        RecordingDevice device;
        device.chars = {32, 32 + 29 * 24 - 1, 40, 60}; // 24 rows of 90 from 390 reach 2550; 26 fit
        // A height of 2850 puts the bottom margin at 2550, exactly where the 24th row ends, so no
        // further page is opened.
        device.metrics.height = 390 + 24 * 90 + 300;
        ListPrinter printer(device, false);
        EXPECT_EQ(PrintCharacterTable(printer, *font, 18), 1);
        EXPECT_EQ(device.pages, 1);
    }
    {
        // A font that cannot be made prints in the default font; a pen that cannot be made stops.
        RecordingDevice device;
        device.fontFails = true;
        device.penFails = true;
        ListPrinter printer(device, false);
        EXPECT_EQ(PrintCharacterTable(printer, *font, 18), 0);
        EXPECT_EQ(device.ended, 0);
    }
    RecordingDevice device;
    device.fontFails = true;
    ListPrinter printer(device, false);
    // With only the font failing, the sample still prints in the default font and returns 1.
    EXPECT_EQ(PrintSample(printer, *font, 18, IDS_SAMPLE_TEXT), 1);
}

TEST(PrintPages, CharacterTableTakesCodesAndCellsFromTheFontsTextMetrics) {
    auto font = Font("Caps", FT_TRUETYPE);
    struct Case {
        const char* name;
        CharMetrics metrics; // first, last, widest, height
        std::string firstRow, firstChar, lastChar;
        int cells, cellWidth;
    };
    // Cell widths are widest * 3 / 2: 100 gives 150, 20 gives 30, 64 gives 96.
    const Case cases[] = {
        {"capitals only", {65, 90, 100, 60}, " 65", "A", "Z", 26, 150},
        {"the ASCII range", {33, 126, 20, 30}, " 33", "!", "~", 94, 30},
        {"a symbol range", {32, 255, 64, 60}, " 32", " ", "\xFF", 224, 96},
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        device.chars = c.metrics;
        ListPrinter printer(device, false);
        EXPECT_EQ(PrintCharacterTable(printer, *font, 18), 1) << c.name;
        std::vector<std::string> chars, labels;
        std::vector<int> labelX;
        // Column labels sit at top + h - h / 2: height 60 gives h 90 and labels at 345, height 30
        // gives h 45 and labels at 300 + 45 - 22 = 323.
        const int top = 300, h = c.metrics.height * 3 / 2;
        for (const Drawn& d : device.drawn) {
            if (d.text.empty() || d.y < top) continue;
            if (d.inFont)
                chars.push_back(d.text);
            else if (d.y == top + h - h / 2) {
                labels.push_back(d.text);
                labelX.push_back(d.x);
            }
        }
        ASSERT_EQ(static_cast<int>(chars.size()), c.cells) << c.name;
        EXPECT_EQ(chars.front(), c.firstChar) << c.name;
        EXPECT_EQ(chars.back(), c.lastChar) << c.name;
        ASSERT_GE(labelX.size(), 2u) << c.name;
        EXPECT_EQ(labelX[1] - labelX[0], c.cellWidth) << c.name;
        // n = (page width - 2 margins - e) / e columns.
        EXPECT_EQ(static_cast<int>(labels.size()), (2400 - 600 - c.cellWidth) / c.cellWidth) << c.name;
        // The first non-font text below the label row, other than the spacer, is the first row
        // label, showing that rows start at the font's first code.
        const auto rowLabel = std::find_if(device.drawn.begin(), device.drawn.end(), [&](const Drawn& d) {
            return !d.inFont && d.y > top + h && !d.text.empty() && d.text != "  ";
        });
        ASSERT_NE(rowLabel, device.drawn.end());
        EXPECT_EQ(rowLabel->text, c.firstRow) << c.name;
    }
}

TEST(PrintPages, AType1FontPrintsFromItsOwnOutlineFile) {
    TestImage image;
    // Only Roman has an outline file beside its metrics file; Lone has none and Sans is TrueType.
    image.WriteFile("C:\\PSFONTS\\ROMAN.PFM", "metrics");
    image.WriteFile("C:\\PSFONTS\\ROMAN.PFB", "outline");
    auto type1 = Font("Roman", FT_TYPE1, "C:\\PSFONTS\\ROMAN.PFM");
    auto noOutline = Font("Lone", FT_TYPE1, "C:\\PSFONTS\\LONE.PFM");
    auto trueType = Font("Sans", FT_TRUETYPE, "C:\\PSFONTS\\SANS.TTF");
    for (const FontItem* item : {type1.get(), noOutline.get(), trueType.get()}) {
        RecordingDevice sample, table;
        ListPrinter samplePrinter(sample, false), tablePrinter(table, false);
        EXPECT_EQ(PrintSample(samplePrinter, *item, 12, IDS_SAMPLE_TEXT), 1);
        EXPECT_EQ(PrintCharacterTable(tablePrinter, *item, 18), 1);
        // A Type 1 font with an outline file is selected by the .pfb path, expected with a
        // lower-case extension; the other two pass an empty path. The sample and every font the
        // table selects must agree.
        const std::string expected = item == type1.get() ? "C:\\PSFONTS\\ROMAN.pfb" : "";
        ASSERT_FALSE(sample.fontFiles.empty());
        EXPECT_EQ(sample.fontFiles.front(), expected) << item->m_strFullName;
        for (const std::string& file : table.fontFiles) EXPECT_EQ(file, expected) << item->m_strFullName;
    }
}
