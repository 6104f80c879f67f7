#pragma once
// The three pages of the Font Properties sheet and the character grid of the last one.
#include "dialogs/WSheet.h"
#include "fontdata/type1.h"
#include "platform/gdi.h"
#include "properties/coverage.h"
#include "properties/propsheetlogic.h"
#include "properties/ui/PageFont.h"
#include "properties/ui/WGridPicker.h"

#include <QString>
#include <memory>

class FontItem;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class WFontPropSheet;

// Sample: the sentence in the font at the chosen size.
class WPage0 : public WProdPage {
    Q_OBJECT
public:
    explicit WPage0(WFontPropSheet* sheet);
    ~WPage0() override;

    int PointSize() const { return m_nPointSize; }
    const platform::LOGFONTA& SampleLogFont() const { return m_sampleFont; }
    bool OwnInstall() const { return m_ownInstall.ownInstall != 0; }
    // The font is going: undoes the page's own install now and lets go of the item.
    void ForgetItem();
    QComboBox* SizeBox() const;
    // The choice of a variable font's instance; hidden for every other font.
    QComboBox* InstanceBox() const;
    // The instance the sample shows: a value per axis; none for the font's default.
    const std::vector<double>& SampleInstance() const { return m_sampleInstance; }
    QRect SampleArea() const;
    // The line saying the font lacks characters of the sample; hidden when it lacks none.
    QLabel* MissingLine() const;
    // The font a paint draws the sample in, made afresh each time.
    std::unique_ptr<PageFont> MakeSampleFont() const;

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplySize();
    void ShowMissingCharacters();
    void OfferInstances();
    void OnSizeEdited(const QString& text);

    WFontPropSheet* m_pSheet;
    FontItem* m_pItem = nullptr;
    QString m_strSample;
    platform::LOGFONTA m_sampleFont{};
    int m_nPointSize = 18;
    std::vector<double> m_sampleInstance;
    FaceLookupInstall m_ownInstall;
};

// Info: the facts of the font as lines.
class WPage1 : public WProdPage {
    Q_OBJECT
public:
    explicit WPage1(WFontPropSheet* sheet);
    QListWidget* List() const;
    QStringList Lines() const;

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    WFontPropSheet* m_pSheet;
};

class WPage2;

// The grid of the Character Set page: each cell a character of the font; the labels follow the
// mouse and the current cell.
class WCharGrid : public WGridPicker {
    Q_OBJECT
public:
    explicit WCharGrid(WPage2* page);
    // The cell font, drawn from a Type 1 font's own outline when one is given.
    void SetCellFont(const platform::LOGFONTA& lf, const OutlineFile& outline = {});
    void DrawSelection(int item, bool on) override;
    void NotifyHover(int item) override;
    const PageFont* CellFont() const { return m_pFont.get(); }

protected:
    void DrawCell(QPainter& painter, int item, const QRect& cell) override;
    void CurrentCleared() override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    WPage2* m_pPage;
    std::unique_ptr<PageFont> m_pFont;
    int m_nLastChar = -1;
    QPoint m_lastMouse{-1, -1};
};

// Character Set: every character of the font in the grid, of the Windows character set or of one
// Unicode block of the font.
class WPage2 : public WProdPage {
    Q_OBJECT
public:
    explicit WPage2(WFontPropSheet* sheet);
    ~WPage2() override;

    int FirstCode() const { return m_nFirstCode; }
    int LastCode() const { return m_nLastCode; }
    WCharGrid* Grid() const { return m_pGrid; }
    QString NameText() const { return m_strName; }
    QString CodeText() const { return m_strCode; }
    void SetLabels(const QString& name, const QString& code);
    // The labels of a cell: its character's name and code.
    void ShowCharacterLabels(int item);
    bool OwnInstall() const { return m_ownInstall.ownInstall != 0; }
    // The font is going: undoes the page's own install now and lets go of the item.
    void ForgetItem();
    const platform::LOGFONTA& CellLogFont() const { return m_cellFont; }
    QComboBox* BlockBox() const;
    // The blocks the choice offers after the Windows character set.
    const std::vector<BlockCoverage>& Blocks() const { return m_blocks; }
    // -1 for the Windows character set, else an index of Blocks().
    void ShowBlock(int block);
    bool InBlockView() const { return m_nBlock >= 0; }
    // The character of a cell: its Unicode code in a block view, its ANSI code otherwise.
    char32_t CodeOfItem(int item) const;

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    WFontPropSheet* m_pSheet;
    FontItem* m_pItem = nullptr;
    WCharGrid* m_pGrid = nullptr;
    platform::LOGFONTA m_cellFont{};
    QString m_strName, m_strCode;
    int m_nFirstCode = 33, m_nLastCode = 255;
    FaceLookupInstall m_ownInstall;
    std::vector<char32_t> m_codes; // the font's character map
    std::vector<BlockCoverage> m_blocks;
    std::vector<char32_t> m_blockCodes; // the codes the block view shows
    int m_nBlock = -1;
};

// The lines of the Waterfall page: the text at each size, the size at the left.
class WWaterfallView : public QWidget {
    Q_OBJECT
public:
    explicit WWaterfallView(QWidget* parent);
    // One font per size, from the item's logical font (and a Type 1 font's own outline).
    void SetFonts(const platform::LOGFONTA& lf, const OutlineFile& outline, int dpi);
    void SetText(const QString& text);
    QString Text() const { return m_strText; }
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    // The top of each line and its size, as drawn.
    std::vector<std::pair<int, int>> LineTops() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int LabelWidth() const;
    struct Line {
        int points;
        std::unique_ptr<PageFont> font;
    };
    std::vector<Line> m_lines;
    QString m_strText;
};

// Waterfall: a text of one's own at every size of the Sample page, one line per size.
class WPage3 : public WProdPage {
    Q_OBJECT
public:
    explicit WPage3(WFontPropSheet* sheet);
    QLineEdit* TextBox() const;
    WWaterfallView* View() const { return m_pView; }
    QScrollArea* ScrollArea() const { return m_pScroll; }
    // The text the page shows and prints.
    std::string Text() const;
    void ForgetItem() { m_pItem = nullptr; }

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    WFontPropSheet* m_pSheet;
    FontItem* m_pItem = nullptr;
    QScrollArea* m_pScroll = nullptr;
    WWaterfallView* m_pView = nullptr;
};
