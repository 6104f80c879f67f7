#pragma once
// The Font Properties sheet: one font in the Sample, Info, Character Set and Coverage pages, modeless, with
// its own Print and Close buttons left of Help.
#include "dialogs/WSheet.h"
#include "fontdata/FontItemWatcher.h"
#include "properties/propsheetlogic.h"

#include <QPixmap>
#include <string>

class FontItem;
class QPushButton;
class WPage0;
class WPage1;
class WPage2;
class WPage3;
class WCoveragePage;

// The sheet watches its font: when a list deletes the font, the sheet gives back its preview and its
// pages' installs while the font is whole, and closes. The item therefore outlives the sheet.
class WFontPropSheet : public WProdSheet, private FontItemWatcher {
    Q_OBJECT
public:
    // Reads the font's details and takes the preview install; the item stays the pane's.
    WFontPropSheet(const QString& caption, FontItem* item, QWidget* owner);
    ~WFontPropSheet() override;

    // Checks the font file and shows the sheet modeless. When the file is missing the user may
    // abort: the sheet is then deleted at once and false is answered.
    bool ShowProperties(QWidget* owner);

    // Null once the font went (the sheet is then closing).
    FontItem* Item() const { return m_pItem; }
    const std::string& FontName() const { return m_strFontName; }
    FontType Type() const { return m_nType; }
    QPixmap TypeIcon() const;
    WPage0* SamplePage() const { return m_pPage0; }
    WPage1* InfoPage() const { return m_pPage1; }
    WPage2* CharacterSetPage() const { return m_pPage2; }
    WPage3* WaterfallPage() const { return m_pPage3; }
    WCoveragePage* CoveragePage() const { return m_pCoverage; }
    QPushButton* PrintButton() const { return m_pPrint; }
    QPushButton* CloseButton() const { return m_pClose; }

    bool OnCommand(unsigned id) override;

protected:
    void OnCreate() override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the sheet like Cancel.
    void reject() override;

private:
    // Prints what the active page shows.
    void PrintActivePage();
    QPushButton* MakeButton(unsigned textId, unsigned controlId, const ScreenRect& where);
    void ReleasePreviewOnce();
    void FontItemGoing(FontItem& item) override;

    FontItem* m_pItem;
    std::string m_strFontName;
    FontType m_nType;
    WPage0* m_pPage0;
    WPage1* m_pPage1;
    WPage2* m_pPage2;
    WPage3* m_pPage3;
    WCoveragePage* m_pCoverage;
    QPushButton* m_pPrint = nullptr;
    QPushButton* m_pClose = nullptr;
    bool m_bReleased = false;
};
