// Printouts on a real QPrinter writing PDF files: the File menu's lists and the Font Properties
// sheet's Print button, with the print dialog answered by the scripted UI port.
#include "app/ui/QtUiPort.h"
#include "app/ui/windowopeners.h"
#include "install/ui/WFontListPane.h"
#include "printing/ui/WListPrinter.h"
#include "properties/ui/WFontPropSheet.h"
#include "resources/resource.h"
#include "resources/strings.h"
#include "tests/support/ui/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// A TrueType file from the host's font package. The property sheet tests copy it into the test
// image at kFontPath and skip when it is missing.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kFontPath = "C:\\SRC\\DejaVuSans.ttf";

// Reads the whole file as bytes; an unopenable path gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Exit status 0 means pdftotext runs. Without it, the tests check only that files exist and how
// many pages they have.
bool HavePdfToText() {
    return std::system("pdftotext -v >/dev/null 2>&1") == 0;
}

// The text of a PDF, pages separated by form feeds, in its physical layout.
std::string PdfText(const std::string& pdf) {
    std::string txt = pdf + ".txt";
    // -layout keeps columns in place, so header and line indents can be compared; the text file is
    // written beside the PDF in the temporary directory.
    std::string command = "pdftotext -layout '" + pdf + "' '" + txt + "'";
    // A failed run yields empty text, which makes the later find checks fail instead of reading a
    // stale file.
    if (std::system(command.c_str()) != 0) return {};
    return Slurp(txt);
}

// Pages as the PDF's page objects count them.
int PdfPages(const std::string& pdf) {
    const std::string bytes = Slurp(pdf);
    int pages = 0;
    // Every "/Type /Page" hit counts as a page except where it begins "/Type /Pages", the page
    // tree node; comparing 12 characters tells the two apart.
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

// Each Pdf call queues one answer for the next print dialog, so that dialog prints to the named
// file inside the temporary directory. A dialog with no queued answer is treated as cancelled.
struct Printing : WindowFixture {
    QTemporaryDir dir;
    std::string Pdf(const std::string& name) {
        std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        platform::PrintChoice choice;
        choice.outputFile = path;
        ui.printAnswers.push_back(choice);
        return path;
    }
    void Print(unsigned id) {
        // processEvents lets work queued by the menu action run before the test looks for files.
        MenuItem(id)->trigger();
        QApplication::processEvents();
    }
    // Counts the "print dialog" events logged by the scripted UI, one per dialog shown.
    size_t Dialogs() const { return std::count(ui.events.begin(), ui.events.end(), "print dialog"); }
    // A sheet shown on DejaVu Sans from a Source folder.
    WFontPropSheet* DejaVuSheet() {
        // Copies the host font into the test image so the sheet reads a real TrueType file from
        // its Source folder path.
        image.WriteFile(kFontPath, Slurp(kDejaVu));
        FontItem* f = AddFont(*app.m_sourceList, "DejaVu Sans", FT_TRUETYPE, kFontPath);
        f->m_strFamilyName = "DejaVu Sans";
        f->m_bInstalled = 0;
        auto* sheet = new WFontPropSheet(QStringLiteral("Font Properties"), f, nullptr);
        // Returns null when the sheet cannot be shown, which callers assert against.
        if (!sheet->ShowProperties(nullptr)) return nullptr;
        QApplication::processEvents();
        return sheet;
    }
    ~Printing() override {
        // QPointer turns null if a window dies while another is deleted, so no widget is deleted
        // twice; only property sheets are deleted here.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (auto* sheet = qobject_cast<WFontPropSheet*>(w.data())) delete sheet;
    }
};

} // namespace

TEST_F(Printing, FileMenuListsComeOutAsPdfWithHeaderAndLines) {
    AddFont(*app.m_permList, "Arial", FT_TRUETYPE);
    AddFont(*app.m_permList, "Courier PS", FT_TYPE1);
    AddFont(*app.m_tempList, "Temp Font", FT_TRUETYPE);
    Open();
    struct Case {
        unsigned id;
        std::vector<std::string> present, absent;
    } cases[] = {
        {ID_PRINT_ALL,
         {"Kelvra TYPESTOW: List of all fonts currently installed", "Arial [TTF]", "Courier PS [ATM]",
          "Temp Font [TTF]"},
         {}},
        {ID_PRINT_PERMANENT,
         {"Kelvra TYPESTOW: List of fonts installed permanently", "Arial [TTF]", "Courier PS [ATM]"},
         {"Temp Font"}},
        {ID_PRINT_TEMPORARY,
         {"Kelvra TYPESTOW: List of fonts installed temporarily", "Temp Font [TTF]"},
         {"Arial"}},
    };
    for (const Case& c : cases) {
        // The command id in the file name gives each case its own PDF.
        std::string pdf = Pdf("list" + std::to_string(c.id) + ".pdf");
        Print(c.id);
        ASSERT_TRUE(std::filesystem::exists(pdf)) << c.id;
        EXPECT_EQ(PdfPages(pdf), 1);
        if (!HavePdfToText()) continue;
        std::string text = PdfText(pdf);
        for (const std::string& s : c.present)
            EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
        for (const std::string& s : c.absent) EXPECT_EQ(text.find(s), std::string::npos) << s;
    }
    // One dialog per menu command, all three answered by queued files.
    EXPECT_EQ(Dialogs(), 3u);
}

