// The fonts the property pages and the printouts draw with: a Type 1 font from its own outline file,
// checked against FreeType's rendering of that file, a symbol font through its symbol map for every
// code from 32 to 255, and a variable font in the instance the Sample page offers.
#include "app/ui/QtUiPort.h"
#include "dialogs/WDialog.h"
#include "fontdata/type1.h"
#include "platform/fonttable.h"
#include "properties/ui/PageFont.h"
#include "properties/ui/WFontPropPages.h"
#include "properties/ui/WFontPropSheet.h"
#include "resources/dialogs.h"
#include "resources/helpmaps.h"
#include "resources/resource.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/ui/WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ft2build.h>
#include <sstream>
#include FT_FREETYPE_H

namespace {

const char* const kC059 = "/usr/share/fonts/type1/urw-base35/C059-Roman.t1";
const char* const kPfm = "D:\\FONTS\\C059-ROMAN.PFM";
const char* const kPfb = "D:\\FONTS\\C059-ROMAN.PFB";
const char* const kSymbol = "C:\\SRC\\TESTSYM.TTF";
const char* const kInterRoman = "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf";
const char* const kInter = "C:\\SRC\\INTER.TTF";

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void PutLE16(std::string& out, size_t at, int v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}

// A .PFM of the roman face: names from the PostScript name, metrics in 1000 units per em.
std::string RomanPfm() {
    std::string pfm = fixtures::PfmFile("C059-Roman");
    PutLE16(pfm, 74, 737);  // ascent
    PutLE16(pfm, 83, 400);  // weight
    PutLE16(pfm, 88, 1000); // cell height
    PutLE16(pfm, 93, 1000); // widest character
    pfm[95] = 32;
    pfm[96] = static_cast<char>(255);
    return pfm;
}

// Dark pixels (below mid-grey) of an image, cut to their bounding box.
struct Ink {
    QRect box;
    QImage mask; // the box, ink black on white
    int Count() const {
        int n = 0;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) n += qGray(mask.pixel(x, y)) < 128;
        return n;
    }
};

Ink InkOf(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return {box, box.isEmpty() ? QImage() : image.copy(box)};
}

// Share of the ink of both, laid over each other at their top left corners, that both have.
double Overlap(const Ink& a, const Ink& b) {
    int both = 0, either = 0;
    const int w = qMax(a.box.width(), b.box.width()), h = qMax(a.box.height(), b.box.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inA = x < a.mask.width() && y < a.mask.height() && qGray(a.mask.pixel(x, y)) < 128;
            const bool inB = x < b.mask.width() && y < b.mask.height() && qGray(b.mask.pixel(x, y)) < 128;
            both += inA && inB;
            either += inA || inB;
        }
    return either ? static_cast<double>(both) / either : 0;
}

// FreeType's own rendering of one character of a font file at an em of `pixels`.
Ink FreeTypeGlyph(const std::string& hostPath, char32_t code, int pixels) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    QImage image(4 * pixels, 4 * pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, hostPath.c_str(), 0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, pixels) == 0 && FT_Load_Char(face, code, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x) {
                const int grey = 255 - bitmap.buffer[y * bitmap.pitch + x];
                image.setPixel(pixels + x, pixels + y, qRgb(grey, grey, grey));
            }
    }
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
    return InkOf(image);
}

