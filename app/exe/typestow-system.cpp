// typestow-system: creates and inspects a system image, and exports groups with their fonts.
#include "app/exportgroup.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/systemtool.h"
#include "platform/text.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else {
            // Arguments come from a UTF-8 terminal; the image speaks Windows-1252.
            args.push_back(platform::Utf8ToAnsi(a));
        }
    }
    const bool defaultImage = root.empty();
    if (defaultImage) root = platform::ImageRootFromEnvironment();
    // Exporting reads group files, which the image tool itself does not know.
    if (!args.empty() && args[0] == "export-group") {
        if (!platform::OpenImage(root)) {
            std::fprintf(stderr, "typestow-system: no system image in %s\n", root.c_str());
            return 1;
        }
        return RunExportGroupTool(args);
    }
    return platform::RunSystemTool(root, args, defaultImage);
}
