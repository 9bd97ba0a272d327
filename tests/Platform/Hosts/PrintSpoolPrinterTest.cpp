// Where a print job waits while it is converted: a spool file in the app's
// temporary folder (on disk, not in memory), gone when the job ends, done or
// failed; one that a job whose process died left behind is swept by the next
// job.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Pdl/Converter.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Xps/XpsPackageGenerator.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::PrintJob;

std::filesystem::path Article()
{
    return RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps";
}

bool IsSpoolFile(const std::string& name)
{
    return name.starts_with(std::string(".") + Platform::Pdl::Converter::kSpoolStem + "-") &&
           name.ends_with(".tmp");
}

// The spool files made and removed in the folder while it watches: for each
// name, whether it was made and whether it was removed.
class FolderWatch
{
  public:
    explicit FolderWatch(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(::inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_DELETE), 0);
    }
    ~FolderWatch() { ::close(m_fd); }

    struct Seen
    {
        bool made = false;
        bool removed = false;
    };
    // What happened since the last call (the events are queued by the kernel).
    std::map<std::string, Seen> Take()
    {
        std::map<std::string, Seen> seen;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof(buffer));
            if (got <= 0) {
                return seen;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len > 0 ? event->name : "";
                if (IsSpoolFile(name)) {
                    seen[name].made |= (event->mask & IN_CREATE) != 0;
                    seen[name].removed |= (event->mask & IN_DELETE) != 0;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    int m_fd = -1;
};

std::vector<std::string> SpoolFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (IsSpoolFile(entry.path().filename().string())) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// A process id that names no running process.
pid_t DeadProcess()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// The job is spooled to one file in the app's temporary folder, which is
// removed when the job ends, whether it printed or failed while its pages
// were edited (a conversion that fails is the converter's own test).
TEST(PrintSpool, TheJobWaitsInTheTemporaryFolderAndItsFileGoesWhenTheJobEnds)
{
    FormatPrinter printer("\"application/pdf\"");
    ASSERT_EQ(printer.RunExtension(), "");
    TemporaryFolder folder;
    WriteFile(folder / "ticket.xml", BorderlessTicket());
    WriteFile(folder / "chained.xps", Xps::MinimalPackage(Xps::ChainedLookupsPage(15'000)).Build());
    const auto temporary = Platform::Storage::AppData::TemporaryFolder();
    FolderWatch watch(temporary);

    struct Case
    {
        const char* what;
        std::filesystem::path document;
        int status;
    };
    const Case cases[] = {
        {"printed", Article(), 0},
        {"refused by the editing", folder / "chained.xps", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = RunPrint(
            {"--printer", printer.Uri(), "--ticket", (folder / "ticket.xml").string(), c.document.string()});
        EXPECT_EQ(run.status, c.status) << run.errors;
        const auto seen = watch.Take();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen.begin()->second.made) << seen.begin()->first;
        EXPECT_TRUE(seen.begin()->second.removed) << seen.begin()->first;
        EXPECT_TRUE(SpoolFilesIn(temporary).empty());
    }
}

// A spool file left by a process that died is removed when the next job
// starts; one of a process still running (another job) stays, and so does a
// file of any other name.
TEST(PrintSpool, SpoolFilesOfDeadProcessesAreSweptByTheNextJob)
{
    FormatPrinter printer("\"application/pdf\"");
    ASSERT_EQ(printer.RunExtension(), "");
    TemporaryFolder folder;
    WriteFile(folder / "ticket.xml", BorderlessTicket());
    const auto temporary = Platform::Storage::AppData::TemporaryFolder();
    std::filesystem::create_directories(temporary);
    const std::string stem = std::string(".") + Platform::Pdl::Converter::kSpoolStem;
    const std::string dead = stem + "-1." + std::to_string(DeadProcess()) + ".7.tmp";
    const std::string running = stem + "-1." + std::to_string(::getppid()) + ".7.tmp";
    WriteFile(temporary / dead, "PK half a job");
    WriteFile(temporary / running, "PK another job");
    WriteFile(temporary / "notes.txt", "not a spool file");

    const auto run = RunPrint(
        {"--printer", printer.Uri(), "--ticket", (folder / "ticket.xml").string(), Article().string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(temporary / dead));
    EXPECT_TRUE(std::filesystem::exists(temporary / running));
    EXPECT_TRUE(std::filesystem::exists(temporary / "notes.txt"));
    std::filesystem::remove(temporary / running);
    std::filesystem::remove(temporary / "notes.txt");
}

}  // namespace
