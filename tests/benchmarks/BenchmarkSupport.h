#pragma once

// Helpers of the package benchmarks: a sink that only counts, a scratch
// folder of the process, a job of any length made of a real file's pages, and
// the peak memory of this program (started again for one run, or itself).

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsIo.h"
#include "Platform/Xps/XpsPackageWriter.h"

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

// One document of `pages` pages, the pages of `source` taken in turn.
inline void WriteRepeatedPagesJob(const std::filesystem::path& source, int pages,
                                  const std::filesystem::path& path)
{
    using namespace Platform::Xps;
    Factory factory;
    auto package = factory.CreatePackageFromFile(source);
    std::vector<std::shared_ptr<PageReference>> sources;
    for (const auto& document : package->GetDocumentSequence()->GetDocuments()) {
        for (const auto& reference : document->GetPageReferences()) {
            sources.push_back(reference);
        }
    }
    auto writer = factory.CreatePackageWriter(std::make_shared<FileSink>(path), WriterOptions{});
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    for (int n = 0; n < pages; ++n) {
        auto page = sources[static_cast<std::size_t>(n) % sources.size()]->GetPage()->Clone();
        page->SetPartName(PartUri::Parse("/Documents/1/Pages/" + std::to_string(n + 1) + ".fpage"));
        writer->AddPage(*page);
    }
    writer->Close();
}

// VmHWM of this process, in KiB; -1 when /proc does not tell.
inline long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

} // namespace Lumetra::Benchmarks
