/*
 * Names the data files kept for each printer, and reads, writes and looks for its information
 * file. Reader, writer and existence check all take the path from GetInformationMappedFileName, so
 * they agree on it for a given printer name. WriteInformationString must have stored a text that
 * is not empty before GetInformationString can succeed.
 */
#include "Tasks/Shared/MappedFileUtil.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/FileReplace.h"

namespace Tasks::Shared {
namespace {

constexpr const char* kDataFolder = "data";
constexpr const char* kExtension = ".data";

// With a safe name P and a suffix S the forms are PS alone, data/PS.data, and the full path of
// PS.data in the data folder under the app's local folder. The relative form has a forward slash
// on every platform.
std::string DeviceFileName(const std::string& printerName, const std::string& suffix, MappedFileNameReturnType form)
{
    const std::string name = Platform::Storage::FileNameSafe(printerName) + suffix;
    switch (form) {
    case MappedFileNameReturnType::FullPath:
        return Platform::Storage::ConfinedPath(Platform::Storage::AppData::LocalFolder() / kDataFolder,
                                               name + kExtension)
            .string();
    case MappedFileNameReturnType::RelativePath:
        return std::string(kDataFolder) + "/" + name + kExtension;
    default:
        return name;
    }
}

}  // namespace

std::string MappedFileUtil::GetMappedFileName(const std::string& printerName, MappedFileNameReturnType form)
{
    return DeviceFileName(printerName, MappedName(), form);
}

std::string MappedFileUtil::GetInformationMappedFileName(const std::string& printerName, MappedFileNameReturnType form)
{
    return DeviceFileName(printerName, InformationMappedName(), form);
}

// Gives the larger of the file's length and the needed size: 100 bytes with 4096 needed gives
// 4096, 8192 bytes gives 8192. A missing file throws from file_size.
int32_t MappedFileUtil::GetMappedFileDataSize(const std::string& fullPath, int32_t neededSize)
{
    const std::uintmax_t length = std::filesystem::file_size(fullPath);
    // Must come before the cast below, as a length above 2147483647 does not fit an int32_t.
    if (length > static_cast<std::uintmax_t>(std::numeric_limits<int32_t>::max())) {
        throw std::overflow_error("the file is too large to map: " + fullPath);
    }
    return std::max(neededSize, static_cast<int32_t>(length));
}

std::string MappedFileUtil::GetInformationString(const std::string& printerName)
{
    const std::string path = GetInformationMappedFileName(printerName, MappedFileNameReturnType::FullPath);
    // An empty file is an error here, so callers never receive an empty text for it.
    if (std::filesystem::file_size(path) == 0) {  // throws for a missing file
        throw std::filesystem::filesystem_error("cannot map an empty file", path,
                                                std::make_error_code(std::errc::invalid_argument));
    }
    // Binary mode keeps the bytes as stored, without line-end conversion.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail flag set without end-of-file, so it throws here
    // instead of passing as an empty text.
    if (!in.good() && !in.eof()) {
        throw std::filesystem::filesystem_error("cannot read the file", path, std::make_error_code(std::errc::io_error));
    }
    return text;
}

void MappedFileUtil::WriteInformationString(const std::string& printerName, const std::string& text)
{
    const std::filesystem::path path = GetInformationMappedFileName(printerName, MappedFileNameReturnType::FullPath);
    // The folder may not exist at the first write; when it does, this call changes nothing.
    std::filesystem::create_directories(path.parent_path());
    ReplaceFileContent(path, text);
}

bool MappedFileUtil::IsNotExistInformationFile(const Platform::Ipp::IppPrintDevice& printer)
{
    return IsNotExistInformationFile(printer.PrinterName());
}

bool MappedFileUtil::IsNotExistInformationFile(const std::string& printerName)
{
    std::error_code ec;
    // With an error code, exists returns false instead of throwing, so a path that cannot be
    // examined is reported as missing. An empty file counts as existing, although
    // GetInformationString refuses it.
    return !std::filesystem::exists(GetInformationMappedFileName(printerName, MappedFileNameReturnType::FullPath), ec);
}

}  // namespace Tasks::Shared
