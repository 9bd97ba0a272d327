/*
 * Exercises a sequential document the way its callers use it: a spooled package goes in, and a
 * stream, page counts and events come out. Most tests drive a recorded job, which collects the
 * pages and events, and compare that record with what the reader of the stream received. Pages
 * arrive on another thread than the test's, so the tests read to the end or wait for the job
 * before checking. The last two tests turn to the event list itself and to a document that is
 * released from inside one of its own handlers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Dorrow/DocumentEvent.h"
#include "Dorrow/SynchronizedSequentialStream.h"
#include "DorrowTestJobs.h"
#include "Tembrel/XpsEditOption.h"
#include "common/TestEnvironment.h"

using Dorrow::IInputStream;
using Dorrow::Ref;
using DorrowTests::MakePackage;
using DorrowTests::MakeTicket;
using DorrowTests::RecordedJob;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Holds what two packages are compared by. The page names are one flat list, so the document count
// is kept beside it: the list alone would not show how many documents the pages are spread over.
struct PackageSummary
{
    size_t documents = 0;
    std::vector<std::string> pageParts;
    Platform::Xps::DocumentType type = Platform::Xps::DocumentType::Xps;
};

PackageSummary Summarise(std::shared_ptr<Platform::Xps::RandomAccessSource> source)
{
    PackageSummary summary;
    const auto package = Platform::Xps::Factory().CreatePackageFromSource(std::move(source));
    summary.type = package->GetDocumentType();
    const auto& documents = package->GetDocumentSequence()->GetDocuments();
    summary.documents = documents.size();
    for (size_t document = 0; document < documents.size(); ++document) {
        const auto& pages = documents.at(document)->GetPageReferences();
        for (size_t page = 0; page < pages.size(); ++page) {
            // Parsing each page checks that it was written whole.
            summary.pageParts.push_back(pages.at(page)->GetPage()->GetPartName().Str());
        }
    }
    return summary;
}

// Reads on the calling thread until the stream ends. The request is expected to succeed even in
// jobs that fail, as their error arrives as the stream's end code. Without a stream it returns
// empty content, so the test goes on to its own checks instead of dereferencing null.
Tasks::Shared::StreamContent ReadStream(RecordedJob& job)
{
    Ref<IInputStream> stream;
    EXPECT_EQ(job.document->GetWatermarkedStream(stream.Put()), Dorrow::S_OK);
    return stream ? Tasks::Shared::ReadToEnd(*stream.Get()) : Tasks::Shared::StreamContent{};
}

} // namespace

TEST(XpsSequentialDocumentTest, RealDocumentsPassThroughUneditedOneSheetPerPage)
{
    for (const char* file : {"wpf-cocoa-article-landscape-4p.xps", "four-documents-two-page-sizes.xps"}) {
        SCOPED_TRACE(file);
        // Read from the file separately from the job, so the expected values do not pass through
        // the document under test.
        const auto original =
            Summarise(Platform::Xps::OpenFile(Lumetra::Testing::RealDataDir() / "xps" / file));
        RecordedJob job(Platform::Xps::OpenFile(Lumetra::Testing::RealDataDir() / "xps" / file),
                        MakeTicket(1, false, false));
        const Tembrel::XpsEditOption noEditing;
        ASSERT_EQ(job.document->SetXpsEditOption(&noEditing), Dorrow::S_OK);

        // The stream is read on this thread while the pages arrive on the source's.
        const Tasks::Shared::StreamContent content = ReadStream(job);
        ASSERT_TRUE(job.WaitForEnd());
        EXPECT_EQ(content.end, Dorrow::S_OK);
        EXPECT_THAT(job.Failures(), IsEmpty());

        const size_t pages = original.pageParts.size();
        uint32_t value = 0;
        EXPECT_EQ(job.document->SpooledPageCount(&value), Dorrow::S_OK);
        EXPECT_EQ(value, pages);
        // One closing event, and its count equals the number of pages because no two pages share a
        // sheet.
        EXPECT_THAT(job.ClosedCounts(), ElementsAre(pages));
        EXPECT_EQ(job.PagesAdded().size(), pages);
        EXPECT_EQ(job.PagesAdded().front(), 1u);
        EXPECT_EQ(job.PagesAdded().back(), pages);
        EXPECT_EQ(job.document->IsClosed(&value), Dorrow::S_OK);
        EXPECT_EQ(value, 1u);

        // The streamed package reads back as OpenXPS with the same documents
        // and pages, in order.
        const auto written = Summarise(Platform::Xps::MemorySource(
            Platform::Xps::MakeBytes(content.bytes.data(), content.bytes.size())));
        // Compared with a fixed type and not with the original's, since the writer's format does
        // not depend on the input's.
        EXPECT_EQ(written.type, Platform::Xps::DocumentType::OpenXps);
        EXPECT_EQ(written.documents, original.documents);
        EXPECT_EQ(written.pageParts, original.pageParts);
    }
}

TEST(XpsSequentialDocumentTest, ReceivedPagesAreMultipliedForCopiesAndCompletedWithBlankPages)
{
    struct Case
    {
        uint32_t pages;
        int copies;
        bool collated;
        bool twoSided;
        bool insertBlankPage;
        const char* expected;
    };
    // Two-sided copies that are not collated repeat sheet by sheet: 5 pages in 2 copies give 1 2
    // twice, 3 4 twice and 5 B twice. The odd last page gets its blank B there even with
    // insertBlankPage false, or its next copy would land on its back. Collated copies get the
    // blank only if the flag asks for it, and an even page count gets none.
    const Case cases[] = {
        {3, 3, true, false, false, "1 2 3 1 2 3 1 2 3"},
        {3, 3, false, false, false, "1 1 1 2 2 2 3 3 3"},
        {3, 3, false, true, false, "1 2 1 2 1 2 3 B 3 B 3 B"},
        {3, 3, true, true, true, "1 2 3 B 1 2 3 B 1 2 3 B"},
        {3, 3, true, true, false, "1 2 3 1 2 3 1 2 3"},
        {5, 2, false, true, false, "1 2 1 2 3 4 3 4 5 B 5 B"},
        {4, 2, false, true, true, "1 2 1 2 3 4 3 4"},
        {2, 1, false, true, true, "1 2"},
        {0, 2, true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        RecordedJob job(Platform::Xps::MemorySource(MakePackage(c.pages)),
                        MakeTicket(c.copies, c.collated, c.twoSided));
        ASSERT_EQ(job.document->SetInsertBlankPageRequired(c.insertBlankPage), Dorrow::S_OK);
        ASSERT_EQ(job.document->StartXpsOMGeneration(), Dorrow::S_OK);
        ASSERT_TRUE(job.WaitForEnd());
        EXPECT_EQ(job.ReceivedPages(), c.expected);
        // Without a stream the pages are only collected.
        EXPECT_THAT(job.ClosedCounts(), ElementsAre(0u));
        // The event counts pages of the source, not copies or blanks: 3 pages in 3 copies are
        // received at least 9 times but announced 3 times.
        EXPECT_EQ(job.PagesAdded().size(), c.pages);
    }
}

// Lets a job fail in three places: while editing a page, while opening the package and for want of
// a source. Each time the event and the reader must both get the same code, and the event must
// come once.
TEST(XpsSequentialDocumentTest, AGenerationFailureIsRaisedOnceAndEndsTheStreamWithIt)
{
    {
        // A page the engine cannot edit (a page scaled within margins wider
        // than the page has nothing to print on): the first page fails.
        RecordedJob job(Platform::Xps::MemorySource(MakePackage(3)), MakeTicket(1, false, false));
        Tembrel::XpsEditOption noRoom;
        noRoom.scalingOption.scalingOptionType = Tembrel::ScalingOptionType::CustomSquare;
        noRoom.scalingOption.scalingRate = 100;
        noRoom.margin = {30000, 30000, 30000, 30000}; // 300 mm on every side
        ASSERT_EQ(job.document->SetXpsEditOption(&noRoom), Dorrow::S_OK);
        // A slow handler: the reader must not see the failed end before the
        // handlers have had the failure, or the reader's vaguer account of it
        // would reach the user first.
        auto handled = std::make_shared<std::atomic<bool>>(false);
        Dorrow::EventRegistrationToken token = 0;
        job.document->add_XpsGenerationFailed(
            Tasks::Shared::MakeEventHandler<uint64_t>([handled](auto*, uint64_t) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                handled->store(true);
                return Dorrow::S_OK;
            }).Get(),
            &token);
        const Tasks::Shared::StreamContent content = ReadStream(job);
        // This has to stand before WaitForEnd. After that wait the handler could have finished in
        // any case, and the flag would say nothing about the order of event and stream end.
        EXPECT_TRUE(handled->load()) << "the stream ended before the failure event was handled";
        ASSERT_TRUE(job.WaitForEnd());
        EXPECT_EQ(content.end, Dorrow::E_INVALIDARG) << "the reader sees the failure, not a clean end";
        // E_INVALIDARG is 0x80070057, a negative 32-bit number, sign-extended here to the 64 bits
        // of the event.
        EXPECT_THAT(job.Failures(), ElementsAre(0xFFFFFFFF80070057ull));
        EXPECT_EQ(job.PagesAdded().size(), 0u) << "no page after the failing first one";
        EXPECT_THAT(job.ClosedCounts(), IsEmpty());
        uint32_t closed = 0;
        job.document->IsClosed(&closed);
        EXPECT_EQ(closed, 1u);
    }
    {
        // Content that is no package: the source reports the failure.
        const std::string garbage(4000, 'x');
        RecordedJob job(
            Platform::Xps::MemorySource(Platform::Xps::MakeBytes(garbage.data(), garbage.size())));
        const Tasks::Shared::StreamContent content = ReadStream(job);
        ASSERT_TRUE(job.WaitForEnd());
        ASSERT_EQ(job.Failures().size(), 1u);
        // Cutting the event's value back to 32 bits removes the sign extension, so the two reports
        // can be compared directly whatever the code is.
        EXPECT_EQ(static_cast<Dorrow::HRESULT>(job.Failures()[0]), content.end);
        EXPECT_TRUE(Dorrow::Failed(content.end));
    }
    {
        // No source, so nothing will ever be delivered: the reader is not left waiting.
        RecordedJob job(nullptr);
        const Tasks::Shared::StreamContent content = ReadStream(job);
        EXPECT_EQ(content.end, Dorrow::E_ILLEGAL_METHOD_CALL);
        EXPECT_THAT(job.Failures(), ElementsAre(0xFFFFFFFF8000000Eull));
    }
}

TEST(XpsSequentialDocumentTest, EventHandlersFailIndependentlyAndGoneOnesAreDropped)
{
    // The job is here only to supply a document that can act as the sender.
    RecordedJob job(nullptr);
    Dorrow::DocumentEvent<uint64_t> event;
    event.Raise(job.document.Get(), 1); // no handler: nothing happens
    std::vector<std::string> calls;
    auto handler = [&](const char* name, Dorrow::HRESULT result) {
        // name and result are captured by value because they end with the outer lambda's call,
        // while calls belongs to the test and is shared by reference.
        return Tasks::Shared::MakeEventHandler<uint64_t>(
            [&calls, name, result](auto* sender, uint64_t payload) {
                calls.push_back(std::string(name) + (sender != nullptr ? "" : "(no sender)") +
                                std::to_string(payload));
                return result;
            });
    };
    const auto failing = event.Add(handler("failing", Dorrow::E_FAIL).Get());
    event.Add(handler("gone", Dorrow::RPC_E_DISCONNECTED).Get());
    event.Add(handler("fine", Dorrow::S_OK).Get());
    event.Raise(job.document.Get(), 1);
    event.Raise(job.document.Get(), 2);
    event.Remove(failing);
    event.Remove(12345); // an unknown token changes nothing
    event.Raise(job.document.Get(), 3);
    // Handlers run in the order they were added. The first payload 1 was raised before any existed
    // and leaves no trace. "gone" drops out after answering RPC_E_DISCONNECTED, whereas E_FAIL
    // keeps its handler registered until Remove, so payload 3 reaches "fine" alone.
    EXPECT_THAT(calls, ElementsAre("failing1", "gone1", "fine1", "failing2", "fine2", "fine3"));
}

TEST(XpsSequentialDocumentTest, AHandlerMayReleaseTheLastReferenceToTheDocument)
{
    for (const bool duringDelivery : {true, false}) {
        SCOPED_TRACE(duringDelivery ? "at page 2 of 5" : "at the end");
        auto released = std::make_shared<std::promise<void>>();
        Ref<IInputStream> stream;
        {
            Dorrow::Ref<Dorrow::IObjectModelSourceContent> content(new Tasks::Shared::SpooledSourceContent(
                Platform::Xps::MemorySource(MakePackage(5))));
            // Held by a plain pointer, because the handler and not a scope gives back this
            // reference.
            auto* document = new Dorrow::XpsSequentialDocument(content.Get());
            Dorrow::EventRegistrationToken token = 0;
            auto releaseDocument = [document, released](Dorrow::IXpsSequentialDocument*, uint32_t value) {
                // 2 is the second page announced, and 0 is what the closing handler below passes
                // in place of the real count. Either way the condition holds once per run, as it
                // must: a second set_value would throw.
                if (value == 2 || value == 0) {
                    document->Release(); // the last reference: the document goes here
                    released->set_value();
                }
                return Dorrow::S_OK;
            };
            if (duringDelivery) {
                document->add_PageAdded(Tasks::Shared::MakeEventHandler<uint32_t>(releaseDocument).Get(),
                                        &token);
            } else {
                document->add_DocumentClosed(
                    Tasks::Shared::MakeEventHandler<uint32_t>([releaseDocument](auto* sender, uint32_t) {
                        return releaseDocument(sender, 0);
                    }).Get(),
                    &token);
            }
            ASSERT_EQ(document->GetWatermarkedStream(stream.Put()), Dorrow::S_OK);
        }
        // The document is gone before reading starts, so the stream has to live on without it. In
        // the closing case all five pages are written while nobody reads.
        released->get_future().wait();
        // Delivery stops with the document; the reader learns whether the
        // stream was complete.
        const Tasks::Shared::StreamContent content = Tasks::Shared::ReadToEnd(*stream.Get());
        // Released at page 2, the package stays incomplete and the reader gets E_ABORT. Released
        // from the closing event, it was already written in full and ends with S_OK.
        EXPECT_EQ(content.end, duringDelivery ? Dorrow::E_ABORT : Dorrow::S_OK);
    }
}
