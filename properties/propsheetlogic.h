#pragma once
// What the Font Properties sheet and its Sample and Character Set pages decide, without a window:
// the name and icon the sheet shows, where its own buttons go, the preview install, the face lookup,
// the sample sizes and the character grid's font and labels.
#include "fontdata/FontItem.h"
#include "install/engine.h"

#include <functional>
#include <string>
#include <vector>

// Longer names are cut so that they never overrun what the sheet keeps.
constexpr size_t kSheetFontNameMax = 47;
constexpr size_t kPageFontNameMax = 128;
std::string SheetFontName(const FontItem& item);
// 146 for TrueType, 147 for every other type.
unsigned TypeIconId(FontType type);

// Construction: reads the font's details and takes the preview install.
void OpenSheetOnFont(FontItem& item);
// Before the window shows: an empty file path falls back to the original path (reading the TrueType
// details that construction could not read); 1 when the file is there.
int PrepareSheetFile(FontItem& item);

// Whether one of the application's lists (or a group) still holds the item. A sheet points at a font
// that a pane's list owns, and the lists are rebuilt while sheets stay open: a font that has gone
// is not touched again.
bool FontStillHeld(const FontItem* item);

// The help context of the page at an index (Sample 31, Info 36, Character Set 40, Waterfall 33320);
// 0 for none.
unsigned PageHelpContext(int pageIndex);

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenRect&) const = default;
};
// Print and Close to the left of Help, spaced by Help's distance from the sheet's right edge.
struct SheetButtonRow {
    ScreenRect print, close;
};
SheetButtonRow PlaceSheetButtons(const ScreenRect& help, const ScreenRect& sheet);

// The Sample page's sizes in list order, and the entry selected when it opens (18).
const std::vector<std::string>& SampleSizes();
constexpr int kDefaultSizeIndex = 6;
// The Waterfall page's sizes: every size of the Sample page, in points.
std::vector<int> WaterfallSizes();
// The Waterfall page's text: the user's own, else the sample sentence.
std::string WaterfallText(const std::string& remembered);
constexpr size_t kWaterfallTextMax = 259;
// -(dpi * points / 72), truncated toward zero.
int SampleHeight(int dpi, int points);
// The leading decimal digits; a text without any gives the default 18.
int ParseSampleSize(const std::string& text);
// The list entry that the edited text names exactly (first 31 characters, case ignored), or -1.
int MatchSizeEntry(const std::string& text);
// The width scaled by the new size over the previous one, rounded; 0 stays 0.
int ScaleSampleWidth(int width, int previousPoints, int newPoints);

// The Sample page's choice of instance for a variable font: the font's default first, then each
// named instance by its name (by its values when it has none). Empty for every other font, which
// gets no choice.
std::vector<std::string> SampleInstanceNames(const FontItem& item);
// What an entry of that choice draws: the instance's value per axis; none for the default (entry 0)
// and for an entry the font does not have.
std::vector<double> SampleInstanceCoordinates(const FontItem& item, int entry);

// Where the choice of instance begins in the page's header: it keeps its right edge (`right`, one
// past its last pixel) and grows leftward from `left` to the `wanted` width of its longest name, as
// far as the name field (from `nameLeft`) keeps `nameMin` pixels and a `gap` before it.
int InstanceChoiceLeft(int nameLeft, int nameMin, int gap, int left, int right, int wanted);

// A copy of the item's logical font with the family name as face name (cut to 31 characters).
platform::LOGFONTA PageLogFont(const FontItem& item);

// What the face lookup installed itself, to be undone when its page goes.
struct FaceLookupInstall {
    int ownInstall = 0;           // the lookup installed the font temporarily
    DrawingActivation activation; // exactly what that install activated
};
// Looks the item's face up among the active faces of its family, installing the font temporarily
// first when neither installed list holds it. The last face with the exact full name gives the item
// its logical font and text metrics; a Type 1 font that still lacks them takes them from its .PFM.
FaceLookupInstall LookUpFace(FontItem& item);
// Undoes exactly the lookup's own install, leaving the installs of other sheets and pages and of the
// user as they are; needs no item, so it also runs after the item went. A second call does nothing.
void UndoFaceLookupInstall(FaceLookupInstall& install);

// Word wrapping of the sample: the lines of `text`, broken at blanks, each not wider than `width`
// by `advance` (a word that is wider on its own gets a line of its own).
std::vector<std::string> WrapText(const std::string& text, int width,
                                  const std::function<int(const std::string&)>& advance);

// The Character Set page.
struct CharGridSetup {
    platform::LOGFONTA cellFont{};
    int firstCode = 33;
    int lastCode = 255;
    int count = 0;
};
// The cell font scaled so that the larger of cell height and widest character is 50 pixels, the
// first code raised to 33 and a last code of 0 made 255 (both written into the item), the character
// set kept only when it is the symbol set.
CharGridSetup PrepareCharGrid(FontItem& item);
// "space", "none" for the codes without a visible character, otherwise the character itself.
std::string CharacterName(int code);
std::string CharacterNameLabel(int code);
std::string AnsiCodeLabel(int code);
// What the labels show before a character is marked, and when no item is current.
std::string EmptyCharacterNameLabel();
std::string EmptyAnsiCodeLabel();
