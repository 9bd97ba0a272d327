// Delivery of a spooled job's pages to a receiver, in the order and with the
// numbering the document component relies on.
#include <gtest/gtest.h>

#include <mutex>

#include "Platform/Xps/XpsObjectModelSource.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Platform::Xps;
using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Xps;

// Writes each call down as one line of text, so a test can compare the order and the numbers of a
// delivery directly. A call whose line starts with failAt is recorded and then answered with a
// failure.
class RecordingReceiver : public XpsReceiver
{
public:
    explicit RecordingReceiver(std::string failAt = {})
        : m_failAt(std::move(failAt))
    {
    }
    HResult SetDocumentSequencePrintTicket(Bytes ticket) override
    {
        // The ticket is dereferenced without a check, so the source has to pass an object even
        // when the ticket is empty.
        return Record("ticket " + std::string(reinterpret_cast<const char*>(ticket->data()), ticket->size()));
    }
    HResult SetDocumentSequenceUri(const PartUri& sequence) override { return Record("sequence " + sequence.Str()); }
    HResult AddDocumentData(std::uint32_t id, Bytes, const PartUri& document) override
    {
        return Record("document " + std::to_string(id) + " " + document.Str());
    }
    HResult AddPage(std::uint32_t documentId, std::uint32_t pageId, std::shared_ptr<PageReference> page, const PartUri& part) override
    {
        // A page arrives without an owner and unparsed; parsing is left to whoever asks for it.
        EXPECT_EQ(page->Owner(), nullptr);
        EXPECT_FALSE(page->HasPageLoaded());
        // Keeping the reference lets a test load the page after the source is gone.
        pages.push_back(page);
        return Record("page " + std::to_string(documentId) + "/" + std::to_string(pageId) + " " + part.Str());
    }
    HResult Close() override { return Record("close"); }
    HResult Failed(HResult reason, const std::string&) override
    {
        return Record("failed " + HResultText(reason));
    }

    std::vector<std::string> calls;
    std::vector<std::shared_ptr<PageReference>> pages;

private:
    HResult Record(const std::string& call)
    {
        calls.push_back(call);
        // Searching backwards from position 0 tests for a prefix. An empty failAt would match
        // every line, so it is excluded and means that nothing fails.
        return call.rfind(m_failAt, 0) == 0 && !m_failAt.empty() ? Codes::E_FAIL_ : Codes::S_OK_;
    }
    std::string m_failAt;
};

TEST(XpsObjectModelSource, DeliversTicketSequenceDocumentsAndPagesInOrder)
{
    auto receiver = std::make_shared<RecordingReceiver>();
    {
        // The source lives in its own block and the recorded calls are read after it, so the
        // checks rely on the delivery being over once the source is destroyed.
        ObjectModelSource source(OpenFile(RealDataDir() / "xps" / "four-documents-two-page-sizes.xps"),
                                 [] { return MakeBytes("<ticket/>", 9); });
        EXPECT_EQ(source.StartXpsObjectModelGeneration(receiver), Codes::S_OK_);
        // A source delivers once: a second start is refused even for a different receiver.
        EXPECT_EQ(source.StartXpsObjectModelGeneration(std::make_shared<RecordingReceiver>()), Codes::E_ILLEGAL_METHOD_CALL_);
    }
    // Ticket and sequence, four documents, thirteen pages and the close make twenty calls.
    ASSERT_EQ(receiver->calls.size(), 2u + 4u + 13u + 1u);
    EXPECT_EQ(receiver->calls[0], "ticket <ticket/>");
    EXPECT_EQ(receiver->calls[1], "sequence /FixedDocumentSequence.fdseq");
    EXPECT_EQ(receiver->calls[2], "document 1 /Documents/1/FixedDocument.fdoc");
    EXPECT_EQ(receiver->calls[3], "page 1/1 /Documents/1/Pages/1.fpage");
    EXPECT_EQ(receiver->calls[6], "document 2 /Documents/2/FixedDocument.fdoc");
    // Page numbers run on across documents while part names start again: the first document has
    // pages 1 to 3, so the first page of the second is 2/4.
    EXPECT_EQ(receiver->calls[7], "page 2/4 /Documents/2/Pages/1.fpage");
    EXPECT_EQ(receiver->calls.back(), "close");
    // The pages parse on demand, after the delivery.
    EXPECT_NEAR(receiver->pages[3]->GetPage()->GetPageDimensions().width, 396.8, 0.01);
    // Indices 3 and 4 are pages 4 and 5, both of the second document, and they differ in width.
    EXPECT_NEAR(receiver->pages[4]->GetPage()->GetPageDimensions().width, 793.6, 0.01);
}

TEST(XpsObjectModelSource, ReadingAndReceiverFailuresEndTheDelivery)
{
    auto broken = std::make_shared<RecordingReceiver>();
    {
        // Thirteen bytes that are no ZIP archive: the failure is the only call, with no ticket or
        // sequence before it.
        ObjectModelSource source(MemorySource(MakeBytes("not a package", 13)), nullptr);
        source.StartXpsObjectModelGeneration(broken);
    }
    EXPECT_EQ(broken->calls, std::vector<std::string>{"failed 0x8051100F"});

    TemporaryFolder folder;
    GeneratePackage(std::make_shared<FileSink>(folder / "job.xps"), 2);
    // The prefix "page" matches the first AddPage line and none of the earlier ones.
    auto refusing = std::make_shared<RecordingReceiver>("page");
    {
        ObjectModelSource source(OpenFile(folder / "job.xps"), nullptr);
        source.StartXpsObjectModelGeneration(refusing);
    }
    // The delivery stops at the refused page; neither a close nor a failure is reported after it.
    // Without a ticket function the ticket arrives empty.
    EXPECT_EQ(refusing->calls, (std::vector<std::string>{"ticket ", "sequence /FixedDocumentSequence.fdseq",
                                                         "document 1 /Documents/1/FixedDocument.fdoc",
                                                         "page 1/1 /Documents/1/Pages/1.fpage"}));
}

}  // namespace
