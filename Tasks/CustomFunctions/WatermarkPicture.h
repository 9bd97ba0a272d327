#pragma once

// The picture of an image watermark: the copy that the settings window keeps
// in the folder "WatermarkImage" is read and written again as a PNG file of
// the local folder, which the page editing places on the pages.

#include "Tasks/CustomFunctions/DateTimeFormat.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Tasks::CustomFunctions {

struct PreparedPicture
{
    std::string imageFile; // full path of the PNG file
    double dpiX = 0;
    double dpiY = 0;
    std::uint32_t width = 0; // pixels
    std::uint32_t height = 0;
};

// The copy of the picture named by a watermark record: guidFileName inside
// the folder. The name comes from a settings file that an imported archive can
// supply, so a name with a separator or "..", or an absolute one, is refused
// with std::invalid_argument after a log record (PRINTING), never followed.
std::filesystem::path WatermarkPictureSource(const std::filesystem::path& folder,
                                             const std::string& guidFileName);

// The start of the output file's name: the moment as "yyyy,M,d-H,m,s", "-",
// the thread id with at least four digits, "-", the file-name-safe printer
// name and "-" ("2024,5,3-14,7,9-0012-Office-").
std::string OutputPictureStem(const LocalDateTime& moment, std::int32_t threadId,
                              const std::string& printName);

// Writes the bytes as a new file folder/stem + suffix. When that name is
// taken (another picture of the same second), stem + "2-" + suffix, then
// "3-" and so on: a file that exists is never replaced. std::runtime_error
// naming the file when it cannot be created or written.
std::filesystem::path WriteNewPicture(const std::filesystem::path& folder, const std::string& stem,
                                      const std::string& suffix, std::string_view bytes);

// Reads the picture guidFileName of the folder "WatermarkImage" (PNG, JPEG,
// BMP, TIFF or GIF, known by its content) and writes it as a PNG file in the
// local folder named by OutputPictureStem (the calling thread's log id) and
// the suffix ("OriginFirst.png", "OriginOther.png"); its path, resolution
// (dots per inch) and size (pixels). Throws when the picture cannot be read,
// decoded or written, naming the picture and why.
PreparedPicture PrepareWatermarkPicture(const std::string& guidFileName, const std::string& suffix,
                                        const std::string& printName, const LocalDateTime& moment);

} // namespace Tasks::CustomFunctions
