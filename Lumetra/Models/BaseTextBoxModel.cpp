/*
 * Connects a text box and a password box to a text parameter of the print ticket. InitModel loads
 * the current text, the length limit and the default, and leaves them alone when ReadFeature
 * fails. SetOption goes the other way: it keeps the new text in the model, writes it to the ticket
 * and then tells the view model, all within Detail::FramedSetOption, whose result decides whether
 * an end line is logged.
 */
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

void BaseTextBoxModel::InitModel(ViewModel::IViewModel* viewModel)
{
    if (!ReadFeature(viewModel)) {
        return;
    }
    Value = Detail::TextOf(Feature);
    const auto range = ParamDefinitionRangeOf(GetParamName(), GetXmlNamespace());
    // The upper bound of the parameter's range serves as the length limit; without a range it is
    // 999.
    MaxLength = range ? range->second : 999;
    DefaultParam = DefaultParamTextOf(GetParamName()).value_or(std::string());
}

void BaseTextBoxModel::ChangingText(const std::string& text)
{
    // The check runs even when there is no entry view model, because the derived model also sets
    // ErrorType in it.
    const bool invalid = IsInvalidInput(text);
    if (auto* entry = EntryViewModel()) {
        entry->ChangeComponentStyleProperty(invalid);
    }
}

void BaseTextBoxModel::SetOption(const std::any& value)
{
    const std::string log = "BaseTextBoxModel.SetOption";
    const std::string param = GetParamName();
    const auto end = Detail::FramedSetOption(log, param, param + ":" + Value, value, [&] {
        // Only an exact std::string passes. A const char* or an int32 makes any_cast return null,
        // and the throw comes before Value or the ticket changes.
        const auto* text = std::any_cast<std::string>(&value);
        if (text == nullptr) {
            throw std::invalid_argument("the value is not a text");
        }
        Value = *text;
        Feature = Models::PrintTicket::GetInstance().SetParameterInitializer(GetParamName(), GetXmlNamespace(), Value);
        Detail::TellViewModel(ViewModelIns);
    });
    // A failed write leaves no end line.
    if (end == Detail::SetOptionEnd::Done) {
        LogUi(log, param + ":" + Value + " end");
    }
}

BasePasswordBoxModel::~BasePasswordBoxModel() = default;

void BasePasswordBoxModel::InitModel(ViewModel::IViewModel* viewModel)
{
    if (!ReadFeature(viewModel)) {
        return;
    }
    Password = Detail::TextOf(Feature);
    const auto range = ParamDefinitionRangeOf(GetParamName(), GetXmlNamespace());
    MaxLength = range ? range->first : 0;
    DefaultParam = DefaultParamTextOf(GetParamName()).value_or(std::string());
}

void BasePasswordBoxModel::SetOption(const std::any& value)
{
    // The password itself is never logged.
    const std::string log = "BasePasswordBoxModel.SetOption";
    const std::string param = GetParamName();
    const auto end = Detail::FramedSetOption(log, param, param, value, [&] {
        const auto* text = std::any_cast<std::string>(&value);
        if (text == nullptr) {
            throw std::invalid_argument("the value is not a text");
        }
        Password = *text;
        Feature =
            Models::PrintTicket::GetInstance().SetParameterInitializer(GetParamName(), GetXmlNamespace(), Password);
        Detail::TellViewModel(ViewModelIns);
    });
    // Unlike the text box, which asks for Done, this logs the end line for every result but
    // NoValue.
    if (end != Detail::SetOptionEnd::NoValue) {
        LogUi(log, param + " end");
    }
}

void BasePasswordBoxModel::SetDefaultOption()
{
    // The default of an unsupported parameter is not written.
    if (SupportFeature) {
        SetOption(DefaultParam);
    }
}

std::string BasePasswordBoxModel::GetWarningMessage()
{
    return Tasks::Shared::Localization::GetInstance().LoadStringWithModelType("Warning", "WrongPIN",
                                                                              TicketIsInkModel());
}

}  // namespace Lumetra::Base::Model
