/*
 * Builds and splits the value names that register sfnt files. CollectionFaceNames opens the file
 * and reads each face's full name by running ReadTrueTypeInfo on a fresh FontItem per face index.
 * RegistryNameOf joins those names and appends the TrueType suffix, and SplitCollectionName undoes
 * the " & " join.
 */
#include "fontdata/registration.h"

#include "fontdata/SfntTables.h"
#include "fontdata/truetypereader.h"

std::vector<std::string> CollectionFaceNames(const std::string& path) {
    auto file = platform::ReadFile::Open(path);
    if (!file) return {};
    const FileSource source(*file);
    const int faces = SfntTables::CountFaces(source);
    // A single-face file yields no names, so RegistryNameOf falls back to the item's own full
    // name.
    if (faces < 2) return {};
    std::vector<std::string> names;
    for (int face = 0; face < faces; ++face) {
        FontItem probe;
        probe.m_nFaceIndex = face;
        ReadTrueTypeInfo(probe, source);
        names.push_back(probe.m_strFullName);
    }
    return names;
}

std::string RegistryNameOf(const FontItem& item) {
    std::string faces;
    for (const std::string& name : CollectionFaceNames(item.m_strFilePath))
        faces += (faces.empty() ? "" : " & ") + name;
    return (faces.empty() ? item.m_strFullName : faces) + std::string(kTrueTypeSuffix);
}

std::vector<std::string> SplitCollectionName(std::string_view faces) {
    std::vector<std::string> names;
    for (;;) {
        const size_t at = faces.find(" & ");
        names.emplace_back(faces.substr(0, at));
        // When no separator is left, substr with npos takes the rest, so an empty input still
        // yields one empty name.
        if (at == std::string_view::npos) return names;
        // Skips the three characters of " & ".
        faces.remove_prefix(at + 3);
    }
}
