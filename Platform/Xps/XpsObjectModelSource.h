#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Platform/Xps/XpsIo.h"
#include "Platform/Xps/XpsLimits.h"
#include "Platform/Xps/XpsPage.h"

namespace Platform::Xps {

// What the job's pages are delivered to (the document component implements
// it). Each call returns a status; a failure ends the delivery.
class XpsReceiver
{
public:
    virtual HResult SetDocumentSequencePrintTicket(Bytes ticket) = 0;
    virtual HResult SetDocumentSequenceUri(const PartUri& sequence) = 0;
    virtual HResult AddDocumentData(std::uint32_t documentId, Bytes ticket, const PartUri& document) = 0;
    virtual HResult AddPage(std::uint32_t documentId, std::uint32_t pageId, std::shared_ptr<PageReference> page,
                            const PartUri& pagePart) = 0;
    virtual HResult Close() = 0;
    // The delivery failed: the status word and what failed, in words (the
    // part and the reason).
    virtual HResult Failed(HResult reason, const std::string& what) = 0;
    virtual ~XpsReceiver() = default;
};

// Delivers the pages of a spooled job to a receiver on a worker thread, one
// call at a time: the job's ticket (as the ticket callback gives it at that
// moment), the sequence's part name, then per document (numbered from 1) its
// data and its pages (numbered from 1 over the whole job, each a new page
// reference without owner whose page is parsed on its first GetPage), then
// Close. A reading failure ends with Failed(code); a receiver call that fails
// ends the delivery without a further call.
class ObjectModelSource
{
public:
    ObjectModelSource(std::shared_ptr<RandomAccessSource> spool, std::function<Bytes()> jobTicket, ReadLimits limits = {});
    ~ObjectModelSource();  // waits for the delivery to end
    ObjectModelSource(const ObjectModelSource&) = delete;
    ObjectModelSource& operator=(const ObjectModelSource&) = delete;

    // Returns at once; a second start fails with E_ILLEGAL_METHOD_CALL and delivers nothing.
    HResult StartXpsObjectModelGeneration(std::shared_ptr<XpsReceiver> receiver);

private:
    void Deliver(std::shared_ptr<XpsReceiver> receiver);

    std::shared_ptr<RandomAccessSource> m_spool;
    std::function<Bytes()> m_jobTicket;
    ReadLimits m_limits;
    std::atomic<bool> m_started{false};
    std::thread m_worker;
};

}  // namespace Platform::Xps
