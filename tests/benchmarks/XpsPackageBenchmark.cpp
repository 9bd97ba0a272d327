// Reading and writing XPS packages is streaming: the round trip of a generated
// 1,000-page package needs about the memory of a 100-page one, and costs a small
// multiple of a plain ZIP copy (every item inflated and deflated again).
//
// BM_RoundTrip reads a package into the object model page by page and writes it
// with the package writer; its counter peak_rss_kb is the peak resident size of
// a fresh process (this program started again) doing one round trip.
// BM_ZipCopy copies the same archive item by item through libzip and the same
// ZIP writer.
#include <benchmark/benchmark.h>

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "Platform/Xps/ZipStreamWriter.h"
#include "benchmarks/BenchmarkSupport.h"

namespace {

using namespace Platform::Xps;
using namespace Lumetra::Benchmarks;

std::filesystem::path GeneratedPackage(int pages)
{
    static std::map<int, std::filesystem::path> made;
    auto found = made.find(pages);
    if (found != made.end()) {
        return found->second;
    }
    auto path = ScratchFolder("xps-benchmark") / ("generated-" + std::to_string(pages) + ".xps");
    Lumetra::Testing::Xps::GeneratePackage(std::make_shared<FileSink>(path), pages);
    made[pages] = path;
    return path;
}

std::uint64_t RoundTrip(const std::filesystem::path& input)
{
    auto sink = std::make_shared<NullSink>();
    Lumetra::Testing::Xps::CopyPackage(input, sink);
    return sink->Bytes();
}

std::uint64_t ZipCopy(const std::filesystem::path& input)
{
    int error = 0;
    zip_t* zip = zip_open(input.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr) {
        throw std::runtime_error("cannot open " + input.string());
    }
    NullSink sink;
    Detail::ZipStreamWriter writer(sink);
    std::vector<std::byte> block(64 * 1024);
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        writer.BeginItem(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        zip_int64_t got;
        while ((got = zip_fread(file, block.data(), block.size())) > 0) {
            writer.Write(std::span<const std::byte>(block.data(), static_cast<std::size_t>(got)));
        }
        zip_fclose(file);
        writer.EndItem();
    }
    writer.Finish();
    zip_close(zip);
    return sink.Bytes();
}

void BM_RoundTrip(benchmark::State& state)
{
    auto input = GeneratedPackage(static_cast<int>(state.range(0)));
    std::uint64_t written = 0;
    for (auto _ : state) {
        written = RoundTrip(input);
        benchmark::DoNotOptimize(written);
    }
    state.counters["peak_rss_kb"] = static_cast<double>(PeakRssOfChild("--round-trip-once", input));
    state.counters["package_kb"] = static_cast<double>(std::filesystem::file_size(input) / 1024);
    state.counters["written_kb"] = static_cast<double>(written / 1024);
}

void BM_ZipCopy(benchmark::State& state)
{
    auto input = GeneratedPackage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZipCopy(input));
    }
}

BENCHMARK(BM_RoundTrip)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZipCopy)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--round-trip-once") == 0) {
        try {
            RoundTrip(argv[2]);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder("xps-benchmark"), ignored);
    return 0;
}