Ink PageFontGlyph(const PageFont& font, const QString& text, int size) {
    QImage image(4 * size, 4 * size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    font.Draw(painter, QPointF(size, size), text);
    painter.end();
    return InkOf(image);
}

platform::LOGFONTA FaceNamed(const char* face, int height, uint8_t charset = platform::kAnsiCharset) {
    platform::LOGFONTA lf{};
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    lf.lfHeight = height;
    lf.lfWeight = 400;
    lf.lfCharSet = charset;
    return lf;
}

struct PageFonts : WindowFixture {
    ~PageFonts() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (auto* sheet = qobject_cast<WFontPropSheet*>(w.data())) delete sheet;
    }
    // The roman face as the sample CD-ROM holds it: .PFM metrics, .PFB outline beside it.
    FontItem* Type1SourceFont() {
        image.WriteFile(kPfm, RomanPfm());
        image.WriteFile(kPfb, fixtures::PfbFromPfa(Slurp(kC059)));
        FontItem* f = AddFont(*app.m_sourceList, "C059-Roman", FT_TYPE1, kPfm);
        f->m_bInstalled = 0;
        return f;
    }
    // The sheet's active page printed into a PDF file of `dir`; its path, empty when none was written.
    std::string PrintToPdf(WFontPropSheet* sheet, const QTemporaryDir& dir, const QString& name) {
        const std::string pdf = dir.filePath(name).toStdString();
        platform::PrintChoice choice;
        choice.outputFile = pdf;
        ui.printAnswers.push_back(choice);
        sheet->PrintButton()->click();
        QApplication::processEvents();
        return std::filesystem::exists(pdf) ? pdf : std::string();
    }
    // Inter's roman variable face in a Source folder, as the given bytes; the sheet reads its axes
    // and instances from the file.
    FontItem* InterSourceFont(const std::string& bytes) {
        image.WriteFile(kInter, bytes);
        FontItem* f = AddFont(*app.m_sourceList, "Inter", FT_TRUETYPE, kInter);
        f->m_bInstalled = 0;
        return f;
    }
    // The Sample page of a sheet open on that face; nullptr when the sheet did not open. The
    // fixture closes the sheet.
    WPage0* InterSamplePage(const std::string& bytes) {
        WFontPropSheet* sheet = OpenSheet(InterSourceFont(bytes));
        if (!sheet) return nullptr;
        ShowPage(sheet, 0);
        return sheet->SamplePage();
    }
};

// The first page of a PDF file at `dpi` dots per inch; a null image when it could not be made.
QImage PdfPage(const std::string& pdf, int dpi) {
    const std::string png = pdf + "-shot";
    const std::string command =
        "pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf + "' '" + png + "'";
    return std::system(command.c_str()) == 0 ? QImage(QString::fromStdString(png + ".png")) : QImage();
}

std::vector<std::string> ComboTexts(const QComboBox* box) {
    std::vector<std::string> texts;
    for (int i = 0; i < box->count(); ++i) texts.push_back(box->itemText(i).toStdString());
    return texts;
}

// The ink of the sample as the page shows it, in the instance of the given entry.
int SampleInk(WPage0* page, int entry) {
    page->InstanceBox()->setCurrentIndex(entry);
    return InkOf(page->grab(page->SampleArea().adjusted(1, 1, -1, -1)).toImage()).Count();
}

} // namespace

TEST_F(PageFonts, AType1FontDrawsTheGlyphsOfItsOwnOutlineFile) {
    if (!std::filesystem::exists(kC059)) GTEST_SKIP() << "fonts-urw-base35 is not installed";
    FontItem* f = Type1SourceFont();
    ASSERT_FALSE(fixtures::PfbFromPfa(Slurp(kC059)).empty());
    EXPECT_EQ(QString::fromStdString(OutlineFileToDraw(*f).path).toUpper(), QString::fromLatin1(kPfb));
    const std::string pfb = image.Host(kPfb);
    struct Case {
        const char* name;
        char32_t code;
        int pixels;
    };
    const Case cases[] = {{"R at 64", U'R', 64},
                          {"g at 64", U'g', 64},
                          {"a at 40", U'a', 40},
                          {"e acute at 64", U'\u00e9', 64}};
    for (const Case& c : cases) {
        const PageFont font(FaceNamed("C059-Roman", -c.pixels), OutlineFile{kPfb});
        ASSERT_TRUE(font.IsExact()) << c.name;
        const Ink drawn = PageFontGlyph(font, QString(QChar(static_cast<char16_t>(c.code))), c.pixels);
        const Ink expected = FreeTypeGlyph(pfb, c.code, c.pixels);
        ASSERT_FALSE(expected.box.isEmpty()) << c.name;
        EXPECT_NEAR(drawn.box.width(), expected.box.width(), 2) << c.name;
        EXPECT_NEAR(drawn.box.height(), expected.box.height(), 2) << c.name;
        EXPECT_GT(Overlap(drawn, expected), 0.8) << c.name;
    }
    // Without its file the face name alone finds nothing active: a substitute, not the outline.
    EXPECT_FALSE(PageFont(FaceNamed("C059-Roman", -64)).IsExact());
}

