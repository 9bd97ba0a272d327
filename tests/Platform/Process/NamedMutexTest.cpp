// The probe of another program's named mutex: only a lock file that a living
// owner holds counts, and the probe creates nothing and follows no link.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "Platform/Process/NamedMutex.h"
#include "common/TestEnvironment.h"

namespace Platform::Process {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::TemporaryFolder;

// Holds a lock on a file through a descriptor of its own; the probe's open
// file is another one, so it sees the lock as another process would.
class HeldLock
{
  public:
    explicit HeldLock(const fs::path& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600))
    {
        EXPECT_GE(m_fd, 0) << path;
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0) << path;
    }
    ~HeldLock() { ::close(m_fd); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int m_fd;
};

class NamedMutexTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        if (const char* old = std::getenv("TMPDIR")) {
            m_tmpdir = old;
        }
    }
    void TearDown() override
    {
        ::unsetenv("XDG_RUNTIME_DIR");
        if (m_tmpdir) {
            ::setenv("TMPDIR", m_tmpdir->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    // Everything below the runtime folder and the other folder, links not followed.
    std::set<fs::path> Entries() const
    {
        std::set<fs::path> entries;
        for (const fs::path& top : {runtime.Path(), elsewhere.Path()}) {
            for (const auto& entry : fs::recursive_directory_iterator(top)) {
                entries.insert(entry.path());
            }
        }
        return entries;
    }

    TemporaryFolder runtime{"mutex-runtime"};
    TemporaryFolder elsewhere{"mutex-elsewhere"};
    std::optional<std::string> m_tmpdir;
};

TEST_F(NamedMutexTest, TheLockFileOfANameLiesInTheRuntimeFolder)
{
    EXPECT_EQ(NamedMutexFile("Quorvel Pellora"), runtime.Path() / "lumetra-mutex" / "Quorvel Pellora.lock");
    EXPECT_EQ(NamedMutexFile("Global\\pLR/Top:View"),
              runtime.Path() / "lumetra-mutex" / "GlobalpLRTopView.lock");
    EXPECT_EQ(NamedMutexFile("/\\:"), fs::path());

    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", elsewhere.Path().c_str(), 1);
    EXPECT_EQ(NamedMutexFolder(),
              elsewhere.Path() / ("lumetra-" + std::to_string(::getuid())) / "lumetra-mutex");
}

TEST_F(NamedMutexTest, OnlyALockThatSomeoneHoldsIsAMutex)
{
    const fs::path file = NamedMutexFile("Quorvel Pellora");
    const fs::path folder = file.parent_path();
    struct Row
    {
        const char* what;
        std::function<void()> arrange;
        bool exists;
    };
    std::optional<HeldLock> held;
    const Row rows[] = {
        {"no folder", [] {}, false},
        {"no lock file", [&] { fs::create_directory(folder); }, false},
        {"a lock file nobody holds (its owner ended)", [&] { Lumetra::Testing::WriteFile(file, ""); }, false},
        {"a held lock file",
         [&] {
             fs::create_directory(folder);
             held.emplace(file);
         },
         true},
        {"a link to a held lock file",
         [&] {
             fs::create_directory(folder);
             held.emplace(elsewhere / "real.lock");
             fs::create_symlink(elsewhere / "real.lock", file);
         },
         false},
        {"a link in the folder's place",
         [&] {
             fs::create_directory(elsewhere / "mutexes");
             held.emplace(elsewhere / "mutexes" / file.filename());
             fs::create_directory_symlink(elsewhere / "mutexes", folder);
         },
         false},
        {"a FIFO in the file's place",
         [&] {
             fs::create_directory(folder);
             ::mkfifo(file.c_str(), 0600);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        held.reset();
        fs::remove_all(folder);
        fs::remove_all(elsewhere.Path());
        fs::create_directory(elsewhere.Path());
        row.arrange();
        const std::set<fs::path> before = Entries();
        EXPECT_EQ(NamedMutexExists("Quorvel Pellora"), row.exists);
        EXPECT_EQ(Entries(), before) << "the probe made a file or folder";
    }
    EXPECT_FALSE(NamedMutexExists(""));
}

// Without a session runtime folder the lock files lie in the temporary
// folder, where only a folder of this user that nobody else may enter counts.
TEST_F(NamedMutexTest, AFallBackFolderOthersMayEnterIsNotTrusted)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", elsewhere.Path().c_str(), 1);
    const fs::path own = NamedMutexFolder().parent_path();
    fs::create_directories(NamedMutexFolder());
    ::chmod(own.c_str(), 0700);
    HeldLock held(NamedMutexFile("Quorvel Pellora"));
    EXPECT_TRUE(NamedMutexExists("Quorvel Pellora"));

    ::chmod(own.c_str(), 0755);
    EXPECT_FALSE(NamedMutexExists("Quorvel Pellora"));

    // A link in the fall-back folder's place, even to a folder of this user's.
    ::chmod(own.c_str(), 0700);
    fs::rename(own, elsewhere / "real");
    fs::create_directory_symlink(elsewhere / "real", own);
    EXPECT_FALSE(NamedMutexExists("Quorvel Pellora"));
}

} // namespace
} // namespace Platform::Process
