// WatchApp: the wait for another program's named mutex, held by a helper
// process as that program would hold it, and the check file that tells the
// app the wait is over.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Process/NamedMutex.h"
#include "common/TestEnvironment.h"
#include "tests/Launcher/LauncherRun.h"

namespace Lumetra::Testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

constexpr const char* MutexName = "Quorvel Pellora";

// A process that owns the named mutex: it holds the lock file until it is
// ended, and the lock goes with it.
class MutexOwner
{
  public:
    explicit MutexOwner(const fs::path& lockFile)
    {
        fs::create_directories(lockFile.parent_path());
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        const std::string path = lockFile.string();
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
                ::_exit(1);
            }
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char byte = 0;
        if (::read(ready[0], &byte, 1) != 1) {
            ADD_FAILURE() << "the owner did not take the lock";
        }
        ::close(ready[0]);
    }
    ~MutexOwner() { End(); }
    MutexOwner(const MutexOwner&) = delete;
    MutexOwner& operator=(const MutexOwner&) = delete;

    void End()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

  private:
    pid_t m_pid = -1;
};

class WatchAppTest : public ::testing::Test
{
  protected:
    void SetUp() override { ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }

    Strings Arguments() const
    {
        return {"WatchApp", "/MutexName=" + std::string(MutexName), "/LogFile=" + log.string(),
                "/CheckFile=" + checkFile.string()};
    }
    Strings Expected() const
    {
        return {"=== WatchApp Start ===", "MutexName = \"" + std::string(MutexName) + "\"",
                "CheckFile = \"" + checkFile.string() + "\"", "=== WatchApp End ==="};
    }

    TemporaryFolder runtime{"launcher-runtime"};
    TemporaryFolder folder{"launcher-watch"};
    const fs::path log = folder / "Logs" / "Helmrick.txt";
    const fs::path checkFile = folder / "Local State" / "SetupPLR.tmp";
};

TEST_F(WatchAppTest, EndsWhenTheMutexIsThereOrComes)
{
    fs::create_directories(log.parent_path());
    for (const auto delay : {0ms, 1500ms}) {
        SCOPED_TRACE("the mutex comes after " + std::to_string(delay.count()) + " ms");
        fs::remove(log);
        WriteFile(checkFile, "");
        std::unique_ptr<MutexOwner> owner;
        if (delay == 0ms) {
            owner = std::make_unique<MutexOwner>(Platform::Process::NamedMutexFile(MutexName));
        }
        LauncherProcess watch(Arguments());
        if (!owner) {
            std::this_thread::sleep_for(delay);
            EXPECT_TRUE(fs::exists(checkFile)) << "the wait ended before the mutex came";
            owner = std::make_unique<MutexOwner>(Platform::Process::NamedMutexFile(MutexName));
        }
        const LauncherRun run = watch.Wait();
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.printed, "");
        EXPECT_LT(run.elapsed, delay + 10s);
        EXPECT_FALSE(fs::exists(checkFile));
        EXPECT_EQ(LogMessages(log), Expected());
    }
}

// The only long test: a mutex that never comes. The lock file of an owner
// that ended is still there, and it is no mutex.
TEST_F(WatchAppTest, GivesUpAfter54SecondsAndStillRemovesTheCheckFile)
{
    fs::create_directories(log.parent_path());
    WriteFile(checkFile, "");
    MutexOwner(Platform::Process::NamedMutexFile(MutexName)).End();
    ASSERT_TRUE(fs::exists(Platform::Process::NamedMutexFile(MutexName)));

    const LauncherRun run = RunLauncher(Arguments());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.printed, "");
    EXPECT_GE(run.elapsed, 52s);
    EXPECT_LT(run.elapsed, 75s);
    EXPECT_FALSE(fs::exists(checkFile));
    EXPECT_EQ(LogMessages(log), Expected());
}

} // namespace
} // namespace Lumetra::Testing
