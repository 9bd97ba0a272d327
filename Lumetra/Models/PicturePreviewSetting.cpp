/*
 * Works out the preview size of a picture watermark from two sources: the paper sizes in the
 * session's print ticket and the pixel size of the stored picture. The helpers return an empty
 * optional when a size is missing, and the calculation turns that into an exception. One handler
 * around the whole calculation logs the failure. The result goes into static members, so a later
 * call replaces the size for every reader.
 */
#include "Lumetra/Models/PicturePreviewSetting.h"

#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/WatermarkSupport.h"
#include "Platform/Imaging/Imaging.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Storage/AppData.h"

namespace Lumetra::Models {

namespace {

struct PaperSize
{
    double Width = 0;
    double Height = 0;
};

// Both dimensions must be present; half a size counts as none.
std::optional<PaperSize> OptionSize(Platform::Printing::PrintTicketOption& option)
{
    const auto width = option.GetScoredPropertyValue("MediaSizeWidth", PskNamespace());
    const auto height = option.GetScoredPropertyValue("MediaSizeHeight", PskNamespace());
    if (!width || !height) {
        return std::nullopt;
    }
    return PaperSize{double(width->GetValueAsInteger()), double(height->GetValueAsInteger())};
}

// A custom paper's option does not supply its size here; the dimensions come from two ticket
// parameters, which may exist without a value yet, hence the four checks.
std::optional<PaperSize> CustomSize()
{
    auto& ticket = PrintTicket::GetInstance();
    const auto width = ticket.GetParamInitializer("PageMediaSizeMediaSizeWidth", PskNamespace());
    const auto height = ticket.GetParamInitializer("PageMediaSizeMediaSizeHeight", PskNamespace());
    if (!width || !height || !width->Value() || !height->Value()) {
        return std::nullopt;
    }
    return PaperSize{double(width->Value()->GetValueAsInteger()), double(height->Value()->GetValueAsInteger())};
}

std::vector<std::byte> ReadPicture(const std::string& guidFileName)
{
    using Platform::Storage::ConfinedPath;
    std::filesystem::path path = ConfinedPath(WatermarkImageFolder::watermarkImageSaveFolder(), guidFileName);
    if (!std::filesystem::is_regular_file(path)) {
        // The edit folder is tried only when the save folder has no regular file of that name; if
        // it is missing in both, opening the stream below fails and throws.
        path = ConfinedPath(WatermarkImageFolder::watermarkImageEditFolder(), guidFileName);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("the picture " + path.string() + " cannot be read");
    }
    // The stream iterator yields char, so the content is read as char first and then copied into
    // the std::byte buffer that is returned.
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::byte> data(bytes.size());
    std::memcpy(data.data(), bytes.data(), bytes.size());
    return data;
}

} // namespace

Base::Task<> PicturePreviewSetting::CalculatePictureWidthAndHeight(const Tasks::Shared::WatermarkYamlItem& item)
{
    try {
        const auto feature = PrintTicket::GetInstance().GetFeature("PageMediaSize", PskNamespace());
        if (!feature) {
            throw std::runtime_error("the ticket has no paper size");
        }
        std::optional<PaperSize> a4;
        for (const auto& option : feature->Options()) {
            if (option->Name() == "ISOA4") {
                a4 = OptionSize(*option);
                break;
            }
        }
        const auto selected = feature->GetSelectedOption();
        // Sizes of zero or less are refused here and again for the selected paper, because the A4
        // size is a divisor below and the resulting proportions are divisors in turn.
        if (!a4 || a4->Width <= 0 || a4->Height <= 0 || !selected) {
            throw std::runtime_error("the ticket has no A4 size or no selected paper");
        }
        const auto paper = selected->Name() == "CustomMediaSize" ? CustomSize() : OptionSize(*selected);
        if (!paper || paper->Width <= 0 || paper->Height <= 0) {
            throw std::runtime_error("the selected paper has no size");
        }
        // Only the ratio counts, so the unit cancels out. On paper twice as wide as A4 the
        // proportion is 2, and a picture 800 pixels wide gets a preview width of 400. Width and
        // height are scaled separately, so the picture's aspect ratio can change.
        const double widthProportion = paper->Width / a4->Width;
        const double heightProportion = paper->Height / a4->Height;
        const auto info = Platform::Imaging::Probe(ReadPicture(item.GuidFileName.value_or("")));
        // Assigned after everything that can throw, so a failure cannot leave a new width beside
        // an old height.
        Width = info.width / widthProportion;
        Height = info.height / heightProportion;
    } catch (const std::exception& error) {
        Base::LogUi("PicturePreviewSetting.CalculatePictureWidthAndHeight", error.what());
    }
    co_return;
}

} // namespace Lumetra::Models
