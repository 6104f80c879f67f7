/*
 * Implements the scripted UI port's calls. Each call appends a line to events in call order, so
 * tests can check the order of windows and boxes. The dialogs answer from their queues, front
 * first, and fall back to a default when nothing is queued.
 */
#include "tests/support/ScriptedUi.h"

int ScriptedUi::MessageBox(platform::WindowHandle owner, const std::string& text, const std::string& caption,
                           unsigned flags) {
    // With no queued answer, the box returns the default button that its flags select.
    int answer = platform::DefaultButtonOf(flags);
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    boxes.push_back(RecordedBox{owner, text, caption, flags, answer});
    events.push_back("box: " + text);
    return answer;
}

bool ScriptedUi::ShowSplash(int showState, const std::string& status) {
    events.push_back("splash: " + status);
    return m_splashAvailable;
}

void ScriptedUi::SetSplashStatus(const std::string& status) {
    events.push_back("status: " + status);
}

void ScriptedUi::CloseSplash() {
    events.push_back("close splash");
}

void ScriptedUi::RunMainWindow() {
    events.push_back("main window");
    // The hook runs inside the call, while the main window would be open, so a test can act on the
    // application from there.
    if (onMainWindow) onMainWindow();
}

platform::InstallGroupChoice ScriptedUi::InstallGroupDialog(const platform::InstallGroupRequest& request) {
    events.push_back("dialog: " + request.groupName);
    if (onDialog) onDialog(request);
    // An empty queue yields a default-constructed choice, which the header documents as Cancel.
    if (dialogAnswers.empty()) return {};
    platform::InstallGroupChoice choice = dialogAnswers.front();
    dialogAnswers.pop_front();
    return choice;
}

std::optional<int> ScriptedUi::GroupIconTypeDialog() {
    events.push_back("icon type dialog");
    if (iconTypeAnswers.empty()) return std::nullopt;
    std::optional<int> mode = iconTypeAnswers.front();
    iconTypeAnswers.pop_front();
    return mode;
}
