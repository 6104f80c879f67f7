#pragma once
// Names of TrueType registrations in the Fonts key: full name + " (TrueType)" for every sfnt file
// (OpenType ones too, as the system's own installer writes them); a collection is one value joining
// the full names of its faces with " & ". Other installers write " (OpenType)", which is read too.
#include "fontdata/FontItem.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kTrueTypeSuffix = " (TrueType)";
inline constexpr std::string_view kOpenTypeSuffix = " (OpenType)";

// The value name that registers the item's file: for a file of several faces, all of them joined.
std::string RegistryNameOf(const FontItem& item);
// The full names of every face of a collection file, in face order; empty for a file of one face or
// one that cannot be read.
std::vector<std::string> CollectionFaceNames(const std::string& path);
// "A & B & C" -> A, B, C.
std::vector<std::string> SplitCollectionName(std::string_view faces);
