// A whole print job (an XPS document, one page per sheet, to PDF, sent to a
// printer on loopback) costs about what the peer road costs: xpstopdf
// (libgxps-utils) followed by ipptool's Print-Job of the same file. The
// counter pdf_kb of BM_WholeJob and of BM_XpsToPdfThenIpptool is the size of
// the PDF that the printer was sent.
//
// Memory stays flat as the job grows. BM_JobPeakMemory prints jobs of 100,
// 1,000, 2,000 and 10,000 pages, each in a program of its own (this one,
// started again), and reports each one's peak resident size (peak_<pages>_kb)
// beside xpstopdf's for the same document up to 2,000 pages
// (xpstopdf_<pages>_kb), and the growth from 100 to 10,000 pages (growth: 1.0
// is flat). Its argument is the largest page count. With --heap, each job is
// printed once more under heaptrack, which reports the heap's own peak
// (heap_<pages>_kb). The counter peak_rss_kb of BM_WholeJob is this process's
// peak resident size after its jobs.
//
// The printer is ippeveprinter (the borderless photo inkjet of the fixtures,
// offering PDF) started by scripts/test-printer.sh, its capabilities built by
// the app's extension first; the ticket prints to the edge. Between two jobs the benchmark waits,
// untimed, until the printer is idle again (it takes one job at a time).
#include <benchmark/benchmark.h>

#include <cups/cups.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Hosts/PrintHost.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPackageWriter.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Workflow/PrintSupportWorkflowBackgroundTask.h"
#include "benchmarks/BenchmarkSupport.h"

namespace {

using namespace Platform::Xps;

const std::string kSourceDir = LUMETRA_SOURCE_DIR;

std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("print-job-benchmark-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "data");
        std::filesystem::create_directories(path / "spool");
        ::setenv("LUMETRA_DATA_HOME", (path / "data").c_str(), 1);
        return path;
    }();
    return folder;
}

std::string RunShell(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512];
    std::size_t n = 0;
    while (pipe != nullptr && (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output.append(buffer, n);
    }
    if (pipe != nullptr) {
        ::pclose(pipe);
    }
    return output;
}

// The printer for the whole run: its URI; stopped at exit.
struct Printer
{
    Printer()
    {
        std::ifstream base(kSourceDir + "/tests/fixtures/printers/photo-inkjet-borderless.conf");
        std::ofstream profile(Folder() / "printer.conf");
        profile << base.rdbuf() << "ATTR mimeMediaType document-format-supported \"application/pdf\"\n";
        profile.close();
        std::istringstream started(
            RunShell(kSourceDir + "/scripts/test-printer.sh start '" + (Folder() / "printer.conf").string() +
                     "' " + std::to_string(::getpid()) + " '" + (Folder() / "spool").string() + "' instant"));
        started >> uri >> pid;
        // The app builds the printer's capabilities before its first job.
        std::ostringstream errors;
        Platform::Hosts::RunExtensionCommand(
            {"--printer", uri}, [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); },
            errors);
    }
    ~Printer()
    {
        RunShell(kSourceDir + "/scripts/test-printer.sh stop " + pid);
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }
    std::string uri;
    std::string pid;
};

Printer& ThePrinter()
{
    static Printer printer;
    return printer;
}

// Waits until the printer takes jobs again.
void WaitUntilIdle(const std::string& uri)
{
    for (int attempt = 0; attempt < 600; ++attempt) {
        const std::string state =
            RunShell("ipptool -tv '" + uri + "' get-printer-attributes.test 2>/dev/null");
        if (state.find("printer-state (enum) = idle") != std::string::npos) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// One document of `pages` pages, taken in turn from the landscape article.
std::filesystem::path Job(int pages)
{
    static std::map<int, std::filesystem::path> made;
    if (auto found = made.find(pages); found != made.end()) {
        return found->second;
    }
    const auto path = Folder() / ("job-" + std::to_string(pages) + ".xps");
    Lumetra::Benchmarks::WriteRepeatedPagesJob(std::filesystem::path(LUMETRA_REAL_DATA_DIR) / "xps" /
                                                   "wpf-cocoa-article-landscape-4p.xps",
                                               pages, path);
    made[pages] = path;
    return path;
}

// The size in KiB of the document the printer kept last (it keeps each job's
// document in the spool folder, beside a ".prn" file of its own output, empty
// here), after which the folder is emptied; -1 when there is none.
double TakeKeptDocumentKb()
{
    std::filesystem::path newest;
    std::filesystem::file_time_type newestTime{};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder() / "spool")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        files.push_back(entry.path());
        if (entry.path().extension() != ".prn" && (newest.empty() || entry.last_write_time() > newestTime)) {
            newest = entry.path();
            newestTime = entry.last_write_time();
        }
    }
    const double kb = newest.empty() ? -1 : static_cast<double>(std::filesystem::file_size(newest)) / 1024;
    for (const auto& file : files) {
        std::filesystem::remove(file);
    }
    return kb;
}

