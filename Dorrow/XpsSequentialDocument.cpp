#include "Dorrow/XpsSequentialDocument.h"

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

#include "Dorrow/SynchronizedSequentialStream.h"
#include "Dorrow/XpsPageWrapper.h"
#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Xps/XpsIo.h"

namespace Dorrow {

namespace {

using Platform::Xps::Bytes;
using Platform::Xps::HResult;
using Platform::Xps::PageReference;
using Platform::Xps::PartUri;
using Platform::Xps::Size;
namespace Codes = Platform::Xps::Codes;

constexpr const char* SequencePartName = "/FixedDocumentSequence.fdseq";
constexpr const char* DocumentPartName = "/Documents/1/FixedDocument.fdoc";
constexpr const char* DiscardControlPartName = "/DiscardControl.xml";
constexpr const char* BlankPagePartName = "/Documents/1/Pages/1.fpage";

// The job's spooled content as the package reader reads it.
class ContentSource final : public Platform::Xps::RandomAccessSource
{
  public:
    explicit ContentSource(Ref<IObjectModelSourceContent> content) : m_content(std::move(content)) {}
    uint64_t Size() const override { return m_content->Size(); }
    void ReadAt(uint64_t offset, std::span<std::byte> out) const override
    {
        constexpr size_t Chunk = size_t{1} << 30;
        for (size_t done = 0; done < out.size();) {
            const uint32_t count = static_cast<uint32_t>(std::min(Chunk, out.size() - done));
            const HRESULT result =
                m_content->ReadAt(offset + done, reinterpret_cast<uint8_t*>(out.data() + done), count);
            if (Failed(result)) {
                Platform::Xps::Fail(result, "reading the job's spooled content at offset " +
                                                std::to_string(offset + done) + " failed");
            }
            done += count;
        }
    }

  private:
    Ref<IObjectModelSourceContent> m_content;
};

Bytes ReadJobTicket(IObjectModelSourceContent& content)
{
    Ref<IBuffer> ticket;
    const HRESULT result = content.GetJobTicket(ticket.Put());
    if (Failed(result)) {
        Platform::Xps::Fail(result, "reading the job's print ticket failed");
    }
    return ticket ? Platform::Xps::MakeBytes(ticket->Data(), ticket->Length()) : nullptr;
}

std::string Text(HResult code)
{
    return Platform::Xps::HResultText(code);
}

} // namespace

// Forwards the source's calls to the document. Any exception becomes a
// reported failure, so that the reader of the stream always sees an end.
class XpsSequentialDocument::Receiver final : public Platform::Xps::XpsReceiver
{
  public:
    explicit Receiver(XpsSequentialDocument& document) : m_document(&document) {}

    // Starts the delivery to `self`. Its calls wait until the start has
    // returned, so that they see the source fully set up.
    HResult Start(Platform::Xps::ObjectModelSource& source, std::shared_ptr<Receiver> self)
    {
        std::lock_guard lock(m_mutex);
        return source.StartXpsObjectModelGeneration(std::move(self));
    }

    // The document is going: later calls end the delivery with E_ABORT.
    void Disconnect()
    {
        std::lock_guard lock(m_mutex);
        m_document = nullptr;
    }

    HResult SetDocumentSequencePrintTicket(Bytes ticket) override
    {
        return Call("reading the job's print ticket", [&](XpsSequentialDocument& document) {
            return document.OnSetDocumentSequencePrintTicket(ticket);
        });
    }
    HResult SetDocumentSequenceUri(const PartUri& sequence) override
    {
        return Call("starting the output package " + sequence.Str(), [&](XpsSequentialDocument& document) {
            return document.OnSetDocumentSequenceUri(sequence);
        });
    }
    HResult AddDocumentData(std::uint32_t, Bytes, const PartUri& document) override
    {
        return Call("starting the document " + document.Str(),
                    [&](XpsSequentialDocument& target) { return target.OnAddDocumentData(document); });
    }
    HResult AddPage(std::uint32_t, std::uint32_t pageId, std::shared_ptr<PageReference> page,
                    const PartUri& pagePart) override
    {
        return Call("adding page " + std::to_string(pageId) + " (" + pagePart.Str() + ")",
                    [&](XpsSequentialDocument& document) { return document.OnAddPage(pageId, page); });
    }
    HResult Close() override
    {
        return Call("ending the job", [](XpsSequentialDocument& document) { return document.OnClose(); });
    }
    HResult Failed(HResult reason, const std::string& what) override
    {
        return Call("reporting the job's failure",
                    [&](XpsSequentialDocument& document) { return document.OnFailed(reason, what); });
    }

