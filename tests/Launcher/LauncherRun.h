#pragma once

// Runs the built Launcher as the app does: an argument vector, no shell, the
// test's environment with some changes. What it prints (it should print
// nothing) is kept, and so are its exit status and how long it ran.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/TestEnvironment.h"

extern char** environ;

namespace Lumetra::Testing {

using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

struct LauncherRun
{
    int status = -1; // the exit status; -1 when it did not end normally
    std::string printed;
    std::chrono::duration<double> elapsed{};
};

// One running Launcher, in `workingFolder` when one is given; Wait() ends it.
class LauncherProcess
{
  public:
    LauncherProcess(const std::vector<std::string>& arguments, const EnvironmentChanges& changes = {},
                    const std::filesystem::path& workingFolder = {})
        : m_printed("launcher-output"), m_start(std::chrono::steady_clock::now())
    {
        std::vector<std::string> vector{LUMETRA_LAUNCHER_EXECUTABLE};
        vector.insert(vector.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (!changes.contains(text.substr(0, text.find('=')))) {
                environment.push_back(text);
            }
        }
        for (const auto& [name, value] : changes) {
            if (value) {
                environment.push_back(name + "=" + *value);
            }
        }
        const std::string output = (m_printed.Path() / "printed").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (!workingFolder.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        }
        const int error = ::posix_spawn(&m_pid, vector[0].c_str(), &actions, nullptr, Pointers(vector).data(),
                                        Pointers(environment).data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            ADD_FAILURE() << "cannot start " << vector[0] << ": " << std::strerror(error);
            m_pid = -1;
        }
    }
    ~LauncherProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    LauncherProcess(const LauncherProcess&) = delete;
    LauncherProcess& operator=(const LauncherProcess&) = delete;

    LauncherRun Wait()
    {
        LauncherRun run;
        if (m_pid <= 0) {
            return run;
        }
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        run.elapsed = std::chrono::steady_clock::now() - m_start;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.printed = ReadFile(m_printed.Path() / "printed");
        return run;
    }

  private:
    static std::vector<char*> Pointers(std::vector<std::string>& texts)
    {
        std::vector<char*> pointers;
        for (std::string& text : texts) {
            pointers.push_back(text.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }

    TemporaryFolder m_printed;
    std::chrono::steady_clock::time_point m_start;
    pid_t m_pid = -1;
};

inline LauncherRun RunLauncher(const std::vector<std::string>& arguments,
                               const EnvironmentChanges& changes = {},
                               const std::filesystem::path& workingFolder = {})
{
    return LauncherProcess(arguments, changes, workingFolder).Wait();
}

// The exit status of -1.
inline constexpr int Failed = 255;

// The messages of a Launcher log, without their time stamps. Every line must
// carry the stamp "MM/DD/YYYY hh:mm:ss mmm, " and end in a line feed alone.
inline std::vector<std::string> LogMessages(const std::filesystem::path& log)
{
    static const std::regex stamp(
        R"(^(0[1-9]|1[0-2])/(0[1-9]|[12]\d|3[01])/\d{4} ([01]\d|2[0-3]):[0-5]\d:[0-5]\d \d{3}, )");
    const std::string text = ReadFile(log);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the last line is cut";
    EXPECT_EQ(text.find('\r'), std::string::npos) << "a carriage return in the log";
    std::vector<std::string> messages;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, stamp)) {
            ADD_FAILURE() << "no time stamp: " << line;
            messages.push_back(line);
            continue;
        }
        messages.push_back(match.suffix());
    }
    return messages;
}

} // namespace Lumetra::Testing