TEST_F(Printing, FilteredOutListShowsNoDialogAndCancelWritesNothing) {
    AddFont(*app.m_tempList, "Courier PS", FT_TYPE1);
    Open();
    // View type 4 keeps TrueType only, so the temporary list's single Type 1 font filters out and
    // no dialog opens; the answer queued by Pdf is left unused.
    app.m_nViewType = 4; // TrueType only
    std::string pdf = Pdf("none.pdf");
    Print(ID_PRINT_TEMPORARY);
    EXPECT_EQ(Dialogs(), 0u);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    ui.printAnswers.clear(); // the dialog is cancelled
    app.m_nViewType = 1;
    Print(ID_PRINT_TEMPORARY);
    EXPECT_EQ(Dialogs(), 1u);
    // After the cancelled dialog the temporary directory holds no file at all.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path().toStdString()));
}

TEST_F(Printing, LongListsRunOverPagesAndGroupsAndFolderPrint) {
    // 151 permanent list lines, more than one page holds.
    for (int i = 0; i < 150; ++i) AddFont(*app.m_permList, "Font Number " + std::to_string(i), FT_TRUETYPE);
    AddFont(*app.m_sourceList, "Arial", FT_TRUETYPE, "C:\\SRC\\ARIAL.TTF");
    AddFont(*app.m_permList, "Arial", FT_TRUETYPE);
    auto* group = app.m_groupList->AddTail(std::make_unique<FontGroup>("", "Office"));
    group->m_pFonts = std::make_unique<FontList>();
    AddFont(*group->m_pFonts, "Courier", FT_TYPE1);
    Open();

    std::string list = Pdf("long.pdf");
    Print(ID_PRINT_PERMANENT);
    const int pages = PdfPages(list);
    EXPECT_GE(pages, 2);
    std::string groups = Pdf("groups.pdf");
    Print(ID_PRINT_GROUPS);
    std::string folder = Pdf("folder.pdf");
    Print(ID_PRINT_FOLDER);
    if (!HavePdfToText()) return;
    std::string text = PdfText(list);
    // Every page carries the header.
    size_t headers = 0;
    for (size_t at = text.find("List of fonts installed permanently"); at != std::string::npos;
         at = text.find("List of fonts installed permanently", at + 1))
        ++headers;
    // Every page repeats the header, so the header count must equal the page-object count.
    EXPECT_EQ(headers, static_cast<size_t>(pages));
    EXPECT_NE(text.find("Font Number 149 [TTF]"), std::string::npos);
    text = PdfText(groups);
    EXPECT_NE(text.find("Kelvra TYPESTOW: List of font groups"), std::string::npos);
    EXPECT_NE(text.find("Office"), std::string::npos);
    EXPECT_NE(text.find("Courier [ATM]"), std::string::npos);
    text = PdfText(folder);
    EXPECT_NE(text.find("Kelvra TYPESTOW: List of font files"), std::string::npos);
    EXPECT_NE(text.find("C:\\SRC\\ARIAL.TTF"), std::string::npos);
    // The folder print puts Arial's source path next to where it is installed.
    EXPECT_NE(text.find("Arial [TTF] : Permanent"), std::string::npos) << text;
}

