#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DorrowTestJobs.h"
#include "common/TestEnvironment.h"

using Dorrow::IInputStream;
using Dorrow::PageComposer;
using Dorrow::Ref;
using DorrowTests::MakePackage;
using DorrowTests::MakeTicket;
using DorrowTests::RecordedJob;
using Platform::Xps::HResult;
using testing::ElementsAre;

namespace {

// Stands in for the imposition engine: groups pages as a layout of the chosen
// kind would and records every call the document makes.
class ScriptedComposer final : public PageComposer
{
  public:
    enum class Kind
    {
        Plain,
        NUp4,
        Booklet,
        Poster3x3,
    };

    ScriptedComposer(Kind kind, std::shared_ptr<std::vector<std::string>> calls, uint32_t failAtIndex = 0)
        : m_kind(kind), m_calls(std::move(calls)), m_failAtIndex(failAtIndex)
    {}

    void SetXpsEditOption(const Tembrel::XpsEditOption&) override { m_calls->push_back("options"); }
    bool IsPoster() const override { return m_kind == Kind::Poster3x3; }
    bool IsLayout() const override { return m_kind == Kind::NUp4 || m_kind == Kind::Booklet; }
    bool IsBooklet() const override { return m_kind == Kind::Booklet; }
    std::pair<uint32_t, uint32_t> GetNUpAreaInfo(uint32_t count) const override
    {
        return {4, count / 4 + (count % 4 != 0 ? 1 : 0)};
    }
    BookletPairs GetBookletPagePair(uint32_t count) const override
    {
        EXPECT_EQ(count, 6u);
        return {{{0, -1}, {1, -1}, {2, 5}, {3, 4}}};
    }
    std::vector<Platform::Xps::Bytes> GetFontResource() override
    {
        m_calls->push_back("fonts");
        return std::vector<Platform::Xps::Bytes>(3);
    }
    HResult ClonePage(const Platform::Xps::Size& size, uint32_t pageNumber,
                      const std::shared_ptr<Platform::Xps::Page>& page,
                      Platform::Xps::Collection<Platform::Xps::PageReference>& pageReferences,
                      std::vector<std::shared_ptr<Platform::Xps::Page>>& tiles) const override
    {
        for (int tile = 1; tile <= 8; ++tile) {
            auto copy = page->Clone();
            copy->SetPartName(Platform::Xps::PartUri::Parse(
                "/Documents/1/Pages/" + std::to_string(pageNumber) + "_" + std::to_string(tile) + ".fpage"));
            auto reference = std::make_shared<Platform::Xps::PageReference>(size);
            reference->SetPage(copy);
            pageReferences.Append(reference);
            tiles.push_back(copy);
        }
        return 0;
    }
    HResult EditXpsPage(Platform::Xps::Size&, uint32_t pageIndex, bool,
                        const std::vector<std::shared_ptr<Platform::Xps::Page>>& otherPages,
                        const std::vector<Platform::Xps::Bytes>&,
                        const std::shared_ptr<Platform::Xps::Page>&) override
    {
        m_calls->push_back("edit " + std::to_string(pageIndex) + " +" + std::to_string(otherPages.size()));
        return pageIndex == m_failAtIndex ? static_cast<HResult>(0x80520003) : 0;
    }

  private:
    Kind m_kind;
    std::shared_ptr<std::vector<std::string>> m_calls;
    uint32_t m_failAtIndex;
};

struct ComposedJob
{
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<RecordedJob> job;
    Tasks::Shared::StreamContent content;
    uint32_t spooledPages = 0;

    ComposedJob(uint32_t pages, ScriptedComposer::Kind kind, uint32_t failAtIndex = 0)
        : ComposedJob(Platform::Xps::MemorySource(MakePackage(pages)), kind, failAtIndex)
    {}

    ComposedJob(std::shared_ptr<Platform::Xps::RandomAccessSource> spool, ScriptedComposer::Kind kind,
                uint32_t failAtIndex = 0)
    {
        job = std::make_unique<RecordedJob>(std::move(spool), MakeTicket(1, false, false),
                                            std::make_unique<ScriptedComposer>(kind, calls, failAtIndex));
        Ref<IInputStream> stream;
        EXPECT_EQ(job->document->GetWatermarkedStream(stream.Put()), Dorrow::S_OK);
        content = Tasks::Shared::ReadToEnd(*stream.Get());
        EXPECT_TRUE(job->WaitForEnd());
        job->document->SpooledPageCount(&spooledPages);
    }

