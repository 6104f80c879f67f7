#pragma once
// typestow-info: its commands by name, callable from tests. Arguments are as the terminal gave them
// (UTF-8). Each command lives in an info<subject> file.
#include <string>
#include <vector>

int RunInfoTool(const std::string& root, const std::vector<std::string>& args);
