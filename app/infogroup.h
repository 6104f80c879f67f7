#pragma once
// typestow-info group FILE, and the application object with which a command-line tool reads group
// files.
#include <memory>
#include <string>
#include <vector>

class WFontMgrApp;
namespace platform {
class UiPort;
}

// The application object a command-line tool needs to read group files as the program does (the
// settings' path rewrite); none when one exists already.
std::unique_ptr<WFontMgrApp> AppForGroupFiles(platform::UiPort& ui);
// A group file as the program reads it: its name, then its fonts (type, full name, style, path).
int InfoGroupCommand(const std::vector<std::string>& args);
