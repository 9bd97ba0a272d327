// The parameters a merge after applying a print profile writes from the models.

#include <charconv>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterModels.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrintTicket.h"

namespace Lumetra::Models {

namespace {

std::int32_t DecimalOr0(const std::string& text)
{
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() ? value : 0;
}

std::string SelectedName(const Base::Model::BaseSelectionModel& model)
{
    return model.SelectedOption ? model.SelectedOption->Name() : std::string();
}

std::string EncodedColor(const Base::Model::BaseSelectionModel& model)
{
    const auto& selected = model.SelectedOption;
    return PrintTicket::EncodeColor(selected ? std::optional<std::string>(selected->Name()) : std::nullopt,
                                    selected ? selected->FontColor : 0);
}

} // namespace

void PrintTicket::WriteProfileParameters()
{
    const std::string& maker = QvpskNamespace();
    if (auto* profiles = GetFeatureModel<PrintProfiles>()) {
        SetParameterInitializer("PagePrintProfileSelectID", maker, profiles->SettingID);
    }
    if (auto* fontName = GetFeatureModel<HeaderFooterFontName>()) {
        SetParameterInitializer("PageFontName", maker, SelectedName(*fontName));
    }
    if (auto* fontColor = GetFeatureModel<HeaderFooterFontColor>()) {
        SetParameterInitializer("PageFontColor", maker, EncodedColor(*fontColor));
    }
    if (auto* backgroundColor = GetFeatureModel<HeaderFooterBackgroudColor>()) {
        SetParameterInitializer("PageBackgroudColor", maker, EncodedColor(*backgroundColor));
    }
    if (auto* customName = GetFeatureModel<IDPrintCustomName>()) {
        SetParameterInitializer(customName->GetParamName(), customName->GetXmlNamespace(),
                                EncodeText(customName->GetValue()));
    }
    if (auto* darkness = GetFeatureModel<HeaderFooterDarkness>()) {
        SetParameterInitializer(darkness->GetParamName(), darkness->GetXmlNamespace(),
                                DecimalOr0(darkness->GetRegistedValue()));
    }
}

} // namespace Lumetra::Models
