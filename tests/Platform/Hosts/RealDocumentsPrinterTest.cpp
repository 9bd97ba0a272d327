// Every real printer's attribute set with every real document (both sets), as
// a user prints them: `lumetra extension`, then `lumetra print` one page per
// side, two pages per side on both sides, and as a booklet, each printer
// offering the document formats it really takes. Each job must reach the
// printer, and what the printer received, rendered at low resolution, must
// show the document's own pages: each page once, whole, in its place among the
// sides. A printer that can print none of them, and a damaged document, must
// fail the job with one clear line and send nothing.
//
// The tests run a sample in which every printer and every document stands at
// least twice; with LUMETRA_PRINT_MATRIX=whole they run every printer with
// every document (scripts/print-matrix.sh, which prints the table of the
// "[matrix]" lines these tests write).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <tuple>

#include "Platform/Hosts/PageLikeness.h"
#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Pdl/PdlTestSupport.h"
#include "Platform/Raster/Rasterizer.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPage.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::PrintJob;
using Likeness::GreyImage;

// Below this a printed cell does not show the page (same pages score above
// 0.9; two different pages of one document rarely above 0.5).
constexpr double kAlike = 0.75;
// Resolution of the comparison, in dots per inch.
constexpr float kDpi = 30.0f;

std::string Ticket(const std::string& body)
{
    return "<psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:qvpsk=\"http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" version=\"1\">" +
           body + "</psf:PrintTicket>";
}

struct Layout
{
    const char* name;
    int pagesPerSide;
    std::string ticket;
};

const std::vector<Layout>& Layouts()
{
    static const std::vector<Layout> layouts = {
        {"one-up", 1, Ticket("")},
        {"two-up-duplex", 2,
         Ticket(
             "<psf:Feature name=\"psk:JobNUpAllDocumentsContiguously\"><psf:Option>"
             "<psf:ScoredProperty name=\"psk:PagesPerSheet\"><psf:Value xsi:type=\"xsd:integer\">2"
             "</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>"
             "<psf:Feature name=\"qvpsk:JobDuplexBooklet\"><psf:Option name=\"qvpsk:Duplex\"/></psf:Feature>"
             "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\">"
             "<psf:Option name=\"psk:TwoSidedLongEdge\"/></psf:Feature>")},
        {"booklet", 2,
         Ticket(
             "<psf:Feature name=\"qvpsk:JobDuplexBooklet\"><psf:Option name=\"qvpsk:Booklet\"/></psf:Feature>"
             "<psf:Feature name=\"qvpsk:JobDuplexBookletBindType\"><psf:Option name=\"qvpsk:Booklet\"/>"
             "</psf:Feature>"
             "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\">"
             "<psf:Option name=\"psk:TwoSidedShortEdge\"/></psf:Feature>")},
    };
    return layouts;
}

// The real documents of both sets, sorted within each set.
std::vector<std::filesystem::path> Documents()
{
    std::vector<std::filesystem::path> documents;
    for (const auto& folder : {RealDataDir() / "xps", RealDataDir() / "xps" / "second-set"}) {
        std::vector<std::filesystem::path> set;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".xps" || entry.path().extension() == ".oxps") {
                set.push_back(entry.path());
            }
        }
        std::sort(set.begin(), set.end());
        documents.insert(documents.end(), set.begin(), set.end());
    }
    return documents;
}

// The real printers of both sets.
std::vector<std::filesystem::path> Printers()
{
    auto printers = TestPrinter::SharedProfiles();
    for (auto& printer : TestPrinter::SecondSetProfiles()) {
        printers.push_back(std::move(printer));
    }
    return printers;
}

// Rows that must fail, by the stem of their printer or document, with what
// the command's one line of error says.
struct Refusal
{
    const char* stem;
    const char* message;
};
const Refusal kRefusedPrinters[] = {
    // URF, PCL and PostScript only.
    {"mono-laser-urf-pcl-ps-only-a4", "the printer takes none of the formats this app prints"},
    // Its only medium is "unknown".
    {"cups-queue-unknown-media-only", "the printer offers no paper size this app can print on (its media: unknown)"},
};
const Refusal kRefusedDocuments[] = {
    // Parts of the package are missing or misnamed.
    {"corrupt-package-no-relationships", "reading the job's document: part "},
};

const char* Refused(const std::filesystem::path& path, std::span<const Refusal> refusals)
{
    for (const Refusal& refusal : refusals) {
        if (path.stem() == refusal.stem) {
            return refusal.message;
        }
    }
    return nullptr;
}

