#pragma once

// The test printer and the process runner of the benchmarks that talk to a
// printer: ippeveprinter with the largest real attribute set
// (mono-laser-mfp-a4), started through scripts/test-printer.sh as the tests do,
// and an ipptool test file asking it for the base PDC's attributes.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Printing/BasePdcGenerator.h"

extern char** environ;

namespace Lumetra::Benchmarks {

inline std::filesystem::path BuildDir()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

// __FILE__ is relative to the build folder when the build gives relative paths.
inline std::filesystem::path SourceDir()
{
    const std::filesystem::path file(__FILE__);
    const auto absolute = file.is_absolute() ? file : BuildDir() / file;
    return std::filesystem::weakly_canonical(absolute).parent_path().parent_path().parent_path();
}

// Runs the program with the arguments, its output thrown away; the exit status.
inline int Run(const std::vector<std::string>& args, const std::string& output = "/dev/null")
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + args[0]);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The test printer, started on first use and stopped when the program ends.
class Printer
{
  public:
    Printer()
    {
        const auto script = (SourceDir() / "scripts" / "test-printer.sh").string();
        // The real printer's attributes, served without its own format list:
        // the test printer would send document-format-supported twice, which
        // ipptool -t counts as a failed test. Nothing measured here depends
        // on the formats.
        const auto profile = (std::filesystem::temp_directory_path() /
                              ("ipp-benchmark-" + std::to_string(::getpid()) + ".conf"))
                                 .string();
        {
            std::ifstream real(std::filesystem::path(LUMETRA_REAL_DATA_DIR) / "printers" / "mono-laser-mfp-a4.conf");
            std::ofstream served(profile);
            std::string attribute;
            while (std::getline(real, attribute)) {
                if (attribute.rfind("# ATTR mimeMediaType document-format-supported ", 0) != 0) {
                    served << attribute << "\n";
                }
            }
        }
        const auto output =
            std::filesystem::temp_directory_path() / ("ipp-benchmark-" + std::to_string(::getpid()));
        if (Run({script, "start", profile, std::to_string(::getpid())}, output.string()) != 0) {
            throw std::runtime_error("the test printer did not start with " + profile);
        }
        std::filesystem::remove(profile);  // read by the printer as it started
        std::ifstream in(output);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            if (line.rfind("ipp://", 0) == 0 && fields >> m_uri >> m_pid) {
                break;
            }
        }
        std::filesystem::remove(output);
        m_script = script;
        // An ipptool test asking for the attributes the base PDC asks for.
        m_testFile = std::filesystem::temp_directory_path() /
                     ("ipp-benchmark-" + std::to_string(::getpid()) + ".test");
        std::ofstream test(m_testFile);
        test << "{\n  NAME \"Get-Printer-Attributes\"\n  OPERATION Get-Printer-Attributes\n"
                "  GROUP operation-attributes-tag\n  ATTR charset attributes-charset utf-8\n"
                "  ATTR naturalLanguage attributes-natural-language en\n  ATTR uri printer-uri $uri\n"
                "  ATTR name requesting-user-name $user\n  ATTR keyword requested-attributes ";
        const auto names = Platform::Printing::BasePdcGenerator::RequestedAttributes();
        for (std::size_t i = 0; i < names.size(); ++i) {
            test << (i > 0 ? "," : "") << names[i];
        }
        test << "\n  STATUS successful-ok\n}\n";
    }
    ~Printer()
    {
        if (!m_pid.empty()) {
            Run({m_script, "stop", m_pid});
        }
        std::filesystem::remove(m_testFile);
    }
    const std::string& Uri() const { return m_uri; }
    std::string TestFile() const { return m_testFile.string(); }

  private:
    std::string m_uri;
    std::string m_pid;
    std::string m_script;
    std::filesystem::path m_testFile;
};

inline const Printer& ThePrinter()
{
    static const Printer printer;
    return printer;
}

// The yardstick of the printer benchmarks: ipptool asking the printer for the
// base PDC's attributes, a process started for each run.
inline void MeasureIpptool(benchmark::State& state)
{
    for (auto _ : state) {
        if (Run({"ipptool", "-t", ThePrinter().Uri(), ThePrinter().TestFile()}) != 0) {
            state.SkipWithError("ipptool failed");
            break;
        }
    }
}

} // namespace Lumetra::Benchmarks
