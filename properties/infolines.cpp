/*
 * Builds the Info page's lines for one font from the fields the item already holds, reading
 * nothing from the file. Names, file and size come first for every font. A Type 1 font stops after
 * its type line, and a font of any other non-TrueType type stops after the file size. A TrueType
 * font goes on to PANOSE, metrics, counts, the required and optional table lists, and, when it has
 * them, its axes and named instances. Empty text and zero counts read as the loaded Unknown
 * string.
 */
#include "properties/infolines.h"

#include "fontdata/flavour.h"
#include "resources/strings.h"

#include <cstdio>

namespace {

std::string Unknown() {
    return LoadString(IDS_UNKNOWN);
}

std::string OrUnknown(const std::string& s) {
    return s.empty() ? Unknown() : s;
}

// A count of 0 is taken as not read and shows Unknown; the kern pairs line bypasses this, so 0
// pairs shows as 0.
std::string CountOrUnknown(int32_t n) {
    return n != 0 ? std::to_string(n) : Unknown();
}

} // namespace

// Only the exact hundreds are named, so 450 or 0 gives Unknown.
std::string WeightName(int weight) {
    switch (weight) {
    case 100:
        return "Thin";
    case 200:
        return "Extra Light (Ultra Light)";
    case 300:
        return "Light";
    case 400:
        return "Normal (Regular)";
    case 500:
        return "Medium";
    case 600:
        return "Semi Bold (Demi Bold)";
    case 700:
        return "Bold";
    case 800:
        return "Extra Bold (Ultra Bold)";
    case 900:
        return "Black (Heavy)";
    default:
        return Unknown();
    }
}

// Up to three decimals, without trailing zeros: 400, 0.5, -12.25.
std::string AxisValue(double value) {
    char buf[32];
    // %.3f always writes a decimal point, so the trimming below stops at it at the latest: 400
    // gives "400.000", then "400." and then "400".
    std::snprintf(buf, sizeof buf, "%.3f", value);
    std::string text = buf;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    // A small negative value such as -0.0001 prints as "-0.000", which trims to "-0" and is shown
    // as 0.
    return text == "-0" ? "0" : text;
}

std::string InstanceCoordinates(const FontItem& item, const FontInstance& instance) {
    std::string text;
    // Stops at the shorter of the instance's values and the font's axes, so an instance with more
    // or fewer values lists only the pairs both have.
    for (size_t a = 0; a < instance.coordinates.size() && a < item.m_axes.size(); ++a) {
        if (!text.empty()) text += ", ";
        text += item.m_axes[a].tag + ' ' + AxisValue(instance.coordinates[a]);
    }
    return text;
}

// Nothing for a plain TrueType-outline file, which keeps the type line it always had; else the
// flavour in parentheses.
std::string FlavourSuffix(const FontItem& item) {
    if (!item.m_bPostScriptOutlines && item.m_nContainer == FC_PLAIN) return {};
    return " (" + FlavourText(item) + ")";
}

// Lines are built at their full length: a long path or name is never cut.
std::vector<std::string> InfoLines(const FontItem& item) {
    std::vector<std::string> lines;
    lines.push_back("Full Name:\t" + OrUnknown(item.m_strFullName));
    lines.push_back("Family Name:\t" + OrUnknown(item.m_strFamilyName));
    lines.push_back("Postscript Name:\t" + OrUnknown(item.m_strPostScriptName));
    lines.push_back("File Name:\t" + OrUnknown(item.m_strFilePath));
    // -1 and 0 both read as an unknown size.
    if (item.m_nFileSize == -1 || item.m_nFileSize == 0)
        lines.push_back("File Size:\t\t" + Unknown());
    else
        lines.push_back("File Size:\t\t" + std::to_string(item.m_nFileSize) + " bytes");

    if (item.m_nType == FT_TYPE1) {
        lines.push_back("Font Type:\tType 1");
        return lines;
    }
    // Fonts of any other type get only the name and file lines.
    if (item.m_nType != FT_TRUETYPE) return lines;
    lines.push_back("Font Type:\tTrueType" + FlavourSuffix(item));

    lines.push_back(" ");
    lines.push_back("Other Information:");
    if (item.m_bHasPanose == 1) {
        std::string line = "Panose #:\t";
        // The ten PANOSE digits, separated by single spaces.
        for (int i = 0; i < 10; ++i) {
            if (i) line += ' ';
            line += std::to_string(item.m_panose[i]);
        }
        lines.push_back(line);
    } else {
        lines.push_back("Font has no PANOSE Encoding");
    }
    const int weight = item.m_textMetric.tmWeight;
    lines.push_back("Weight:\t\t" + WeightName(weight) + " -> " + std::to_string(weight));
    lines.push_back("Glyphs:\t\t" + CountOrUnknown(item.m_nGlyphs));
    lines.push_back("Maximum Points:\t" + CountOrUnknown(item.m_nMaxPoints));
    lines.push_back("Maximum Contours:\t" + CountOrUnknown(item.m_nMaxContours));
    lines.push_back("Kern Pairs:\t" + std::to_string(item.m_nKernPairs));
    lines.push_back(item.m_bEmbeddable ? "Font Can be Embedded" : "Font Cannot be Embedded");
    if (item.m_textMetric.tmItalic) lines.push_back("Font is Italic");
    if (item.m_textMetric.tmUnderlined) lines.push_back("Font is Underlined");
    if (item.m_textMetric.tmStruckOut) lines.push_back("Font is StruckOut");

    // Appends a heading and one line per table index in [from, to), so the two calls below list
    // every tag up to kTableCount once, the required ones first.
    auto tables = [&](const char* heading, int from, int to) {
        lines.push_back(" ");
        lines.push_back(heading);
        lines.push_back(" ");
        for (int t = from; t < to; ++t)
            lines.push_back(std::string("\t") + kTableTags[t] +
                            (item.m_bTable[t] ? "\tis Present" : "\tis Missing"));
    };
    tables("Required TrueType Tables:", 0, kRequiredTableCount);
    tables("Optional TrueType Tables:", kRequiredTableCount, kTableCount);

    // The axis and instance sections appear only for a font that has them, and their heading and
    // line formats come from string resources.
    if (!item.m_axes.empty()) {
        lines.push_back(" ");
        lines.push_back(LoadString(IDS_INFO_AXES_HEADING));
        lines.push_back(" ");
        for (const FontAxis& axis : item.m_axes)
            lines.push_back(
                FormatString(IDS_INFO_AXIS, {axis.tag, OrUnknown(axis.name), AxisValue(axis.minimum),
                                             AxisValue(axis.maximum), AxisValue(axis.defaultValue)}));
    }
    if (!item.m_instances.empty()) {
        lines.push_back(" ");
        lines.push_back(LoadString(IDS_INFO_INSTANCES_HEADING));
        lines.push_back(" ");
        for (const FontInstance& instance : item.m_instances)
            lines.push_back(FormatString(IDS_INFO_INSTANCE,
                                         {OrUnknown(instance.name), InstanceCoordinates(item, instance)}));
    }
    return lines;
}
