/*
 * Starts and stops a printer process through a shell script and finds the profiles it can run
 * with. The public constructors all end in the private one, which runs the script's start command
 * and takes the URI and process id from its output. Stop hands that id back to the script and
 * falls back to a direct kill. The id is the only mark of a running printer: -1 means there is
 * nothing to stop. The remaining functions list profile files and derive test names and attribute
 * lists from them.
 */
#include "common/TestPrinter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

#include "common/TestEnvironment.h"

namespace Lumetra::Testing {

namespace {

struct ScriptResult
{
    // Stays -1 when the script was ended by a signal; 127 means that it could not be executed.
    int ExitCode = -1;
    std::string Output; // standard output and standard error together
};

// Runs scripts/test-printer.sh with the arguments, without a shell in between.
ScriptResult RunScript(const std::vector<std::string>& args)
{
    const std::string script = std::string(LUMETRA_SCRIPTS_DIR) + "/test-printer.sh";
    int fds[2];
    if (::pipe(fds) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(script.c_str()));
        for (const auto& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(script.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    ScriptResult result;
    char buffer[512];
    ssize_t n = 0;
    // Reading ends when the last copy of the pipe's write end is closed, which is why the parent
    // closed its own first. A process the script leaves running must not hold on to it either. The
    // output is drained before waitpid, since a child writing into a full pipe would block and not
    // exit.
    while ((n = ::read(fds[0], buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            result.Output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::filesystem::path> ConfFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".conf") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TestPrinter::TestPrinter(const std::filesystem::path& profile) : TestPrinter(profile, std::filesystem::path()) {}

TestPrinter::TestPrinter(const std::filesystem::path& profile, const std::filesystem::path& spoolFolder)
    : TestPrinter(profile, spoolFolder, JobSpeed::Simulated)
{}

// Instant becomes the script's word "instant"; Simulated adds no word.
TestPrinter::TestPrinter(const std::filesystem::path& profile, const std::filesystem::path& spoolFolder,
                         JobSpeed speed)
    : TestPrinter(profile, spoolFolder, std::string(speed == JobSpeed::Instant ? "instant" : ""))
{}

TestPrinter::TestPrinter(const std::filesystem::path& profile, const Options& options)
    : TestPrinter(profile, std::filesystem::path(), options.Words)
{}

TestPrinter::TestPrinter(const std::filesystem::path& profile, const std::filesystem::path& spoolFolder,
                         const std::string& options)
    : m_profile(profile)
{
    std::vector<std::string> args{"start", profile.string(), std::to_string(::getpid())};
    // The script's arguments go by position, so options without a spool folder need an empty word
    // in its place: start, profile, pid, "", "verbose".
    if (!spoolFolder.empty() || !options.empty()) {
        args.push_back(spoolFolder.string());
    }
    if (!options.empty()) {
        args.push_back(options);
    }
    const ScriptResult result = RunScript(args);
    // The printer's line is the last one: "URI PID".
    std::istringstream lines(result.Output);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.rfind("ipp://", 0) == 0) {
            last = line;
        }
    }
    std::istringstream fields(last);
    long pid = -1;
    // A pid of 0 or below is refused, because kill would take it for a process group.
    if (result.ExitCode != 0 || !(fields >> m_uri >> pid) || pid <= 0) {
        throw std::runtime_error("cannot start the test printer " + profile.string() + ": " + result.Output);
    }
    m_pid = static_cast<pid_t>(pid);
}

TestPrinter::~TestPrinter()
{
    Stop();
}

std::string TestPrinter::Log() const
{
    // The script writes it to ${TMPDIR:-/tmp}/lumetra-test-<port>.log.
    const char* temporary = std::getenv("TMPDIR");
    const std::string port = m_uri.substr(m_uri.rfind(':') + 1, m_uri.find('/', m_uri.rfind(':')) - m_uri.rfind(':') - 1);
    std::ifstream in(std::filesystem::path(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") /
                     ("lumetra-test-" + port + ".log"));
    // A log that cannot be opened reads as empty.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TestPrinter::Stop()
{
    if (m_pid <= 0) {
        return;
    }
    const pid_t pid = m_pid;
    // Cleared before the attempt, so a second call, such as the destructor's, does nothing even if
    // this one fails. The URI stays, and Log() still finds the file.
    m_pid = -1;
    // RunScript can throw, and an exception leaving the destructor would end the test process.
    try {
        if (RunScript({"stop", std::to_string(pid)}).ExitCode == 0) {
            return;
        }
    } catch (const std::exception&) {
    }
    // The script could not stop it: stop it directly, if that process is still
    // the test printer.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    // The number may belong to another process by now, so the name is compared first. It has 13
    // characters and fits the 15 that comm keeps.
    if (std::getline(comm, name) && name == "ippeveprinter") {
        ::kill(pid, SIGKILL);
    }
}

std::filesystem::path TestPrinter::OwnProfile(const std::string& name)
{
    return FixturesDir() / "printers" / (name + ".conf");
}

std::vector<std::filesystem::path> TestPrinter::OwnProfiles()
{
    return ConfFiles(FixturesDir() / "printers");
}

std::vector<std::filesystem::path> TestPrinter::SharedProfiles()
{
    return ConfFiles(RealDataDir() / "printers");
}

std::vector<std::filesystem::path> TestPrinter::SecondSetProfiles()
{
    return ConfFiles(RealDataDir() / "printers" / "second-set");
}

std::vector<std::filesystem::path> TestPrinter::AllProfiles()
{
    auto profiles = OwnProfiles();
    // The second set is not part of this list.
    for (auto& shared : SharedProfiles()) {
        profiles.push_back(std::move(shared));
    }
    return profiles;
}

std::string ProfileTestName(const testing::TestParamInfo<std::filesystem::path>& info)
{
    // Only the parent folder decides, so profiles of the second set are called shared_ too.
    const bool own = info.param.parent_path() == FixturesDir() / "printers";
    std::string name = (own ? "own_" : "shared_") + info.param.stem().string();
    // An own profile a4-mono-laser becomes own_a4_mono_laser. Stems that differ only in
    // punctuation would get the same name, which GoogleTest does not accept within a suite.
    for (char& c : name) {
        // isalnum is undefined for negative values, which a plain char can have.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

std::vector<std::pair<std::string, std::string>> ProfileAttributes(const std::filesystem::path& profile)
{
    std::vector<std::pair<std::string, std::string>> attributes;
    std::ifstream in(profile);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        std::string syntax;
        std::string name;
        // The line "ATTR keyword sides one-sided" yields the pair sides, keyword; the value is not
        // read. Lines with fewer than three words are passed over.
        if (words >> keyword >> syntax >> name && keyword == "ATTR") {
            attributes.emplace_back(name, syntax);
        }
    }
    return attributes;
}

} // namespace Lumetra::Testing
