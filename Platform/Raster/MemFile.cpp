#include "Platform/Raster/MemFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "Platform/Xps/XpsError.h"

namespace Platform::Raster {

using Xps::Codes::E_FAIL_;
using Xps::Codes::E_OUTOFMEMORY_;

MemFile::MemFile(const std::string& name) : m_name(name)
{
    m_fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        Xps::Fail(error == ENOMEM ? E_OUTOFMEMORY_ : E_FAIL_,
                  "memory file " + name + ": cannot create it (" + std::strerror(error) + ")");
    }
}

MemFile::~MemFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::shared_ptr<MemFile> MemFile::Spool(Xps::InputStream& stream, std::uint64_t maxBytes, const std::string& name)
{
    auto file = std::make_shared<MemFile>(name);
    std::vector<std::byte> block(256 * 1024);
    for (;;) {
        const std::size_t got = stream.Read(block);
        if (got == 0) {
            break;
        }
        if (got > maxBytes - std::min<std::uint64_t>(maxBytes, file->Size())) {
            Xps::Fail(E_OUTOFMEMORY_,
                      "memory file " + name + ": the input is larger than " + std::to_string(maxBytes) + " bytes");
        }
        file->Write(std::span<const std::byte>(block.data(), got));
    }
    return file;
}

std::string MemFile::Path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

std::uint64_t MemFile::Size() const { return m_size; }

void MemFile::ReadAt(std::uint64_t offset, std::span<std::byte> out) const
{
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            Xps::Fail(Xps::Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
                      "memory file " + m_name + ": read past the end (" + std::to_string(offset + done) + " of " +
                          std::to_string(m_size) + " bytes)");
        }
        done += static_cast<std::size_t>(got);
    }
}

void MemFile::Clear()
{
    if (::ftruncate(m_fd, 0) != 0) {
        Xps::Fail(E_FAIL_, "memory file " + m_name + ": cannot empty it (" + std::strerror(errno) + ")");
    }
    m_size = 0;
}

void MemFile::Write(std::span<const std::byte> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(m_size + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            const int error = errno;
            Xps::Fail(error == ENOMEM || error == ENOSPC ? E_OUTOFMEMORY_ : E_FAIL_,
                      "memory file " + m_name + ": cannot write (" + std::strerror(put < 0 ? error : EIO) + ")");
        }
        done += static_cast<std::size_t>(put);
    }
    m_size += bytes.size();
}

}  // namespace Platform::Raster
