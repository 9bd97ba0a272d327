/*
 * Converts PDC text to and from a length-prefixed byte form and creates, replaces and reads the
 * device files. The two codec functions work on memory alone and the file functions do not look at
 * the content, so a caller encodes before writing and decodes after reading. The functions that
 * write or create a file first make its folder, because the lock file lies in it, and hold the
 * exclusive lock until they return.
 */
#include "Tasks/Capabilities/DeviceFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "Platform/Storage/FileLock.h"
#include "Tasks/Shared/FileReplace.h"

namespace Tasks {
namespace {

constexpr std::size_t kLengthFieldSize = 4;

} // namespace

std::string EncodeCapabilitiesFile(std::string_view pdcText)
{
    // The limit leaves room for the prefix, so text and prefix together still fit a signed 32-bit
    // count: at most 2147483647 - 4 = 2147483643 bytes of text.
    if (pdcText.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) - kLengthFieldSize) {
        throw std::length_error("the PDC is too large for the capabilities device file");
    }
    const auto length = static_cast<uint32_t>(pdcText.size());
    std::string bytes;
    bytes.reserve(kLengthFieldSize + pdcText.size());
    for (std::size_t i = 0; i < kLengthFieldSize; ++i) {
        // Lowest byte first: a length of 300 (0x012C) is stored as 2C 01 00 00.
        bytes.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    }
    bytes.append(pdcText);
    return bytes;
}

std::string DecodeCapabilitiesFile(std::string_view bytes)
{
    if (bytes.size() < kLengthFieldSize) {
        throw std::runtime_error("the capabilities device file holds no PDC (" +
                                 std::to_string(bytes.size()) + " bytes)");
    }
    uint32_t raw = 0;
    for (std::size_t i = 0; i < kLengthFieldSize; ++i) {
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended and
        // setting the higher bits of raw.
        raw |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    const auto length = static_cast<int32_t>(raw);
    // The sign is tested before the cast to size_t, which would turn a negative length into a huge
    // one. Bytes after the stated length are allowed and ignored.
    if (length < 0 || static_cast<std::size_t>(length) > bytes.size() - kLengthFieldSize) {
        throw std::runtime_error("the capabilities device file's PDC length " + std::to_string(length) +
                                 " is beyond its " + std::to_string(bytes.size() - kLengthFieldSize) +
                                 " bytes");
    }
    return std::string(bytes.substr(kLengthFieldSize, static_cast<std::size_t>(length)));
}

void WriteDeviceFile(const std::filesystem::path& path, std::string_view content)
{
    std::filesystem::create_directories(path.parent_path());
    const Platform::Storage::FileLock lock(path.string() + ".lock",
                                           Platform::Storage::FileLock::Kind::Exclusive);
    Shared::ReplaceFileContent(path, content);
}

void WriteDeviceFiles(std::span<const Shared::FileContent> files)
{
    // A deque adds elements at the end without moving those already there, so the locks stay in
    // place. They are released on return, after the replacement.
    std::deque<Platform::Storage::FileLock> locks;
    for (const Shared::FileContent& file : files) {
        std::filesystem::create_directories(file.path.parent_path());
        locks.emplace_back(file.path.string() + ".lock", Platform::Storage::FileLock::Kind::Exclusive);
    }
    Shared::ReplaceFilesContent(files);
}

void CreateDeviceFile(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    const Platform::Storage::FileLock lock(path.string() + ".lock",
                                           Platform::Storage::FileLock::Kind::Exclusive);
    // Without O_TRUNC, so a file that already has content keeps it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::close(fd) != 0) {
        throw std::filesystem::filesystem_error("cannot create the device file", path,
                                                std::error_code(errno, std::generic_category()));
    }
}

std::string ReadDeviceFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::filesystem::filesystem_error("cannot open the device file", path,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw std::filesystem::filesystem_error("cannot read the device file", path,
                                                std::make_error_code(std::errc::io_error));
    }
    return bytes;
}

} // namespace Tasks
