/*
 * Maps Win32 message-box flags to their buttons, their default and their names, and gives the
 * console port and the fallbacks of UiPort. ConsoleUi matches the names listed in TYPESTOW_ANSWERS
 * against a box's buttons, taking one name per box in order.
 */
#include "platform/ui.h"

#include "platform/text.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

std::vector<int> ButtonsOf(unsigned flags) {
    // Only the low four bits choose the buttons; kMbOk and any value with no case of its own get
    // OK alone.
    switch (flags & kMbButtonMask) {
    case kMbOkCancel:
        return {kIdOk, kIdCancel};
    case kMbAbortRetryIgnore:
        return {kIdAbort, kIdRetry, kIdIgnore};
    case kMbYesNoCancel:
        return {kIdYes, kIdNo, kIdCancel};
    case kMbYesNo:
        return {kIdYes, kIdNo};
    case kMbRetryCancel:
        return {kIdRetry, kIdCancel};
    default:
        return {kIdOk};
    }
}

int DefaultButtonOf(unsigned flags) {
    auto buttons = ButtonsOf(flags);
    // A default past the box's buttons falls back to the first: kMbYesNo | kMbDefButton3 gives
    // index 2 with only two buttons, so Yes answers.
    size_t index = (flags & kMbDefMask) == kMbDefButton2 ? 1 : (flags & kMbDefMask) == kMbDefButton3 ? 2 : 0;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

const char* ButtonName(int id) {
    switch (id) {
    case kIdOk:
        return "OK";
    case kIdCancel:
        return "Cancel";
    case kIdAbort:
        return "Abort";
    case kIdRetry:
        return "Retry";
    case kIdIgnore:
        return "Ignore";
    case kIdYes:
        return "Yes";
    case kIdNo:
        return "No";
    default:
        return "?";
    }
}

int ButtonFromName(const std::string& name) {
    for (int id = kIdOk; id <= kIdNo; ++id)
        if (EqualNoCase(Trim(name), ButtonName(id))) return id;
    return 0;
}

ConsoleUi::ConsoleUi() {
    if (const char* env = std::getenv("TYPESTOW_ANSWERS"); env && *env)
        for (auto& a : Split(env, ',')) m_answers.push_back(Trim(a));
}

int ConsoleUi::MessageBox(WindowHandle, const std::string& text, const std::string& caption, unsigned flags) {
    int answer = DefaultButtonOf(flags);
    // Each box uses up one name whether or not it names one of its buttons; a name the box lacks
    // leaves the default, as does a list that has run out.
    if (m_next < m_answers.size()) {
        int named = ButtonFromName(m_answers[m_next++]);
        for (int b : ButtonsOf(flags))
            if (b == named) answer = b;
    }
    // Caption and text are held as Windows-1252 and go to the terminal as UTF-8; the owner window
    // is ignored.
    std::string out =
        "[" + AnsiToUtf8(caption) + "] " + AnsiToUtf8(text) + " -> " + ButtonName(answer) + "\n";
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
    return answer;
}

// Until the windows exist, a port that has none says so and goes on.
void UiPort::RunMainWindow() {
    std::fputs("typestow: the main window is not available yet\n", stderr);
}

// The default choice is kIdCancel with no font selected.
InstallGroupChoice UiPort::InstallGroupDialog(const InstallGroupRequest&) {
    std::fputs("typestow: the Install Font Group dialog is not available yet; answering Cancel\n", stderr);
    return InstallGroupChoice{};
}

} // namespace platform
