#pragma once

#include <cstdint>
#include <string>

namespace Platform::Ipp {
class IppPrintDevice;
}

namespace Tasks::Shared {

// The form of a device file name.
enum class MappedFileNameReturnType : int32_t
{
    FullPath = 0,      // local folder + "/data/" + base name + suffix + ".data"
    RelativePath = 1,  // "data/" + base name + suffix + ".data"
    FileName = 2,      // base name + suffix (the name of the mapping)
};

// The per-printer device files in the folder "data" of the local folder: the
// printer's patched capabilities (suffix "printDeviceCapabilities") and its
// information record (suffix "printDeviceInformations"). The base name is the
// printer name without the characters file names do not allow
// (Platform::Storage::FileNameSafe); file names link the app's processes.
class MappedFileUtil
{
public:
    static std::string MappedName() { return "printDeviceCapabilities"; }
    static std::string InformationMappedName() { return "printDeviceInformations"; }

    // The capabilities file's name in the given form; any form other than
    // FullPath and RelativePath gives the FileName form.
    static std::string GetMappedFileName(const std::string& printerName, MappedFileNameReturnType form);
    // The same for the information file.
    static std::string GetInformationMappedFileName(const std::string& printerName, MappedFileNameReturnType form);

    // The capacity for mapping the file: the larger of the needed size and the
    // file's length. Throws std::filesystem::filesystem_error when the file does
    // not exist, std::overflow_error when its length exceeds 32 bits.
    static int32_t GetMappedFileDataSize(const std::string& fullPath, int32_t neededSize);

    // The whole information file of the printer as text. Throws
    // std::filesystem::filesystem_error when the file does not exist or is
    // empty; callers test IsNotExistInformationFile first.
    static std::string GetInformationString(const std::string& printerName);

    // Replaces the whole information file of the printer with the text (creating
    // the "data" folder and the file when missing). The new content never keeps
    // bytes of a longer old one, and readers see the old or the new text, never a
    // mix. Errors are thrown and leave the old file unchanged.
    static void WriteInformationString(const std::string& printerName, const std::string& text);

    // True when the information file of the device's printer does not exist.
    static bool IsNotExistInformationFile(const Platform::Ipp::IppPrintDevice& printer);
    static bool IsNotExistInformationFile(const std::string& printerName);
};

}  // namespace Tasks::Shared