TEST_F(Printing, PropertySheetPrintsTheActivePage) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    WFontPropSheet* sheet = DejaVuSheet();
    ASSERT_NE(sheet, nullptr);

    std::vector<std::string> pdfs;
    // Pages 0 to 2 are the sample, info and character table pages, checked in that order below.
    for (int page = 0; page < 3; ++page) {
        sheet->SetActivePage(page);
        QApplication::processEvents();
        pdfs.push_back(Pdf("page" + std::to_string(page) + ".pdf"));
        sheet->PrintButton()->click();
        QApplication::processEvents();
        EXPECT_TRUE(std::filesystem::exists(pdfs.back())) << page;
    }
    EXPECT_EQ(PdfPages(pdfs[0]), 1);
    // With TYPESTOW_PRINTS set, the PDFs are also copied to that folder for inspection by eye.
    if (const char* keep = std::getenv("TYPESTOW_PRINTS"))
        for (const std::string& pdf : pdfs)
            std::filesystem::copy_file(
                pdf, std::string(keep) + "/" + std::filesystem::path(pdf).filename().string(),
                std::filesystem::copy_options::overwrite_existing);
    if (!HavePdfToText()) return;
    std::string sample = PdfText(pdfs[0]);
    EXPECT_NE(sample.find("Kelvra TYPESTOW : DejaVu Sans"), std::string::npos) << sample;
    std::string info = PdfText(pdfs[1]);
    EXPECT_NE(info.find("Kelvra TYPESTOW"), std::string::npos);
    // The info page's file size line ends in "bytes".
    EXPECT_NE(info.find("bytes"), std::string::npos) << info;
    std::string table = PdfText(pdfs[2]);
    // Rows labelled from 32 on, by the number of columns that fit across.
    EXPECT_NE(table.find("Kelvra TYPESTOW : DejaVu Sans"), std::string::npos) << table;
    EXPECT_NE(table.find("\n32\n"), std::string::npos) << table;
    // The cells are as wide as the font's widest character allows, however wide that is.
    EXPECT_TRUE(std::regex_search(table, std::regex("\n *0 +1 +2 +3 "))) << table;
}

TEST_F(Printing, TheCoveragePagePrintsItsLinesUnderTheFontHeaderOnEveryPage) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    WFontPropSheet* sheet = DejaVuSheet();
    ASSERT_NE(sheet, nullptr);
    // The coverage page is the sheet's last page.
    sheet->SetActivePage(sheet->GetPageCount() - 1);
    QApplication::processEvents();
    const std::string pdf = Pdf("coverage.pdf");
    sheet->PrintButton()->click();
    QApplication::processEvents();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // DejaVu Sans touches some eighty blocks: more lines than one page holds.
    const int pages = PdfPages(pdf);
    EXPECT_GE(pages, 2);
    if (!HavePdfToText()) return;
    const std::string text = PdfText(pdf);
    std::vector<std::string> pageTexts;
    std::stringstream split(text);
    // Chunks between form feeds that hold only spaces and newlines are dropped, such as the empty
    // tail after the last feed.
    for (std::string page; std::getline(split, page, '\f');)
        if (page.find_first_not_of(" \n") != std::string::npos) pageTexts.push_back(page);
    ASSERT_EQ(static_cast<int>(pageTexts.size()), pages);
    for (const std::string& page : pageTexts) {
        // Each page begins with the header, indented twice as far as the lines below it.
        std::istringstream lines(page);
        std::string first;
        // Skips blank lines up to the page's first text line.
        while (std::getline(lines, first) && first.find_first_not_of(' ') == std::string::npos) {
        }
        // The header must be the first text on the page, starting at its first non-space
        // character.
        EXPECT_EQ(first.find("Kelvra TYPESTOW : DejaVu Sans"), first.find_first_not_of(' ')) << page;
    }
    EXPECT_NE(text.find("Characters:"), std::string::npos) << text;
    EXPECT_TRUE(std::regex_search(
        text, std::regex("Complete alphabets: +Latin-1, Central European, Cyrillic, Greek")))
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("95 of 128 +Basic Latin"))) << text;
    // The header starts at twice the left margin, right of the lines.
    const size_t header = pageTexts[0].find("Kelvra");
    const size_t lineStart = pageTexts[0].find("Characters:");
    const size_t headerColumn = header - pageTexts[0].rfind('\n', header) - 1;
    const size_t lineColumn = lineStart - pageTexts[0].rfind('\n', lineStart) - 1;
    EXPECT_GT(headerColumn, lineColumn) << pageTexts[0];
    // Deleted here; the fixture's destructor deletes any sheet still open.
    delete sheet;
}