TEST_F(PageFonts, TheSheetOfAType1FontDrawsItsOutlineOnTheSampleAndTheGrid) {
    if (!std::filesystem::exists(kC059)) GTEST_SKIP() << "fonts-urw-base35 is not installed";
    FontItem* f = Type1SourceFont();
    WFontPropSheet* sheet = OpenSheet(f);
    ASSERT_NE(sheet, nullptr);
    ShowPage(sheet, 0);
    // The .PFM gave the face its records: 16 pixels per em, 32 to 255.
    EXPECT_EQ(f->m_bHasTextMetric, 1);
    EXPECT_EQ(f->m_textMetric.tmHeight, 16);
    EXPECT_EQ(f->m_textMetric.tmAscent, 12);
    EXPECT_EQ(f->m_textMetric.tmLastChar, 255);
    const std::string pfb = image.Host(kPfb);
    const std::unique_ptr<PageFont> sample = sheet->SamplePage()->MakeSampleFont();
    ASSERT_TRUE(sample->IsExact());
    const int em = -sheet->SamplePage()->SampleLogFont().lfHeight;
    EXPECT_GT(Overlap(PageFontGlyph(*sample, QStringLiteral("g"), em), FreeTypeGlyph(pfb, U'g', em)), 0.8);
    ShowPage(sheet, 2);
    WCharGrid* grid = sheet->CharacterSetPage()->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->CellFont(), nullptr);
    EXPECT_TRUE(grid->CellFont()->IsExact());
    EXPECT_EQ(sheet->CharacterSetPage()->FirstCode(), 33);
    EXPECT_EQ(sheet->CharacterSetPage()->LastCode(), 255);
    // The cells are scaled so that the cell height of 16 becomes 50.
    EXPECT_EQ(sheet->CharacterSetPage()->CellLogFont().lfHeight, 50);
    sheet->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PageFonts, Type1GlyphsSitInTheirCellsOnTheBaselineOfTheirMetrics) {
    if (!std::filesystem::exists(kC059)) GTEST_SKIP() << "fonts-urw-base35 is not installed";
    struct Case {
        const char* name;
        int presetHeight; // a logical font the item already holds; 0 for none
    };
    // From the Source pane the .PFM gives the logical font (the cell height); an installed font
    // comes with the Type 1 service's, which gives the em height.
    const Case cases[] = {{"from a folder", 0}, {"installed", -16}};
    for (const Case& c : cases) {
        FontItem* f = Type1SourceFont();
        if (c.presetHeight) {
            f->m_logFont.elfLogFont = FaceNamed("C059-Roman", c.presetHeight);
            f->m_bHasLogFont = 1;
        }
        WFontPropSheet* sheet = OpenSheet(f);
        ASSERT_NE(sheet, nullptr) << c.name;
        ShowPage(sheet, 2);
        WCharGrid* grid = sheet->CharacterSetPage()->Grid();
        ASSERT_NE(grid, nullptr) << c.name;
        const PageFont* font = grid->CellFont();
        ASSERT_TRUE(font && font->IsExact()) << c.name;
        // The .PFM's ascent of 737 and cell of 1000 units, at the 50 pixels of the scaled cell.
        EXPECT_NEAR(font->LineHeight(), 50, 1) << c.name;
        EXPECT_NEAR(font->Ascent(), 50 * 12 / 16.0, 1) << c.name;
        // Drawn 3 pixels into a cell of 60 less its 2-pixel borders, descenders stay inside its 56.
        QImage wider(200, 100, QImage::Format_RGB32);
        wider.fill(Qt::white);
        QPainter widePainter(&wider);
        widePainter.setPen(Qt::black);
        font->Draw(widePainter, QPointF(3, 3), QStringLiteral("gjpq,"));
        widePainter.end();
        const Ink all = InkOf(wider);
        EXPECT_LT(all.box.bottom(), 56) << c.name;
        EXPECT_GT(all.box.top(), 3) << c.name;
        delete sheet;
    }
}

