/*
 * Checks and stores a whole number typed into a text box, keystroke by keystroke. ChangingText
 * filters the raw input and passes acceptable text to ChangeText, which writes a valid number
 * through SetOption and merely displays an invalid one. Spin clicks compute the next number from
 * the displayed text and take the same path through ChangeText. Value can therefore differ from
 * RegistedValue while the input is out of range, and the two meet again at the next SetOption that
 * writes.
 */
#include "Lumetra/Models/BaseNumberTextBoxModel.h"

#include <cmath>
#include <exception>
#include <limits>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/NumberEntryText.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Text/NumberFormat.h"
#include "Tasks/Shared/CheckConfig.h"

namespace Lumetra::Base::Model {

namespace {

constexpr const char* SetOptionLog = "BaseNumberTextBoxModel.SetOption";

}  // namespace

BaseNumberTextBoxModel::~BaseNumberTextBoxModel() = default;

void BaseNumberTextBoxModel::TellViewModel()
{
    Detail::TellViewModel(ViewModelIns);
}

void BaseNumberTextBoxModel::InitModel(ViewModel::IViewModel* viewModel)
{
    if (!ReadFeature(viewModel)) {
        return;
    }
    RegistedValue = Value = std::to_string(Detail::IntegerOf(Feature));
    if (const auto range = ParamDefinitionRangeOf(GetParamName(), GetXmlNamespace())) {
        MinValue = range->first;
        MaxValue = range->second;
    } else {
        // Without a defined range the box accepts 0 to 99.
        MinValue = 0;
        MaxValue = 99;
    }
    DefaultParam = std::to_string(DefaultParamOf(GetParamName()).value_or(0));
}

bool BaseNumberTextBoxModel::IsNumericInput(const std::string& text)
{
    return ParseWholeNumber(text).has_value();
}

bool BaseNumberTextBoxModel::IsInValidInput(const std::string& text)
{
    const auto number = ParseWholeNumber(text);
    // Text that does not parse as a whole number counts as invalid, just like a number outside the
    // range. Both bounds are themselves valid.
    return !number || *number < MinValue || *number > MaxValue;
}

void BaseNumberTextBoxModel::ChangingText(const std::string& text)
{
    auto* entry = EntryViewModel();
    const std::string t = NormalizeKC(text);
    // An empty box and a lone minus sign pass although they are not numbers, since they occur on
    // the way to typing something like -5. ChangeText then shows them as invalid without writing
    // them.
    if (!ParseWholeNumber(t) && !t.empty() && t != "-") {
        // The keystroke is refused: the box shows Value again.
        TellViewModel();
        if (entry != nullptr) {
            entry->SetErrorColorState(true);
            entry->SetOutOfRangeMessage(false);
        }
        return;
    }
    // Spaces must be looked for before they are removed, as ChangeText sees only the cleaned text.
    // It also sets the error colour and the range message itself, so the two calls below have to
    // follow it to add the space error.
    const bool hasSpace = ContainsSpace(t);
    ChangeText(RemoveSpaces(t));
    if (entry != nullptr) {
        entry->SetErrorColorState(entry->ErrorValueState() || hasSpace);
        entry->SetOutOfRangeMessage(!hasSpace);
    }
}

void BaseNumberTextBoxModel::ChangeText(const std::string& text)
{
    auto* entry = EntryViewModel();
    const std::string t = NormalizeKC(text);
    if (!IsInValidInput(t)) {
        SetOption(t);
        Value = t;
        if (entry != nullptr) {
            entry->ChangeComponentStyleProperty(false);
        }
    } else {
        // Invalid text reaches the box but not the ticket, and RegistedValue keeps the last number
        // written.
        Value = t;
        if (entry != nullptr) {
            entry->ChangeComponentStyleProperty(true);
        }
    }
    TellViewModel();
    if (entry != nullptr) {
        entry->SetErrorColorState(entry->ErrorValueState());
        entry->SetOutOfRangeMessage(true);
    }
}

void BaseNumberTextBoxModel::SetParameterInitializerToPrintTicket(const std::string& text)
{
    const auto number = Platform::Text::ParseInt32(text);
    Feature = Models::PrintTicket::GetInstance().SetParameterInitializer(GetParamName(), GetXmlNamespace(),
                                                                         number.value_or(0));
}

void BaseNumberTextBoxModel::SetOption(const std::any& value)
{
    const std::string param = GetParamName();
    std::string text;
    const auto end = Detail::FramedSetOption(SetOptionLog, param, param + ":" + Value, value, [&] {
        if (const auto* number = std::any_cast<double>(&value)) {
            // The fraction is cut towards zero: 12.7 gives "12" and -12.7 gives "-12". NaN and
            // infinity give an empty text and leave the decision to the validity check below.
            const double truncated = std::trunc(*number);
            text = std::isfinite(truncated) ? Platform::Text::FormatFixed(truncated, 0) : std::string();
        } else if (const auto* integer = std::any_cast<std::int32_t>(&value)) {
            text = std::to_string(*integer);
        } else if (const auto* given = std::any_cast<std::string>(&value)) {
            text = *given;
        } else {
            text = Value;
        }
        // Text that fails the check is replaced by the default instead of being clamped to the
        // nearer bound.
        if (!Tasks::Shared::CheckConfig::IsValidValue(text, MaxValue, MinValue)) {
            text = DefaultParam;
        }
        SetParameterInitializerToPrintTicket(text);
        RegistedValue = Value = text;
        TellViewModel();
    });
    if (end != Detail::SetOptionEnd::NoValue) {
        LogUi(SetOptionLog, param + ":" + text + " end");
    }
}

void BaseNumberTextBoxModel::NoticeSpinButtonClicked(bool isUp)
{
    // The step starts from the text in the box, not from RegistedValue. If that text is no number
    // there is nothing to step from, so the entry is only marked.
    const auto current = ParseWholeNumber(Value);
    if (!current) {
        if (auto* entry = EntryViewModel()) {
            entry->ChangeComponentStyleProperty(true);
        }
        return;
    }
    // A number of any length was typed: the step stays within the 64-bit range.
    const auto next = Detail::SteppedWholeNumberText(*current, 1, isUp, MinValue, MaxValue,
                                                     [this](const std::string& text) { return IsInValidInput(text); });
    if (next) {
        ChangeText(*next);
    }
}

bool BaseNumberTextBoxModel::GetSpinButtonEnabled(bool isUp)
{
    const auto current = ParseWholeNumber(Value);
    if (!current) {
        return false;
    }
    // A valid number can step as long as the result stays in range: with 1 to 99, the up button is
    // off at 99. An out-of-range number can only move back towards the range, so at 150 up is off
    // and down is on.
    if (!IsInValidInput(Value)) {
        return isUp ? *current + 1 <= MaxValue : *current - 1 >= MinValue;
    }
    return isUp ? *current < MinValue : *current > MaxValue;
}

void BaseNumberTextBoxModel::SetDefaultOption()
{
    SetOption(DefaultParam);
}

}  // namespace Lumetra::Base::Model