  private:
    // Runs one call with a reference to the document, so that it stays alive
    // through the call even when a handler of the event it raises releases
    // the app's last reference; a document already going gets no more calls.
    template <class Work> HResult Call(const std::string& step, Work&& work)
    {
        XpsSequentialDocument* document = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (m_document == nullptr || !m_document->TryAddRef()) {
                return E_ABORT;
            }
            document = m_document;
        }
        document->m_deliveryThread = std::this_thread::get_id();
        const HResult result = Guard(*document, step, work);
        document->Release();
        return result;
    }

    template <class Work>
    static HResult Guard(XpsSequentialDocument& document, const std::string& step, Work& work)
    {
        try {
            return work(document);
        } catch (const Platform::Xps::XpsError& failure) {
            return document.Failure(failure.Code(), step + ": " + failure.what());
        } catch (const std::bad_alloc&) {
            return document.Failure(E_OUTOFMEMORY, step + ": out of memory");
        } catch (const std::exception& failure) {
            return document.Failure(E_FAIL, step + ": " + failure.what());
        }
    }

    std::mutex m_mutex;
    XpsSequentialDocument* m_document;
};

XpsDataProvider::XpsDataProvider(const Platform::Xps::Factory& factory)
{
    try {
        m_package = factory.CreatePackage(PartUri::Parse(SequencePartName), PartUri::Parse(DocumentPartName));
        m_document = m_package->GetDocumentSequence()->GetDocuments().at(0);
    } catch (const std::exception& failure) {
        Platform::PlatformLog("XpsDataProvider", std::string("no received page list: ") + failure.what());
        m_document.reset();
    }
}

Platform::Xps::Collection<PageReference>* XpsDataProvider::PageReferences() const
{
    return m_document ? &m_document->GetPageReferences() : nullptr;
}

XpsSequentialDocument::XpsSequentialDocument(IObjectModelSourceContent* source,
                                             std::unique_ptr<PageComposer> composer)
    : m_dataProvider(new XpsDataProvider(m_factory)), m_composer(std::move(composer)),
      m_receiver(std::make_shared<Receiver>(*this))
{
    if (source != nullptr) {
        source->AddRef();
        m_content = Ref<IObjectModelSourceContent>(source);
        Ref<IObjectModelSourceContent> content = m_content;
        m_source = std::make_unique<Platform::Xps::ObjectModelSource>(
            std::make_shared<ContentSource>(content), [content] { return ReadJobTicket(*content.Get()); });
    }
}

XpsSequentialDocument::~XpsSequentialDocument()
{
    // Waits for a delivery still running; a stream not ended by then ends
    // with E_ABORT when its writer goes. On the delivery's own thread (the
    // last reference went in one of its calls) the delivery cannot be waited
    // for there: another thread waits for it to end.
    m_receiver->Disconnect();
    if (m_source && m_deliveryThread.load() == std::this_thread::get_id()) {
        std::thread([source = std::move(m_source)]() mutable { source.reset(); }).detach();
    }
    m_source.reset();
    m_writer.reset();
    m_pipe.reset();
}

HResult XpsSequentialDocument::StartDelivery()
{
    const HResult result = m_source ? m_receiver->Start(*m_source, m_receiver) : E_ILLEGAL_METHOD_CALL;
    if (Failed(result)) {
        // Nothing will ever be delivered: end the job now rather than leave a
        // reader waiting.
        Failure(result,
                m_source ? "the job's pages cannot be delivered again" : "the document has no source");
    }
    return S_OK;
}

HRESULT XpsSequentialDocument::StartXpsOMGeneration() noexcept
{
    return Guarded([&] {
        m_closed = false;
        return StartDelivery();
    });
}

HRESULT XpsSequentialDocument::SetInsertBlankPageRequired(bool data) noexcept
{
    m_insertBlankPageRequired = data;
    return S_OK;
}

HRESULT XpsSequentialDocument::GetWatermarkedStream(IInputStream** stream) noexcept
{
    if (stream == nullptr) {
        return E_POINTER;
    }
    *stream = nullptr;
    return Guarded([&] {
        m_pipe = std::make_shared<PipeWriter>();
        Ref<IInputStream> reader(m_pipe->NewReader());
        StartDelivery();
        *stream = reader.Detach();
        return S_OK;
    });
}

