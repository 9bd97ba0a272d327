#include "Tasks/Shared/YamlFileUtil.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "Platform/Storage/AppData.h"
#include "Platform/Text/TextEncoding.h"
#include "Tasks/Shared/FileReplace.h"

namespace Tasks::Shared {
namespace {

constexpr const char* kReadFunction = "YamlFileUtil.GetYamlContentFromPath";
constexpr const char* kSaveFunction = "YamlFileUtil.SaveYamlContentFromPath";
constexpr const char* kDeleteFunction = "YamlFileUtil.DeleteYamlFromPath";

std::mutex s_globalLock;
// Entries are never removed; std::map keeps the locks at fixed addresses.
std::map<std::string, std::unique_ptr<std::mutex>> s_fileLocks;

}  // namespace

std::string YamlFileUtil::FileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

std::string YamlFileUtil::GetYamlPath(const std::string& fileName)
{
    try {
        const std::filesystem::path folder = Platform::Storage::AppData::LocalFolder() / "yaml";
        const std::filesystem::path path = Platform::Storage::ConfinedPath(folder, fileName);
        std::filesystem::create_directories(folder);
        return path.string();
    } catch (const std::exception& e) {
        DebugUtil::GetInstance().WriteTextLogs(LogName::USERINTERFACE, "YamlFileUtil.GetYamlPath",
                                               std::string("exception:") + e.what());
        throw;
    }
}

std::mutex& YamlFileUtil::GetFileLock(const std::string& path)
{
    std::lock_guard guard(s_globalLock);
    auto& entry = s_fileLocks[path];
    if (!entry) {
        entry = std::make_unique<std::mutex>();
    }
    return *entry;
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
        ReplaceFileContent(path, yamlText);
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
