#pragma once
// Installing and uninstalling one font, permanently or temporarily, and the checks and file copy that
// every batch of installs shares.
#include "fontdata/FontItem.h"
#include "platform/ui.h"

#include <cstdint>
#include <string>
#include <vector>

// A selection of fonts owned elsewhere (pane rows, the drag list, a group being installed).
using FontSelection = std::vector<FontItem*>;

// Activates the font until Windows restarts; with copyToTempFont its file(s) are first copied into the
// TempFont folder. A font without a file path counts as installed without anything being activated.
int InstallTemporary(FontItem& item, int copyToTempFont);
// Registers the font (Fonts registry value or "ATM.INI" entry) and activates it.
int InstallPermanent(FontItem& item);
// Deactivates the font; a TrueType file added several times is removed until none is left.
int UninstallTemporary(FontItem& item);
// Unregisters and deactivates the font. Never deletes a font file.
int UninstallPermanent(FontItem& item);

// Copies a file, asking before it replaces one while warnings are on. Answering No keeps the existing
// target, which then counts as the copy.
int CopyFileWithPrompt(const std::string& source, const std::string& target);

// The missing-file check and, on Windows NT, the Type 1 filter, both only while warnings are on.
// 1 go on, 0 stop (the selection is then empty). Fonts taken out of a list are deleted; fonts taken
// out of a FontSelection only leave the selection.
int ValidateSelection(FontList& selection);
int ValidateSelection(FontSelection& selection);

// Sets and returns m_bRemote: the file, or its original, lies on a removable, network, CD-ROM or RAM
// drive. The drive types are asked once per run (the application's remote-drive cache).
int TestRemote(FontItem& item);
int AnyRemote(const FontList& selection);
int AnyRemote(const FontSelection& selection);

// One font of a group installed permanently (copy 1: its file is copied into the Fonts folder first);
// a copy of it joins m_permList. The group's item keeps the new paths. No font-change notice.
int InstallGroupFontPermanent(FontItem& item, int copy);
// One font of a group installed temporarily with copying, recorded in "FGP_Temp.tmp"; a copy of it
// joins m_tempList. No font-change notice.
int InstallGroupFontTemporary(FontItem& item);

// A temporary install with copying and its record in "FGP_Temp.tmp", made under the image lock, so
// that no other program tidying TempFont sees the copy before the font is active and recorded. The
// record is written only when the install succeeded.
int InstallTemporaryRecorded(FontItem& item);

// The active file that provides a TrueType font of the item's full name, when it is not the item's own
// file nor the TempFont copy it would get; empty when there is none.
std::string OtherFileOfSameName(const FontItem& item);
// Two files of one full name are never active together: 0 when another file provides the font (with a
// notice naming the font and that file, while warnings are on), else 1.
int NoticeSameNameInstalled(const FontItem& item, platform::WindowHandle owner);

// An activation made only so that a window can draw a font: the sheet's preview, a page's face
// lookup. Made as InstallTemporary without copying; dropping it undoes exactly that activation and
// no other install of the font: one add of the TrueType file, or, for a Type 1 font, the service's
// record once the last such activation of that name and style goes. A Type 1 font that was active
// already (installed by other means) is neither added nor removed.
struct DrawingActivation {
    std::string trueTypePath; // the TrueType file added once
    std::string type1Name;    // the Type 1 name and style held; empty for none
    uint16_t type1Style = 0;
    bool Holds() const { return !trueTypePath.empty() || !type1Name.empty(); }
};
DrawingActivation ActivateForDrawing(FontItem& item);
// Undoes the activation and empties it, so that a second call does nothing.
void DropDrawingActivation(DrawingActivation& activation);

// Counted preview install for the Font Properties sheet: a font that is not active is installed
// temporarily without copying while at least one sheet shows it. As many releases as acquires leave
// the font as it was, whatever the pane set m_bInstalled to before each sheet.
void AcquirePreview(FontItem& item);
void ReleasePreview(FontItem& item);
