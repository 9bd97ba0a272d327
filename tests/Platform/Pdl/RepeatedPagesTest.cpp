// Copies drawn once: a page the plan repeats is written again from what was
// kept of it, giving the output that drawing it each time gives, and what is
// kept stays within its bound however long the collated set.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "Platform/Pdl/Outputs.h"
#include "Platform/Pdl/PagePlan.h"
#include "Platform/Pdl/PdlTestSupport.h"
#include "Platform/Pdl/RepeatedPages.h"
#include "Platform/Raster/GxpsDocument.h"
#include "Platform/Raster/MemFile.h"
#include "Platform/Xps/XpsTestSupport.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Pdl;
using namespace Platform::Pdl;

constexpr std::uint32_t kAllOperations = PageRotation | PageOrdering | Copies | BlankPageInsertion;

struct Job
{
    Platform::Raster::GxpsDocument document;
    std::vector<PlannedPage> plan;
};

Job Open(const std::string& package, const JobSettings& settings)
{
    StringInput input(package);
    auto document =
        Platform::Raster::GxpsDocument::Open(Platform::Raster::MemFile::Spool(input, 1u << 30, "job"));
    auto plan = PlanPages(
        document.PageCount(), [&](std::size_t i) { return document.PageSize(i); }, settings, kAllOperations);
    return {std::move(document), std::move(plan)};
}

PrinterOutputCaps RasterCaps()
{
    PrinterOutputCaps caps;
    caps.pwgResolutions = {{75, 75}};
    caps.pwgTypes = {"srgb_8"};
    caps.pclmResolutions = {{75, 75}};
    return caps;
}

std::string Write(ConversionType type, const Job& job, const JobSettings& settings, std::uint64_t bound)
{
    Platform::Xps::MemorySink sink;
    switch (type) {
    case ConversionType::XpsToPdf:
        Detail::WritePdf(job.document, job.plan, sink, bound);
        break;
    case ConversionType::XpsToPclm:
        Detail::WritePclm(job.document, job.plan, settings, RasterCaps(), sink, bound);
        break;
    default:
        Detail::WritePwgRaster(job.document, job.plan, settings, RasterCaps(), sink, bound);
        break;
    }
    return std::string(reinterpret_cast<const char*>(sink.Data().data()), sink.Data().size());
}

// Every page of the PDF drawn by poppler.
std::vector<Pixmap> DrawnPages(const std::string& pdf, const std::filesystem::path& folder,
                               const std::string& name)
{
    WriteFile(folder / (name + ".pdf"), pdf);
    const auto check = RunCommand("qpdf --check " + (folder / (name + ".pdf")).string());
    EXPECT_EQ(check.status, 0) << check.output;
    const auto drawn =
        RunCommand("pdftoppm -r 20 " + (folder / (name + ".pdf")).string() + " " + (folder / name).string());
    EXPECT_EQ(drawn.status, 0) << drawn.output;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(name + "-", 0) == 0) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Pixmap> pages;
    for (const auto& file : files) {
        pages.push_back(ReadPpm(file));
    }
    return pages;
}

// The pages of two PDFs look the same: same count, sizes and pixels. The
// outermost column and row are left out: where the page ends inside a pixel,
// poppler shades that pixel for a drawing cairo wrote as a form (a kept page)
// and fills it for one drawn on the page itself.
void ExpectSamePages(const std::vector<Pixmap>& actual, const std::vector<Pixmap>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t n = 0; n < actual.size(); ++n) {
        ASSERT_EQ(actual[n].width, expected[n].width) << "page " << n + 1;
        ASSERT_EQ(actual[n].height, expected[n].height) << "page " << n + 1;
        std::size_t differ = 0;
        for (int y = 0; y + 1 < actual[n].height; ++y) {
            for (int x = 0; x + 1 < actual[n].width; ++x) {
                differ += actual[n].At(x, y) != expected[n].At(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0u) << "pixels that differ on page " << n + 1;
    }
}

TEST(RepeatedPages, CopiesWrittenFromKeptPagesMatchPagesDrawnEachTime)
{
    struct Case
    {
        const char* name;
        Duplex duplex;
        int copies;
        bool collated;
        std::string orientation;
    };
    const Case cases[] = {
        {"collated", Duplex::OneSided, 3, true, ""},
        {"not collated, two-sided with a blank", Duplex::TwoSidedLongEdge, 3, false, ""},
        {"collated, two-sided, turned", Duplex::TwoSidedShortEdge, 2, true, "ReverseLandscape"},
    };
    // A landscape page among portrait ones, turned by the plan.
    const std::string package = ColouredPages({{200, 280}, {280, 200}, {200, 280}});
    TemporaryFolder folder;
    for (const auto& c : cases) {
        JobSettings settings;
        settings.mediaWidthUm = 200 * 25400 / 96;
        settings.mediaHeightUm = 280 * 25400 / 96;
        settings.outputColor = "Color";
        settings.duplex = c.duplex;
        settings.copies = c.copies;
        settings.collated = c.collated;
        settings.orientation = c.orientation;
        const Job job = Open(package, settings);
        for (auto type : {ConversionType::XpsToPwgr, ConversionType::XpsToPclm, ConversionType::XpsToPdf}) {
            SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(static_cast<int>(type)));
            const std::string drawnEachTime = Write(type, job, settings, 0);
            // Kept within the default bound, and within a bound of one page
            // (pages past it drawn again).
            const std::uint64_t one =
                type == ConversionType::XpsToPdf ? 1 : drawnEachTime.size() / job.plan.size() + 1024;
            for (std::uint64_t bound : {std::uint64_t{1} << 40, one}) {
                const std::string kept = Write(type, job, settings, bound);
                if (type != ConversionType::XpsToPdf) {
                    EXPECT_TRUE(kept == drawnEachTime) << "bound " << bound;
                    continue;
                }
                SCOPED_TRACE("bound " + std::to_string(bound));
                ExpectSamePages(DrawnPages(kept, folder.Path(), "kept"),
                                DrawnPages(drawnEachTime, folder.Path(), "each"));
                std::filesystem::remove_all(folder.Path());
                std::filesystem::create_directories(folder.Path());
            }
            if (type == ConversionType::XpsToPwgr) {
                EXPECT_EQ(ReadPwgRaster(drawnEachTime).size(), job.plan.size());
            }
        }
    }
}

