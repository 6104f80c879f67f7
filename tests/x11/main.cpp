// The tests that need a real X server run on a private Xvfb started here, so that they neither
// need a display nor disturb one. Without Xvfb the tests skip themselves.
#include "tests/x11/XServer.h"

#include <QApplication>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t g_server = -1;
bool g_running = false;

// Starts Xvfb on the first free display; returns the display number or -1.
int StartXvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    g_server = ::fork();
    if (g_server < 0) return -1;
    if (g_server == 0) {
        ::close(fds[0]);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char ch;
    while (::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    ::close(fds[0]);
    if (number.empty()) {
        ::waitpid(g_server, nullptr, 0);
        g_server = -1;
        return -1;
    }
    return std::stoi(number);
}

// A window manager named in TYPESTOW_X11_WM (for example openbox) runs on the server too, to try the
// tests with one; by default there is none.
pid_t g_windowManager = -1;

void StartWindowManager(const char* command) {
    g_windowManager = ::fork();
    if (g_windowManager == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execlp("sh", "sh", "-c", (std::string("exec ") + command).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::sleep(1); // time to take the screen
}

// The tests release drags outside the main window on purpose; Qt's note on that says nothing.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("occurs outside target window"))) return;
    qt_message_output(type, context, message);
}

void StopXvfb() {
    if (g_windowManager > 0) {
        ::kill(g_windowManager, SIGTERM);
        ::waitpid(g_windowManager, nullptr, 0);
    }
    if (g_server <= 0) return;
    ::kill(g_server, SIGTERM);
    ::waitpid(g_server, nullptr, 0);
    g_server = -1;
}

} // namespace

bool XServerRunning() {
    return g_running;
}

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
    const int display = listing ? -1 : StartXvfb();
    if (display >= 0) {
        qputenv("DISPLAY", (":" + std::to_string(display)).c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
        g_running = true;
        if (const char* wm = std::getenv("TYPESTOW_X11_WM"); wm && *wm) StartWindowManager(wm);
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(QuietHandler);
    int result = 0;
    {
        QApplication app(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    StopXvfb();
    return result;
}