TEST_F(Printing, ADestinationThatCannotStartSaysSoInAnErrorBox) {
    AddFont(*app.m_permList, "Arial", FT_TRUETYPE);
    Open();
    struct Case {
        const char* name;
        platform::PrintChoice choice;
        std::string named; // in the message
    };
    // Two destinations that fail at job start: a file in folders that do not exist, and a printer
    // name the host lacks.
    platform::PrintChoice missingFolder, noPrinter;
    missingFolder.outputFile = dir.filePath(QStringLiteral("gone/sub/list.pdf")).toStdString();
    noPrinter.printerName = "No Such Printer";
    const Case cases[] = {
        {"a PDF file in a missing folder", missingFolder, missingFolder.outputFile},
        {"a printer the host does not have", noPrinter, "No Such Printer"},
    };
    for (const Case& c : cases) {
        // Cleared so each case counts only its own box.
        ui.boxes.clear();
        ui.printAnswers.push_back(c.choice);
        Print(ID_PRINT_ALL);
        ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
        EXPECT_EQ(ui.boxes[0].caption, "Error") << c.name;
        EXPECT_EQ(ui.boxes[0].Icon(), unsigned{platform::kMbIconError}) << c.name;
        EXPECT_EQ(ui.boxes[0].Buttons(), unsigned{platform::kMbOk}) << c.name;
        EXPECT_NE(ui.boxes[0].text.find("Could not start printing on \"" + c.named + "\""), std::string::npos)
            << ui.boxes[0].text;
    }
    // The failed start left no file behind, and no folder was made for it.
    EXPECT_FALSE(std::filesystem::exists(missingFolder.outputFile));
}

namespace {

// The program's own print dialog, on a host with or without a printer; the PDF file chooser answers
// from a script (none queued: cancelled) and counts its calls.
class HostPort : public QtUiPort {
public:
    // The flag decides what HostHasPrinter reports, and so whether the dialog or the PDF chooser
    // is shown.
    explicit HostPort(bool printer) : m_bPrinter(printer) {}
    std::deque<std::string> pdfAnswers;
    int choosers = 0;

protected:
    bool HostHasPrinter() const override { return m_bPrinter; }
    // Each call takes the next queued path; an empty queue returns nullopt, which the printer
    // treats as cancelled.
    std::optional<platform::PrintChoice> ChoosePdfFile(platform::WindowHandle) override {
        ++choosers;
        if (pdfAnswers.empty()) return std::nullopt;
        platform::PrintChoice choice;
        choice.outputFile = pdfAnswers.front();
        pdfAnswers.pop_front();
        return choice;
    }

private:
    bool m_bPrinter;
};

} // namespace

TEST_F(Printing, WithoutAPrinterTheDialogAsksForAPdfFile) {
    AddFont(*app.m_permList, "Arial", FT_TRUETYPE);
    HostPort port(false);
    const std::string pdf = dir.filePath(QStringLiteral("chosen.pdf")).toStdString();
    port.pdfAnswers.push_back(pdf);
    {
        // The printer is destroyed before the file is checked.
        WListPrinter printer(nullptr, port);
        EXPECT_EQ(printing::PrintFontList(printer, *app.m_permList, 1, IDS_PRINT_PERMANENT), 1);
    }
    EXPECT_EQ(port.choosers, 1);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    if (HavePdfToText()) {
        EXPECT_NE(PdfText(pdf).find("Arial [TTF]"), std::string::npos);
    }
    // Cancelling the chooser prints nothing.
    std::filesystem::remove(pdf);
    WListPrinter printer(nullptr, port);
    // The queue is empty now, so the chooser cancels, 0 is returned and no file is written.
    EXPECT_EQ(printing::PrintFontList(printer, *app.m_permList, 1, IDS_PRINT_PERMANENT), 0);
    EXPECT_EQ(port.choosers, 2);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(Printing, ThePrintDialogOffersSaveAsPdfAndHidesPrintToFile) {
    AddFont(*app.m_permList, "Arial", FT_TRUETYPE);
    HostPort port(true);
    const std::string pdf = dir.filePath(QStringLiteral("from-dialog.pdf")).toStdString();
    port.pdfAnswers.push_back(pdf);
    bool seen = false;
    QTimer timer;
    // The dialog runs modally and blocks the call, so a 20 ms timer polls for it as the active
    // modal widget; seen makes the checks run once.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || seen) return;
        seen = true;
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
        auto* pdfButton = dialog->findChild<QPushButton*>(QStringLiteral("savePdfButton"));
        if (!pdfButton) {
            ADD_FAILURE() << "no Save as PDF button";
            // Rejecting ends the modal loop so the test does not hang.
            dialog->reject();
            return;
        }
        EXPECT_EQ(pdfButton->text(), QStringLiteral("Save as &PDF..."));
        // The click hands over to ChoosePdfFile, which supplies the queued path that the job then
        // writes.
        pdfButton->click();
    });
    timer.start(20);
    int result = -1;
    {
        WListPrinter printer(nullptr, port);
        result = printing::PrintFontList(printer, *app.m_permList, 1, IDS_PRINT_PERMANENT);
    }
    timer.stop();
    EXPECT_TRUE(seen);
    // Exactly one chooser call, made from the dialog's button, produced the file.
    EXPECT_EQ(port.choosers, 1);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(std::filesystem::exists(pdf));
}