// cairo writes the drawing of a page kept for its copies once, named by every
// copy: the PDF holds one set of drawings, not one per copy.
TEST(RepeatedPages, PdfHoldsTheDrawingOfACopiedPageOnce)
{
    std::string marks;
    for (int i = 0; i < 200; ++i) {
        marks += "<Path Data=\"M " + std::to_string(i) + ",50 L " + std::to_string(i + 1) +
                 ",60 L 0,70 Z\" Fill=\"#FF102030\"/>";
    }
    JobSettings settings;
    settings.copies = 20;
    settings.collated = true;
    const Job job = Open(ColouredPages({{200, 280}}, marks), settings);
    ASSERT_EQ(job.plan.size(), 20u);
    const std::string once = Write(ConversionType::XpsToPdf, job, settings, Detail::kKeptPdfPages);
    const std::string each = Write(ConversionType::XpsToPdf, job, settings, 0);
    EXPECT_LT(once.size() * 2, each.size());
    const std::regex page("/Type /Page\\b");
    EXPECT_EQ(std::distance(std::sregex_iterator(once.begin(), once.end(), page), std::sregex_iterator()),
              20);
}

// The pages drawn and the most kept at once, walking a plan as the writers do
// (each kept page counts one).
struct Walk
{
    std::size_t drawn = 0;
    std::size_t mostKept = 0;
    std::size_t keptAtEnd = 0;
};

Walk WalkPlan(const std::vector<PlannedPage>& plan, std::uint64_t bound)
{
    Detail::RepeatedPages<std::size_t> repeated(plan, bound);
    Walk walk;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (const std::size_t* kept = repeated.Find(i)) {
            EXPECT_TRUE(plan[*kept] == plan[i]) << "output page " << i << " written from another page";
        } else {
            ++walk.drawn;
            repeated.Keep(i, i, 1);
        }
        walk.mostKept = std::max(walk.mostKept, repeated.KeptCount());
        repeated.Done(i);
    }
    walk.keptAtEnd = repeated.KeptCount();
    return walk;
}

TEST(RepeatedPages, KeptPagesStayWithinTheBound)
{
    struct Case
    {
        const char* name;
        std::size_t pages;
        int copies;
        bool collated;
        std::uint64_t bound;
        std::size_t drawn;
        std::size_t mostKept;
    };
    const Case cases[] = {
        // A long collated set: the first pages up to the bound are kept for
        // every copy, the others drawn for each.
        {"long collated set", 500, 30, true, 8, 8 + 492 * 30, 8},
        {"collated set within the bound", 5, 30, true, 8, 5, 5},
        {"not collated", 500, 30, false, 8, 500, 1},
        {"one copy", 500, 1, true, 8, 500, 0},
        {"nothing kept", 5, 3, true, 0, 15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobSettings settings;
        settings.copies = c.copies;
        settings.collated = c.collated;
        const auto plan = PlanPages(
            c.pages,
            [](std::size_t) {
                return Platform::Xps::Size{816, 1056};
            },
            settings, kAllOperations);
        const Walk walk = WalkPlan(plan, c.bound);
        EXPECT_EQ(walk.drawn, c.drawn);
        EXPECT_EQ(walk.mostKept, c.mostKept);
        EXPECT_EQ(walk.keptAtEnd, 0u);
    }
}

} // namespace
