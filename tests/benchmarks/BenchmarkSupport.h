#pragma once

// Helpers of the package benchmarks: a sink that only counts, a scratch
// folder of the process, and the peak memory of this program started again
// for one run.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "Platform/Xps/XpsIo.h"

extern char** environ;

namespace Lumetra::Benchmarks {

// Counts and drops what it is given.
class NullSink : public Platform::Xps::SequentialSink
{
  public:
    void Write(std::span<const std::byte> bytes) override { m_bytes += bytes.size(); }
    void Close() override {}
    std::uint64_t Bytes() const { return m_bytes; }

  private:
    std::uint64_t m_bytes = 0;
};

// "<temp>/<prefix>-<pid>", made on first use.
inline std::filesystem::path ScratchFolder(const std::string& prefix)
{
    static const std::filesystem::path folder = [&] {
        auto path = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Peak resident size, in KiB, of this program started again as
// "<program> <mode> <file>"; -1 when it could not start or failed.
inline long PeakRssOfChild(const std::string& mode, const std::filesystem::path& file)
{
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string modeArgument = mode;
    std::string fileArgument = file.string();
    char* argv[] = {self.data(), modeArgument.data(), fileArgument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    int status = 0;
    struct rusage usage
    {
    };
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

} // namespace Lumetra::Benchmarks
