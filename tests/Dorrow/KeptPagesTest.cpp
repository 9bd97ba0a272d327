#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Dorrow/KeptPages.h"
#include "DorrowTestJobs.h"
#include "Platform/Xps/MarkupWriter.h"
#include "Platform/Xps/XpsFactory.h"
#include "common/TestEnvironment.h"
#include "tools/LayoutToolArguments.h"

using Dorrow::IXpsPageWrapper;
using Dorrow::Ref;
using DorrowTests::MakeTicket;
using DorrowTests::RecordedJob;
using DorrowTests::RenderThroughWrapper;

namespace {

// Names each resource by its part name and its object, so that two markups
// are equal only with the same resource objects.
struct IdentityNamer final : Platform::Xps::Detail::ResourceNamer
{
    std::string Reference(const std::shared_ptr<const Platform::Xps::Resource>& resource,
                          const Platform::Xps::PartUri&) override
    {
        return resource->PartName().Str() + "@" +
               std::to_string(reinterpret_cast<std::uintptr_t>(resource.get()));
    }
};

std::string Markup(const Platform::Xps::Page& page)
{
    IdentityNamer namer;
    return Platform::Xps::Detail::WritePageMarkup(page, Platform::Xps::DocumentType::OpenXps, namer);
}

// Every page of a package, its documents in turn.
std::vector<std::shared_ptr<Platform::Xps::Page>> Pages(const Platform::Xps::Package& package)
{
    std::vector<std::shared_ptr<Platform::Xps::Page>> pages;
    for (const auto& document : package.GetDocumentSequence()->GetDocuments()) {
        for (const auto& reference : document->GetPageReferences()) {
            pages.push_back(reference->GetPage());
        }
    }
    return pages;
}

// A kept page comes back as it was (markup, resource objects, part name and
// print ticket), a new object on every load, whatever the page holds: fonts,
// pictures, remote dictionaries, geometry of every kind.
TEST(KeptPagesTest, AKeptPageComesBackAsItWasAsANewObjectOnEveryLoad)
{
    const Platform::Xps::Factory factory;
    auto store = std::make_shared<Dorrow::KeptPages>();
    const auto ticket = std::make_shared<Platform::Xps::PrintTicketResource>(
        Platform::Xps::PartUri::Parse("/Documents/1/Metadata/Page1_PT.xml"),
        Platform::Xps::MakeBytes("<psf:PrintTicket/>", 18));
    for (const char* file :
         {"four-documents-two-page-sizes.xps", "remote-resource-dictionary-image-tiles.xps",
          "glyphs-opacity-mask-embedded-font.xps", "path-geometry-variants.xps", "dash-styles-600x800.xps",
          "openxps-flyer-a4.oxps"}) {
        SCOPED_TRACE(file);
        const auto package = factory.CreatePackageFromFile(Lumetra::Testing::RealDataDir() / "xps" / file);
        for (const auto& page : Pages(*package)) {
            SCOPED_TRACE(page->GetPartName().Str());
            page->SetPrintTicketResource(ticket);
            const auto load = [loader = store->Keep(*page), part = page->GetPartName()] {
                return loader.source->LoadPage(loader.index, part);
            };
            const std::string expected = Markup(*page);
            const auto first = load();
            const auto second = load();
            ASSERT_TRUE(first && second);
            EXPECT_NE(first, second);
            EXPECT_NE(first, page);
            EXPECT_EQ(Markup(*first), expected);
            EXPECT_EQ(first->GetPartName(), page->GetPartName());
            EXPECT_EQ(first->GetPrintTicketResource(), ticket);
            // An edit of one copy is not seen in the next.
            first->GetVisuals().Append(factory.CreateCanvas());
            EXPECT_EQ(Markup(*load()), expected);
        }
    }
}

struct LayoutCase
{
    const char* name;
    std::vector<std::string> options;
    int copies;
    bool collated;
    bool twoSided;
};

class KeptJobPagesTest : public testing::TestWithParam<LayoutCase>
{
};

Platform::Imaging::Bitmap Render(const std::shared_ptr<Platform::Xps::Page>& page)
{
    Ref<IXpsPageWrapper> wrapper(new Dorrow::XpsPageWrapper(page));
    return RenderThroughWrapper(*wrapper.Get(), 12.0f, true);
}

// The job's pages, no longer kept parsed, are what the job made of them: a
// spooled page draws as its page of the streamed package (the first page of
// each sheet of a composed job draws as the sheet); asking twice for a page
// gives the same object, and an edit made through its wrapper stays.
TEST_P(KeptJobPagesTest, JobPagesAreWhatTheJobWroteAndStayTheSameObjects)
{
    const LayoutCase& layout = GetParam();
    std::vector<std::string> arguments = {"test"};
    arguments.insert(arguments.end(), layout.options.begin(), layout.options.end());
    arguments.insert(arguments.end(), {"in.xps", "out.xps"});
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    auto settings = Lumetra::Tools::ParseLayoutArguments(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(settings);

    RecordedJob job(
        Platform::Xps::OpenFile(Lumetra::Testing::RealDataDir() / "xps" / "four-documents-two-page-sizes.xps"),
        MakeTicket(layout.copies, layout.collated, layout.twoSided));
    ASSERT_EQ(job.document->SetXpsEditOption(&settings->option), Dorrow::S_OK);
    Ref<Dorrow::IInputStream> stream;
    ASSERT_EQ(job.document->GetWatermarkedStream(stream.Put()), Dorrow::S_OK);
    const auto content = Tasks::Shared::ReadToEnd(*stream.Get());
    ASSERT_EQ(content.end, Dorrow::S_OK);
    ASSERT_TRUE(job.WaitForEnd());
    const auto written = Pages(*Platform::Xps::Factory().CreatePackageFromSource(
        Platform::Xps::MemorySource(Platform::Xps::MakeBytes(content.bytes.data(), content.bytes.size()))));

    uint32_t spooled = 0;
    ASSERT_EQ(job.document->SpooledPageCount(&spooled), Dorrow::S_OK);
    ASSERT_GT(spooled, 0u);
    const uint32_t perSheet = written.size() == spooled ? 1 : (spooled + written.size() - 1) / written.size();
    const bool booklet = settings->option.twoSidedBookletOption == Tembrel::TwoSidedBookletOption::Booklet;
    auto spooledPage = [&](uint32_t number) {
        Ref<IXpsPageWrapper> wrapper;
        EXPECT_EQ(job.document->GetSpooledPage(number, wrapper.Put()), Dorrow::S_OK);
        return wrapper ? static_cast<Dorrow::XpsPageWrapper*>(wrapper.Get())->Page() : nullptr;
    };
    for (uint32_t sheet = 0; !booklet && sheet < written.size(); ++sheet) {
        SCOPED_TRACE("sheet " + std::to_string(sheet + 1));
        const auto page = spooledPage(sheet * perSheet + 1);
        ASSERT_TRUE(page);
        const auto drawn = Render(page);
        const auto expected = Render(written[sheet]);
        EXPECT_EQ(drawn.width, expected.width);
        EXPECT_EQ(drawn.height, expected.height);
        EXPECT_TRUE(drawn.pixels == expected.pixels);
    }

    // Every page of both lists, asked for twice: the same object; a visual
    // added through the first wrapper is there the next time.
    auto receivedPage = [&](uint32_t number) {
        Ref<IXpsPageWrapper> wrapper;
        return job.document->GetPage(number, wrapper.Put()) == Dorrow::S_OK
                   ? static_cast<Dorrow::XpsPageWrapper*>(wrapper.Get())->Page()
                   : nullptr;
    };
    uint32_t received = 0;
    for (auto page = receivedPage(1); page; page = receivedPage(received + 1)) {
        ++received;
        const size_t visuals = page->GetVisuals().size();
        page->GetVisuals().Append(Platform::Xps::Factory().CreateCanvas());
        const auto again = receivedPage(received);
        EXPECT_EQ(again, page) << "received page " << received;
        EXPECT_EQ(again->GetVisuals().size(), visuals + 1) << "received page " << received;
    }
    EXPECT_GE(received, 13u * static_cast<uint32_t>(layout.copies));
    for (uint32_t number = 1; number <= spooled; ++number) {
        const auto page = spooledPage(number);
        ASSERT_TRUE(page);
        EXPECT_EQ(spooledPage(number), page) << "spooled page " << number;
    }
}

// A page handed out while the job runs is the one object of that page for the
// rest of the job: the sheet composed on it at the end is seen through the
// wrapper taken before, and asking again gives that object.
TEST(KeptJobPagesTest, APageHandedOutWhileTheJobRunsStaysTheObjectTheJobEdits)
{
    std::vector<std::string> arguments = {"test", "--nup", "4", "in.xps", "out.xps"};
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    auto settings = Lumetra::Tools::ParseLayoutArguments(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(settings);
    RecordedJob job(
        Platform::Xps::OpenFile(Lumetra::Testing::RealDataDir() / "xps" / "four-documents-two-page-sizes.xps"),
        MakeTicket(1, false, false));
    ASSERT_EQ(job.document->SetXpsEditOption(&settings->option), Dorrow::S_OK);
    struct Taken
    {
        std::mutex mutex;
        std::vector<std::pair<std::shared_ptr<Platform::Xps::Page>, size_t>> pages;
    };
    auto taken = std::make_shared<Taken>();
    Dorrow::EventRegistrationToken token = 0;
    job.document->add_PageAdded(
        Tasks::Shared::MakeEventHandler<uint32_t>([taken](Dorrow::IXpsSequentialDocument* document,
                                                          uint32_t) {
            uint32_t count = 0;
            document->SpooledPageCount(&count);
            Ref<IXpsPageWrapper> wrapper;
            if (document->GetSpooledPage(count, wrapper.Put()) == Dorrow::S_OK) {
                const auto& page = static_cast<Dorrow::XpsPageWrapper*>(wrapper.Get())->Page();
                std::lock_guard lock(taken->mutex);
                taken->pages.emplace_back(page, page->GetVisuals().size());
            }
            return Dorrow::S_OK;
        }).Get(),
        &token);
    Ref<Dorrow::IInputStream> stream;
    ASSERT_EQ(job.document->GetWatermarkedStream(stream.Put()), Dorrow::S_OK);
    ASSERT_EQ(Tasks::Shared::ReadToEnd(*stream.Get()).end, Dorrow::S_OK);
    ASSERT_TRUE(job.WaitForEnd());

    std::lock_guard lock(taken->mutex);
    ASSERT_EQ(taken->pages.size(), 13u);
    for (uint32_t number = 1; number <= 13; ++number) {
        Ref<IXpsPageWrapper> wrapper;
        ASSERT_EQ(job.document->GetSpooledPage(number, wrapper.Put()), Dorrow::S_OK);
        const auto& [page, visuals] = taken->pages[number - 1];
        EXPECT_EQ(static_cast<Dorrow::XpsPageWrapper*>(wrapper.Get())->Page(), page) << "page " << number;
        if (number % 4 == 1) {
            // The first page of each sheet became the sheet: its own visuals
            // went into the one canvas that holds the sheet's cells.
            EXPECT_GT(visuals, 1u) << "page " << number;
            EXPECT_EQ(page->GetVisuals().size(), 1u) << "page " << number;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KeptJobPagesTest,
    testing::Values(
        LayoutCase{"OneSided", {}, 1, false, false}, LayoutCase{"CopiesCollatedTwoSided", {}, 3, true, true},
        LayoutCase{"CopiesUncollatedTwoSided", {}, 2, false, true},
        LayoutCase{
            "ReverseMirrorBackground", {"--reverse", "--mirror", "--background", "FFFFE0E0"}, 2, true, false},
        LayoutCase{"Poster", {"--poster", "2", "--cut-lines"}, 1, false, false},
        LayoutCase{"NUp4", {"--nup", "4", "--border", "solid"}, 2, true, false},
        LayoutCase{"NUp2", {"--nup", "2"}, 1, false, true},
        LayoutCase{"Booklet", {"--booklet"}, 1, false, true}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

} // namespace
