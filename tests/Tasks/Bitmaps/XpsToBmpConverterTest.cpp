/*
 * Runs XpsToBmpConverter end to end: StartXpsOperation takes a source, waits for its pages and
 * returns a document, GetPage hands out a page by number, and GetBmpPageFromXpsPage draws it. The
 * second test looks at how the wait ends when no page arrives, once through unreadable data and
 * once through SlowSource, whose delay is longer than the converter's time limit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "Platform/Xps/XpsIo.h"
#include "Tasks/Bitmaps/PixelConverter.h"
#include "Tasks/Bitmaps/XpsToBmpConverter.h"
#include "common/TestEnvironment.h"

using Dorrow::IXpsPageWrapper;
using Dorrow::Ref;
using Tasks::PixelConverter;
using Tasks::SoftwareBitmap;
using Tasks::XpsToBmpConverter;
using testing::HasSubstr;

namespace {

// A spool whose reads take a while, as from a source that stalls.
class SlowSource final : public Platform::Xps::RandomAccessSource
{
  public:
    explicit SlowSource(std::shared_ptr<Platform::Xps::RandomAccessSource> inner) : m_inner(std::move(inner))
    {}
    uint64_t Size() const override { return m_inner->Size(); }
    void ReadAt(uint64_t offset, std::span<std::byte> out) const override
    {
        // Each read takes 300 ms against a limit of 50 ms, so the first read alone outlasts the
        // wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_inner->ReadAt(offset, out);
    }

  private:
    std::shared_ptr<Platform::Xps::RandomAccessSource> m_inner;
};

} // namespace

TEST(XpsToBmpConverterTest, ReceivesAJobsPagesAndRendersOneToABitmap)
{
    const XpsToBmpConverter converter(96.0f);
    const auto document = converter.StartXpsOperation(
        Platform::Xps::OpenFile(Lumetra::Testing::RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps"),
        true);
    ASSERT_TRUE(document);
    uint32_t closed = 0;
    document->IsClosed(&closed);
    EXPECT_EQ(closed, 1u) << "every page was delivered before StartXpsOperation returned";
    Ref<IXpsPageWrapper> page;
    // Page numbers start at 1 and the document has four pages, so 5 is just out of bounds.
    EXPECT_EQ(document->GetPage(5, page.Put()), Dorrow::E_BOUNDS);
    // This has to be an ASSERT, because the page is dereferenced below.
    ASSERT_EQ(document->GetPage(4, page.Put()), Dorrow::S_OK);

    // A landscape page of 1025.45 x 800.66 at 96 dpi (truncated to whole
    // pixels), turned to portrait.
    SoftwareBitmap bitmap = converter.GetBmpPageFromXpsPage(*page.Get());
    EXPECT_EQ(bitmap.PixelWidth(), 1025u);
    EXPECT_EQ(bitmap.PixelHeight(), 800u);
    // More than one byte in a hundred must differ from zero, which a bitmap left all zero would
    // fail.
    const size_t drawn = static_cast<size_t>(std::count_if(bitmap.Pixels().begin(), bitmap.Pixels().end(),
                                                           [](uint8_t byte) { return byte != 0; }));
    EXPECT_GT(drawn, bitmap.Pixels().size() / 100) << "the page's content was drawn";
    PixelConverter::Rotate90CounterClockWise32bppBitmap(bitmap);
    EXPECT_EQ(bitmap.PixelWidth(), 800u);
    EXPECT_EQ(bitmap.PixelHeight(), 1025u);
}

TEST(XpsToBmpConverterTest, WaitingForThePagesEndsAtAFailureOrAfterTheTimeOut)
{
    const std::string garbage(2000, 'g');
    const XpsToBmpConverter quick(96.0f, std::chrono::milliseconds(50));
    // A failure ends the wait with the pages received so far (none).
    const auto failed = quick.StartXpsOperation(
        Platform::Xps::MemorySource(Platform::Xps::MakeBytes(garbage.data(), garbage.size())), false);
    Ref<IXpsPageWrapper> page;
    // Unreadable data does not throw: the caller gets a document and learns only here, from
    // E_BOUNDS for the first page, that it is empty.
    EXPECT_EQ(failed->GetPage(1, page.Put()), Dorrow::E_BOUNDS);

    // A source that stalls does not hold the caller past the bound.
    try {
        // The data is the same garbage as above, so the delay alone turns the empty document into
        // an exception.
        quick.StartXpsOperation(std::make_shared<SlowSource>(Platform::Xps::MemorySource(
                                    Platform::Xps::MakeBytes(garbage.data(), garbage.size()))),
                                false);
        ADD_FAILURE() << "waited for a stalled delivery";
    } catch (const std::runtime_error& failure) {
        EXPECT_THAT(failure.what(), HasSubstr("not delivered within 50 ms"));
    }
}
