/*
 * Decides the Font Properties sheet's behaviour without a window. Most functions depend only on
 * their arguments; the others read or update the FontItem or consult the application's lists.
 * OpenSheetOnFont runs at construction and PrepareSheetFile before the window shows. LookUpFace
 * pairs with UndoFaceLookupInstall, and the returned record carries the activation from one to the
 * other. One size list feeds ParseSampleSize, MatchSizeEntry and WaterfallSizes, and the instance
 * names and coordinates share one numbering, with the default at entry 0.
 */
#include "properties/propsheetlogic.h"

#include "app/WFontMgrApp.h"
#include "fontdata/type1.h"
#include "groups/FontGroup.h"
#include "install/engine.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/text.h"
#include "properties/infolines.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

std::string SheetFontName(const FontItem& item) {
    // substr returns a shorter name whole.
    return item.m_strFullName.substr(0, kSheetFontNameMax);
}

unsigned TypeIconId(FontType type) {
    return type == FT_TRUETYPE ? 146 : 147;
}

void OpenSheetOnFont(FontItem& item) {
    // Only TrueType and Type 1 have details to read, but every type still takes the preview.
    if (item.m_nType == FT_TRUETYPE)
        item.EnsureTrueTypeInfo();
    else if (item.m_nType == FT_TYPE1)
        item.ReadPfmInfo();
    AcquirePreview(item);
}

int PrepareSheetFile(FontItem& item) {
    if (item.m_strFilePath.empty()) {
        item.m_strFilePath = item.m_strOriginalPath;
        // Only the TrueType details are read again here; a Type 1 item keeps what construction
        // read.
        if (!item.m_strFilePath.empty() && item.m_nType == FT_TRUETYPE) item.EnsureTrueTypeInfo();
    }
    // 1 needs both a path and a file at it; a path still empty after the fallback gives 0 without
    // checking any file.
    return !item.m_strFilePath.empty() && platform::FileExists(item.m_strFilePath) ? 1 : 0;
}

bool FontStillHeld(const FontItem* item) {
    if (!item) return false;
    WFontMgrApp& app = TheApp();
    // Compares by address, so the item counts as held only if that very object is in a list, not
    // an equal font. Lists not yet made are skipped.
    for (const auto* list :
         {app.m_permList.get(), app.m_tempList.get(), app.m_sourceList.get(), app.m_clipboard.get()})
        if (list && list->Find(item) != FontList::npos) return true;
    if (app.m_groupList)
        for (const FontGroup* group : *app.m_groupList)
            if (group->m_pFonts && group->m_pFonts->Find(item) != FontList::npos) return true;
    return false;
}

std::vector<int> WaterfallSizes() {
    std::vector<int> sizes;
    // Parsed from the Sample page's own strings, so both pages offer the same 15 sizes in the same
    // order.
    for (const std::string& size : SampleSizes()) sizes.push_back(ParseSampleSize(size));
    return sizes;
}

std::string WaterfallText(const std::string& remembered) {
    // An empty remembered text gives the sample sentence; a longer one is cut to 259 characters.
    return remembered.empty() ? LoadString(IDS_SAMPLE_TEXT) : remembered.substr(0, kWaterfallTextMax);
}

unsigned PageHelpContext(int pageIndex) {
    // Index 4 has a context too, 33450; any index outside 0 to 4 gives 0.
    static const unsigned kContexts[] = {31, 36, 40, 33320, 33450};
    return pageIndex >= 0 && pageIndex < static_cast<int>(std::size(kContexts)) ? kContexts[pageIndex] : 0;
}

SheetButtonRow PlaceSheetButtons(const ScreenRect& help, const ScreenRect& sheet) {
    // Example: Help at left 500 and right 575, with the sheet's right edge at 585, gives a gap of
    // 10 and a width of 75. Close then starts at 500 - 10 - 75 = 415 and Print at 500 - 20 - 150 =
    // 330, each at Help's top and height.
    const int gap = sheet.right - help.right;
    const int w = help.right - help.left, h = help.bottom - help.top;
    const int printLeft = help.left - 2 * gap - 2 * w, closeLeft = help.left - gap - w;
    return SheetButtonRow{{printLeft, help.top, printLeft + w, help.top + h},
                          {closeLeft, help.top, closeLeft + w, help.top + h}};
}

