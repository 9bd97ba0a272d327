#include "Platform/Xps/XpsObjectModelSource.h"

#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Process/FreedMemory.h"
#include "Platform/Xps/XpsFactory.h"

namespace Platform::Xps {

namespace {

constexpr std::uint32_t kPagesBetweenTrims = 32;

}  // namespace

ObjectModelSource::ObjectModelSource(std::shared_ptr<RandomAccessSource> spool, std::function<Bytes()> jobTicket,
                                     ReadLimits limits)
    : m_spool(std::move(spool))
    , m_jobTicket(std::move(jobTicket))
    , m_limits(limits)
{
}

ObjectModelSource::~ObjectModelSource()
{
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

HResult ObjectModelSource::StartXpsObjectModelGeneration(std::shared_ptr<XpsReceiver> receiver)
{
    if (!receiver) {
        return Codes::E_POINTER_;
    }
    if (m_started.exchange(true)) {
        return Codes::E_ILLEGAL_METHOD_CALL_;
    }
    m_worker = std::thread([this, receiver = std::move(receiver)]() mutable { Deliver(std::move(receiver)); });
    return Codes::S_OK_;
}

void ObjectModelSource::Deliver(std::shared_ptr<XpsReceiver> receiver)
{
    // A receiver call that throws counts as a failed call.
    auto call = [&](const std::function<HResult()>& action) {
        try {
            return action() >= 0;
        } catch (const std::exception& error) {
            Platform::PlatformLog("Xps::ObjectModelSource", std::string("the receiver failed: ") + error.what());
            return false;
        }
    };
    std::shared_ptr<Package> package;
    try {
        if (!m_spool) {
            Fail(Codes::E_POINTER_, "no spooled content");
        }
        package = Factory().CreatePackageFromSource(m_spool, m_limits);
    } catch (const XpsError& error) {
        Platform::PlatformLog("Xps::ObjectModelSource", error.what());
        call([&] { return receiver->Failed(error.Code(), error.what()); });
        return;
    } catch (const std::exception& error) {
        Platform::PlatformLog("Xps::ObjectModelSource", error.what());
        call([&] { return receiver->Failed(Codes::E_FAIL_, error.what()); });
        return;
    }
    // Reading the structure of a long job leaves its markup freed behind it.
    Platform::Process::ReturnFreedMemory();
    Bytes ticket;
    try {
        ticket = m_jobTicket ? m_jobTicket() : nullptr;
    } catch (const std::exception& error) {
        Platform::PlatformLog("Xps::ObjectModelSource", std::string("job ticket: ") + error.what());
    }
    if (!ticket) {
        ticket = MakeBytes(nullptr, 0);
    }
    auto sequence = package->GetDocumentSequence();
    if (!call([&] { return receiver->SetDocumentSequencePrintTicket(ticket); }) ||
        !call([&] { return receiver->SetDocumentSequenceUri(sequence->GetPartName()); })) {
        return;
    }
    // The package's structure goes as it is delivered: the documents leave
    // the sequence, and each document's page references leave it before its
    // pages are delivered. The receiver gets each reference itself (one
    // without owner, its page not parsed yet), so that a long job is not
    // held twice.
    std::vector<std::shared_ptr<Document>> documents = sequence->GetDocuments().TakeAll();
    std::uint32_t documentId = 0;
    std::uint32_t pageId = 0;
    for (auto& document : documents) {
        ++documentId;
        if (!call([&] { return receiver->AddDocumentData(documentId, MakeBytes(nullptr, 0), document->GetPartName()); })) {
            return;
        }
        std::vector<std::shared_ptr<PageReference>> pages = document->GetPageReferences().TakeAll();
        document.reset();
        for (auto& page : pages) {
            ++pageId;
            const std::shared_ptr<PageReference> delivered = std::move(page);
            if (!call([&] { return receiver->AddPage(documentId, pageId, delivered, delivered->GetPagePartName()); })) {
                return;
            }
            // What the receiver freed of the page goes back to the system.
            if (pageId % kPagesBetweenTrims == 0) {
                Platform::Process::ReturnFreedMemory();
            }
        }
    }
    call([&] { return receiver->Close(); });
}

}  // namespace Platform::Xps