HRESULT XpsSequentialDocument::GetSpooledPage(uint32_t pageNumber, IXpsPageWrapper** page) noexcept
{
    if (page == nullptr) {
        return E_POINTER;
    }
    *page = nullptr;
    return Guarded([&] {
        std::lock_guard lock(m_pagesMutex);
        if (pageNumber == 0) {
            throw std::out_of_range("page number 0");
        }
        return HandOut(m_outputPages.at(pageNumber - 1), page);
    });
}

HRESULT XpsSequentialDocument::GetPage(uint32_t pageNumber, IXpsPageWrapper** page) noexcept
{
    if (page == nullptr) {
        return E_POINTER;
    }
    *page = nullptr;
    return Guarded([&] {
        std::lock_guard lock(m_pagesMutex);
        const auto* received = m_dataProvider->PageReferences();
        if (pageNumber == 0 || received == nullptr || pageNumber > received->size()) {
            throw std::out_of_range("page number " + std::to_string(pageNumber));
        }
        return HandOut(received->at(pageNumber - 1), page);
    });
}

HRESULT XpsSequentialDocument::HandOut(const ReferencePtr& reference, IXpsPageWrapper** page)
{
    PagePtr content = reference->GetPage();
    m_handedOut.insert(reference.get());
    return HandOutPage(std::move(content), page);
}

void XpsSequentialDocument::Unload(const ReferencePtr& reference, bool edited)
{
    if (!reference->HasPageLoaded() || m_handedOut.contains(reference.get())) {
        return;
    }
    if (!edited) {
        // A page as received; one made here (a poster tile, a blank page)
        // has nothing to be read again from and stays loaded.
        reference->DiscardPage();
    }
    if (reference->HasPageLoaded()) {
        if (!m_kept) {
            m_kept = std::make_shared<KeptPages>();
        }
        reference->DiscardPage(m_kept->Keep(*reference->GetPage()));
    }
}

