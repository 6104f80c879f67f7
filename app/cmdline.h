#pragma once
// The program's command line as Windows would pass it, from the host's arguments.
#include <string>
#include <vector>

// Arguments (UTF-8) joined into one line in the program's code page, those holding a blank in
// quotes. An argument naming an existing host file or folder (a group file a file manager hands
// over) becomes its Windows path on the drive of the current image that holds it; switches such as
// "/P" stay as they are.
std::string CommandLineFromArguments(const std::vector<std::string>& args);
