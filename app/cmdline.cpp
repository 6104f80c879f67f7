/*
 * Each argument is converted to the code page and swapped for its Windows path when it is an
 * existing absolute host path that maps to a drive. Arguments are joined by single blanks.
 */
#include "app/cmdline.h"

#include "platform/hostfs.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <filesystem>

std::string CommandLineFromArguments(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& utf8 : args) {
        std::string arg = platform::Utf8ToAnsi(utf8);
        if (!utf8.empty() && utf8[0] == '/' && platform::host::Exists(utf8)) {
            const std::string host = std::filesystem::path(utf8).lexically_normal().string();
            if (auto mapped = platform::WindowsPathOf(host)) arg = *mapped;
        }
        if (!line.empty()) line += ' ';
        // An argument that already holds a quote is left bare, so its own quotes are not nested
        // inside new ones.
        if (arg.find(' ') != std::string::npos && arg.find('"') == std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return line;
}
