#pragma once
// The Source folder scan: one font per sfnt face or Type 1 metrics file of a folder.
#include <string>
#include <vector>

// Empties m_sourceList and fills it from the folder's "*.TTF" files, its OpenType, collection and web
// font files (one font per face of a collection), then its "*.PFM" files, each in the order the file
// search gives them. With Include Subfolders (m_bScanSubfolders) every folder below comes after it
// (platform::FolderTree), each scanned the same way. A file that is the same font and file as one already
// listed is left out. The caller refills the Source pane.
void ScanSourceFolder(const std::string& folder);

// The folders the Source scan reads, in its order: the folder, then with Include Subfolders every
// folder below it. Whatever else looks at "the Source folder" reads the same ones.
std::vector<std::string> SourceScanFolders(const std::string& folder);
