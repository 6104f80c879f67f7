#pragma once
// The session's font table file, and the table as a batch changes it in memory. Shared by the parts
// of the font table; not for use outside it.
#include "platform/fontfacts.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::fontinternal {

struct TableEntry {
    std::string path;
    int count = 0;
    std::vector<std::string> fullNames; // those it is indexed under, once a batch's name index is made
};

std::string TableFile();
std::string TableVersion(const std::string& file);
// `version` gets the first line written.
bool WriteTable(const std::vector<TableEntry>& entries, std::string* version = nullptr);
std::optional<std::string> CanonicalFontPath(const std::string& path);
std::vector<TableEntry>::iterator FindEntry(std::vector<TableEntry>& entries, const std::string& canon);
int FaceCountOf(const std::string& windowsPath);
std::vector<TableEntry> BootEntries();
// `version` gets the table's first line.
std::vector<TableEntry> TableForChange(std::string* version = nullptr);

// The table as a batch changes it: loaded at its first change, written once at its end. A removed
// file keeps its place with count 0 (and is not written), so that a removal moves no other entry.
struct PendingTable {
    bool held = false;
    bool changed = false;
    std::string file;
    std::vector<TableEntry> entries;
    std::unordered_map<std::string, size_t> byPath; // upper-cased path -> its live entry
    // Full name -> the active files that hold a face of it, in table order; made at the first
    // question and kept up to date by the batch's adds and removals.
    bool namesMade = false;
    std::unordered_map<std::string, std::vector<std::string>> filesByFullName;
    std::string version;   // the first line of the table file the entries were read from or written to
    bool readOnly = false; // the file, when the batch took the table up
};

std::vector<std::string> FullNamesIn(const FileFacts& facts);
std::vector<std::string> FullNamesOf(const std::string& windowsPath);
PendingTable& ThePendingTable();
PendingTable& RetainedTable();
void WritePendingTable();
PendingTable& BatchTable();
// `facts`: the file's, as the caller has just looked at them.
int AddInBatch(const std::string& canon, const FileFacts& facts);
int RemoveInBatch(const std::string& canon);

} // namespace platform::fontinternal
