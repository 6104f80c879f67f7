// typestow: the font manager. Started with a group file (and a switch) it installs that group and
// ends, its exit status telling how the job went; otherwise it opens the main window.
#include "app/ConsoleAppUi.h"
#include "app/WFontMgrApp.h"
#include "app/cmdline.h"
#include "app/ui/QtUiPort.h"
#include "platform/image.h"
#include "platform/session.h"
#include "platform/text.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::string root = platform::ImageRootFromEnvironment();
    // Started from the desktop for the first time: the user's own image is made as "typestow-system
    // init" makes it.
    if (!platform::OpenImage(root) && !std::getenv("TYPESTOW_SYSTEM")) {
        const platform::CreateImageResult made = platform::CreateImage(root, platform::DefaultImageOptions());
        if (made)
            std::fprintf(stderr, "typestow: created the system image in %s\n", root.c_str());
        else
            std::fprintf(stderr, "typestow: %s\n", made.error.c_str());
    }
    if (!platform::CurrentImage().IsValid() && !platform::OpenImage(root)) {
        std::fprintf(stderr, "typestow: no system image in %s (run: typestow-system init)\n", root.c_str());
        return 1;
    }
    // An image made by an older version gets its host drives as remote drives.
    if (platform::UpgradeImage(root) > 0) platform::OpenImage(root);
    platform::EnsureSession();
    const char* uiName = std::getenv("TYPESTOW_UI");
    const bool console = uiName && std::strcmp(uiName, "console") == 0;
    std::unique_ptr<QApplication> qapp;
    std::unique_ptr<platform::UiPort> ui;
    if (console) {
        ui = std::make_unique<ConsoleAppUi>();
    } else {
        // Qt takes its own options out of the arguments first.
        qapp = std::make_unique<QApplication>(argc, argv);
        ui = std::make_unique<QtUiPort>();
    }
    WFontMgrApp app(*ui);
    app.AppStartup(CommandLineFromArguments(std::vector<std::string>(argv + 1, argv + argc)));
    app.AppShutdown();
    return app.ExitStatus();
}
