// The parameters a merge after applying a print profile writes from the models.

#include <charconv>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ScalingModels.h"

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

// A number model's last accepted value, written under the model's own keyword.
template <class M> void WriteRegistedNumber(PrintTicket& ticket, M* model)
{
    if (model != nullptr) {
        ticket.SetParameterInitializer(model->GetParamName(), model->GetXmlNamespace(),
                                       DecimalOr0(model->GetRegistedValue()));
    }
}

template <class M> M* SupportedModel()
{
    auto* model = GetFeatureModel<M>();
    return model != nullptr && model->SupportFeature ? model : nullptr;
}

} // namespace

// Every value a profile sets that the ticket carries as a parameter, in a fixed
// order: the profile's identifier, the header and footer's font, colours and
// custom name, then the numbers of the layout, booklet and smudge models.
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
    WriteRegistedNumber(*this, GetFeatureModel<HeaderFooterDarkness>());
    WriteRegistedNumber(*this, GetFeatureModel<ScalingScale>());
    WriteRegistedNumber(*this, SupportedModel<DivideIntoSetsNumber>());
    WriteRegistedNumber(*this, SupportedModel<DuplexBookletOffsetNumber>());
    if (auto* smudge = SupportedModel<ReduceSmudgeLevel>()) {
        SetParameterInitializer(smudge->GetParamName(), smudge->GetXmlNamespace(), smudge->GetValue());
    }
}

} // namespace Lumetra::Models