HRESULT XpsSequentialDocument::SpooledPageCount(uint32_t* count) noexcept
{
    if (count == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(m_pagesMutex);
    *count = static_cast<uint32_t>(m_outputPages.size());
    return S_OK;
}

HRESULT XpsSequentialDocument::IsClosed(uint32_t* closed) noexcept
{
    if (closed == nullptr) {
        return E_POINTER;
    }
    *closed = m_closed ? 1 : 0;
    return S_OK;
}

HRESULT XpsSequentialDocument::SetXpsEditOption(const Tembrel::XpsEditOption* option) noexcept
{
    if (option == nullptr) {
        return E_POINTER;
    }
    return Guarded([&] {
        m_composer->SetXpsEditOption(*option);
        return S_OK;
    });
}

HRESULT XpsSequentialDocument::add_PageAdded(IPageEventHandler* handler,
                                             EventRegistrationToken* token) noexcept
{
    return m_pageAdded.AddHandler(handler, token);
}

HRESULT XpsSequentialDocument::remove_PageAdded(EventRegistrationToken token) noexcept
{
    return m_pageAdded.RemoveHandler(token);
}

HRESULT XpsSequentialDocument::add_DocumentClosed(IPageEventHandler* handler,
                                                  EventRegistrationToken* token) noexcept
{
    return m_documentClosed.AddHandler(handler, token);
}

HRESULT XpsSequentialDocument::remove_DocumentClosed(EventRegistrationToken token) noexcept
{
    return m_documentClosed.RemoveHandler(token);
}

HRESULT XpsSequentialDocument::add_XpsGenerationFailed(IFailureEventHandler* handler,
                                                       EventRegistrationToken* token) noexcept
{
    return m_xpsGenerationFailed.AddHandler(handler, token);
}

HRESULT XpsSequentialDocument::remove_XpsGenerationFailed(EventRegistrationToken token) noexcept
{
    return m_xpsGenerationFailed.RemoveHandler(token);
}

HResult XpsSequentialDocument::OnSetDocumentSequencePrintTicket(const Bytes& ticket)
{
    const std::string text =
        ticket ? std::string(reinterpret_cast<const char*>(ticket->data()), ticket->size()) : std::string();
    try {
        m_ticket = text.empty() ? PrintTicketWrapper() : PrintTicketWrapper(text);
    } catch (const std::exception& failure) {
        // The job goes on as the ticket's readers do without a keyword.
        Platform::PlatformLog("XpsSequentialDocument",
                              std::string("the job's print ticket cannot be read; one-sided, one copy, not "
                                          "collated, portrait: ") +
                                  failure.what());
        m_ticket = PrintTicketWrapper();
    }
    return S_OK;
}

HResult XpsSequentialDocument::OnSetDocumentSequenceUri(const PartUri& sequence)
{
    if (!m_pipe) {
        return S_OK;
    }
    Platform::Xps::WriterOptions options;
    options.documentSequencePartName = sequence;
    options.discardControlPartName = m_factory.CreatePartUri(DiscardControlPartName);
    m_writer.reset();
    m_writer = m_factory.CreatePackageWriter(m_pipe, options);
    return S_OK;
}

HResult XpsSequentialDocument::OnAddDocumentData(const PartUri& document)
{
    if (m_writer) {
        m_writer->StartNewDocument(document);
    }
    return S_OK;
}

HResult XpsSequentialDocument::OnAddPage(uint32_t pageId, const std::shared_ptr<PageReference>& reference)
{
    PagePtr page;
    {
        // The page is parsed under the lock too: once in the list, the app
        // may ask for it at the same time.
        std::lock_guard lock(m_pagesMutex);
        if (auto* received = m_dataProvider->PageReferences()) {
            try {
                received->Append(reference);
            } catch (const Platform::Xps::XpsError& failure) {
                Platform::PlatformLog("XpsSequentialDocument",
                                      std::string("page ") + std::to_string(pageId) +
                                          " not kept in the page list: " + failure.what());
            }
        }
        page = reference->GetPage();
    }
    if (!page) {
        return Failure(E_POINTER, "page " + std::to_string(pageId) + " has no content");
    }
    if (m_writer) {
        if (const HResult result = EditAndWritePage(pageId, reference, page); Failed(result)) {
            return result;
        }
    } else {
        std::lock_guard lock(m_pagesMutex);
        Unload(reference, false);
    }
    page.reset();
    MultiplyForCopies();
    m_pageAdded.Raise(this, pageId);
    return S_OK;
}

HResult XpsSequentialDocument::EditAndWritePage(uint32_t pageId, const ReferencePtr& reference,
                                                const PagePtr& page)
{
    const Size pageSize = page->GetPageDimensions();
    Size size = pageSize;
    std::vector<PagePtr> tiles;
    std::vector<ReferencePtr> tileReferences;
    if (m_composer->IsPoster()) {
        std::lock_guard lock(m_pagesMutex);
        auto* received = m_dataProvider->PageReferences();
        if (received == nullptr) {
            return Failure(E_UNEXPECTED,
                           "poster tiles of page " + std::to_string(pageId) + " have no page list");
        }
        if (const HResult result = m_composer->ClonePage(size, pageId, page, *received, tiles);
            Failed(result)) {
            return Failure(result, "cutting page " + std::to_string(pageId) + " into poster tiles");
        }
        // The tiles' references went to the end of the received list: the
        // output list shares them. A tile not found there gets one of its own.
        const size_t count = received->size();
        for (size_t tile = 0; tile < tiles.size(); ++tile) {
            const size_t at = count - tiles.size() + tile;
            ReferencePtr tileReference = count >= tiles.size() ? received->at(at) : nullptr;
            if (!tileReference || !tileReference->HasPageLoaded() ||
                tileReference->GetPage() != tiles[tile]) {
                tileReference = std::make_shared<PageReference>(tiles[tile]->GetPageDimensions());
                tileReference->SetPage(tiles[tile]);
            }
            tileReferences.push_back(std::move(tileReference));
        }
    }
    uint32_t index = tiles.empty() ? pageId : static_cast<uint32_t>(tiles.size() + 1) * (pageId - 1) + 1;
    if (m_fontStreams.empty()) {
        m_fontStreams = m_composer->GetFontResource();
    }
    const bool layout = m_composer->IsLayout();
    const bool landscape = LaysOutLandscape(pageSize);
    if (!layout) {
        if (const HResult result = m_composer->EditXpsPage(size, index, landscape, {}, m_fontStreams, page);
            Failed(result)) {
            return Failure(result, "editing page " + std::to_string(pageId));
        }
    }
    {
        std::lock_guard lock(m_pagesMutex);
        m_outputPages.push_back(reference);
    }
    if (layout) {
        // Composed at the end, from the page as received.
        std::lock_guard lock(m_pagesMutex);
        Unload(reference, false);
        return S_OK;
    }
    m_writer->AddPage(*page, size);
    {
        std::lock_guard lock(m_pagesMutex);
        Unload(reference, true);
    }
    for (size_t tile = 0; tile < tiles.size(); ++tile) {
        size = pageSize;
        ++index;
        if (const HResult result =
                m_composer->EditXpsPage(size, index, landscape, {}, m_fontStreams, tiles[tile]);
            Failed(result)) {
            return Failure(result, "editing poster tile " + std::to_string(index));
        }
        m_writer->AddPage(*tiles[tile], size);
        std::lock_guard lock(m_pagesMutex);
        m_outputPages.push_back(tileReferences[tile]);
        Unload(tileReferences[tile], true);
    }
    return S_OK;
}

void XpsSequentialDocument::MultiplyForCopies()
{
    const uint32_t copies = static_cast<uint32_t>(std::max(1, m_ticket.Copies()));
    if (copies == 1) {
        return;
    }
    std::lock_guard lock(m_pagesMutex);
    auto* received = m_dataProvider->PageReferences();
    if (received == nullptr || received->empty()) {
        return;
    }
    const size_t count = received->size();
    const size_t position = (count - 1) / copies + 1; // the page's place within one copy set
    const std::shared_ptr<PageReference> last = received->at(count - 1);
    auto insertClones = [&](size_t first, size_t step) {
        for (uint32_t copy = 0; copy + 1 < copies; ++copy) {
            received->InsertAt(first + copy * step, last->Clone());
        }
    };
    if (position == 1) {
        insertClones(count, 1);
    } else if (m_ticket.IsCollated()) {
        // Every copy set gets the page at its end.
        insertClones(position - 1, position);
    } else if (m_ticket.IsTwoSided() && position % 2 == 0) {
        // The pair (page k - 1, page k) repeats once per copy.
        insertClones((position - 2) * copies + 1, 2);
    } else {
        insertClones(count, 1);
    }
}

void XpsSequentialDocument::InsertBlankPages(bool insertBlankPageRequired)
{
    std::lock_guard lock(m_pagesMutex);
    auto* received = m_dataProvider->PageReferences();
    const uint32_t copies = static_cast<uint32_t>(std::max(1, m_ticket.Copies()));
    if (received == nullptr || received->empty() || !m_ticket.IsTwoSided()) {
        return;
    }
    const bool collated = m_ticket.IsCollated();
    const size_t perSet = received->size() / copies;
    if (perSet % 2 == 0 || (collated && !insertBlankPageRequired)) {
        return;
    }
    // A page of the first page's size without content, in a package of its own.
    const auto& first = received->at(0);
    const bool loaded = first->HasPageLoaded();
    const Size size = first->GetPage()->GetPageDimensions();
    if (!loaded) {
        first->DiscardPage();
    }
    auto package =
        m_factory.CreatePackage(PartUri::Parse(SequencePartName), PartUri::Parse(DocumentPartName));
    auto blank = m_factory.CreatePageReference(size);
    blank->SetPage(m_factory.CreatePage(size, "en-US", PartUri::Parse(BlankPagePartName)));
    package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().Append(blank);
    for (uint32_t copy = 0; copy < copies; ++copy) {
        // Collated: after every copy set; not collated: after every repeat
        // of the last page.
        const size_t at = collated ? (copy + 1) * perSet + copy : (perSet - 1) * copies + 1 + copy * 2;
        received->InsertAt(at, blank->Clone());
    }
}

HResult XpsSequentialDocument::OnClose()
{
    m_closed = true;
    InsertBlankPages(m_insertBlankPageRequired);
    // The pages the job keeps: the received pages, or the composed sheet sides
    // when pages share sheets (N-up, booklet), which is what the printer counts.
    std::optional<uint32_t> sheetCount;
    if (m_writer) {
        if (m_composer->IsLayout()) {
            uint32_t sheets = 0;
            if (const HResult result = ComposeSheets(sheets); Failed(result)) {
                return result;
            }
            sheetCount = sheets;
        }
        m_fontStreams.clear();
        m_writer->Close();
    }
    if (m_pipe) {
        m_pipe->End(S_OK);
    }
    uint32_t count = 0;
    SpooledPageCount(&count);
    m_documentClosed.Raise(this, sheetCount.value_or(count));
    return S_OK;
}

HResult XpsSequentialDocument::ComposeSheets(uint32_t& sheetCount)
{
    sheetCount = 0;
    uint32_t count = 0;
    {
        std::lock_guard lock(m_pagesMutex);
        count = static_cast<uint32_t>(m_outputPages.size());
    }
    if (m_composer->IsBooklet()) {
        for (const auto& subBooklet : m_composer->GetBookletPagePair(count)) {
            for (const auto& [first, second] : subBooklet) {
                std::vector<uint32_t> others;
                if (second != PageComposer::BlankBookletPairValue) {
                    others.push_back(static_cast<uint32_t>(second));
                }
                if (const HResult result = ComposeSheet(static_cast<uint32_t>(first), others);
                    Failed(result)) {
                    return result;
                }
                ++sheetCount;
            }
        }
        return S_OK;
    }
    const auto [perSheet, sheets] = m_composer->GetNUpAreaInfo(count);
    for (uint32_t sheet = 0; sheet < sheets; ++sheet) {
        const uint32_t first = sheet * perSheet;
        const uint32_t onSheet = std::min(perSheet, count - first);
        std::vector<uint32_t> others;
        for (uint32_t other = first + 1; other < first + onSheet; ++other) {
            others.push_back(other);
        }
        if (const HResult result = ComposeSheet(first, others); Failed(result)) {
            return result;
        }
        ++sheetCount;
    }
    return S_OK;
}

bool XpsSequentialDocument::LaysOutLandscape(Size firstPage) const
{
    // A ticket that names no orientation (or whose printer offers only
    // portrait, which the task then leaves out of the ticket) lays the pages
    // out the way they stand: two landscape pages one above the other on a
    // portrait sheet, as large as they fit, rather than side by side at a
    // third of their size.
    return m_ticket.NamesOrientation() ? m_ticket.IsLandscape() : firstPage.width > firstPage.height;
}

HResult XpsSequentialDocument::ComposeSheet(uint32_t first, const std::vector<uint32_t>& others)
{
    // Only the pages of this sheet are parsed; the composing edits the first
    // (into the sheet) and may draw on the others, which are kept as edited.
    ReferencePtr reference;
    PagePtr page;
    std::vector<ReferencePtr> otherReferences;
    std::vector<PagePtr> otherPages;
    {
        std::lock_guard lock(m_pagesMutex);
        reference = m_outputPages.at(first);
        for (const uint32_t other : others) {
            otherReferences.push_back(m_outputPages.at(other));
        }
        page = reference->GetPage();
        for (const auto& otherReference : otherReferences) {
            otherPages.push_back(otherReference->GetPage());
        }
    }
    Size size = page->GetPageDimensions();
    const bool landscape = LaysOutLandscape(size);
    if (const HResult result =
            m_composer->EditXpsPage(size, first + 1, landscape, otherPages, m_fontStreams, page);
        Failed(result)) {
        return Failure(result, "composing the sheet of page " + std::to_string(first + 1));
    }
    m_writer->AddPage(*page, size);
    std::lock_guard lock(m_pagesMutex);
    Unload(reference, true);
    for (const auto& otherReference : otherReferences) {
        Unload(otherReference, true);
    }
    return S_OK;
}

HResult XpsSequentialDocument::OnFailed(HResult reason, const std::string& what)
{
    Failure(reason, "reading the job's document: " + what);
    return S_OK;
}

HResult XpsSequentialDocument::Failure(HResult reason, const std::string& what)
{
    m_closed = true;
    if (m_failureReported.exchange(true)) {
        return reason;
    }
    // The message names the step (and the part) and the reason, with the code
    // after it once; the event's handlers read it as the thread's error text.
    const std::string code = Text(reason);
    const std::string message = what.find(code) == std::string::npos ? what + " (" + code + ")" : what;
    Platform::PlatformLog("XpsSequentialDocument", message);
    SetErrorText(message.c_str());
    // The handlers hear of the failure before the reader sees the stream end
    // with it: the reader's account (a bare status) would otherwise reach the
    // user before the handlers' (step, part and reason).
    m_xpsGenerationFailed.Raise(this, static_cast<uint64_t>(static_cast<int64_t>(reason)));
    if (m_pipe) {
        m_pipe->End(reason);
    }
    return reason;
}

} // namespace Dorrow