std::filesystem::path Ticket()
{
    const auto path = Folder() / "ticket.xml";
    std::ofstream(path)
        << "<psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "version=\"1\">"
           "<psf:Feature name=\"psk:PageBorderless\"><psf:Option name=\"psk:Borderless\"/></psf:Feature>"
           "</psf:PrintTicket>";
    return path;
}

void BM_WholeJob(benchmark::State& state)
{
    const auto& printer = ThePrinter();
    const auto input = Job(static_cast<int>(state.range(0)));
    const auto ticket = Ticket();
    double pdfKb = -1;
    for (auto _ : state) {
        std::ostringstream output;
        std::ostringstream errors;
        const int status = Platform::Hosts::RunPrintCommand(
            {"--printer", printer.uri, "--ticket", ticket.string(), input.string()},
            [] { return std::make_shared<Tasks::PrintSupportWorkflowBackgroundTask>(); }, output, errors);
        if (status != 0) {
            state.SkipWithError(errors.str().c_str());
            break;
        }
        state.PauseTiming();
        WaitUntilIdle(printer.uri);
        pdfKb = TakeKeptDocumentKb();
        state.ResumeTiming();
    }
    state.counters["peak_rss_kb"] = static_cast<double>(Lumetra::Benchmarks::PeakResidentKb());
    state.counters["pdf_kb"] = pdfKb;
}

void BM_XpsToPdfThenIpptool(benchmark::State& state)
{
    const auto& printer = ThePrinter();
    const auto input = Job(static_cast<int>(state.range(0)));
    const auto pdf = Folder() / "peer.pdf";
    for (auto _ : state) {
        const std::string result =
            RunShell("xpstopdf '" + input.string() + "' '" + pdf.string() + "' && ipptool -f '" +
                     pdf.string() + "' '" + printer.uri + "' print-job.test >/dev/null 2>&1 && echo ok");
        if (result.find("ok") == std::string::npos) {
            state.SkipWithError("xpstopdf or ipptool failed");
            break;
        }
        state.PauseTiming();
        WaitUntilIdle(printer.uri);
        TakeKeptDocumentKb();
        state.ResumeTiming();
    }
    state.counters["pdf_kb"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1024;
}

// Whether BM_JobPeakMemory also measures each job's heap peak (--heap).
bool g_heapPeaks = false;

// The peak resident size, in KiB, of a program that prints one job of `pages`
// pages (this one, started again); -1 when the job failed.
double JobPeakKb(const std::string& uri, int pages)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string answer = RunShell("'" + self + "' --print-once '" + uri + "' '" + Ticket().string() +
                                        "' '" + Job(pages).string() + "'");
    try {
        return std::stod(answer);
    } catch (const std::exception&) {
        return -1;
    }
}

// The heap's peak, in KiB, of the same program under heaptrack; -1 when the
// job or heaptrack failed.
double JobHeapPeakKb(const std::string& uri, int pages)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const auto data = Folder() / ("heap-" + std::to_string(pages));
    const std::string answer = RunShell(
        "heaptrack -o '" + data.string() + "' '" + self + "' --print-once '" + uri + "' '" + Ticket().string() +
        "' '" + Job(pages).string() + "' >/dev/null 2>&1 && heaptrack_print -f '" + data.string() +
        ".zst' 2>/dev/null | sed -n 's/^peak heap memory consumption: //p'");
    std::filesystem::remove(data.string() + ".zst");
    // "65.60M", "812.30K"
    try {
        std::size_t used = 0;
        const double value = std::stod(answer, &used);
        const char unit = used < answer.size() ? answer[used] : 'B';
        return unit == 'G' ? value * 1024 * 1024 : unit == 'M' ? value * 1024 : unit == 'K' ? value : value / 1024;
    } catch (const std::exception&) {
        return -1;
    }
}