// Each page of the document drawn on its own (a one-page package of what the
// page uses), over white.
std::vector<GreyImage> DocumentPages(const std::filesystem::path& document)
{
    std::vector<GreyImage> pages;
    auto package = Platform::Xps::Factory().CreatePackageFromFile(document);
    for (const auto& fixedDocument : package->GetDocumentSequence()->GetDocuments()) {
        for (const auto& reference : fixedDocument->GetPageReferences()) {
            const auto page = reference->GetPage();
            const auto size = page->GetPageDimensions();
            Platform::Raster::RenderRequest request;
            request.dpi = kDpi;
            request.widthPx = static_cast<std::uint32_t>(std::max(1.0f, size.width * kDpi / 96.0f));
            request.heightPx = static_cast<std::uint32_t>(std::max(1.0f, size.height * kDpi / 96.0f));
            request.nonText = Platform::Raster::RenderingMode::Antialiased;
            request.text = Platform::Raster::RenderingMode::Antialiased;
            const auto bitmap = Platform::Raster::Render(*page, request);
            GreyImage image{static_cast<int>(bitmap.width), static_cast<int>(bitmap.height), {}};
            image.lightness.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
            for (std::uint32_t y = 0; y < bitmap.height; ++y) {
                for (std::uint32_t x = 0; x < bitmap.width; ++x) {
                    const std::uint8_t* p = &bitmap.pixels[std::size_t{y} * bitmap.stride + 4 * x];
                    // Premultiplied BGRA over white.
                    const float alpha = p[3] / 255.0f;
                    const float grey = (0.114f * p[0] + 0.587f * p[1] + 0.299f * p[2]) / 255.0f;
                    image.lightness[std::size_t{y} * bitmap.width + x] = grey + (1.0f - alpha);
                }
            }
            pages.push_back(std::move(image));
        }
    }
    return pages;
}

// Drawn this many times finer than the comparison and averaged down, as a
// printer's dots are seen from afar: pdftoppm drawing at the comparison's
// resolution itself puts each tile of a fine pattern on whole pixels, and a
// grid of dots comes out as stripes.
constexpr int kOversample = 4;

// The image averaged over blocks of step x step pixels (a partial block at the
// right or bottom edge is left out).
GreyImage Reduced(const GreyImage& image, int step)
{
    GreyImage reduced{image.width / step, image.height / step, {}};
    reduced.lightness.reserve(static_cast<std::size_t>(reduced.width) * reduced.height);
    for (int y = 0; y < reduced.height; ++y) {
        for (int x = 0; x < reduced.width; ++x) {
            float sum = 0;
            for (int dy = 0; dy < step; ++dy) {
                for (int dx = 0; dx < step; ++dx) {
                    sum += image.At(x * step + dx, y * step + dy);
                }
            }
            reduced.lightness.push_back(sum / static_cast<float>(step * step));
        }
    }
    return reduced;
}

// The sides of a document the printer kept (PDF or PCLm through pdftoppm, PWG
// raster through libcups), at about the comparison's resolution.
std::vector<GreyImage> ReceivedSides(const std::filesystem::path& kept, const TemporaryFolder& scratch)
{
    std::vector<GreyImage> sides;
    const std::string bytes = ReadFile(kept);
    if (bytes.rfind("RaS2", 0) == 0) {
        for (const auto& page : Pdl::ReadPwgRaster(bytes)) {
            const int step = std::max(1, static_cast<int>(page.header.HWResolution[0] / kDpi));
            GreyImage image{static_cast<int>(page.header.cupsWidth) / step,
                            static_cast<int>(page.header.cupsHeight) / step,
                            {}};
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    float sum = 0;
                    for (int dy = 0; dy < step; ++dy) {
                        for (int dx = 0; dx < step; ++dx) {
                            const auto rgb = page.Rgb(static_cast<unsigned>(x * step + dx),
                                                      static_cast<unsigned>(y * step + dy));
                            sum += (0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2]) / 255.0f;
                        }
                    }
                    image.lightness.push_back(sum / static_cast<float>(step * step));
                }
            }
            sides.push_back(std::move(image));
        }
        return sides;
    }
    const auto prefix = scratch / "side";
    const auto rendered = Pdl::RunCommand("pdftoppm -gray -r " + std::to_string(static_cast<int>(kDpi) * kOversample) +
                                          " '" + kept.string() + "' '" + prefix.string() + "'");
    if (rendered.status != 0) {
        return sides;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path())) {
        if (entry.path().extension() == ".pgm") {
            files.push_back(entry.path());
        }
    }
    // pdftoppm numbers with as many digits as the last page needs.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        sides.push_back(Reduced(Likeness::ReadPnm(file), kOversample));
        std::filesystem::remove(file);
    }
    return sides;
}

