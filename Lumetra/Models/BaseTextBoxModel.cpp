#include "Lumetra/Models/BaseTextBoxModel.h"

#include <exception>
#include <stdexcept>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Base::Model {

BaseTextBoxModel::~BaseTextBoxModel() = default;

ViewModel::IValueEntryViewModel* BaseTextBoxModel::EntryViewModel() const
{
    return Detail::EntryOf(ViewModelIns);
}

void BaseTextBoxModel::InitModel(ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    Feature = Models::PrintTicket::GetInstance().GetParamInitializer(GetParamName(), GetXmlNamespace());
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    LocalizedFeatureName = LocalizedTitleOf(Feature->Name(), TicketIsInkModel());
    Value = Detail::TextOf(Feature);
    const auto range = ParamDefinitionRangeOf(GetParamName(), GetXmlNamespace());
    MaxLength = range ? range->second : 999;
    DefaultParam = DefaultParamTextOf(GetParamName()).value_or(std::string());
}

void BaseTextBoxModel::ChangingText(const std::string& text)
{
    const bool invalid = IsInvalidInput(text);
    if (auto* entry = EntryViewModel()) {
        entry->ChangeComponentStyleProperty(invalid);
    }
}

void BaseTextBoxModel::SetOption(const std::any& value)
{
    constexpr const char* log = "BaseTextBoxModel.SetOption";
    const std::string param = GetParamName();
    LogUi(log, param + ":" + Value + " start");
    if (!value.has_value()) {
        LogUi(log, param + ":null end");
        return;
    }
    try {
        const auto* text = std::any_cast<std::string>(&value);
        if (text == nullptr) {
            throw std::invalid_argument("the value is not a text");
        }
        Value = *text;
        Feature = Models::PrintTicket::GetInstance().SetParameterInitializer(GetParamName(), GetXmlNamespace(), Value);
        Detail::TellViewModel(ViewModelIns);
    } catch (const std::exception& error) {
        LogUi(log, std::string("exception:") + error.what());
        return;
    }
    LogUi(log, param + ":" + Value + " end");
}

bool BaseTextBoxModel::IsApplicableFeature(const std::optional<std::string>& featureName) const
{
    return featureName && Feature && *featureName == Feature->Name();
}

BasePasswordBoxModel::~BasePasswordBoxModel() = default;

ViewModel::IValueEntryViewModel* BasePasswordBoxModel::EntryViewModel() const
{
    return Detail::EntryOf(ViewModelIns);
}

void BasePasswordBoxModel::InitModel(ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    Feature = Models::PrintTicket::GetInstance().GetParamInitializer(GetParamName(), GetXmlNamespace());
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    LocalizedFeatureName = LocalizedTitleOf(Feature->Name(), TicketIsInkModel());
    Password = Detail::TextOf(Feature);
    const auto range = ParamDefinitionRangeOf(GetParamName(), GetXmlNamespace());
    MaxLength = range ? range->first : 0;
    DefaultParam = DefaultParamTextOf(GetParamName()).value_or(std::string());
}

void BasePasswordBoxModel::SetOption(const std::any& value)
{
    // The password itself is never logged.
    constexpr const char* log = "BasePasswordBoxModel.SetOption";
    const std::string param = GetParamName();
    LogUi(log, param + " start");
    if (!value.has_value()) {
        LogUi(log, param + ":null end");
        return;
    }
    try {
        const auto* text = std::any_cast<std::string>(&value);
        if (text == nullptr) {
            throw std::invalid_argument("the value is not a text");
        }
        Password = *text;
        Feature =
            Models::PrintTicket::GetInstance().SetParameterInitializer(GetParamName(), GetXmlNamespace(), Password);
        Detail::TellViewModel(ViewModelIns);
    } catch (const std::exception& error) {
        LogUi(log, std::string("exception:") + error.what());
    }
    LogUi(log, param + " end");
}

void BasePasswordBoxModel::SetDefaultOption()
{
    if (SupportFeature) {
        SetOption(DefaultParam);
    }
}

std::string BasePasswordBoxModel::GetWarningMessage()
{
    return Tasks::Shared::Localization::GetInstance().LoadStringWithModelType("Warning", "WrongPIN",
                                                                              TicketIsInkModel());
}

bool BasePasswordBoxModel::IsApplicableFeature(const std::optional<std::string>& featureName) const
{
    return featureName && Feature && *featureName == Feature->Name();
}

}  // namespace Lumetra::Base::Model
