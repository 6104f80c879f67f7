#pragma once
// typestow-system export-group FILE DIR [--zip]: a group file copied with its fonts into a folder,
// or into DIR\<group>.zip. Arguments are Windows-1252, Windows paths or host paths.
#include <string>
#include <vector>

int RunExportGroupTool(const std::vector<std::string>& args);