// The halves of a side, split across its width or across its height, each
// without the few pixels next to the split (where a layout may draw a line
// between the pages).
std::vector<GreyImage> Halves(const GreyImage& side, bool acrossHeight)
{
    constexpr int kGap = 2;
    if (acrossHeight) {
        const int half = side.height / 2;
        return {side.Crop(0, 0, side.width, half - kGap),
                side.Crop(0, half + kGap, side.width, side.height - half - kGap)};
    }
    const int half = side.width / 2;
    return {side.Crop(0, 0, half - kGap, side.height),
            side.Crop(half + kGap, 0, side.width - half - kGap, side.height)};
}

// The cells of a side: the whole side, or the pair of halves that shows the
// document's pages best (pages lie side by side or one above the other, as
// the layout turned the sheet).
std::vector<GreyImage> Cells(const GreyImage& side, int pagesPerSide, const std::vector<GreyImage>& pages)
{
    if (pagesPerSide == 1) {
        return {side};
    }
    std::vector<GreyImage> best;
    double bestScore = -1;
    for (const bool acrossHeight : {side.height >= side.width, side.height < side.width}) {
        auto halves = Halves(side, acrossHeight);
        double score = 0;
        for (const auto& half : halves) {
            double halfBest = 0;
            for (const auto& page : pages) {
                halfBest = std::max(halfBest, Likeness::Likeness(half, page));
            }
            score += halfBest;
        }
        if (score > bestScore) {
            bestScore = score;
            best = std::move(halves);
        }
    }
    return best;
}

// What is wrong with the received sides for the document's pages; empty when
// each page shows whole in one cell and no cell shows anything else.
std::string Compare(const std::vector<GreyImage>& pages, const std::vector<GreyImage>& sides,
                    const Layout& layout)
{
    std::ostringstream problems;
    std::vector<GreyImage> cells;
    for (const auto& side : sides) {
        for (auto& cell : Cells(side, layout.pagesPerSide, pages)) {
            cells.push_back(std::move(cell));
        }
    }
    if (layout.pagesPerSide == 1) {
        if (cells.size() != pages.size()) {
            problems << cells.size() << " sides for " << pages.size() << " pages; ";
        }
        for (std::size_t i = 0; i < std::min(cells.size(), pages.size()); ++i) {
            const double alike = Likeness::Likeness(cells[i], pages[i]);
            if (alike < kAlike) {
                problems << "side " << i + 1 << " shows page " << i + 1 << " at " << alike << "; ";
            }
        }
        return problems.str();
    }
    // Two to a side: pair each page with the cell most like it, best pairs first.
    std::vector<std::tuple<double, std::size_t, std::size_t>> pairs;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        for (std::size_t p = 0; p < pages.size(); ++p) {
            pairs.emplace_back(Likeness::Likeness(cells[c], pages[p]), c, p);
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    std::vector<bool> cellTaken(cells.size(), false);
    std::vector<double> pageScore(pages.size(), -1.0);
    std::vector<std::size_t> pageCell(pages.size(), 0);
    for (const auto& [score, c, p] : pairs) {
        if (!cellTaken[c] && pageScore[p] < 0) {
            cellTaken[c] = true;
            pageScore[p] = score;
            pageCell[p] = c;
        }
    }
    const std::size_t expectedSides = (pages.size() + 1) / 2;
    if (sides.size() < expectedSides || sides.size() > expectedSides + 3) {
        problems << sides.size() << " sides for " << pages.size() << " pages; ";
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (!Likeness::InkBox(pages[p])) {
            continue; // a blank page may take any blank cell
        }
        if (pageScore[p] < kAlike) {
            problems << "page " << p + 1 << " best seen at " << std::max(0.0, pageScore[p]) << " (cell "
                     << pageCell[p] + 1 << "); ";
        }
    }
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (!cellTaken[c] && Likeness::InkBox(cells[c])) {
            problems << "cell " << c + 1 << " shows no page of the document; ";
        }
    }
    return problems.str();
}

void WritePgm(const GreyImage& image, const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << image.width << " " << image.height << "\n255\n";
    for (const float v : image.lightness) {
        out.put(static_cast<char>(std::clamp(static_cast<int>(v * 255.0f + 0.5f), 0, 255)));
    }
}

