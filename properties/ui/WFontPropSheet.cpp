/*
 * Builds a modeless properties sheet around one FontItem. The constructor adds the four numbered
 * pages and the coverage page in tab order, reads the font's name and opens the sheet on it, then
 * registers as a watcher of the item. ShowProperties checks the file and shows the sheet, and
 * OnCreate lays out the tabs and places Print and Close from Help's position. The destructor,
 * closeEvent and FontItemGoing all call ReleasePreviewOnce, and its m_bReleased flag lets
 * ReleasePreview run at most once. FontItemGoing nulls m_pItem, which ShowProperties,
 * ReleasePreviewOnce and PrintActivePage check before they use the font.
 */
#include "properties/ui/WFontPropSheet.h"

#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "fontdata/FontItem.h"
#include "install/engine.h"
#include "printing/ui/WListPrinter.h"
#include "properties/ui/WCoveragePage.h"
#include "properties/ui/WFontPropPages.h"
#include "resources/dialogs.h"
#include "resources/resource.h"
#include "resources/strings.h"
#include "resources/ui/qtresources.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

WFontPropSheet::WFontPropSheet(const QString& caption, FontItem* item, QWidget* owner)
    : WProdSheet(caption, 0, {}, false, 0, owner, nullptr), m_pItem(item), m_nType(item->m_nType) {
    SetButtonMask(kSheetHelp);
    setObjectName(QStringLiteral("fontPropSheet"));
    {
        // The block limits the wait cursor's object to building the pages and opening the font.
        platform::WaitCursor wait(TheApp().Ui());
        m_pPage0 = new WPage0(this);
        m_pPage1 = new WPage1(this);
        m_pPage2 = new WPage2(this);
        m_pPage3 = new WPage3(this);
        m_pCoverage = new WCoveragePage(this);
        // Pages in tab order; pages beyond the original three follow Character Set.
        for (WPropertyPage* page :
             std::initializer_list<WPropertyPage*>{m_pPage0, m_pPage1, m_pPage2, m_pPage3, m_pCoverage})
            AddPage(page);
        m_strFontName = SheetFontName(*item);
        OpenSheetOnFont(*item);
    }
    // Registration comes only after the pages exist, so a FontItemGoing call can reach every page
    // pointer it uses.
    WatchFontItem(item, this);
    setModal(false);
    // With WA_DeleteOnClose, closing the sheet deletes it, which runs the destructor.
    setAttribute(Qt::WA_DeleteOnClose);
}

WFontPropSheet::~WFontPropSheet() {
    // Aborted before showing, or the owner went first: the preview install still goes.
    ReleasePreviewOnce();
    UnwatchFontItem(m_pItem, this);
}

QPixmap WFontPropSheet::TypeIcon() const {
    return LoadPicture(TypeIconId(m_nType));
}

bool WFontPropSheet::ShowProperties(QWidget* owner) {
    // A missing file asks Abort, Retry or Ignore. Only Abort stops here: Retry and Ignore both go
    // on to show the sheet without checking the file again.
    if (m_pItem && !PrepareSheetFile(*m_pItem)) {
        const int answer = TheApp().Ui().MessageBox(
            owner, LoadString(IDS_FONT_FILE_NOT_FOUND), LoadString(IDS_CAPTION_WARNING),
            platform::kMbAbortRetryIgnore | platform::kMbIconInformation);
        if (answer == platform::kIdAbort) {
            // The sheet was never shown, so it deletes itself, and the destructor still releases
            // the preview. The caller must not touch the sheet after false.
            delete this;
            return false;
        }
    }
    // The font went while the question was open: nothing is left to show.
    if (!m_pItem) {
        delete this;
        return false;
    }
    if (owner && parentWidget() != owner) setParent(owner, windowFlags());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowContextHelpButtonHint);
    show();
    return true;
}

