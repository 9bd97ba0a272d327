#pragma once

// Another process of the app, for tests of what several processes do to the
// same files: a child made by fork runs the body and exits with its result.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>

namespace Lumetra::Testing {

// Starts the function in a child process and returns the child's id; the
// child's exit status is the function's result (99 when it throws). A child
// never returns into the test runner.
inline pid_t RunInChildProcess(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 99;
        try {
            status = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child process: %s\n", e.what());
        }
        std::fflush(nullptr);
        ::_exit(status);
    }
    return child;
}

// The child's exit status; -1 when it did not exit normally.
inline int WaitForChild(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace Lumetra::Testing