TEST_F(PageFonts, ASymbolFontDrawsEveryCodeThroughItsSymbolMap) {
    image.WriteFile(kSymbol, fixtures::SymbolTrueType("Test Symbol"));
    ASSERT_GT(platform::AddFontResource(kSymbol), 0);
    const PageFont font(FaceNamed("Test Symbol", -40, platform::kSymbolCharset));
    ASSERT_TRUE(font.IsExact());
    // Codes 0x80-0x9F decode to characters above U+00FF in Windows-1252; the byte still counts.
    for (int code = 32; code <= 255; ++code) EXPECT_EQ(font.GlyphOfCode(code), 1u) << code;
    for (int code : {0x80, 0x85, 0x8D, 0x9F, 0x41, 0xFF}) {
        const QString text = FromAnsi(std::string(1, static_cast<char>(code)));
        EXPECT_GT(PageFontGlyph(font, text, 40).Count(), 400) << code;
        EXPECT_GT(font.Advance(text), 30) << code;
    }
    EXPECT_EQ(font.FirstChar(), 32);
    EXPECT_EQ(font.LastChar(), 255);
}

TEST_F(PageFonts, TheSampleAndTheGridOfASymbolFontDrawCodes0x80To0x9F) {
    image.WriteFile(kSymbol, fixtures::SymbolTrueType("Test Symbol"));
    FontItem* f = AddFont(*app.m_sourceList, "Test Symbol", FT_TRUETYPE, kSymbol);
    f->m_strFamilyName = "Test Symbol";
    f->m_bInstalled = 0;
    WFontPropSheet* sheet = OpenSheet(f);
    ASSERT_NE(sheet, nullptr);
    ShowPage(sheet, 0);
    const std::unique_ptr<PageFont> sample = sheet->SamplePage()->MakeSampleFont();
    for (int code = 0x80; code <= 0x9F; ++code) EXPECT_EQ(sample->GlyphOfCode(code), 1u) << code;
    ShowPage(sheet, 2);
    WPage2* page = sheet->CharacterSetPage();
    WCharGrid* grid = page->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->CellFont(), nullptr);
    for (int code = 0x80; code <= 0x9F; ++code) EXPECT_EQ(grid->CellFont()->GlyphOfCode(code), 1u) << code;
    // The cell of 0x85 on screen holds the square (at the size of a face the lookup did not find).
    const int item = 0x85 - page->FirstCode();
    grid->ScrollBar()->setValue(item / grid->Layout().Columns());
    QApplication::processEvents();
    const QRect cell = grid->ItemRect(item);
    ASSERT_FALSE(cell.isEmpty());
    const QImage shot = grid->grab(cell.adjusted(3, 3, -3, -3)).toImage();
    EXPECT_GT(InkOf(shot).Count(), 100);
    sheet->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PageFonts, TheSampleAndTheTablePrintTheType1OutlineItself) {
    if (!std::filesystem::exists(kC059)) GTEST_SKIP() << "fonts-urw-base35 is not installed";
    if (std::system("pdffonts -v >/dev/null 2>&1 && pdftoppm -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils is not installed";
    FontItem* f = Type1SourceFont();
    WFontPropSheet* sheet = OpenSheet(f);
    ASSERT_NE(sheet, nullptr);
    QTemporaryDir dir;
    for (int page : {0, 2}) {
        ShowPage(sheet, page);
        const std::string pdf = PrintToPdf(sheet, dir, QStringLiteral("page%1.pdf").arg(page));
        ASSERT_FALSE(pdf.empty()) << page;
        // The outline goes into the PDF as the glyphs' own curves: no substitute face is embedded
        // beside the printer's default font of the header and labels.
        const std::string list = pdf + ".fonts";
        ASSERT_EQ(std::system(("pdffonts '" + pdf + "' > '" + list + "'").c_str()), 0);
        const std::string fonts = Slurp(list);
        EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 3) << fonts; // two heading lines, one font
        if (page != 0) continue;
        // The sentence is there, in the inch below the top margin, at 50 dots per inch.
        const QImage shot = PdfPage(pdf, 50);
        ASSERT_FALSE(shot.isNull());
        EXPECT_GT(InkOf(shot.copy(50, 50, shot.width() - 100, 50)).Count(), 200);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PageFonts, TheSampleOfAVariableFontOffersItsNamedInstancesBesideTheSize) {
    if (!std::filesystem::exists(kInterRoman)) GTEST_SKIP() << "fonts-inter-variable is not installed";
    WPage0* page = InterSamplePage(Slurp(kInterRoman));
    ASSERT_NE(page, nullptr);
    QComboBox* box = page->InstanceBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // The file's named instances in their order (as fontTools lists them), after the default.
    EXPECT_EQ(ComboTexts(box),
              (std::vector<std::string>{"Default", "Thin", "Extra Light", "Light", "Regular", "Medium",
                                        "Semi Bold", "Bold", "Extra Bold", "Black"}));
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_TRUE(page->SampleInstance().empty());
    // In the header row: after the name field, before the size, above the sample.
    const QRect name = page->GetDlgItem(IDC_PROP_FONT_NAME)->geometry();
    EXPECT_LT(name.right(), box->geometry().left());
    EXPECT_LT(box->geometry().right(), page->SizeBox()->geometry().left());
    EXPECT_LT(box->geometry().bottom(), page->SampleArea().top());
    EXPECT_EQ(box->geometry().top(), page->SizeBox()->geometry().top());
    // Wide enough for its longest name, the name field keeping room for a short name.
    EXPECT_GE(box->width(), box->sizeHint().width());
    const int dpi = page->logicalDpiX() > 0 ? page->logicalDpiX() : 96;
    EXPECT_GE(name.width(), DialogUnitsToPixelsX(40, dpi));
    // Its context help, as every control of the page has.
    EXPECT_EQ(LoadHelpMap(page->TemplateId())->ContextOf(WDialog::ControlIdOf(box)), 33161u);
    box->setCurrentIndex(7);
    EXPECT_EQ(page->SampleInstance(), std::vector<double>{700});
    EXPECT_EQ(box->toolTip(), QStringLiteral("Bold"));
}

TEST_F(PageFonts, PickingAnInstanceRedrawsAndMeasuresTheSampleInIt) {
    if (!std::filesystem::exists(kInterRoman)) GTEST_SKIP() << "fonts-inter-variable is not installed";
    WPage0* page = InterSamplePage(Slurp(kInterRoman));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->InstanceBox(), nullptr);
    const QString text = QStringLiteral("The quick brown fox");
    // Default, Thin, Regular, Bold, Black: the default is Regular's weight.
    const int defaultInk = SampleInk(page, 0);
    const qreal defaultWidth = page->MakeSampleFont()->Advance(text);
    EXPECT_FALSE(page->MakeSampleFont()->DrawsInstance());
    struct Case {
        int entry;
        double lowInk, highInk; // the share of the default's ink
    };
    const Case cases[] = {{1, 0.2, 0.6}, {4, 0.95, 1.05}, {7, 1.25, 1.8}, {9, 1.5, 2.3}};
    qreal previousWidth = 0;
    for (const Case& c : cases) {
        const int ink = SampleInk(page, c.entry);
        const std::unique_ptr<PageFont> font = page->MakeSampleFont();
        EXPECT_TRUE(font->DrawsInstance()) << c.entry;
        EXPECT_GT(ink, defaultInk * c.lowInk) << c.entry;
        EXPECT_LT(ink, defaultInk * c.highInk) << c.entry;
        // The instance's own advances lay the sample out: heavier is wider.
        EXPECT_GT(font->Advance(text), previousWidth) << c.entry;
        previousWidth = font->Advance(text);
        if (c.entry == 4) {
            EXPECT_NEAR(font->Advance(text), defaultWidth, defaultWidth * 0.01);
        }
    }
}

TEST_F(PageFonts, AFontWithoutInstancesKeepsItsSampleHeaderAsItWas) {
    image.WriteFile(kSymbol, fixtures::SymbolTrueType("Test Symbol"));
    FontItem* f = AddFont(*app.m_sourceList, "Test Symbol", FT_TRUETYPE, kSymbol);
    f->m_bInstalled = 0;
    WFontPropSheet* sheet = OpenSheet(f);
    ASSERT_NE(sheet, nullptr);
    ShowPage(sheet, 0);
    WPage0* page = sheet->SamplePage();
    ASSERT_NE(page->InstanceBox(), nullptr);
    EXPECT_FALSE(page->InstanceBox()->isVisible());
    EXPECT_EQ(page->InstanceBox()->count(), 0);
    const int dpi = page->logicalDpiX() > 0 ? page->logicalDpiX() : 96;
    EXPECT_EQ(page->GetDlgItem(IDC_PROP_FONT_NAME)->width(), DialogUnitsToPixelsX(120, dpi));
    EXPECT_FALSE(page->MakeSampleFont()->DrawsInstance());
    delete sheet;
}

TEST_F(PageFonts, ADamagedVariableFontDrawsItsDefault) {
    if (!std::filesystem::exists(kInterRoman)) GTEST_SKIP() << "fonts-inter-variable is not installed";
    // The glyph variations overwritten: the axes and instances are still listed, none can be drawn.
    std::string bytes = Slurp(kInterRoman);
    const size_t entries = 12,
                 count = static_cast<unsigned char>(bytes[4]) << 8 | static_cast<unsigned char>(bytes[5]);
    size_t gvar = 0, gvarLength = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = entries + 16 * i;
        if (bytes.compare(at, 4, "gvar") != 0) continue;
        const auto u32 = [&bytes](size_t p) {
            return size_t{static_cast<unsigned char>(bytes[p])} << 24 |
                   size_t{static_cast<unsigned char>(bytes[p + 1])} << 16 |
                   size_t{static_cast<unsigned char>(bytes[p + 2])} << 8 |
                   size_t{static_cast<unsigned char>(bytes[p + 3])};
        };
        gvar = u32(at + 8);
        gvarLength = u32(at + 12);
    }
    ASSERT_GT(gvarLength, 0u);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(gvar), gvarLength, '\xFF');
    WPage0* page = InterSamplePage(bytes);
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->InstanceBox()->count(), 1);
    const int defaultInk = SampleInk(page, 0);
    EXPECT_GT(defaultInk, 200);
    // Bold draws what the default draws rather than nothing.
    EXPECT_NEAR(SampleInk(page, 7), defaultInk, defaultInk * 0.05);
}

