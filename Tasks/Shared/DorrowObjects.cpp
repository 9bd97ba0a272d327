/*
 * Lets the library read a job's spooled data and ticket, and gathers a library stream into memory.
 * The source content's overrides are noexcept, so they turn exceptions into a result code, or a
 * size of 0, instead of ending the process. The ticket text can change after construction and is
 * guarded by a mutex.
 */
#include "Tasks/Shared/DorrowObjects.h"

#include "Platform/Xps/XpsError.h"

namespace Tasks::Shared {

SpooledSourceContent::SpooledSourceContent(std::shared_ptr<Platform::Xps::RandomAccessSource> spool,
                                           std::string jobTicket)
    : m_spool(std::move(spool)), m_jobTicket(std::move(jobTicket))
{}

void SpooledSourceContent::SetJobTicket(std::string jobTicket)
{
    std::lock_guard lock(m_ticketMutex);
    m_jobTicket = std::move(jobTicket);
}

uint64_t SpooledSourceContent::Size() const noexcept
{
    try {
        return m_spool->Size();
    } catch (...) {
        return 0;
    }
}

Dorrow::HRESULT SpooledSourceContent::ReadAt(uint64_t offset, uint8_t* buffer, uint32_t count) const noexcept
{
    try {
        m_spool->ReadAt(offset, std::span<std::byte>(reinterpret_cast<std::byte*>(buffer), count));
        return Dorrow::S_OK;
    } catch (const Platform::Xps::XpsError& failure) {
        // Passes on the specific code of the failure; other exceptions carry none and become
        // E_FAIL.
        return failure.Code();
    } catch (...) {
        return Dorrow::E_FAIL;
    }
}

Dorrow::HRESULT SpooledSourceContent::GetJobTicket(Dorrow::IBuffer** ticket) noexcept
{
    if (ticket == nullptr) {
        return Dorrow::E_POINTER;
    }
    *ticket = nullptr;
    try {
        std::string text;
        {
            // Locked only for the copy. The buffer owns that copy, so a later SetJobTicket does
            // not alter a ticket already handed out.
            std::lock_guard lock(m_ticketMutex);
            text = m_jobTicket;
        }
        *ticket = new ByteBuffer(std::move(text));
        return Dorrow::S_OK;
    } catch (...) {
        return Dorrow::E_FAIL;
    }
}

StreamContent ReadToEnd(Dorrow::IInputStream& stream, uint32_t chunkSize)
{
    StreamContent content;
    std::vector<uint8_t> chunk(chunkSize);
    for (;;) {
        uint32_t read = 0;
        content.end = stream.Read(chunk.data(), chunkSize, &read);
        // Zero bytes end the loop even on success, so a 10-byte stream read in chunks of 4 may
        // give 4, 4, 2, then 0. Bytes reported by a failed read are dropped, while earlier chunks
        // are kept.
        if (read == 0 || Dorrow::Failed(content.end)) {
            return content;
        }
        const auto* bytes = reinterpret_cast<const std::byte*>(chunk.data());
        content.bytes.insert(content.bytes.end(), bytes, bytes + read);
    }
}

} // namespace Tasks::Shared