// Keeps the received sides of a failed job, and the document's pages as they
// should look, for people to look at (beside what the printer received).
void KeepSides(const std::vector<GreyImage>& sides, const std::vector<GreyImage>& pages,
               const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < sides.size(); ++i) {
        WritePgm(sides[i], folder / ("side-" + std::to_string(i + 1) + ".pgm"));
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        WritePgm(pages[i], folder / ("page-" + std::to_string(i + 1) + ".pgm"));
    }
}

// Waits until the printer has finished the job (it prints one at a time).
void WaitUntilDone(const std::string& uri, int jobId)
{
    char scheme[32], userpass[64], host[256], resource[256];
    int port = 0;
    httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof(scheme), userpass, sizeof(userpass),
                    host, sizeof(host), &port, resource, sizeof(resource));
    for (int wait = 0; wait < 600; ++wait) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "job-state");
        http_t* http =
            httpConnect2(host, port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
        std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http, request, resource));
        httpClose(http);
        ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
        if (state == nullptr || ippGetInteger(state, 0) >= IPP_JSTATE_CANCELED) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Whether the printer's attribute set offers two-sided printing; a booklet
// needs it and is printed one page a side by a printer without it.
bool PrintsTwoSided(const std::filesystem::path& profile)
{
    std::istringstream lines(ReadFile(profile));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("ATTR keyword sides-supported ", 0) == 0) {
            return line.find("two-sided") != std::string::npos;
        }
    }
    return false;
}

// One real printer and one real document.
using PrinterAndDocument = std::tuple<std::filesystem::path, std::filesystem::path>;

// Every printer with every document when LUMETRA_PRINT_MATRIX is "whole".
// Otherwise a sample in which every printer and every document stands at
// least twice: row k pairs printer k mod P with document k mod D (the next
// document not yet paired with that printer when that pair is taken), until
// each has its two rows.
std::vector<PrinterAndDocument> Rows()
{
    const auto printers = Printers();
    const auto documents = Documents();
    std::vector<PrinterAndDocument> rows;
    const char* matrix = std::getenv("LUMETRA_PRINT_MATRIX");
    if (matrix != nullptr && std::string(matrix) == "whole") {
        for (const auto& printer : printers) {
            for (const auto& document : documents) {
                rows.emplace_back(printer, document);
            }
        }
        return rows;
    }
    if (printers.empty() || documents.empty()) {
        return rows;
    }
    std::vector<int> printerRows(printers.size(), 0);
    std::vector<int> documentRows(documents.size(), 0);
    std::set<std::pair<std::size_t, std::size_t>> taken;
    const auto done = [&] {
        return std::all_of(printerRows.begin(), printerRows.end(), [](int n) { return n >= 2; }) &&
               std::all_of(documentRows.begin(), documentRows.end(), [](int n) { return n >= 2; });
    };
    for (std::size_t k = 0; !done() && taken.size() < printers.size() * documents.size(); ++k) {
        const std::size_t p = k % printers.size();
        std::size_t d = k % documents.size();
        while (taken.contains({p, d})) {
            d = (d + 1) % documents.size();
        }
        taken.insert({p, d});
        ++printerRows[p];
        ++documentRows[d];
        rows.emplace_back(printers[p], documents[d]);
    }
    return rows;
}

// One line of the matrix's table on standard output.
void TableLine(const std::string& printer, const std::filesystem::path& document, const std::string& layout,
               const std::string& result, std::string detail)
{
    std::replace(detail.begin(), detail.end(), '\n', ' ');
    std::cout << "[matrix] " << printer << " | " << document.filename().string() << " | " << layout << " | "
              << result << " | " << detail << std::endl;
}

std::vector<std::string> ErrorLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

class RealDocumentsPrinterTest : public ::testing::TestWithParam<PrinterAndDocument>
{
};

