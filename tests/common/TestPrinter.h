#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>

namespace Lumetra::Testing {

// A real IPP printer for a test: ippeveprinter on a free loopback port with an
// attribute file, started through scripts/test-printer.sh and stopped by its
// process id when the object goes (also when the test fails).
class TestPrinter
{
  public:
    // Starts the printer with the attribute file and waits until it answers.
    // Throws std::runtime_error with the script's message when it cannot start.
    explicit TestPrinter(const std::filesystem::path& profile);
    // The same, and the printer keeps the documents of its jobs in spoolFolder
    // (an existing folder).
    TestPrinter(const std::filesystem::path& profile, const std::filesystem::path& spoolFolder);
    // How long the printer takes to print a job: ippeveprinter's simulated 5 to
    // 15 s, or done as soon as the document is in.
    enum class JobSpeed
    {
        Simulated,
        Instant
    };
    TestPrinter(const std::filesystem::path& profile, const std::filesystem::path& spoolFolder,
                JobSpeed speed);
    // Started with more of the words of scripts/test-printer.sh, comma-separated:
    // "verbose" (the log shows every request's attributes), "auth" (job
    // operations ask for HTTP Basic credentials, checked through PAM).
    struct Options
    {
        std::string Words;
    };
    TestPrinter(const std::filesystem::path& profile, const Options& options);
    ~TestPrinter();
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;

    const std::string& Uri() const { return m_uri; }
    pid_t Pid() const { return m_pid; }
    const std::filesystem::path& Profile() const { return m_profile; }

    // Stops the printer now (the destructor then does nothing).
    void Stop();
    // What the running printer has logged so far.
    std::string Log() const;

    // tests/fixtures/printers/<name>.conf
    static std::filesystem::path OwnProfile(const std::string& name);
    // The project's own profiles (tests/fixtures/printers/*.conf), sorted.
    static std::vector<std::filesystem::path> OwnProfiles();
    // The real printers' attribute sets of the first set
    // (tests/fixtures/real/printers/*.conf), sorted.
    static std::vector<std::filesystem::path> SharedProfiles();
    // The real printers' attribute sets of the second set
    // (tests/fixtures/real/printers/second-set/*.conf), sorted.
    static std::vector<std::filesystem::path> SecondSetProfiles();
    // Own profiles first, then the real printers' sets.
    static std::vector<std::filesystem::path> AllProfiles();

  private:
    TestPrinter(const std::filesystem::path& profile, const std::filesystem::path& spoolFolder,
                const std::string& options);

    std::filesystem::path m_profile;
    std::string m_uri;
    pid_t m_pid = -1;
};

// Test name of a profile parameter: "own_" or "shared_" and the file's stem, in
// characters that test names allow.
std::string ProfileTestName(const testing::TestParamInfo<std::filesystem::path>& info);

// Names (attribute name -> declared value syntax, e.g. "keyword", "collection")
// of the ATTR lines of an ippeveprinter attribute file, in file order.
std::vector<std::pair<std::string, std::string>> ProfileAttributes(const std::filesystem::path& profile);

// A test suite whose tests share one printer: started in SetUpTestSuite with the
// profile the derived fixture names, stopped in TearDownTestSuite.
//
//   class MonoLaserPrinterTest : public TestPrinterSuite<MonoLaserPrinterTest> {
//   public: static std::filesystem::path ProfilePath() { return TestPrinter::OwnProfile("a4-mono-laser"); }
//   };
template <typename Derived> class TestPrinterSuite : public ::testing::Test
{
  public:
    static void SetUpTestSuite()
    {
        try {
            s_printer = std::make_unique<TestPrinter>(Derived::ProfilePath());
        } catch (const std::exception& e) {
            s_startError = e.what();
        }
    }
    static void TearDownTestSuite() { s_printer.reset(); }

  protected:
    void SetUp() override { ASSERT_NE(s_printer, nullptr) << "test printer did not start: " << s_startError; }
    static const TestPrinter& Printer() { return *s_printer; }

  private:
    static inline std::unique_ptr<TestPrinter> s_printer;
    static inline std::string s_startError;
};

} // namespace Lumetra::Testing
