// N-up imposition of a job built from real pages: read the package, compose
// four pages per sheet, write OpenXPS. The script scripts/impose-benchmark.sh
// runs it beside cups-filters' pdftopdf with number-up=4 on the same pages as
// PDF and prints the ratio.
//
// BM_ImposeNUp4/N imposes an N-page job (the 13 pages of
// four-documents-two-page-sizes.xps, repeated); its counter peak_rss_kb is the
// peak resident size of a fresh process (this program started again) doing
// one imposition, so the 100- and 1,000-page figures show whether memory
// grows with the job.
//
//   ImpositionBenchmark [benchmark options]
//   ImpositionBenchmark --write-job N PATH     writes the N-page job and exits
//   ImpositionBenchmark --impose-once PATH [OUT]  imposes PATH once (writing
//                                              the sheets to OUT) and exits
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/ImposeDocument.h"
#include "benchmarks/BenchmarkSupport.h"

namespace {

using namespace Platform::Xps;
using namespace Lumetra::Benchmarks;

std::filesystem::path SourceDocument()
{
    return std::filesystem::path(LUMETRA_REAL_DATA_DIR) / "xps" / "four-documents-two-page-sizes.xps";
}

// A job of `pages` real pages: the source document's pages in turn, each
// written under a part name of its own; fonts and pictures are shared.
void WriteJob(int pages, const std::filesystem::path& path)
{
    const Factory factory;
    const auto source = factory.CreatePackageFromFile(SourceDocument());
    const auto references = Lumetra::Testing::Tembrel::PageReferencesOf(*source);
    auto writer = factory.CreatePackageWriter(std::make_shared<FileSink>(path), {});
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    for (int n = 0; n < pages; ++n) {
        const auto& reference = references[static_cast<std::size_t>(n) % references.size()];
        auto page = reference->GetPage()->Clone();
        page->SetPartName(PartUri::Parse("/Documents/1/Pages/" + std::to_string(n + 1) + ".fpage"));
        writer->AddPage(*page, page->GetPageDimensions());
    }
    writer->Close();
}

std::filesystem::path Job(int pages)
{
    static std::map<int, std::filesystem::path> made;
    if (const auto found = made.find(pages); found != made.end()) {
        return found->second;
    }
    auto path = ScratchFolder("impose-benchmark") / ("job-" + std::to_string(pages) + ".xps");
    WriteJob(pages, path);
    return made[pages] = path;
}

// Read, compose 4-up, write OpenXPS; the bytes written.
std::uint64_t ImposeNUp4(const std::filesystem::path& input, const std::filesystem::path& output = {})
{
    const auto factory = std::make_shared<Factory>();
    const auto package = factory->CreatePackageFromFile(input);
    ::Tembrel::XpsEditOption option;
    option.nUpSettings.nUpNum = 4;
    ::Tembrel::MatrixTransfer transfer;
    transfer.SetXPSFactory(factory);
    transfer.SetXpsEditOption(option);
    auto sink = std::make_shared<NullSink>();
    std::shared_ptr<SequentialSink> target = sink;
    if (!output.empty()) {
        target = std::make_shared<FileSink>(output);
    }
    auto writer = factory->CreatePackageWriter(target, {});
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    Lumetra::Testing::Tembrel::ImposePages(transfer, Lumetra::Testing::Tembrel::PageReferencesOf(*package),
                                           false, std::vector<Bytes>(3), *writer);
    writer->Close();
    return sink->Bytes();
}

void BM_ImposeNUp4(benchmark::State& state)
{
    const auto input = Job(static_cast<int>(state.range(0)));
    std::uint64_t written = 0;
    for (auto _ : state) {
        written = ImposeNUp4(input);
        benchmark::DoNotOptimize(written);
    }
    state.counters["peak_rss_kb"] = static_cast<double>(PeakRssOfChild("--impose-once", input));
    state.counters["written_kb"] = static_cast<double>(written / 1024);
}

BENCHMARK(BM_ImposeNUp4)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 4 && std::strcmp(argv[1], "--write-job") == 0) {
            WriteJob(std::atoi(argv[2]), argv[3]);
            return 0;
        }
        if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--impose-once") == 0) {
            ImposeNUp4(argv[2], argc == 4 ? argv[3] : "");
            return 0;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder("impose-benchmark"), ignored);
    return 0;
}