const std::vector<std::string>& SampleSizes() {
    static const std::vector<std::string> sizes = {"6",  "8",  "10", "12", "14", "16", "18", "20",
                                                   "22", "24", "26", "28", "36", "48", "72"};
    return sizes;
}

int SampleHeight(int dpi, int points) {
    // At 96 dpi, 12 points give -(96 * 12 / 72) = -16; the negative value asks for the em height
    // rather than the cell height.
    return -static_cast<int>(static_cast<double>(dpi) * points / 72.0);
}

int ParseSampleSize(const std::string& text) {
    // Leading blanks are skipped and at most six digits are read. So "  14pt" gives 14, "1234567"
    // gives 123456 (staying within int) and "abc" gives 18. "0" gives 0, since a digit was read.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 6; ++i, ++digits)
        value = value * 10 + (text[i] - '0');
    return digits ? static_cast<int>(value) : 18;
}

int MatchSizeEntry(const std::string& text) {
    // Characters beyond the 31st take no part in the comparison, and an empty text matches no
    // entry.
    const std::string cut = text.substr(0, 31);
    if (cut.empty()) return -1;
    const auto& sizes = SampleSizes();
    for (size_t i = 0; i < sizes.size(); ++i)
        if (platform::EqualNoCase(sizes[i], cut)) return static_cast<int>(i);
    return -1;
}

int ScaleSampleWidth(int width, int previousPoints, int newPoints) {
    // A previous size of 0 or less would divide by zero, so the width is returned unchanged.
    if (width == 0 || previousPoints <= 0) return width;
    const double scaled = static_cast<double>(width) * newPoints / previousPoints;
    // Rounds half away from zero: width 100 going from 12 to 18 points gives 150, and 5 going from
    // 12 to 9 gives 3.75, which becomes 4.
    return static_cast<int>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

std::vector<std::string> SampleInstanceNames(const FontItem& item) {
    if (item.m_axes.empty() || item.m_instances.empty()) return {};
    // Entry 0 is always the default, so the font's instance i is entry i + 1, the numbering that
    // SampleInstanceCoordinates undoes.
    std::vector<std::string> names{LoadString(IDS_SAMPLE_DEFAULT_INSTANCE)};
    for (const FontInstance& instance : item.m_instances)
        names.push_back(instance.name.empty() ? InstanceCoordinates(item, instance) : instance.name);
    return names;
}

std::vector<double> SampleInstanceCoordinates(const FontItem& item, int entry) {
    if (item.m_axes.empty() || entry < 1 || static_cast<size_t>(entry) > item.m_instances.size()) return {};
    return item.m_instances[static_cast<size_t>(entry) - 1].coordinates;
}

int InstanceChoiceLeft(int nameLeft, int nameMin, int gap, int left, int right, int wanted) {
    const int leftmost = nameLeft + nameMin + gap;
    // Example: nameLeft 10, nameMin 100 and gap 8 make 118 the leftmost start. With right 400 and
    // wanted 200 the choice starts at 200 unless `left` is smaller, and a wanted width of 350 is
    // held at 118.
    return std::min(left, std::max(right - wanted, leftmost));
}

platform::LOGFONTA PageLogFont(const FontItem& item) {
    platform::LOGFONTA lf = item.m_logFont.elfLogFont;
    // Clearing first and copying at most 31 bytes leaves the face name terminated even when the
    // family name is longer.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, item.m_strFamilyName.data(),
                std::min(item.m_strFamilyName.size(), sizeof lf.lfFaceName - 1));
    return lf;
}

