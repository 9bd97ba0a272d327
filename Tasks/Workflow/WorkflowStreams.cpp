#include "Tasks/Workflow/WorkflowStreams.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "Platform/Storage/InMemoryRandomAccessStream.h"
#include "Platform/Xps/XpsError.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks {

DorrowPageStream::~DorrowPageStream()
{
    if (m_stream) {
        m_stream->Close();
    }
}

std::size_t DorrowPageStream::Read(std::span<std::byte> out)
{
    uint32_t read = 0;
    const Dorrow::HRESULT result =
        m_stream->Read(reinterpret_cast<uint8_t*>(out.data()),
                       static_cast<uint32_t>(std::min<std::size_t>(out.size(), 1u << 30)), &read);
    if (read == 0 && result != Dorrow::S_OK) {
        throw std::runtime_error("the edited pages ended with a failure: " +
                                 Platform::Xps::HResultMessage(static_cast<Platform::Xps::HResult>(result)));
    }
    return read;
}

void CopyStream(Platform::Xps::InputStream& input, Platform::Xps::SequentialSink& output)
{
    std::vector<std::byte> buffer(64 * 1024);
    for (;;) {
        const std::size_t count = input.Read(buffer);
        if (count == 0) {
            return;
        }
        output.Write(std::span<const std::byte>(buffer.data(), count));
    }
}

void WritePdlDump(const Platform::Xps::MemorySink& data, const std::string& extension)
{
    Platform::Storage::InMemoryRandomAccessStream memory;
    memory.Write(reinterpret_cast<const std::uint8_t*>(data.Data().data()), data.Data().size());
    memory.Seek(0);
    Shared::DebugUtil::GetInstance().WritePdlLogs(memory, extension);
}

} // namespace Tasks
