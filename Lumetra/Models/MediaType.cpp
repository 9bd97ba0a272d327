/*
 * Maps the media type found in the settings to an icon word; the ink check comes first, so the
 * list of plain types counts for ink models only.
 */
#include "Lumetra/Models/MediaType.h"

#include <algorithm>

#include "Lumetra/Models/PrintTicket.h"

namespace Lumetra::Models {

const std::vector<std::string> MediaType::s_notMediaPhotoType = {
    "Plain", "QvPlainHagakiAddress", "QvPlainHagakiMessage", "QvPhotographicMatteCardStockAddress",
    "QvPhotographicGlossyCardStockAddress"};

std::string MediaType::GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings)
{
    if (settings.find(Featurename) == settings.end()) {
        return {};
    }
    if (!PrintTicket::GetInstance().IsInkModel()) {
        return "Document";
    }
    // An entry without text becomes "", which is not in the list, so it ends as "Photo".
    const auto option = SettingText(settings, Featurename).value_or(std::string());
    const bool isDocument = std::find(s_notMediaPhotoType.begin(), s_notMediaPhotoType.end(), option) !=
                            s_notMediaPhotoType.end();
    return isDocument ? "Document" : "Photo";
}

} // namespace Lumetra::Models
