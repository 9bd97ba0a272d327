#include "Tasks/Shared/YamlFileUtil.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "Platform/Storage/AppData.h"
#include "Platform/Storage/FileLock.h"
#include "Platform/Text/TextEncoding.h"
#include "Tasks/Shared/FileReplace.h"

namespace Tasks::Shared {

// A path's lock within the process, and the lock file that an update holds
// across processes. The descriptor and the depth belong to the thread that
// holds the mutex.
struct YamlPathLock
{
    std::recursive_mutex mutex;
    std::optional<Platform::Storage::FileLock> lockFile;
    int updateDepth = 0;
};

namespace {

constexpr const char* kReadFunction = "YamlFileUtil.GetYamlContentFromPath";
constexpr const char* kSaveFunction = "YamlFileUtil.SaveYamlContentFromPath";
constexpr const char* kDeleteFunction = "YamlFileUtil.DeleteYamlFromPath";
constexpr const char* kUpdateLockFunction = "YamlFileUtil.UpdateLock";

std::mutex s_globalLock;
// Entries are never removed; std::map keeps the locks at fixed addresses.
std::map<std::string, std::unique_ptr<YamlPathLock>> s_fileLocks;

YamlPathLock& PathLockOf(const std::string& path)
{
    std::lock_guard guard(s_globalLock);
    auto& entry = s_fileLocks[path];
    if (!entry) {
        entry = std::make_unique<YamlPathLock>();
    }
    return *entry;
}

// The errors of creating a file in a folder that this process cannot write
// (or that is missing and cannot be made): nothing can be written there.
bool IsFolderNotWritable(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR;
}

// Whether the path is a regular file (not a link) whose bytes are exactly the
// text: a save that would change nothing leaves the file (and the disk) alone.
// Any doubt (a missing file, a read error) answers no, and the file is written.
bool HoldsExactly(const std::string& path, const std::string& text)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) {
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size != text.size()) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(text.size(), '\0');
    return in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) && in.peek() == EOF && bytes == text;
}

}  // namespace

YamlFileUtil::UpdateLock::UpdateLock(LogName category, const std::string& path)
    : m_lock(PathLockOf(path)), m_guard(m_lock.mutex)
{
    if (m_lock.updateDepth == 0) {
        LockAcrossProcesses(category, path, m_lock.lockFile);
    }
    ++m_lock.updateDepth;
}

YamlFileUtil::UpdateLock::~UpdateLock()
{
    if (--m_lock.updateDepth == 0) {
        m_lock.lockFile.reset();  // releases the lock
    }
}

void YamlFileUtil::LockAcrossProcesses(LogName category, const std::string& path,
                                       std::optional<Platform::Storage::FileLock>& lock)
{
    try {
        lock.emplace(GetLockFilePath(path), Platform::Storage::FileLock::Kind::Exclusive);
    } catch (const std::filesystem::filesystem_error& e) {
        if (!IsFolderNotWritable(e.code().value())) {
            throw;
        }
        DebugUtil::GetInstance().WriteTextLogs(category, kUpdateLockFunction,
                                               FileNameOf(path) + " read only:" + e.code().message());
    }
}

std::string YamlFileUtil::GetLockFilePath(const std::string& path)
{
    return path + ".lock";
}

std::string YamlFileUtil::FileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

std::string YamlFileUtil::GetYamlPath(const std::string& fileName)
{
    try {
        const std::filesystem::path folder = Platform::Storage::AppData::LocalFolder() / "yaml";
        const std::filesystem::path path = Platform::Storage::ConfinedPath(folder, fileName);
        // A folder that cannot be made does not stop a read (the file reads as
        // missing); a write there fails with its own error.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            DebugUtil::GetInstance().WriteTextLogs(LogName::USERINTERFACE, "YamlFileUtil.GetYamlPath",
                                                   "cannot create the folder yaml:" + ec.message());
        }
        return path.string();
    } catch (const std::exception& e) {
        DebugUtil::GetInstance().WriteTextLogs(LogName::USERINTERFACE, "YamlFileUtil.GetYamlPath",
                                               std::string("exception:") + e.what());
        throw;
    }
}

std::recursive_mutex& YamlFileUtil::GetFileLock(const std::string& path)
{
    return PathLockOf(path).mutex;
}

std::string YamlFileUtil::GetYamlContentFromPath(LogName category, const std::string& path)
{
    auto& logger = DebugUtil::GetInstance();
    const std::string fileName = FileNameOf(path);
    logger.WriteTextLogs(category, kReadFunction, fileName + " start");

    std::lock_guard guard(GetFileLock(path));
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        logger.WriteTextLogs(category, kReadFunction, fileName + " empty");
        return {};
    }
    logger.WriteTextLogs(category, kReadFunction, fileName + " end");
    if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > YamlBounds::LargestFile) {
        throw std::filesystem::filesystem_error(
            "larger than " + std::to_string(YamlBounds::LargestFile) + " bytes; refused unread", path,
            std::make_error_code(std::errc::file_too_large));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::filesystem::filesystem_error("cannot open the file", path,
                                                std::make_error_code(std::errc::io_error));
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw std::filesystem::filesystem_error("cannot read the file", path,
                                                std::make_error_code(std::errc::io_error));
    }
    return Platform::Text::DecodeTextFile(bytes);
}

void YamlFileUtil::SaveYamlContentFromPath(LogName category, const std::string& path, const std::string& yamlText)
{
    auto& logger = DebugUtil::GetInstance();
    const std::string fileName = FileNameOf(path);
    logger.WriteTextLogs(category, kSaveFunction, fileName + " start");
    {
        std::lock_guard guard(GetFileLock(path));
        if (!HoldsExactly(path, yamlText)) {
            ReplaceFileContent(path, yamlText);
        }
    }
    logger.WriteTextLogs(category, kSaveFunction, fileName + " end");
}

void YamlFileUtil::DeleteYamlFromPath(const std::string& path)
{
    auto& logger = DebugUtil::GetInstance();
    const std::string fileName = FileNameOf(path);
    logger.WriteTextLogs(LogName::USERINTERFACE, kDeleteFunction, fileName + " start");
    {
        std::lock_guard guard(GetFileLock(path));
        std::filesystem::remove(path);
    }
    logger.WriteTextLogs(LogName::USERINTERFACE, kDeleteFunction, fileName + " end");
}

}  // namespace Tasks::Shared
