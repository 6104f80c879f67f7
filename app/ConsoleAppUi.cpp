/*
 * Answers the Install Font Group dialog without a window. The lowered TYPESTOW_GROUP_DIALOG value
 * is split at its first colon into a button part and a selection part. The rows and the chosen
 * button are echoed to stderr, and InstallGroupAnswer turns the button, rows and selection into
 * the choice.
 */
#include "app/ConsoleAppUi.h"

#include "groups/installgroupmodel.h"
#include "platform/text.h"

#include <cstdio>
#include <cstdlib>

platform::InstallGroupChoice ConsoleAppUi::InstallGroupDialog(const platform::InstallGroupRequest& request) {
    const std::vector<InstallGroupRow>& rows = request.rows;
    const char* env = std::getenv("TYPESTOW_GROUP_DIALOG");
    const std::string answer = platform::LowerAnsi(env ? env : "");
    const size_t colon = answer.find(':');
    // With no colon the whole value names the button, so "perm" and "perm:" both press Add Perm.
    // An unknown or empty button stays Add Temp.
    const std::string button = colon == std::string::npos ? answer : answer.substr(0, colon);
    const std::string which = colon == std::string::npos ? "" : answer.substr(colon + 1);

    InstallGroupButton pressed = InstallGroupButton::AddTemp;
    const char* name = "Add Temp";
    if (button == "perm") {
        pressed = InstallGroupButton::AddPerm;
        name = "Add Perm";
    } else if (button == "launch") {
        pressed = InstallGroupButton::Launch;
        name = "Launch";
    } else if (button == "cancel") {
        pressed = InstallGroupButton::Cancel;
        name = "Cancel";
    }
    // Every row starts selected only for "all". An empty selection part selects just the first
    // row, and any other text, such as "none", leaves every row unselected.
    std::vector<bool> selected(rows.size(), which == "all");
    if (which.empty() && !rows.empty()) selected[0] = true;

    std::string out =
        "[Install Font Group] Fonts in Group : " + platform::AnsiToUtf8(request.groupName) + "\n";
    for (size_t i = 0; i < rows.size(); ++i)
        out += std::string(selected[i] ? "  * " : "    ") + std::to_string(rows[i].state) + " " +
               platform::AnsiToUtf8(rows[i].text) + "\n";
    out += std::string(" -> ") + name + "\n";
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
    return InstallGroupAnswer(pressed, rows, selected);
}
