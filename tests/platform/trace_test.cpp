#include "platform/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a fresh process writes to standard error for one trace line, with TYPESTOW_DEBUG set to
// `debug` (nullptr: unset). The switch is read once per process, hence the child.
std::string TraceOutput(const char* debug) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        close(fds[0]);
        if (debug)
            setenv("TYPESTOW_DEBUG", debug, 1);
        else
            unsetenv("TYPESTOW_DEBUG");
        platform::Trace("lock", "cannot open C:\\WINDOWS\\typestow.lck");
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return out;
}

} // namespace

TEST(Trace, SilentUnlessAskedFor) {
    EXPECT_EQ(TraceOutput(nullptr), "");
    EXPECT_EQ(TraceOutput("0"), "");
    EXPECT_EQ(TraceOutput(""), "");
    EXPECT_EQ(TraceOutput("1"), "typestow: lock: cannot open C:\\WINDOWS\\typestow.lck\n");
}