TEST_F(PageFonts, TheSamplePrintsInThePickedInstance) {
    if (!std::filesystem::exists(kInterRoman)) GTEST_SKIP() << "fonts-inter-variable is not installed";
    if (std::system("pdftoppm -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils is not installed";
    WFontPropSheet* sheet = OpenSheet(InterSourceFont(Slurp(kInterRoman)));
    ASSERT_NE(sheet, nullptr);
    ShowPage(sheet, 0);
    QTemporaryDir dir;
    // The ink of the sentence on the printed page, in the default and in Black.
    std::vector<int> inks;
    for (const int entry : {0, 9}) {
        sheet->SamplePage()->InstanceBox()->setCurrentIndex(entry);
        const std::string pdf = PrintToPdf(sheet, dir, QStringLiteral("sample%1.pdf").arg(entry));
        ASSERT_FALSE(pdf.empty()) << entry;
        const QImage shot = PdfPage(pdf, 100);
        ASSERT_FALSE(shot.isNull());
        inks.push_back(InkOf(shot.copy(100, 100, shot.width() - 200, 100)).Count());
    }
    EXPECT_GT(inks[0], 200);
    EXPECT_GT(inks[1], inks[0] * 3 / 2);
    EXPECT_TRUE(ui.boxes.empty());
    delete sheet;
}
