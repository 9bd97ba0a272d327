/*
 * Turns the stored copy of a watermark picture into a new PNG in the local folder. The record's
 * file name is confined to its folder first, then the bytes are read under a size bound, probed,
 * decoded to BGRA and encoded again. The output name joins time, thread and printer, and exclusive
 * creation settles clashes between equal names. Failures surface as exceptions, and a partly
 * written output is removed before they leave.
 */
#include "Tasks/CustomFunctions/WatermarkPicture.h"

#include "Platform/Imaging/Imaging.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/DebugUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <span>
#include <stdexcept>
#include <unistd.h>

namespace Tasks::CustomFunctions {

namespace {

// A file descriptor closed when it goes out of scope.
class FileDescriptor
{
  public:
    // Takes ownership of fd, which may be negative after a failed open; the destructor then closes
    // nothing.
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    // Closes now; the result of close.
    int Close()
    {
        const int result = ::close(m_fd);
        // Marks the descriptor as gone even when close failed, so the destructor can't close a
        // number the system may have handed out again.
        m_fd = -1;
        return result;
    }

  private:
    int m_fd;
};

// Bound on the names tried for one second, thread and printer.
constexpr int kMaxSameNamePictures = 10000;

// Loops because write may accept fewer bytes than asked: of 100 bytes with 60 written, the next
// round offers the remaining 40. A call interrupted by a signal is simply repeated.
void WriteAll(const FileDescriptor& file, std::string_view bytes, const std::filesystem::path& path)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.Get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw std::runtime_error("watermark picture " + path.string() +
                                     ": writing failed: " + std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The bytes of the picture copy; a file beyond the picture layer's size bound
// is refused before it is read.
std::string ReadPicture(const std::filesystem::path& source)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(source, error);
    if (error) {
        throw std::runtime_error("watermark picture " + source.string() +
                                 ": cannot be read: " + error.message());
    }
    // Checked before the buffer below is allocated, so an oversized file costs no memory.
    if (size > Platform::Imaging::Limits{}.maxFileBytes) {
        throw std::runtime_error("watermark picture " + source.string() + ": " + std::to_string(size) +
                                 " bytes is more than the " +
                                 std::to_string(Platform::Imaging::Limits{}.maxFileBytes) +
                                 " a picture may have");
    }
    std::ifstream stream(source, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Fails as well when the file has become shorter than the size measured above.
    if (!stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        throw std::runtime_error("watermark picture " + source.string() + ": reading failed");
    }
    return bytes;
}

} // namespace

std::filesystem::path WatermarkPictureSource(const std::filesystem::path& folder,
                                             const std::string& guidFileName)
{
    // The exception is logged and rethrown unchanged, so the caller still sees
    // std::invalid_argument.
    try {
        return Platform::Storage::ConfinedPath(folder, guidFileName);
    } catch (const std::invalid_argument& e) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(Shared::LogName::PRINTING,
                                                       "Watermark.GetWatermarkSettingAsync",
                                                       std::string("GuidFileName ") + e.what());
        throw;
    }
}

std::string OutputPictureStem(const LocalDateTime& moment, std::int32_t threadId,
                              const std::string& printName)
{
    char thread[16];
    // Pads to four digits but never cuts: 12 gives "0012" and 123456 stays whole. The longest
    // 32-bit value takes 11 characters, which fits the buffer.
    std::snprintf(thread, sizeof thread, "%04d", threadId);
    return FormatDateTime(moment, "yyyy,M,d-H,m,s", DateCulture::EnglishUs) + "-" + thread + "-" +
           Platform::Storage::FileNameSafe(printName) + "-";
}

std::filesystem::path WriteNewPicture(const std::filesystem::path& folder, const std::string& stem,
                                      const std::string& suffix, std::string_view bytes)
{
    for (int copy = 1; copy <= kMaxSameNamePictures; ++copy) {
        // With stem "a-" and suffix "OriginFirst.png" the names tried are "a-OriginFirst.png",
        // "a-2-OriginFirst.png", "a-3-OriginFirst.png" and so on.
        const std::filesystem::path path =
            folder / (stem + (copy == 1 ? std::string() : std::to_string(copy) + "-") + suffix);
        // O_EXCL makes the existence test and the creation one step, so two jobs that try the same
        // name can't both get it.
        FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (file.Get() < 0 && errno == EEXIST) {
            continue;
        }
        if (file.Get() < 0) {
            throw std::runtime_error("watermark picture " + path.string() +
                                     ": creating failed: " + std::strerror(errno));
        }
        try {
            WriteAll(file, bytes, path);
            // Close runs only after a successful fsync; otherwise the destructor closes the file.
            // Its result counts too, since a write error may be reported that late.
            if (::fsync(file.Get()) != 0 || file.Close() != 0) {
                throw std::runtime_error("watermark picture " + path.string() +
                                         ": flushing failed: " + std::strerror(errno));
            }
        } catch (...) {
            // The error code overload keeps a failed removal from replacing the exception being
            // rethrown.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            throw;
        }
        return path;
    }
    throw std::runtime_error("watermark picture " + (folder / (stem + suffix)).string() + ": " +
                             std::to_string(kMaxSameNamePictures) + " pictures of that name exist already");
}

PreparedPicture PrepareWatermarkPicture(const std::string& guidFileName, const std::string& suffix,
                                        const std::string& printName, const LocalDateTime& moment)
{
    const std::filesystem::path source =
        WatermarkPictureSource(Platform::Storage::AppData::LocalFolder() / "WatermarkImage", guidFileName);
    const std::string data = ReadPicture(source);
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data.data()), data.size());
    try {
        // Resolution and size are taken from the stored copy's bytes, not from the PNG encoded
        // below.
        const Platform::Imaging::ImageInfo info = Platform::Imaging::Probe(bytes);
        const std::vector<std::byte> png = Platform::Imaging::EncodePng(
            Platform::Imaging::Decode(bytes, Platform::Imaging::PixelFormat::Bgra8));
        const std::filesystem::path output =
            WriteNewPicture(Platform::Storage::AppData::LocalFolder(),
                            OutputPictureStem(moment, Shared::DebugUtil::CurrentThreadId(), printName),
                            suffix, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        return {output.string(), info.dpiX, info.dpiY, info.width, info.height};
    } catch (const Platform::Imaging::ImagingError& e) {
        // Imaging errors are rethrown with the source path added, so the message tells which
        // picture failed.
        throw std::runtime_error("watermark picture " + source.string() + ": " + e.what());
    }
}

} // namespace Tasks::CustomFunctions
