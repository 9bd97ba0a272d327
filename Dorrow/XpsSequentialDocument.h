#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "Dorrow/DocumentEvent.h"
#include "Dorrow/KeptPages.h"
#include "Dorrow/PageComposer.h"
#include "Dorrow/PrintTicketWrapper.h"
#include "Dorrow/RuntimeObject.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsObjectModelSource.h"

namespace Dorrow {

class PipeWriter;

// "Dorrow.XpsDataProvider": the received page list of a document, kept as
// the page references of a document of its own in-memory package. Never
// handed out.
class XpsDataProvider final : public RuntimeObject<IInspectable>
{
  public:
    static constexpr const char* RuntimeClassName = "Dorrow.XpsDataProvider";

    explicit XpsDataProvider(const Platform::Xps::Factory& factory);
    const char* GetRuntimeClassName() const noexcept override { return RuntimeClassName; }

    // Null when the package could not be made (logged).
    Platform::Xps::Collection<Platform::Xps::PageReference>* PageReferences() const;

  private:
    std::shared_ptr<Platform::Xps::Package> m_package;
    std::shared_ptr<Platform::Xps::Document> m_document;
};

// "Dorrow.XpsSequentialDocument": receives a job's pages from its source (on
// the source's thread), has each edited by the page composer and writes the
// edited OpenXPS package into a pipe that the app reads on a thread of its
// own. It also keeps the received pages, multiplied for copies and completed
// with blank pages for two-sided printing, and the output pages. A page that
// no step edits any more is not kept parsed: it is read again from the job
// (a page as received) or from its markup as it was last edited (KeptPages)
// when asked for. A page handed out stays parsed for the rest of the job, so
// that every later call gives the same object, with the edits made through
// its wrapper.
//
// Every failure of the generation is reported once: the document is closed,
// the pipe ends with the failure (its reader gets what was written, then the
// failure) and XpsGenerationFailed is raised. A stream whose document goes
// away before the end ends with E_ABORT.
class XpsSequentialDocument final : public RuntimeObject<IXpsSequentialDocument>
{
  public:
    static constexpr const char* RuntimeClassName = "Dorrow.XpsSequentialDocument";

    // `source` may be null: such a document never receives pages. The pages
    // are edited by `composer`, by default the one MakePageComposer gives.
    explicit XpsSequentialDocument(IObjectModelSourceContent* source,
                                   std::unique_ptr<PageComposer> composer = MakePageComposer());

    HRESULT StartXpsOMGeneration() noexcept override;
    HRESULT SetInsertBlankPageRequired(bool data) noexcept override;
    HRESULT GetWatermarkedStream(IInputStream** stream) noexcept override;
    HRESULT GetSpooledPage(uint32_t pageNumber, IXpsPageWrapper** page) noexcept override;
    HRESULT GetPage(uint32_t pageNumber, IXpsPageWrapper** page) noexcept override;
    HRESULT SpooledPageCount(uint32_t* count) noexcept override;
    HRESULT IsClosed(uint32_t* closed) noexcept override;
    HRESULT SetXpsEditOption(const Tembrel::XpsEditOption* option) noexcept override;
    HRESULT add_PageAdded(IPageEventHandler* handler, EventRegistrationToken* token) noexcept override;
    HRESULT remove_PageAdded(EventRegistrationToken token) noexcept override;
    HRESULT add_DocumentClosed(IPageEventHandler* handler, EventRegistrationToken* token) noexcept override;
    HRESULT remove_DocumentClosed(EventRegistrationToken token) noexcept override;
    HRESULT add_XpsGenerationFailed(IFailureEventHandler* handler,
                                    EventRegistrationToken* token) noexcept override;
    HRESULT remove_XpsGenerationFailed(EventRegistrationToken token) noexcept override;
    const char* GetRuntimeClassName() const noexcept override { return RuntimeClassName; }

  private:
    class Receiver;
    using HResult = Platform::Xps::HResult;
    using PagePtr = std::shared_ptr<Platform::Xps::Page>;
    using ReferencePtr = std::shared_ptr<Platform::Xps::PageReference>;

    ~XpsSequentialDocument() override;

    // What the source calls, one call at a time, on its thread.
    HResult OnSetDocumentSequencePrintTicket(const Platform::Xps::Bytes& ticket);
    HResult OnSetDocumentSequenceUri(const Platform::Xps::PartUri& sequence);
    HResult OnAddDocumentData(const Platform::Xps::PartUri& document);
    HResult OnAddPage(uint32_t pageId, const std::shared_ptr<Platform::Xps::PageReference>& reference);
    HResult OnClose();
    HResult OnFailed(HResult reason, const std::string& what);

    HResult StartDelivery();
    // Writes the page (edited first unless pages are composed at the end).
    HResult EditAndWritePage(uint32_t pageId, const ReferencePtr& reference, const PagePtr& page);
    // Composes and writes the sheets of an N-up or booklet job; the number of
    // sheet sides written goes to sheetCount.
    HResult ComposeSheets(uint32_t& sheetCount);
    HResult ComposeSheet(uint32_t first, const std::vector<uint32_t>& others);
    // Whether a sheet whose first page has this size is laid out for landscape pages.
    bool LaysOutLandscape(Platform::Xps::Size firstPage) const;
    // Drops the parsed page of `reference` unless it was handed out: a page
    // as received is read again from the job, an edited one is kept as its
    // markup. Called with m_pagesMutex held.
    void Unload(const ReferencePtr& reference, bool edited);
    // The page of `reference`, which stays parsed from now on.
    HRESULT HandOut(const ReferencePtr& reference, IXpsPageWrapper** page);
    void MultiplyForCopies();
    void InsertBlankPages(bool insertBlankPageRequired);
    // Reports a failing step once; returns `reason`.
    HResult Failure(HResult reason, const std::string& what);

    Platform::Xps::Factory m_factory;
    Ref<IObjectModelSourceContent> m_content;
    Ref<XpsDataProvider> m_dataProvider;
    std::unique_ptr<PageComposer> m_composer;
    std::shared_ptr<PipeWriter> m_pipe;
    std::unique_ptr<Platform::Xps::PackageWriter> m_writer;
    PrintTicketWrapper m_ticket;
    std::vector<Platform::Xps::Bytes> m_fontStreams;

    // Guards the page lists, which the app may read while pages arrive.
    mutable std::mutex m_pagesMutex;
    // The output pages; one reference with the received list for a page in
    // both, so that both lists give the same page object. A deque: a long
    // job's list grows without being moved.
    std::deque<ReferencePtr> m_outputPages;
    // The references whose pages were handed out.
    std::unordered_set<const Platform::Xps::PageReference*> m_handedOut;
    // Made on the first edited page kept.
    std::shared_ptr<KeptPages> m_kept;

    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_insertBlankPageRequired{false};
    std::atomic<bool> m_failureReported{false};
    // The thread of the source's latest call.
    std::atomic<std::thread::id> m_deliveryThread{};

    DocumentEvent<uint32_t> m_pageAdded;
    DocumentEvent<uint32_t> m_documentClosed;
    DocumentEvent<uint64_t> m_xpsGenerationFailed;

    // What the source calls; cut off from the document when it goes.
    std::shared_ptr<Receiver> m_receiver;
    // Last: its worker calls into everything above, so it is stopped first.
    std::unique_ptr<Platform::Xps::ObjectModelSource> m_source;
};

} // namespace Dorrow
