#pragma once
// Groups that travel with their fonts: a folder or a .zip holding the group file and a copy of each
// font file (a Type 1 font's .PFM and .PFB), the group file naming the copies; and, on reading, a
// group entry whose file is gone falling back to a file of that name beside the group file.
#include "groups/FontGroup.h"

#include <string>
#include <vector>

struct GroupExport {
    bool ok = false;
    std::string groupFile;          // the exported group file (inside the zip: its entry name)
    std::vector<std::string> files; // the copied font files' names, in group order
    std::string error;              // what went wrong, Windows-1252, when not ok
};

// Copies the group into `folder` (a Windows path; made when missing): "<group>.FGP" and the font
// files. Two fonts whose files share a name get distinct copies (NAME~2.TTF). A font file that
// cannot be read stops the export; nothing already in the folder is overwritten but files of the
// same name and contents.
GroupExport ExportGroupToFolder(const FontGroup& group, const std::string& folder);
// The same into one .zip file at `zipPath` (a Windows path), written whole or not at all; the group
// file names the copies as if the zip were unpacked beside itself.
GroupExport ExportGroupToZip(const FontGroup& group, const std::string& zipPath);

// For each entry of a group read from `groupPath` whose file does not exist, a file of the same name
// in the group file's folder takes its place (for a Type 1 font, its .PFM). Only the name of the
// stored path is used, so the look never leaves that folder.
void UseCopiesBesideGroupFile(FontGroup& group, const std::string& groupPath);
