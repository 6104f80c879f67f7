/*
 * Builds a font's flavour description from fields a reader has already set on the FontItem:
 * FlavourParts picks localized strings for the outline kind and, when present, the container, and
 * FlavourText joins them.
 */
#include "fontdata/flavour.h"

#include "resources/strings.h"

std::vector<std::string> FlavourParts(const FontItem& item) {
    std::vector<std::string> parts;
    parts.push_back(LoadString(item.m_bPostScriptOutlines ? IDS_FLAVOUR_POSTSCRIPT : IDS_FLAVOUR_TRUETYPE));
    // The stored face index counts from zero but is shown counting from one, so face index 0 of a
    // three-face collection is formatted with "1" and "3".
    if (item.m_nContainer == FC_COLLECTION)
        parts.push_back(FormatString(IDS_FLAVOUR_COLLECTION, {std::to_string(item.m_nFaceIndex + 1),
                                                              std::to_string(item.m_nFaceCount)}));
    else if (item.m_nContainer == FC_WOFF)
        parts.push_back(LoadString(IDS_FLAVOUR_WOFF));
    else if (item.m_nContainer == FC_WOFF2)
        parts.push_back(LoadString(IDS_FLAVOUR_WOFF2));
    return parts;
}

std::string FlavourText(const FontItem& item) {
    std::string text;
    // The separator goes only between parts, so a single part comes back unchanged.
    for (const std::string& part : FlavourParts(item)) text += (text.empty() ? "" : ", ") + part;
    return text;
}
