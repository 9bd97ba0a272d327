#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "Platform/Xps/XpsIo.h"

namespace Platform::Raster {

// An anonymous file in memory (memfd, close-on-exec) that libraries which only
// open files by path can read through "/proc/self/fd/N". It is written from
// the start like a sink and read at any offset like a package source; nothing
// ever reaches a named file.
class MemFile : public Xps::RandomAccessSource, public Xps::SequentialSink
{
public:
    // `name` shows in messages and in /proc (it is not a path).
    explicit MemFile(const std::string& name);
    ~MemFile() override;
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    // Copies a forward-only stream into a new memory file. A stream longer than
    // maxBytes fails with E_OUTOFMEMORY before more than maxBytes are kept.
    static std::shared_ptr<MemFile> Spool(Xps::InputStream& stream, std::uint64_t maxBytes, const std::string& name);

    // The path through which other code opens this file while the object lives.
    std::string Path() const;
    const std::string& Name() const { return m_name; }

    std::uint64_t Size() const override;
    void ReadAt(std::uint64_t offset, std::span<std::byte> out) const override;
    // Appends; every failure is an XpsError naming the file and the reason.
    void Write(std::span<const std::byte> bytes) override;
    void Close() override {}
    // Empties the file, to be written again from the start.
    void Clear();

private:
    int m_fd = -1;
    std::string m_name;
    std::uint64_t m_size = 0;
};

}  // namespace Platform::Raster