// The peak resident size, in KiB, of xpstopdf converting the same document.
double XpsToPdfPeakKb(int pages)
{
    const auto pdf = Folder() / "peer.pdf";
    const std::string answer = RunShell("/usr/bin/time -f %M xpstopdf '" + Job(pages).string() + "' '" +
                                        pdf.string() + "' 2>&1 >/dev/null | tail -n 1");
    std::filesystem::remove(pdf);
    try {
        return std::stod(answer);
    } catch (const std::exception&) {
        return -1;
    }
}

void BM_JobPeakMemory(benchmark::State& state)
{
    const auto& printer = ThePrinter();
    std::vector<int> counts;
    for (const int pages : {100, 1000, 2000, 10000}) {
        if (pages <= state.range(0)) {
            counts.push_back(pages);
        }
    }
    std::map<int, double> peaks;
    for (auto _ : state) {
        for (const int pages : counts) {
            peaks[pages] = JobPeakKb(printer.uri, pages);
            WaitUntilIdle(printer.uri);
            TakeKeptDocumentKb();
            if (peaks[pages] <= 0) {
                state.SkipWithError(("the job of " + std::to_string(pages) + " pages failed").c_str());
                return;
            }
            state.counters["peak_" + std::to_string(pages) + "_kb"] = peaks[pages];
            // libgxps reads the archive again for every part: xpstopdf's time grows
            // with the square of the page count, and 10,000 pages take it longer than
            // all the rest of this benchmark.
            if (pages <= 2000) {
                state.counters["xpstopdf_" + std::to_string(pages) + "_kb"] = XpsToPdfPeakKb(pages);
            }
            if (g_heapPeaks) {
                state.counters["heap_" + std::to_string(pages) + "_kb"] = JobHeapPeakKb(printer.uri, pages);
                WaitUntilIdle(printer.uri);
                TakeKeptDocumentKb();
            }
        }
    }
    state.counters["growth"] = peaks[counts.back()] / peaks[counts.front()];
}

BENCHMARK(BM_XpsToPdfThenIpptool)->Arg(4)->Arg(40)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeJob)->Arg(4)->Arg(40)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobPeakMemory)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // Prints one job (PRINTER TICKET INPUT) and writes this program's peak
    // resident size in KiB.
    if (argc == 5 && std::string(argv[1]) == "--print-once") {
        std::ostringstream output;
        std::ostringstream errors;
        const int status = Platform::Hosts::RunPrintCommand(
            {"--printer", argv[2], "--ticket", argv[3], argv[4]},
            [] { return std::make_shared<Tasks::PrintSupportWorkflowBackgroundTask>(); }, output, errors);
        if (status != 0) {
            std::fprintf(stderr, "%s", errors.str().c_str());
            return 1;
        }
        std::printf("%ld\n", Lumetra::Benchmarks::PeakResidentKb());
        return 0;
    }
    // For measuring one job by hand: writes a job of PAGES pages to PATH, or
    // builds the capabilities of the printer at URI (in $LUMETRA_DATA_HOME).
    if (argc == 4 && std::string(argv[1]) == "--write-job") {
        Lumetra::Benchmarks::WriteRepeatedPagesJob(std::filesystem::path(LUMETRA_REAL_DATA_DIR) / "xps" /
                                                       "wpf-cocoa-article-landscape-4p.xps",
                                                   std::stoi(argv[2]), argv[3]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--capabilities") {
        std::ostringstream errors;
        return Platform::Hosts::RunExtensionCommand(
            {"--printer", argv[2]}, [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); },
            errors);
    }
    // --heap: BM_JobPeakMemory runs each job under heaptrack too.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--heap") {
            g_heapPeaks = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
