/*
 * Checks how a sequential document turns spooled pages into output sheets, first against a
 * scripted composer and then against the real imposition engine. In both halves a job spools an
 * XPS package, asks the document for its stream, reads that stream to its end and waits for the
 * job to finish before anything is compared. The scripted half compares a log of composer calls,
 * shared between composer and test, with the page names and counts that come out. The engine half
 * sets its edit options before requesting the stream, then parses the streamed bytes again and
 * measures transforms, clips and rendered pixels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DorrowTestJobs.h"
#include "Platform/Xps/XpsPackageGenerator.h"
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
    // The kind alone decides what IsPoster, IsLayout and IsBooklet answer. Booklet counts as a
    // layout too, while Plain answers false to all three, so its pages are edited one by one.
    enum class Kind
    {
        Plain,
        NUp4,
        Booklet,
        Poster3x3,
    };

    // The call log is shared with the test so that it can still be read after the composer itself
    // has been handed over to the job. A failAtIndex of 0 means no failure, because the page
    // indices in these tests start at 1.
    ScriptedComposer(Kind kind, std::shared_ptr<std::vector<std::string>> calls, uint32_t failAtIndex = 0)
        : m_kind(kind), m_calls(std::move(calls)), m_failAtIndex(failAtIndex)
    {}

    void SetXpsEditOption(const Tembrel::XpsEditOption&) override { m_calls->push_back("options"); }
    bool IsPoster() const override { return m_kind == Kind::Poster3x3; }
    bool IsLayout() const override { return m_kind == Kind::NUp4 || m_kind == Kind::Booklet; }
    bool IsBooklet() const override { return m_kind == Kind::Booklet; }
    // Rounds the number of sheets up so that a partly filled last sheet is still composed: 9 pages
    // give 9 / 4 = 2 with a remainder, hence {4, 3}.
    std::pair<uint32_t, uint32_t> GetNUpAreaInfo(uint32_t count) const override
    {
        return {4, count / 4 + (count % 4 != 0 ? 1 : 0)};
    }
    // Fixed pairs for the one page count used here. Six pages are padded to eight, so the 0-based
    // indices on one side add up to 7, as in {2, 5} and {3, 4}. Pages 0 and 1 would face 7 and 6,
    // which do not exist, and -1 marks that empty half.
    BookletPairs GetBookletPagePair(uint32_t count) const override
    {
        EXPECT_EQ(count, 6u);
        return {{{0, -1}, {1, -1}, {2, 5}, {3, 4}}};
    }
    // Three empty resources are enough, since EditXpsPage ignores the fonts it is given. The log
    // entry lets the tests see that fonts are fetched once, ahead of the first edit.
    std::vector<Platform::Xps::Bytes> GetFontResource() override
    {
        m_calls->push_back("fonts");
        return std::vector<Platform::Xps::Bytes>(3);
    }
    // Adds the eight further tiles of a 3 x 3 poster, the page itself being the ninth. Each copy
    // has to go into both lists: the page references and the tiles handed back to the caller.
    HResult ClonePage(const Platform::Xps::Size& size, uint32_t pageNumber,
                      const std::shared_ptr<Platform::Xps::Page>& page,
                      Platform::Xps::Collection<Platform::Xps::PageReference>& pageReferences,
                      std::vector<std::shared_ptr<Platform::Xps::Page>>& tiles) const override
    {
        for (int tile = 1; tile <= 8; ++tile) {
            auto copy = page->Clone();
            // Every copy needs a part name of its own, as two parts of one package may not share a
            // name. Tile 3 of page 2 becomes /Documents/1/Pages/2_3.fpage.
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
        // Logs the index and how many further pages share the sheet, so "edit 5 +3" is page 5 with
        // three others. The entry is written before the failure is decided, which is why a failing
        // edit appears in the log as well.
        m_calls->push_back("edit " + std::to_string(pageIndex) + " +" + std::to_string(otherPages.size()));
        return pageIndex == m_failAtIndex ? static_cast<HResult>(0x80520003) : 0;
    }

  private:
    Kind m_kind;
    std::shared_ptr<std::vector<std::string>> m_calls;
    uint32_t m_failAtIndex;
};

// Runs a whole job in its constructor, so a test has nothing left to do but inspect the members.
// The checks in there are EXPECT and not ASSERT, because ASSERT returns from the function, which
// does not compile in a constructor.
struct ComposedJob
{
    // Created by its initializer, so it exists before the constructor body passes it on to the
    // composer.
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
        // The stream is drained before the wait, and the page count is taken after the job has
        // ended, when no further page can change it.
        content = Tasks::Shared::ReadToEnd(*stream.Get());
        EXPECT_TRUE(job->WaitForEnd());
        job->document->SpooledPageCount(&spooledPages);
    }

    // The page part names of the streamed package.
    std::vector<std::string> StreamedPages() const
    {
        // Parses the streamed bytes again and looks at the first document only. Of each part name
        // it keeps what follows the last slash, so /Documents/1/Pages/5.fpage gives 5.fpage.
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

// Nine pages on sheets of four leave one over, so the last sheet is edited without companions. A
// sheet is edited under the 1-based number of its first page and comes out under that page's part
// name, hence 1, 5 and 9.
TEST(XpsSequentialDocumentCompositionTest, NUpPagesAreCollectedAndComposedSheetBySheetAtTheEnd)
{
    const ComposedJob fourUp(9, ScriptedComposer::Kind::NUp4);
    EXPECT_EQ(fourUp.content.end, Dorrow::S_OK);
    EXPECT_THAT(*fourUp.calls, ElementsAre("fonts", "edit 1 +3", "edit 5 +3", "edit 9 +0"));
    EXPECT_THAT(fourUp.StreamedPages(), ElementsAre("1.fpage", "5.fpage", "9.fpage"));
    EXPECT_EQ(fourUp.spooledPages, 9u) << "pages are counted before composition";
    EXPECT_THAT(fourUp.job->ClosedCounts(), ElementsAre(3u))
        << "the closing event counts the composed sheets";
}

// The scripted pairs {2, 5} and {3, 4} become edits 3 and 4 with one companion each, and a pair
// with -1 is edited alone. A side is named after the first page of its pair, so pages 5 and 6 do
// not come out as parts of their own.
TEST(XpsSequentialDocumentCompositionTest, BookletSidesFollowThePagePairs)
{
    const ComposedJob booklet(6, ScriptedComposer::Kind::Booklet);
    EXPECT_EQ(booklet.content.end, Dorrow::S_OK);
    EXPECT_THAT(*booklet.calls, ElementsAre("fonts", "edit 1 +0", "edit 2 +0", "edit 3 +1", "edit 4 +1"));
    EXPECT_THAT(booklet.StreamedPages(), ElementsAre("1.fpage", "2.fpage", "3.fpage", "4.fpage"));
}

// Each page takes nine consecutive indices, one for itself and eight for its tiles, so page 1 has
// 1 to 9. Tiles count as spooled pages too, which gives 2 * 9 = 18.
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
    // The names are separated by single spaces, so 18 names hold 17 of them.
    EXPECT_EQ(std::count(received.begin(), received.end(), ' ') + 1, 18) << "each page and its eight tiles";
}

// An edit that fails at page 12 has to end the stream with that edit's own code, raise the failure
// event once and keep the closing event from being raised, while IsClosed still reports 1.
TEST(XpsSequentialDocumentCompositionTest, AnEditFailureStopsTheJobOnceWithWhatWasWrittenStillReadable)
{
    // Pages with fonts and pictures before the failing one, enough that the
    // package writer has passed them on.
    const ComposedJob failing(
        Platform::Xps::OpenFile(Lumetra::Testing::RealDataDir() / "xps" / "four-documents-two-page-sizes.xps"),
        ScriptedComposer::Kind::Plain, 12);
    EXPECT_EQ(failing.calls->size(), 1u + 12u) << "no page after the failing one is edited";
    EXPECT_EQ(failing.calls->back(), "edit 12 +0");
    EXPECT_EQ(static_cast<uint32_t>(failing.content.end), 0x80520003u);
    EXPECT_FALSE(failing.content.bytes.empty()) << "the first pages stay in the stream";
    // The event carries the code as an unsigned 64-bit value. A failing HRESULT is negative, so
    // widening 0x80520003 fills the upper half with ones.
    EXPECT_THAT(failing.job->Failures(), ElementsAre(0xFFFFFFFF80520003ull));
    EXPECT_TRUE(failing.job->ClosedCounts().empty());
    // The page whose edit failed is not counted, so 12 edits leave 11 spooled pages.
    EXPECT_EQ(failing.spooledPages, 11u);
    uint32_t closed = 0;
    failing.job->document->IsClosed(&closed);
    EXPECT_EQ(closed, 1u);
}

namespace {

// A job of four-documents-two-page-sizes.xps (13 pages: a narrow page, two
// A4 pages, a narrow page, nine A4 pages) through a document whose pages the
// imposition engine edits with the given settings.
struct EngineJob
{
    std::unique_ptr<RecordedJob> job;
    Tasks::Shared::StreamContent content;
    // Parsed from the streamed bytes, so the checks see what a reader of the stream gets and not
    // the document's objects in memory.
    std::shared_ptr<Platform::Xps::Package> written;

    explicit EngineJob(const Tembrel::XpsEditOption& option,
                       const std::string& file = "four-documents-two-page-sizes.xps",
                       const std::string& ticket = MakeTicket(1, false, false))
    {
        job = std::make_unique<RecordedJob>(
            Platform::Xps::OpenFile(Lumetra::Testing::RealDataDir() / "xps" / file), ticket);
        // The options go in before the stream is requested, so that they are in place when the
        // first page is composed.
        EXPECT_EQ(job->document->SetXpsEditOption(&option), Dorrow::S_OK);
        Ref<IInputStream> stream;
        EXPECT_EQ(job->document->GetWatermarkedStream(stream.Put()), Dorrow::S_OK);
        content = Tasks::Shared::ReadToEnd(*stream.Get());
        EXPECT_TRUE(job->WaitForEnd());
        written = Platform::Xps::Factory().CreatePackageFromSource(Platform::Xps::MemorySource(
            Platform::Xps::MakeBytes(content.bytes.data(), content.bytes.size())));
    }

    // Joins the pages of all documents into one list in reading order, so sheet numbers in the
    // tests run on across document boundaries.
    std::vector<std::shared_ptr<Platform::Xps::Page>> Sheets() const
    {
        std::vector<std::shared_ptr<Platform::Xps::Page>> sheets;
        const auto& documents = written->GetDocumentSequence()->GetDocuments();
        for (size_t document = 0; document < documents.size(); ++document) {
            const auto& pages = documents.at(document)->GetPageReferences();
            for (size_t page = 0; page < pages.size(); ++page) {
                sheets.push_back(pages.at(page)->GetPage());
            }
        }
        return sheets;
    }
};

// The size of page `page` (0-based) of the job: pages 1 and 4 are narrow, the others A4.
Platform::Xps::Size PageSizeOf(size_t page)
{
    // Holds for the default file of EngineJob and no other. The narrow page is half as wide as A4
    // (396.8 against 793.6) and practically as tall.
    return page == 0 || page == 3 ? Platform::Xps::Size{396.8f, 1122.56f}
                                  : Platform::Xps::Size{793.6f, 1122.4f};
}

// 4-up, with or without a header.
struct FourUpJob : EngineJob
{
    explicit FourUpJob(bool header) : EngineJob(Option(header)) {}

    // Static because its result is the argument of the base constructor, which runs before this
    // object exists.
    static Tembrel::XpsEditOption Option(bool header)
    {
        Tembrel::XpsEditOption option;
        option.nUpSettings.nUpNum = 4;
        if (header) {
            option.headerFooter.isHeaderFooter = true;
            option.headerFooter.position = Tembrel::HeaderFooterPosition::TopCenter;
            option.headerFooter.textInfo = {u"HEADER HEADER", "DejaVu Sans", Tembrel::FontSytle::Bold, 28,
                                            0xFF000000};
        }
        return option;
    }
};

// Whether any pixel of the rectangle [x0, x1) x [y0, y1) is inked.
bool Inked(const Platform::Imaging::Bitmap& bitmap, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
    // The upper bounds are exclusive, so neighbouring quarters of a sheet share no pixel. A pixel
    // counts from 128 up in its fourth channel, which leaves out faint edges. An empty rectangle
    // gives false.
    for (uint32_t y = y0; y < y1; ++y) {
        for (uint32_t x = x0; x < x1; ++x) {
            if (DorrowTests::PixelAt(bitmap, x, y)[3] > 127) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The engine composes the sheets: four cells a sheet, each page with the
// header at its top.
TEST(XpsSequentialDocumentCompositionTest, ARealDocumentIsComposedFourUpWithAHeaderByTheEngine)
{
    const FourUpJob withHeader(true);
    EXPECT_EQ(withHeader.content.end, Dorrow::S_OK);
    EXPECT_THAT(withHeader.job->Failures(), testing::IsEmpty());
    uint32_t spooled = 0;
    withHeader.job->document->SpooledPageCount(&spooled);
    EXPECT_EQ(spooled, 13u) << "pages are counted before composition";
    EXPECT_THAT(withHeader.job->ClosedCounts(), ElementsAre(4u))
        << "the closing event counts the composed sheets";
    const auto sheets = withHeader.Sheets();
    ASSERT_EQ(sheets.size(), 4u) << "13 pages, 4 to a sheet";

    // The same job without a header is the reference, so whatever differs between the two
    // renderings comes from the header.
    const FourUpJob plain(false);
    ASSERT_EQ(plain.Sheets().size(), 4u);
    Ref<Dorrow::IXpsPageWrapper> sheet(new Dorrow::XpsPageWrapper(sheets[0]));
    Ref<Dorrow::IXpsPageWrapper> plainSheet(new Dorrow::XpsPageWrapper(plain.Sheets()[0]));
    const auto bitmap = DorrowTests::RenderThroughWrapper(*sheet.Get(), 48.0f, true);
    const auto plainBitmap = DorrowTests::RenderThroughWrapper(*plainSheet.Get(), 48.0f, true);
    // Both bitmaps are walked with the same coordinates below, so their sizes have to match first.
    ASSERT_EQ(bitmap.width, plainBitmap.width);
    ASSERT_EQ(bitmap.height, plainBitmap.height);
    const uint32_t w = bitmap.width;
    const uint32_t h = bitmap.height;
    EXPECT_TRUE(Inked(bitmap, 0, 0, w / 2, h / 2) && Inked(bitmap, w / 2, 0, w, h / 2) &&
                Inked(bitmap, 0, h / 2, w / 2, h) && Inked(bitmap, w / 2, h / 2, w, h))
        << "a page in each quarter of the sheet";

    // The header is all that differs, at the top of each page of the sheet
    // (its top eighth, wherever its cell put it).
    const auto top = std::dynamic_pointer_cast<Platform::Xps::Canvas>(sheets[0]->GetVisuals().at(0));
    ASSERT_TRUE(top);
    ASSERT_EQ(top->GetVisuals().size(), 4u);
    // XPS lengths are in 1/96 inch, so rendering at 48 dots per inch gives half a pixel per unit.
    const float pixelsPerUnit = 48.0f / 96.0f;
    std::vector<std::array<float, 4>> pageTops;
    for (size_t page = 0; page < 4; ++page) {
        // m31 and m32 place the page's top left corner on the sheet, and m11 and m22 scale it. For
        // an A4 page at scale 0.5 the top eighth is 1122.4 / 8 * 0.5 * 0.5, about 35 pixels high.
        // The box is widened by one pixel on each side, since a glyph edge may touch a
        // neighbouring pixel.
        const auto m = top->GetVisuals().at(page)->GetTransformLocal()->GetMatrix();
        const auto size = PageSizeOf(page);
        pageTops.push_back({m.m31 * pixelsPerUnit - 1, m.m32 * pixelsPerUnit - 1,
                            (m.m31 + size.width * m.m11) * pixelsPerUnit + 1,
                            (m.m32 + size.height / 8 * m.m22) * pixelsPerUnit + 1});
    }
    std::vector<uint32_t> atPageTop(4, 0);
    uint32_t elsewhere = 0;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            if (DorrowTests::PixelAt(bitmap, x, y) == DorrowTests::PixelAt(plainBitmap, x, y)) {
                continue;
            }
            // A differing pixel is charged either to the first box that holds it or to elsewhere.
            // The loop stops at that first hit, so boxes that overlap by their extra pixel cannot
            // count it twice.
            bool counted = false;
            for (size_t page = 0; page < 4 && !counted; ++page) {
                const auto& box = pageTops[page];
                if (x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3]) {
                    ++atPageTop[page];
                    counted = true;
                }
            }
            elsewhere += counted ? 0 : 1;
        }
    }
    for (size_t page = 0; page < 4; ++page) {
        EXPECT_GT(atPageTop[page], 20u) << "the header of page " << page + 1;
    }
    EXPECT_EQ(elsewhere, 0u);
}

// N-up 2 and booklet of the narrow and A4 pages: on every sheet each cell is
// clipped at its own page's edges, and its page lies whole inside one half of
// the sheet, the other page of the sheet in the other half.
TEST(XpsSequentialDocumentCompositionTest, PagesOfTwoSizesLandWholeInTheirHalvesOfTheSheet)
{
    using Platform::Xps::Rect;
    using Platform::Xps::Size;
    // A case pairs an option setter with the sheets it should produce. The setters are lambdas
    // without captures, which is what lets them convert to a plain function pointer.
    struct Layout
    {
        const char* name;
        void (*set)(Tembrel::XpsEditOption&);
        std::vector<std::vector<size_t>> sheets; // the job's pages on each sheet, by cell
    };
    // Page numbers are 0-based. Thirteen pages make six full 2-up sheets and one with page 12
    // alone. The booklet is padded to 16, so two pages on a side add up to 15, as 3 + 12 or 7 + 8.
    // Pages 0, 1 and 2 would face 15, 14 and 13, which do not exist, and so stand alone.
    const Layout layouts[] = {
        {"N-up 2",
         [](Tembrel::XpsEditOption& o) { o.nUpSettings.nUpNum = 2; },
         {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12}}},
        {"booklet",
         [](Tembrel::XpsEditOption& o) { o.twoSidedBookletOption = Tembrel::TwoSidedBookletOption::Booklet; },
         {{0}, {1}, {2}, {3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8}}},
    };
    for (const Layout& layout : layouts) {
        Tembrel::XpsEditOption option;
        layout.set(option);
        const EngineJob job(option);
        EXPECT_EQ(job.content.end, Dorrow::S_OK) << layout.name;
        const auto sheets = job.Sheets();
        // Asserted and not just expected, because the loops below use the same s and i to index
        // both the sheets and the table.
        ASSERT_EQ(sheets.size(), layout.sheets.size()) << layout.name;
        for (size_t s = 0; s < sheets.size(); ++s) {
            const std::string what = std::string(layout.name) + ", sheet " + std::to_string(s + 1);
            const Size sheetSize = sheets[s]->GetPageDimensions();
            const auto top = std::dynamic_pointer_cast<Platform::Xps::Canvas>(sheets[s]->GetVisuals().at(0));
            ASSERT_TRUE(top) << what;
            ASSERT_EQ(top->GetVisuals().size(), layout.sheets[s].size()) << what;
            std::vector<int> halves;
            for (size_t i = 0; i < layout.sheets[s].size(); ++i) {
                const size_t page = layout.sheets[s][i];
                const std::string cell = what + ", page " + std::to_string(page + 1);
                const Size own = PageSizeOf(page);
                const auto visual = top->GetVisuals().at(i);
                ASSERT_TRUE(visual->GetTransformLocal() && visual->GetClipGeometryLocal()) << cell;
                // The clip is a rectangle from its start point through three corners.
                const auto figure = visual->GetClipGeometryLocal()->GetFigures().at(0);
                const auto& corners = figure->GetSegmentData();
                // Three corners with an x and a y each make six numbers, x at the even places and
                // y at the odd ones.
                ASSERT_EQ(corners.size(), 6u) << cell;
                // Each edge of a rectangle runs through two of its four corners, so any three
                // corners include one on the right edge and one on the bottom edge. It therefore
                // does not matter at which corner the figure starts.
                const float clipRight = std::max({figure->GetStartPoint().x, corners[2], corners[4]});
                const float clipBottom = std::max({figure->GetStartPoint().y, corners[1], corners[3]});
                // The clip is given in the page's own units, before the matrix scales it, so it is
                // compared with the unscaled page size.
                EXPECT_GE(clipRight, own.width - 0.01f) << cell << ": the page is cut";
                EXPECT_GE(clipBottom, own.height - 0.01f) << cell << ": the page is cut";
                const auto m = visual->GetTransformLocal()->GetMatrix();
                const float left = m.m31;
                const float right = m.m31 + own.width * m.m11;
                const float bottom = m.m32 + own.height * m.m22;
                const float half = sheetSize.width / 2;
                // The page belongs to the half that holds its centre, and comparing left + right
                // with the full width saves halving both. On a sheet 1122 wide, a page from 561 to
                // 1122 adds up to 1683 and gets side 1.
                const int side = left + right < sheetSize.width ? 0 : 1;
                // side * half and (side + 1) * half are the two edges of that half, and 0.01
                // absorbs float rounding.
                EXPECT_TRUE(left >= side * half - 0.01f && right <= (side + 1) * half + 0.01f &&
                            m.m32 >= -0.01f && bottom <= sheetSize.height + 0.01f)
                    << cell << ": from (" << left << ", " << m.m32 << ") to (" << right << ", " << bottom
                    << ") is not inside its half";
                halves.push_back(side);
            }
            // A side with a single page has no partner to compare, like the last 2-up sheet or the
            // first three booklet sides.
            if (halves.size() == 2) {
                EXPECT_NE(halves[0], halves[1]) << what << ": both pages on one half";
            }
        }
    }
}

namespace {

// The job ticket of MakeTicket with the orientation option `orientation`
// ("psk:Portrait", "psk:Landscape") selected; as it is for an empty one.
std::string TicketWithOrientation(const std::string& orientation)
{
    std::string ticket = MakeTicket(1, false, false);
    if (!orientation.empty()) {
        // The feature goes in just before the closing tag and so becomes the last child of the
        // ticket. The ticket must contain that tag with this prefix: otherwise rfind gives npos
        // and insert throws.
        ticket.insert(ticket.rfind("</psf:PrintTicket>"),
                      "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"" + orientation +
                          "\"/></psf:Feature>");
    }
    return ticket;
}

} // namespace

// Landscape documents on two-up sheets: a ticket that names no orientation
// lays the pages out as they stand, one above the other on a portrait sheet
// and each as large as it fits (about 0.64 of its size), as a ticket that
// names Landscape does; a ticket that names Portrait keeps them side by side.
TEST(XpsSequentialDocumentCompositionTest, LandscapePagesOfATicketWithoutOrientationLieOneAboveTheOther)
{
    struct Case
    {
        const char* file;
        const char* orientation;
        bool booklet;
        bool stacked;
    };
    const Case cases[] = {
        {"wpf-cocoa-article-landscape-4p.xps", "", false, true},
        {"wpf-cocoa-article-landscape-4p.xps", "", true, true},
        {"second-set/office-charts-landscape-3p.xps", "", false, true},
        {"wpf-cocoa-article-landscape-4p.xps", "psk:Landscape", false, true},
        {"wpf-cocoa-article-landscape-4p.xps", "psk:Portrait", false, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.file) + (c.booklet ? " as a booklet" : " 2-up") + " with \"" +
                                 c.orientation + "\"";
        Tembrel::XpsEditOption option;
        if (c.booklet) {
            option.twoSidedBookletOption = Tembrel::TwoSidedBookletOption::Booklet;
        } else {
            option.nUpSettings.nUpNum = 2;
        }
        const EngineJob job(option, c.file, TicketWithOrientation(c.orientation));
        EXPECT_EQ(job.content.end, Dorrow::S_OK) << what;
        const auto sheets = job.Sheets();
        ASSERT_FALSE(sheets.empty()) << what;
        const auto sheet = sheets.front();
        const Platform::Xps::Size size = sheet->GetPageDimensions();
        EXPECT_LT(size.width, size.height) << what << ": a portrait sheet";
        const auto top = std::dynamic_pointer_cast<Platform::Xps::Canvas>(sheet->GetVisuals().at(0));
        ASSERT_TRUE(top) << what;
        // Both cells of the first sheet have to be filled, as the checks below compare the
        // matrices of two pages.
        ASSERT_EQ(top->GetVisuals().size(), 2u) << what;
        const auto first = top->GetVisuals().at(0)->GetTransformLocal()->GetMatrix();
        const auto second = top->GetVisuals().at(1)->GetTransformLocal()->GetMatrix();
        // Take a landscape page of A4 proportions on a portrait A4 sheet. Stacked, a cell is 794
        // by 561 and holds the 1122 by 794 page at 0.71 at most; side by side it is 397 wide and
        // holds it at 0.35. The limits 0.6 and 0.45 lie between these, with room for margins.
        if (c.stacked) {
            EXPECT_GT(first.m11, 0.6) << what;
            EXPECT_NEAR(first.m31, second.m31, 1) << what << ": one above the other";
            // The distance is taken as an absolute value, so which of the two pages lies on top is
            // left open.
            EXPECT_GT(std::abs(first.m32 - second.m32), size.height / 3) << what;
        } else {
            EXPECT_LT(first.m11, 0.45) << what;
            EXPECT_NEAR(first.m32, second.m32, 1) << what << ": side by side";
        }
    }
}

// A tiled VisualBrush as the fill of a path and as the stroke of a line, in
// the cell of a 2-up sheet (a canvas turned into place and clipped at the
// page's printable area inside the sheet's clipped canvas): the stripes come
// out in phase and at the cell's scale, as on the page itself.
TEST(XpsSequentialDocumentCompositionTest, TiledVisualBrushPaintKeepsItsTilesInATwoUpCell)
{
    // Stripes 10 units wide every 20, from the page's left edge.
    const std::string stripes =
        "<VisualBrush Viewbox=\"0,0,20,20\" Viewport=\"0,0,20,20\" TileMode=\"Tile\" "
        "ViewboxUnits=\"Absolute\" ViewportUnits=\"Absolute\"><VisualBrush.Visual>"
        "<Path Data=\"M 0,0 L 10,0 10,20 0,20 Z\" Fill=\"#FF000000\"/></VisualBrush.Visual></VisualBrush>";
    // The filled path covers y 20 to 80. The line at y 50 with thickness 40 covers 30 to 70, so
    // the sample rows 40, 50 and 60 lie inside both shapes.
    const std::string page = "<Path Data=\"M 20,20 L 100,20 100,80 20,80 Z\"><Path.Fill>" + stripes +
                             "</Path.Fill></Path>"
                             "<Path Data=\"M 120,50 L 180,50\" StrokeThickness=\"40\"><Path.Stroke>" +
                             stripes + "</Path.Stroke></Path>";
    const std::string bytes = Lumetra::Testing::Xps::MinimalPackage(page).Build();
    Tembrel::XpsEditOption option;
    option.nUpSettings.nUpNum = 2;
    option.margin = {423, 423, 423, 423};
    RecordedJob job(Platform::Xps::MemorySource(Platform::Xps::MakeBytes(bytes.data(), bytes.size())),
                    MakeTicket(1, false, false));
    ASSERT_EQ(job.document->SetXpsEditOption(&option), Dorrow::S_OK);
    Ref<IInputStream> stream;
    ASSERT_EQ(job.document->GetWatermarkedStream(stream.Put()), Dorrow::S_OK);
    const auto content = Tasks::Shared::ReadToEnd(*stream.Get());
    ASSERT_TRUE(job.WaitForEnd());
    const auto written = Platform::Xps::Factory().CreatePackageFromSource(
        Platform::Xps::MemorySource(Platform::Xps::MakeBytes(content.bytes.data(), content.bytes.size())));
    const auto sheet = written->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0)->GetPage();
    const auto top = std::dynamic_pointer_cast<Platform::Xps::Canvas>(sheet->GetVisuals().at(0));
    ASSERT_TRUE(top);
    // The cell's matrix alone maps page points to the sheet below, which holds only while the
    // sheet's canvas has no transform of its own.
    ASSERT_FALSE(top->GetTransformLocal()) << "the sheet is not turned";
    const auto cell = top->GetVisuals().at(0)->GetTransformLocal()->GetMatrix();
    // The samples lie 5 units from the nearest stripe edge. A scale above 0.3 keeps that at 1.5
    // pixels or more, so rounding to whole pixels cannot move a sample into the next stripe.
    ASSERT_GT(cell.m11, 0.3f);

    Ref<Dorrow::IXpsPageWrapper> wrapper(new Dorrow::XpsPageWrapper(sheet));
    // At 96 dots per inch one unit of the sheet is one pixel, so the lambda below needs no further
    // factor.
    const auto bitmap = DorrowTests::RenderThroughWrapper(*wrapper.Get(), 96.0f, true);
    const auto inked = [&](double x, double y) {
        return DorrowTests::PixelAt(bitmap, static_cast<uint32_t>(cell.m31 + cell.m11 * x),
                                    static_cast<uint32_t>(cell.m32 + cell.m22 * y))[3] > 127;
    };
    for (const auto& [what, x0, x1] : {std::tuple{"fill", 20, 100}, std::tuple{"stroke", 120, 180}}) {
        // Starting 5 units in and stepping by 10 hits the middle of each stripe and each gap: 25 %
        // 20 = 5 expects ink, 35 % 20 = 15 expects paper. The stroke begins in the same phase, at
        // 125.
        for (int x = x0 + 5; x < x1; x += 10) {
            for (const double y : {40.0, 50.0, 60.0}) {
                // Ink in the first half of every 20 units, paper in the second.
                EXPECT_EQ(inked(x, y), x % 20 < 10) << what << " at " << x << ", " << y;
            }
        }
    }
}

// Sheets of pages of two sizes on the job's paper (A4): the sheet is the
// paper whatever the size of its first page, and each page is fitted whole
// into its own cell. On a 2-up sheet that starts with the narrow page its A4
// partner keeps about 0.70 of its size (not the 0.34 of a sheet laid out on
// the narrow page); on a 4-up sheet every page takes half its size.
TEST(XpsSequentialDocumentCompositionTest, TheSheetIsThePaperAndEveryPageFitsItsOwnCell)
{
    struct Case
    {
        const char* name;
        int32_t pagesPerSheet;
        Platform::Xps::Size sheet;
        float scale;
    };
    // The paper is given in thousandths of a millimetre, 25400 to the inch, so 297000 becomes
    // 1122.52 units and 210000 becomes 793.70.
    const float a4Long = 297000 * 96.0f / 25400;
    const float a4Short = 210000 * 96.0f / 25400;
    // Two pages get a landscape sheet with cells of 561.26 by 793.70. An A4 page fits at 793.70 /
    // 1122.4 = 0.707, and so does the narrow one, since height limits both. Four pages get cells
    // of 396.85 by 561.26, where height again decides: 561.26 / 1122.4 = 0.5. One expected scale
    // per case therefore serves both page sizes.
    const Case cases[] = {
        {"2-up", 2, {a4Long, a4Short}, 0.707f},
        {"4-up", 4, {a4Short, a4Long}, 0.5f},
    };
    for (const Case& c : cases) {
        Tembrel::XpsEditOption option;
        option.nUpSettings.nUpNum = c.pagesPerSheet;
        option.paperWidth = 210000;
        option.paperHeight = 297000;
        const EngineJob job(option);
        EXPECT_EQ(job.content.end, Dorrow::S_OK) << c.name;
        const auto sheets = job.Sheets();
        ASSERT_FALSE(sheets.empty()) << c.name;
        for (size_t s = 0; s < sheets.size(); ++s) {
            const std::string what = std::string(c.name) + ", sheet " + std::to_string(s + 1);
            const Platform::Xps::Size size = sheets[s]->GetPageDimensions();
            EXPECT_NEAR(size.width, c.sheet.width, 0.5) << what;
            EXPECT_NEAR(size.height, c.sheet.height, 0.5) << what;
            const auto top = std::dynamic_pointer_cast<Platform::Xps::Canvas>(sheets[s]->GetVisuals().at(0));
            ASSERT_TRUE(top) << what;
            for (size_t i = 0; i < top->GetVisuals().size(); ++i) {
                // Numbers the job's pages across the sheets for the message: on the second 2-up
                // sheet, s = 1 and i = 1 give index 3, which is page 4.
                const size_t page = s * static_cast<size_t>(c.pagesPerSheet) + i;
                const auto m = top->GetVisuals().at(i)->GetTransformLocal()->GetMatrix();
                // The length of the matrix's first row is the scale even if the cell is rotated,
                // when m11 alone would be smaller.
                const float scale = std::hypot(m.m11, m.m12);
                EXPECT_NEAR(scale, c.scale, 0.01) << what << ", page " << page + 1;
            }
        }
    }
}

