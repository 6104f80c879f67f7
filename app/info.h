#pragma once
// The commands of typestow-info, callable from tests. Arguments are as the terminal gave them (UTF-8).
#include <memory>
#include <string>
#include <vector>

class WFontMgrApp;
namespace platform {
class UiPort;
}

int RunInfoTool(const std::string& root, const std::vector<std::string>& args);
// The application object a command-line tool needs to read group files as the program does (the
// settings' path rewrite); none when one exists already.
std::unique_ptr<WFontMgrApp> AppForGroupFiles(platform::UiPort& ui);
// typestow-info group FILE.
int RunInfoGroup(const std::vector<std::string>& args);
