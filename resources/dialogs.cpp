/*
 * Builds every dialog template of the program once, as data in dialog units, finds templates and
 * their controls by number, and converts dialog units to pixels. MakeTemplates fills a vector of
 * DialogTemplate, each holding a caption, a size, a menu, a font, a style and its controls made by
 * Ctl. FindDialogTemplate keeps that vector in a function-local static built on its first call and
 * hands out pointers into it; DialogTemplate::Item then finds a control inside one template.
 * DialogUnitsToPixelsX and DialogUnitsToPixelsY scale by the font's base units and the dpi,
 * rounding through MulDivRound, and DialogItemPixels applies them to each of an item's four
 * fields.
 */
#include "resources/dialogs.h"

#include "resources/resource.h"

#include <cstdlib>

namespace {

// Arguments follow the field order of DialogItem; style defaults to 0, so a control given no style
// gets neither a border nor a tab stop.
DialogItem Ctl(unsigned id, ControlKind kind, const char* text, int x, int y, int cx, int cy,
               unsigned style = 0) {
    return DialogItem{id, kind, text, x, y, cx, cy, style};
}

// Panes get a border and a tab stop; each item ORs its list or tree mode bits onto this.
constexpr unsigned kPane = kStyleBorder | kStyleTabStop;
// Buttons carry only a tab stop; the default push button is chosen by ControlKind, not by a style
// bit.
constexpr unsigned kButton = kStyleTabStop;

// Lookup is by id, not by position, so the order of templates only matters if two shared an id,
// when FindDialogTemplate would return the first.
std::vector<DialogTemplate> MakeTemplates() {
    std::vector<DialogTemplate> t;
    using K = ControlKind;
    // Resizable main window with menu IDR_MAINMENU and four panes in a two-by-two grid: left
    // column at x 5, right at x 212, each 200 wide and 95 high. Each pane sits under a 17-high
    // group box, with its caption static 2 units right and 5 down inside that box, e.g. the Source
    // frame spans y 0 to 17 and its pane starts at y 17.
    t.push_back(DialogTemplate{
        IDD_FONTMGR,
        "Kelvra TYPESTOW",
        418,
        257,
        IDR_MAINMENU,
        "MS Sans Serif",
        8,
        kDialogSysMenu | kDialogMinimizeBox | kDialogMaximizeBox | kDialogSizingBorder,
        {
            Ctl(IDC_SOURCE_FRAME, K::GroupBox, "", 5, 0, 200, 17),
            Ctl(IDC_SOURCE_CAPTION, K::Static, "", 7, 5, 196, 8),
            Ctl(IDC_SOURCE_PANE, K::ListView, "", 5, 17, 200, 95, kPane | kListIconMode),
            Ctl(IDC_PERM_FRAME, K::GroupBox, "", 212, 0, 200, 17),
            Ctl(IDC_PERM_CAPTION, K::Static, " Permanently Installed", 214, 5, 196, 8),
            Ctl(IDC_PERM_PANE, K::ListView, "", 212, 17, 200, 95, kPane | kListListMode | kListAutoArrange),
            Ctl(IDC_GROUPS_FRAME, K::GroupBox, "", 5, 115, 200, 17),
            Ctl(IDC_GROUPS_CAPTION, K::Static, " Groups", 7, 120, 196, 8),
            Ctl(IDC_GROUPS_PANE, K::TreeView, "", 5, 132, 200, 95,
                kPane | kTreeHasButtons | kTreeHasLines | kTreeLinesAtRoot | kTreeEditLabels),
            Ctl(IDC_TEMP_FRAME, K::GroupBox, "", 212, 115, 200, 17),
            Ctl(IDC_TEMP_CAPTION, K::Static, " Temporarily Installed", 214, 120, 196, 8),
            Ctl(IDC_TEMP_PANE, K::ListView, "", 212, 132, 200, 95, kPane | kListListMode | kListAutoArrange),
            Ctl(IDC_STATUS_FRAME, K::GroupBox, "", 5, 236, 235, 14),
            Ctl(IDC_STATUS, K::Static, "", 10, 236, 195, 9),
            Ctl(IDC_BROWSE, K::PushButton, "&Browse", 247, 236, 50, 14, kButton),
            Ctl(IDC_CLOSE, K::PushButton, "Close", 303, 236, 50, 14, kButton),
            Ctl(IDC_HELP_BUTTON, K::PushButton, "&Help", 359, 236, 50, 14, kButton),
        }});
    // The first radio button carries kStyleGroup and so does the OK button, which starts the next
    // group, so the three radio buttons between them form one group.
    t.push_back(
        DialogTemplate{IDD_GROUP_ICON_TYPE,
                       "Group Icon Type",
                       190,
                       98,
                       0,
                       "MS Sans Serif",
                       8,
                       kDialogSysMenu | kDialogModalFrame,
                       {
                           Ctl(IDC_STATIC_ANY, K::GroupBox, "Type", 35, 10, 120, 55),
                           Ctl(IDC_ICON_ASK, K::RadioButton, "Ask before Installing", 48, 20, 95, 9,
                               kStyleGroup | kStyleTabStop),
                           Ctl(IDC_ICON_PERMANENT, K::RadioButton, "Install Permanently", 48, 35, 95, 9),
                           Ctl(IDC_ICON_TEMPORARY, K::RadioButton, "Install Temporarily", 48, 50, 95, 9),
                           Ctl(IDOK_BUTTON, K::DefPushButton, "OK", 14, 77, 50, 14, kButton | kStyleGroup),
                           Ctl(IDCANCEL_BUTTON, K::PushButton, "Cancel", 70, 77, 50, 14, kButton),
                           Ctl(ID_HELP, K::PushButton, "&Help", 126, 77, 50, 14, kButton),
                       }});
    // A header-less report list of the group's fonts; Add Temp, not Launch, is the default push
    // button.
    t.push_back(DialogTemplate{IDD_INSTALL_GROUP,
                               "Install Font Group",
                               308,
                               138,
                               0,
                               "MS Sans Serif",
                               8,
                               kDialogSysMenu | kDialogModalFrame,
                               {
                                   Ctl(IDC_STATIC_ANY, K::GroupBox, "", 14, 8, 278, 17),
                                   Ctl(IDC_GROUP_NAME, K::Static, "Fonts in Group : ", 19, 14, 218, 9),
                                   Ctl(IDC_GROUP_FONTS, K::ListView, "", 14, 25, 278, 80,
                                       kPane | kListReportMode | kListNoColumnHeader | kListAlignLeft),
                                   Ctl(IDC_LAUNCH, K::PushButton, "&Launch", 14, 115, 50, 14, kButton),
                                   Ctl(IDC_ADD_TEMP, K::DefPushButton, "Add &Temp", 71, 115, 50, 14, kButton),
                                   Ctl(IDC_ADD_PERM, K::PushButton, "Add &Perm", 128, 115, 50, 14, kButton),
                                   Ctl(IDCANCEL_BUTTON, K::PushButton, "Cancel", 185, 115, 50, 14, kButton),
                                   Ctl(ID_HELP, K::PushButton, "&Help", 242, 115, 50, 14, kButton),
                               }});
    // The Font Properties pages.
    t.push_back(DialogTemplate{IDD_SAMPLE_PAGE,
                               "Sample",
                               235,
                               200,
                               0,
                               "MS Sans Serif",
                               8,
                               0,
                               {
                                   Ctl(IDC_PROP_FONT_NAME, K::Static, "", 50, 10, 120, 20),
                                   // Before the size in tab order; shown for a variable font only, the name
                                   // field then ending before it.
                                   Ctl(IDC_SAMPLE_INSTANCE, K::ComboBox, "", 110, 8, 64, 105, kButton),
                                   Ctl(IDC_SAMPLE_SIZE, K::ComboBox, "", 177, 8, 30, 105, kButton),
                                   Ctl(IDC_STATIC_ANY, K::Static, "Points", 210, 10, 20, 7),
                                   Ctl(IDC_SAMPLE_AREA, K::BlackFrame, "", 8, 30, 220, 160),
                                   Ctl(IDC_TYPE_ICON, K::BlackFrame, "", 9, 6, 31, 20, kStaticHidden),
                                   Ctl(IDC_SAMPLE_MISSING, K::Static, "", 8, 191, 220, 8, kStaticHidden),
                               }});
    // Each Font Properties page has style 0, no menu, and shares two items: the font name static
    // 1017 at (50,10) sized 120 by 20, and the hidden black frame 1045 at (9,6) that only marks
    // where the type icon is drawn. Here the rest of the page is one bordered list box.
    t.push_back(DialogTemplate{IDD_INFO_PAGE,
                               "Info",
                               235,
                               200,
                               0,
                               "MS Sans Serif",
                               8,
                               0,
                               {
                                   Ctl(IDC_PROP_FONT_NAME, K::Static, "", 50, 10, 120, 20),
                                   Ctl(IDC_INFO_LIST, K::ListBox, "", 8, 30, 220, 160, kPane),
                                   Ctl(IDC_TYPE_ICON, K::BlackFrame, "", 9, 6, 31, 20, kStaticHidden),
                               }});
    // The grid is a Custom item, so its text names the registered window class to create rather
    // than a caption. The block combo at x 172 starts just right of the name field, which ends at
    // x 170.
    t.push_back(
        DialogTemplate{IDD_CHARSET_PAGE,
                       "Character Set",
                       235,
                       200,
                       0,
                       "MS Sans Serif",
                       8,
                       0,
                       {
                           Ctl(IDC_PROP_FONT_NAME, K::Static, "", 50, 10, 120, 20),
                           Ctl(IDC_CHAR_NAME, K::Static, " Character Name: none", 15, 180, 100, 8),
                           Ctl(IDC_CHAR_CODE, K::Static, "ANSI Code: 00", 133, 180, 95, 8, kStaticCenter),
                           Ctl(IDC_CHAR_GRID, K::Custom, "PTV60_GridPicker", 8, 30, 220, 164, kButton),
                           Ctl(IDC_CHAR_NAME_FRAME, K::GroupBox, "", 8, 180, 110, 17),
                           Ctl(IDC_CHAR_CODE_FRAME, K::GroupBox, "", 123, 180, 105, 17),
                           Ctl(IDC_TYPE_ICON, K::BlackFrame, "", 9, 6, 31, 20, kStaticHidden),
                           Ctl(IDC_CHAR_BLOCK, K::ComboBox, "", 172, 10, 56, 120, kButton),
                       }});
    // A text of one's own at every size of the Sample page.
    t.push_back(DialogTemplate{IDD_WATERFALL_PAGE,
                               "Waterfall",
                               235,
                               200,
                               0,
                               "MS Sans Serif",
                               8,
                               0,
                               {
                                   Ctl(IDC_PROP_FONT_NAME, K::Static, "", 50, 10, 120, 20),
                                   Ctl(IDC_WATERFALL_TEXT, K::Edit, "", 8, 30, 220, 12, kPane),
                                   Ctl(IDC_WATERFALL_AREA, K::BlackFrame, "", 8, 46, 220, 144),
                                   Ctl(IDC_TYPE_ICON, K::BlackFrame, "", 9, 6, 31, 20, kStaticHidden),
                               }});
    // Same layout as the Info page, with list id IDC_COVERAGE_LIST in place of IDC_INFO_LIST.
    t.push_back(DialogTemplate{IDD_COVERAGE_PAGE,
                               "Coverage",
                               235,
                               200,
                               0,
                               "MS Sans Serif",
                               8,
                               0,
                               {
                                   Ctl(IDC_PROP_FONT_NAME, K::Static, "", 50, 10, 120, 20),
                                   Ctl(IDC_COVERAGE_LIST, K::ListBox, "", 8, 30, 220, 160, kPane),
                                   Ctl(IDC_TYPE_ICON, K::BlackFrame, "", 9, 6, 31, 20, kStaticHidden),
                               }});
    // The list allows a single selection; Close uses the cancel id IDCANCEL_BUTTON and is the
    // default push button.
    t.push_back(DialogTemplate{
        IDD_DUPLICATES,
        "Duplicate Fonts",
        380,
        200,
        0,
        "MS Sans Serif",
        8,
        kDialogSysMenu | kDialogModalFrame,
        {
            Ctl(IDC_STATIC_ANY, K::Static, "Fonts that more than one file provides:", 7, 7, 250, 9),
            Ctl(IDC_DUP_LIST, K::ListView, "", 7, 18, 366, 150,
                kPane | kListReportMode | kListSingleSelection),
            Ctl(IDC_DUP_SOURCE, K::CheckBox, "Include the &Source folder", 7, 178, 120, 10, kButton),
            Ctl(IDC_DUP_UNINSTALL, K::PushButton, "&Uninstall", 155, 176, 50, 14, kButton),
            Ctl(IDC_DUP_DELETE, K::PushButton, "&Delete File", 211, 176, 50, 14, kButton),
            Ctl(IDCANCEL_BUTTON, K::DefPushButton, "Close", 267, 176, 50, 14, kButton),
            Ctl(ID_HELP, K::PushButton, "&Help", 323, 176, 50, 14, kButton),
        }});
    // Zero size and no items: this template only carries a font face and point size.
    t.push_back(DialogTemplate{IDD_EMPTY_FONT, "", 0, 0, 0, "MS Sans Serif", 8, 0, {}});
    // Returned by value once; FindDialogTemplate stores the result in its static.
    return t;
}

// MulDiv: the product over the divisor, halves away from zero.
int MulDivRound(long long value, long long num, long long den) {
    // The product is formed in 64 bits, and (2|p| + den) / (2·den) rounds |p|/den to nearest with
    // halves going up; the sign is put back afterwards. Example: 3 du at 120 dpi gives p = 3·720 =
    // 2160, den 384, q = 4704 / 768 = 6, rounding 5.625 to 6; p = 192 over den 384 (exactly 0.5)
    // gives 1. Requires den > 0, which every caller passes, and narrows the result to int.
    long long p = value * num;
    long long q = (std::llabs(p) * 2 + den) / (2 * den);
    return static_cast<int>(p < 0 ? -q : q);
}

} // namespace

