#pragma once
// typestow-info commands on fonts: "font PATH", "coverage PATH" and "installed".
#include <string>
#include <vector>

// A .ttf or .pfm file, given as a host path or as a Windows path of the image under `root`: prints
// the Info lines of the font, one per output line.
int InfoFontCommand(const std::string& root, const std::vector<std::string>& args);
// The installed fonts of the image after a refresh: "P" or "T", "TTF" or "ATM", the full name and the
// file path, tab-separated; the permanent list first, each list in display order.
int InfoInstalledCommand(const std::vector<std::string>& args);
// The fonts that Find keeps in the four panes: "S", "P", "T" or "G:" and the group's name, then
// "TTF", "ATM" or "Other", the full name and the file path, tab-separated; the panes in that order.
int InfoFindCommand(const std::vector<std::string>& args);
// The Unicode blocks a font file's character map touches: name, characters covered and the block's
// size, tab-separated, in code order. A collection's face is chosen with "PATH#N".
int InfoCoverageCommand(const std::string& root, const std::vector<std::string>& args);
// Every full name that more than one installed file provides (and, with FOLDER, a folder's fonts):
// one line per file, as DuplicateLines gives them.
int InfoDuplicatesCommand(const std::vector<std::string>& args);