void WFontPropSheet::OnCreate() {
    // The tabs take the size of the largest page template, the row of buttons goes below them.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const int margin = DialogUnitsToPixelsX(7, dpi);
    const QSize tabs = TabControl()->sizeHint().expandedTo(TabControl()->minimumSizeHint());
    TabControl()->setGeometry(margin, margin, tabs.width(), tabs.height());
    // Example: with 400×300 tabs, a 10-pixel margin and a 20-pixel button height, the window is
    // 420 wide and 300+30+20 = 350 tall. That leaves margins above the tabs, between tabs and
    // buttons, and below the buttons.
    resize(tabs.width() + 2 * margin, tabs.height() + 3 * margin + DialogUnitsToPixelsY(14, dpi));
    LayoutButtons();
    WProdSheet::OnCreate();
    // Centres the sheet on its owner's frame.
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
    // The first child button that reads "&Help" gives the row its place.
    QPushButton* help = nullptr;
    // Help is found by its loaded caption among direct child buttons. Without it, no Print or
    // Close button is made and both accessors stay null.
    for (QPushButton* b : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->text() == FromAnsi(LoadString(IDS_HELP_BUTTON))) {
            help = b;
            break;
        }
    if (!help) return;
    const QRect h = help->geometry();
    // Help's rectangle, as left, top, right and bottom, and the sheet's size give the rectangles
    // for Print and Close.
    const SheetButtonRow row =
        PlaceSheetButtons(ScreenRect{h.left(), h.top(), h.left() + h.width(), h.top() + h.height()},
                          ScreenRect{0, 0, width(), height()});
    m_pPrint = MakeButton(IDS_PRINT_BUTTON, IDC_PROP_PRINT, row.print);
    m_pClose = MakeButton(IDS_CLOSE_BUTTON, IDC_PROP_CLOSE, row.close);
}

QPushButton* WFontPropSheet::MakeButton(unsigned textId, unsigned controlId, const ScreenRect& where) {
    auto* button = new QPushButton(FromAnsi(LoadString(textId)), this);
    button->setProperty("controlId", controlId);
    button->setObjectName(QStringLiteral("ctl%1").arg(controlId));
    button->setGeometry(where.left, where.top, where.right - where.left, where.bottom - where.top);
    button->setFont(FamilyDialogFont());
    // Clicks go through OnCommand with the control id, so these buttons share one dispatch with
    // the other commands.
    connect(button, &QPushButton::clicked, this, [this, controlId] { OnCommand(controlId); });
    button->show();
    return button;
}

bool WFontPropSheet::OnCommand(unsigned id) {
    switch (id) {
    case IDC_PROP_CLOSE:
    // Close and Cancel both go through close(), so closeEvent releases the preview.
    case IDCANCEL_BUTTON:
        close();
        return true;
    case IDC_PROP_PRINT:
        PrintActivePage();
        return true;
    default:
        return WProdSheet::OnCommand(id);
    }
}

void WFontPropSheet::closeEvent(QCloseEvent* event) {
    ReleasePreviewOnce();
    event->accept();
}

// Routing reject through close keeps Escape from skipping closeEvent.
void WFontPropSheet::reject() {
    close();
}

void WFontPropSheet::ReleasePreviewOnce() {
    // Does nothing after the first release or once the item is gone. FontItemGoing calls it before
    // nulling m_pItem, so the release still sees the font.
    if (m_bReleased || !m_pItem) return;
    m_bReleased = true;
    ReleasePreview(*m_pItem);
}

void WFontPropSheet::FontItemGoing(FontItem& item) {
    // Notices about other items are ignored.
    if (&item != m_pItem) return;
    ReleasePreviewOnce();
    // Each page that holds the item lets go of it here, before m_pItem is nulled.
    m_pPage0->ForgetItem();
    m_pPage2->ForgetItem();
    m_pPage3->ForgetItem();
    m_pItem = nullptr;
    // Deleted later: the sheet may be inside one of its own handlers (a message box, the print
    // dialog) while a list deletes the font.
    hide();
    deleteLater();
}

void WFontPropSheet::PrintActivePage() {
    WPropertyPage* page = GetActivePage();
    if (!page || !m_pItem) return;
    // A copy: a list may delete the font while the print dialog is open.
    const FontItem item = *m_pItem;
    // Each page prints in its own way; an active page not listed here prints nothing.
    if (page == m_pPage0) {
        WSamplePrinter printer(this);
        printing::PrintSample(printer, item, m_pPage0->PointSize(), IDS_SAMPLE_TEXT,
                              m_pPage0->SampleInstance());
    } else if (page == m_pPage1) {
        std::vector<std::string> lines;
        // The printer takes ANSI strings, so each QString line is converted.
        for (const QString& line : m_pPage1->Lines()) lines.push_back(ToAnsi(line));
        WListPrinter printer(this);
        printing::PrintInfoLines(printer, lines);
    } else if (page == m_pPage2) {
        // The table always uses 18 points, whatever the Sample page shows.
        WSamplePrinter printer(this);
        printing::PrintCharacterTable(printer, item, 18);
    } else if (page == m_pPage3) {
        WSamplePrinter printer(this);
        printing::PrintWaterfall(printer, item, WaterfallSizes(), m_pPage3->Text());
    } else if (page == m_pCoverage) {
        std::vector<std::string> lines;
        for (const QString& line : m_pCoverage->Lines()) lines.push_back(ToAnsi(line));
        WListPrinter printer(this);
        printing::PrintCoverageLines(printer, item, lines);
    }
}