    // The page part names of the streamed package.
    std::vector<std::string> StreamedPages() const
    {
        const auto package = Platform::Xps::Factory().CreatePackageFromSource(Platform::Xps::MemorySource(
            Platform::Xps::MakeBytes(content.bytes.data(), content.bytes.size())));
        std::vector<std::string> names;
        const auto& pages = package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences();
        for (size_t page = 0; page < pages.size(); ++page) {
            const std::string name = pages.at(page)->GetPagePartName().Str();
            names.push_back(name.substr(name.rfind('/') + 1));
        }
        return names;
    }
};

} // namespace

TEST(XpsSequentialDocumentCompositionTest, NUpPagesAreCollectedAndComposedSheetBySheetAtTheEnd)
{
    const ComposedJob fourUp(9, ScriptedComposer::Kind::NUp4);
    EXPECT_EQ(fourUp.content.end, Dorrow::S_OK);
    EXPECT_THAT(*fourUp.calls, ElementsAre("fonts", "edit 1 +3", "edit 5 +3", "edit 9 +0"));
    EXPECT_THAT(fourUp.StreamedPages(), ElementsAre("1.fpage", "5.fpage", "9.fpage"));
    EXPECT_EQ(fourUp.spooledPages, 9u) << "pages are counted before composition";
    EXPECT_THAT(fourUp.job->ClosedCounts(), ElementsAre(9u));
}

TEST(XpsSequentialDocumentCompositionTest, BookletSidesFollowThePagePairs)
{
    const ComposedJob booklet(6, ScriptedComposer::Kind::Booklet);
    EXPECT_EQ(booklet.content.end, Dorrow::S_OK);
    EXPECT_THAT(*booklet.calls, ElementsAre("fonts", "edit 1 +0", "edit 2 +0", "edit 3 +1", "edit 4 +1"));
    EXPECT_THAT(booklet.StreamedPages(), ElementsAre("1.fpage", "2.fpage", "3.fpage", "4.fpage"));
}

TEST(XpsSequentialDocumentCompositionTest, PosterTilesAreEditedWithConsecutiveIndices)
{
    const ComposedJob poster(2, ScriptedComposer::Kind::Poster3x3);
    EXPECT_EQ(poster.content.end, Dorrow::S_OK);
    std::vector<std::string> expected = {"fonts"};
    for (int index = 1; index <= 18; ++index) {
        expected.push_back("edit " + std::to_string(index) + " +0");
    }
    EXPECT_EQ(*poster.calls, expected) << "page 2's tiles carry indices 10 to 18";
    EXPECT_EQ(poster.spooledPages, 18u);
    EXPECT_EQ(poster.StreamedPages().size(), 18u);
    const std::string received = poster.job->ReceivedPages();
    EXPECT_EQ(std::count(received.begin(), received.end(), ' ') + 1, 18) << "each page and its eight tiles";
}

TEST(XpsSequentialDocumentCompositionTest, AnEditFailureStopsTheJobOnceWithWhatWasWrittenStillReadable)
{
    LUMETRA_REQUIRE_SHARED_DIR();
    // Pages with fonts and pictures before the failing one, enough that the
    // package writer has passed them on.
    const ComposedJob failing(
        Platform::Xps::OpenFile(Lumetra::Testing::SharedDir() / "xps" / "four-documents-two-page-sizes.xps"),
        ScriptedComposer::Kind::Plain, 12);
    EXPECT_EQ(failing.calls->size(), 1u + 12u) << "no page after the failing one is edited";
    EXPECT_EQ(failing.calls->back(), "edit 12 +0");
    EXPECT_EQ(static_cast<uint32_t>(failing.content.end), 0x80520003u);
    EXPECT_FALSE(failing.content.bytes.empty()) << "the first pages stay in the stream";
    EXPECT_THAT(failing.job->Failures(), ElementsAre(0xFFFFFFFF80520003ull));
    EXPECT_TRUE(failing.job->ClosedCounts().empty());
    EXPECT_EQ(failing.spooledPages, 11u);
    uint32_t closed = 0;
    failing.job->document->IsClosed(&closed);
    EXPECT_EQ(closed, 1u);
}
