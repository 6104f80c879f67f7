#pragma once
// What an sfnt font is made of, in words: its outlines and what holds its tables.
#include "fontdata/FontItem.h"

#include <string>
#include <vector>

// The outlines first ("TrueType outlines" or "OpenType PostScript outlines"), then the container
// when it is not a plain file (a face of a collection, a web font); from the facts the reader left
// in the item.
std::vector<std::string> FlavourParts(const FontItem& item);
// The parts joined with ", ".
std::string FlavourText(const FontItem& item);