TEST_P(RealDocumentsPrinterTest, TheDocumentPrintsItsOwnPagesInEveryLayout)
{
    const auto& [profile, document] = GetParam();
    const std::string printerName = profile.stem().string();
    const char* refusedPrinter = Refused(profile, kRefusedPrinters);
    const char* refusedDocument = Refused(document, kRefusedDocuments);
    // The printer is looked at before the document is read.
    const char* refusal = refusedPrinter != nullptr ? refusedPrinter : refusedDocument;
    // A row that cannot start still stands in the table, with the reason.
    const auto fails = [&](const std::string& why) {
        ADD_FAILURE() << why;
        for (const auto& layout : Layouts()) {
            TableLine(printerName, document, layout.name, "FAILED", why);
        }
    };
    TemporaryFolder spool("lumetra-matrix-spool");
    std::unique_ptr<TestPrinter> started;
    try {
        started = std::make_unique<TestPrinter>(profile, spool.Path(), TestPrinter::JobSpeed::Instant);
    } catch (const std::exception& error) {
        return fails(error.what());
    }
    const TestPrinter& printer = *started;
    {
        std::ostringstream errors;
        const int status = Platform::Hosts::RunExtensionCommand(
            {"--printer", printer.Uri(), "--printer-name", printerName},
            [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors);
        if (status != 0) {
            return fails("lumetra extension failed: " + errors.str());
        }
    }
    const auto shots = std::filesystem::path(LUMETRA_BINARY_DIR) / "print-matrix" / printerName;
    std::vector<GreyImage> pages;
    if (refusal == nullptr) {
        try {
            pages = DocumentPages(document);
        } catch (const std::exception& error) {
            // Nothing to compare the printed pages with.
            return fails(std::string("the document's own pages cannot be drawn: ") + error.what());
        }
    }
    for (const auto& layout : Layouts()) {
        SCOPED_TRACE(document.filename().string() + " " + layout.name);
        const auto folder = shots / (document.stem().string() + "-" + layout.name);
        std::filesystem::remove_all(folder);
        TemporaryFolder scratch("lumetra-matrix");
        WriteFile(scratch / "ticket.xml", layout.ticket);
        const auto run = RunPrint({"--printer", printer.Uri(), "--printer-name", printerName, "--ticket",
                                   (scratch / "ticket.xml").string(), document.string()});
        if (refusal != nullptr) {
            // One line that says why, and nothing at the printer.
            const auto lines = ErrorLines(run.errors);
            bool received = false;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(spool.Path())) {
                received = received || entry.is_regular_file();
            }
            const bool clear = run.status != 0 && run.JobId() <= 0 && !received && lines.size() == 1 &&
                               lines.front().find(refusal) != std::string::npos;
            EXPECT_TRUE(clear) << "status " << run.status << ", output \"" << run.output << "\", errors \""
                               << run.errors << "\"";
            TableLine(printerName, document, layout.name, clear ? "refused" : "FAILED",
                      clear ? lines.front() : "not refused with one clear line: " + run.errors + run.output);
            continue;
        }
        if (run.status != 0 || run.JobId() <= 0) {
            ADD_FAILURE() << "the job failed: " << run.errors;
            TableLine(printerName, document, layout.name, "FAILED", "the job failed: " + run.errors);
            continue;
        }
        WaitUntilDone(printer.Uri(), run.JobId());
        std::filesystem::path kept;
        for (int wait = 0; wait < 100 && kept.empty(); ++wait) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(spool.Path())) {
                // (".prn" holds what the printer's command printed.)
                if (entry.is_regular_file() && entry.path().extension() != ".prn" &&
                    entry.path().filename().string().rfind(std::to_string(run.JobId()) + "-", 0) == 0) {
                    kept = entry.path();
                }
            }
            if (kept.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        if (kept.empty()) {
            ADD_FAILURE() << "the printer kept no document for job " << run.JobId();
            TableLine(printerName, document, layout.name, "FAILED", "the printer kept no document");
            continue;
        }
        const auto sides = ReceivedSides(kept, scratch);
        Layout printed = layout;
        if (std::string(layout.name) == "booklet" && !PrintsTwoSided(profile)) {
            printed.pagesPerSide = 1;
        }
        const std::string problems = Compare(pages, sides, printed);
        const std::string format = run.output.substr(run.output.find('(') == std::string::npos
                                                         ? run.output.size()
                                                         : run.output.find('('));
        if (!problems.empty()) {
            KeepSides(sides, pages, folder);
            std::filesystem::copy_file(kept, folder / ("received" + kept.extension().string()));
            ADD_FAILURE() << problems << "(received sides kept in " << folder.string() << ")";
            TableLine(printerName, document, layout.name, "FAILED", format + " " + problems);
        } else {
            TableLine(printerName, document, layout.name, "ok", format);
        }
    }
}

std::string MatrixTestName(const testing::TestParamInfo<PrinterAndDocument>& info)
{
    std::string name = std::get<0>(info.param).stem().string() + "__" + std::get<1>(info.param).stem().string();
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(SharedPrinters, RealDocumentsPrinterTest, ::testing::ValuesIn(Rows()),
                         MatrixTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealDocumentsPrinterTest);

} // namespace
