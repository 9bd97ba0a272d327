#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "Platform/Xps/XpsIo.h"

namespace Platform::Raster {

// A file that libraries which only open files by path can read through
// "/proc/self/fd/N" (close-on-exec). It is written from the start like a sink
// and read at any offset like a package source. By default it is anonymous and
// in memory (memfd): nothing ever reaches a named file. Made by InFolder, it is
// a named file on disk instead, for what may be as large as a whole job.
class MemFile : public Xps::RandomAccessSource, public Xps::SequentialSink
{
public:
    // `name` shows in messages and in /proc (it is not a path).
    explicit MemFile(const std::string& name);
    // A new empty file in `folder` (made when missing), named
    // ".<stem>-<n>.<process id>.<thread id>.tmp": the form of the app's other
    // temporary files, which the next run of the road that made one removes
    // when a process that died left it (Tasks::Shared::RemoveAbandonedTemporaries).
    // The file is removed when the object goes. `stem` must be a plain file
    // name. Throws XpsError(E_FAIL) naming the folder and the reason.
    static std::shared_ptr<MemFile> InFolder(const std::filesystem::path& folder, const std::string& stem);
    ~MemFile() override;
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    // Copies a forward-only stream into a new memory file. A stream longer than
    // maxBytes fails with E_OUTOFMEMORY before more than maxBytes are kept.
    static std::shared_ptr<MemFile> Spool(Xps::InputStream& stream, std::uint64_t maxBytes, const std::string& name);
    // The same into a new file in `folder` (InFolder), removed again when the
    // copy fails.
    static std::shared_ptr<MemFile> Spool(Xps::InputStream& stream, std::uint64_t maxBytes,
                                          const std::filesystem::path& folder, const std::string& stem);

    // The path through which other code opens this file while the object lives.
    std::string Path() const;
    const std::string& Name() const { return m_name; }
    // The named file on disk; empty for a file in memory.
    const std::filesystem::path& DiskPath() const { return m_diskPath; }

    std::uint64_t Size() const override;
    void ReadAt(std::uint64_t offset, std::span<std::byte> out) const override;
    // Appends; every failure is an XpsError naming the file and the reason.
    void Write(std::span<const std::byte> bytes) override;
    void Close() override {}
    // Empties the file, to be written again from the start.
    void Clear();

private:
    MemFile(int fd, std::string name, std::filesystem::path diskPath);
    static void CopyInto(MemFile& file, Xps::InputStream& stream, std::uint64_t maxBytes);
    // "memory file <name>" or "spool file <path>", for messages.
    std::string What() const;

    int m_fd = -1;
    std::string m_name;
    std::filesystem::path m_diskPath;  // removed with the object
    std::uint64_t m_size = 0;
};

}  // namespace Platform::Raster