FaceLookupInstall LookUpFace(FontItem& item) {
    FaceLookupInstall own;
    WFontMgrApp& app = TheApp();
    // A font listed by full name in either installed list is expected to be active already, so no
    // temporary install is made for it.
    const bool listed = (app.m_permList && FindFontByFullName(*app.m_permList, item.m_strFullName)) ||
                        (app.m_tempList && FindFontByFullName(*app.m_tempList, item.m_strFullName));
    if (!listed) {
        // A failure is not reported: the lookup goes on.
        own.activation = ActivateForDrawing(item);
        own.ownInstall = 1;
    }
    platform::LOGFONTA filter{};
    std::memcpy(filter.lfFaceName, item.m_strFamilyName.data(),
                std::min(item.m_strFamilyName.size(), sizeof filter.lfFaceName - 1));
    filter.lfCharSet = platform::kAnsiCharset;
    filter.lfPitchAndFamily = 0;
    const std::string fullName = item.m_strFullName;
    // The callback returns 1 to keep enumerating, so when several faces match, the last match's
    // records stay on the item.
    platform::EnumFontFamiliesEx(
        filter, [&](const platform::ENUMLOGFONTA& elf, const platform::NEWTEXTMETRICA& tm, uint32_t) {
            // strnlen bounds the read to the array, since the full name need not be terminated
            // within it.
            const std::string faceFull(elf.elfFullName, strnlen(elf.elfFullName, sizeof elf.elfFullName));
            if (faceFull == fullName) {
                item.SetFromEnumLogFont(elf);
                item.SetFromTextMetric(tm);
            }
            return 1;
        });
    // Type 1 faces are not in the table's enumeration: their own .PFM gives the records instead.
    if (item.m_nType == FT_TYPE1 && (!item.m_bHasLogFont || !item.m_bHasTextMetric)) ReadPfmMetrics(item);
    return own;
}

void UndoFaceLookupInstall(FaceLookupInstall& install) {
    DropDrawingActivation(install.activation);
    install.ownInstall = 0;
}

std::vector<std::string> WrapText(const std::string& text, int width,
                                  const std::function<int(const std::string&)>& advance) {
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        // Words are split at single blanks; a run of blanks gives empty words, which are skipped,
        // so the run collapses to one blank.
        const size_t end = text.find(' ', i);
        const std::string word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? text.size() : end + 1;
        if (word.empty()) continue;
        const std::string candidate = line.empty() ? word : line + ' ' + word;
        // The first word on a line is taken however wide it is, which is how an over-wide word
        // gets a line of its own. Example: "aa bb cc" with room for two words gives "aa bb" and
        // "cc".
        if (line.empty() || advance(candidate) <= width) {
            line = candidate;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

CharGridSetup PrepareCharGrid(FontItem& item) {
    CharGridSetup setup;
    setup.cellFont = PageLogFont(item);
    const int height = item.m_textMetric.tmHeight, widest = item.m_textMetric.tmMaxCharWidth;
    const int larger = std::max(height, widest);
    if (larger > 0) {
        // Example: a height of 25 and a widest character of 20 give s = 2, doubling the cell
        // font's width and height.
        const double s = 50.0 / larger;
        setup.cellFont.lfWidth = static_cast<int32_t>(s * setup.cellFont.lfWidth + 0.5);
        setup.cellFont.lfHeight = static_cast<int32_t>(s * setup.cellFont.lfHeight + 0.5);
    }
    if (item.m_textMetric.tmFirstChar < 33) item.m_textMetric.tmFirstChar = 33;
    // A last code of 0 becomes 255, and the cell font is doubled once more on top of the scaling
    // above.
    if (item.m_textMetric.tmLastChar == 0) {
        item.m_textMetric.tmLastChar = 255;
        setup.cellFont.lfWidth *= 2;
        setup.cellFont.lfHeight *= 2;
    }
    setup.firstCode = item.m_textMetric.tmFirstChar;
    setup.lastCode = item.m_textMetric.tmLastChar;
    // A last code below the first would give no characters, not a negative count.
    setup.count = std::max(setup.lastCode - setup.firstCode + 1, 0);
    if (setup.cellFont.lfCharSet != platform::kSymbolCharset)
        setup.cellFont.lfCharSet = platform::kAnsiCharset;
    return setup;
}

std::string CharacterName(int code) {
    if (code == 32) return "space";
    static const int kNone[] = {127, 128, 129, 141, 142, 143, 144, 157, 158, 160};
    if (std::find(std::begin(kNone), std::end(kNone), code) != std::end(kNone)) return "none";
    // Any other code is cut to its low byte and returned as that single Windows-1252 byte.
    return std::string(1, static_cast<char>(code & 0xFF));
}

std::string CharacterNameLabel(int code) {
    return " Character Name: " + CharacterName(code);
}

std::string AnsiCodeLabel(int code) {
    // The code in decimal after a leading 0: 65 gives "ANSI Code: 065", and 200 gives "ANSI Code:
    // 0200".
    return "ANSI Code: 0" + std::to_string(code);
}

std::string EmptyCharacterNameLabel() {
    return " Character Name: nothing";
}

std::string EmptyAnsiCodeLabel() {
    return "ANSI Code: 00";
}