// Linear scan in item order; the first item with the id wins, and nullptr means the template has
// no such control.
const DialogItem* DialogTemplate::Item(unsigned controlId) const {
    for (const auto& item : items)
        if (item.id == controlId) return &item;
    return nullptr;
}

// The static vector is built on the first call and never changed afterwards, so the returned
// pointers stay valid for the rest of the program.
const DialogTemplate* FindDialogTemplate(unsigned id) {
    static const std::vector<DialogTemplate> templates = MakeTemplates();
    for (const auto& t : templates)
        if (t.id == id) return &t;
    return nullptr;
}

// Horizontal base unit: 6 pixels per 4 dialog units at 96 dpi. Example: 50 du at 96 dpi is
// 50·576/384 = 75 pixels; at 120 dpi it is 50·720/384 = 93.75, rounded to 94.
int DialogUnitsToPixelsX(int du, int dpi) {
    return MulDivRound(du, 6LL * dpi, 4LL * 96);
}

// Vertical base unit: 13 pixels per 8 dialog units. Example: a 14-du button height at 96 dpi is
// 14·1248/768 = 22.75, rounded to 23 pixels.
int DialogUnitsToPixelsY(int du, int dpi) {
    return MulDivRound(du, 13LL * dpi, 8LL * 96);
}

// Since width is rounded apart from position, the pixel right edge can differ from converting the
// right edge itself. Example: x 3 and cx 3 at 96 dpi give 4.5→5 and 4.5→5, a right edge at 10,
// while 6 du converts to 9.
PixelRect DialogItemPixels(const DialogItem& item, int dpi) {
    return PixelRect{DialogUnitsToPixelsX(item.x, dpi), DialogUnitsToPixelsY(item.y, dpi),
                     DialogUnitsToPixelsX(item.cx, dpi), DialogUnitsToPixelsY(item.cy, dpi)};
}
