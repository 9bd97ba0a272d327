/*
 * Holds the whole number behind a slider, and in the second class also the text of a box beside
 * it. ReadParameter loads the value, range and default for both classes, and WriteValue turns a
 * double, a text or an int32 into the number to write. The text class keeps Value for the last
 * number written and ValueText for what was typed, which may be invalid. Typed text passes from
 * ChangingText to ChangeText, which calls SetOption for a valid number and otherwise changes
 * ValueText alone.
 */
#include "Lumetra/Models/BaseSliderModel.h"

#include <cmath>
#include <exception>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/NumberEntryText.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Text/NumberFormat.h"

namespace Lumetra::Base::Model {

BaseSliderModel::~BaseSliderModel() = default;

bool BaseSliderModel::ReadParameter(ViewModel::IViewModel* viewModel)
{
    // False tells the caller that the feature could not be read, and Value, the range and the
    // default keep what they had.
    if (!ReadFeature(viewModel)) {
        return false;
    }
    Value = Detail::IntegerOf(Feature);
    if (const auto range = ParamDefinitionRangeOf(GetParamName(), GetXmlNamespace())) {
        MinValue = range->first;
        MaxValue = range->second;
    } else {
        // Without a defined range, both bounds come from the parameter's node instead.
        std::tie(MinValue, MaxValue) = ParamNodeRangeOf(GetParamName(), GetXmlNamespace());
    }
    DefaultParam = DefaultParamOf(GetParamName()).value_or(0);
    Increment = 1;
    return true;
}

void BaseSliderModel::InitModel(ViewModel::IViewModel* viewModel)
{
    ReadParameter(viewModel);
}

void BaseSliderModel::ChangeValue(double newValue, double oldValue)
{
    // A position out of range is not clamped but replaced by the old one: with 0 to 10, a move
    // from 7 to 12 writes 7. NaN fails both comparisons and goes on to WriteValue.
    const double value = newValue < MinValue || newValue > MaxValue ? oldValue : newValue;
    SetOption(value);
}

bool BaseSliderModel::WriteValue(const std::any& value)
{
    // The default covers whatever cannot be used: an unknown type, a double that does not convert,
    // or text such as "abc".
    std::int32_t number = DefaultParam;
    if (const auto* d = std::any_cast<double>(&value)) {
        number = Platform::Text::TruncateToInt32(*d).value_or(DefaultParam);
    } else if (const auto* text = std::any_cast<std::string>(&value)) {
        number = Platform::Text::ParseInt32(*text).value_or(DefaultParam);
    } else if (const auto* i = std::any_cast<std::int32_t>(&value)) {
        number = *i;
    }
    WriteInRange(number);
    return true;
}

void BaseSliderModel::SetOption(const std::any& value)
{
    const std::string log = std::string(LogClassName()) + ".SetOption";
    const std::string param = GetParamName();
    const auto end = Detail::FramedSetOption(log, param, param + ":" + std::to_string(Value), value, [&] {
        WriteValue(value);
        Detail::TellViewModel(ViewModelIns);
    });
    if (end != Detail::SetOptionEnd::NoValue) {
        LogUi(log, param + ":" + std::to_string(Value) + " end");
    }
}

void BaseSliderTextModel::InitModel(ViewModel::IViewModel* viewModel)
{
    if (ReadParameter(viewModel)) {
        ValueText = std::to_string(Value);
    }
}

void BaseSliderTextModel::SetOption(const std::any& value)
{
    const std::string log = "BaseSliderTextModel.SetOption";
    const std::string param = GetParamName();
    const auto end = Detail::FramedSetOption(log, param, param + ":" + std::to_string(Value), value, [&] {
        WriteValue(value);
        // Taken from Value after the write, so the text follows the number the model ended up with
        // and not the form in which it was given.
        ValueText = std::to_string(Value);
        Detail::TellViewModel(ViewModelIns);
    });
    if (end != Detail::SetOptionEnd::NoValue) {
        LogUi(log, param + ":" + std::to_string(Value) + " end");
    }
}

bool BaseSliderTextModel::IsInvalidInput(const std::string& text)
{
    const auto number = ParseWholeNumber(text);
    return !number || *number < MinValue || *number > MaxValue;
}

bool BaseSliderTextModel::IsNumericInput(const std::string& text)
{
    return ParseWholeNumber(text).has_value();
}

void BaseSliderTextModel::ChangingText(const std::string& text)
{
    std::string t = NormalizeKC(text);
    // One leading plus sign is dropped, so "+5" becomes "5" and a lone "+" becomes empty, which
    // the check below accepts as unfinished input.
    if (!t.empty() && t.front() == '+') {
        t.erase(t.begin());
    }
    if (!ParseWholeNumber(t) && !t.empty() && t != "-" && t != "+") {
        // The refused text is not stored; telling the view model lets the box return to ValueText.
        Detail::TellViewModel(ViewModelIns);
        return;
    }
    ChangeText(RemoveSpaces(t));
}

void BaseSliderTextModel::ChangeText(const std::string& text)
{
    const std::string t = NormalizeKC(text);
    const bool invalid = IsInvalidInput(t);
    if (!invalid) {
        SetOption(t);
    } else {
        // Only the text changes here. Value and the ticket keep the last valid number, so the
        // slider's number and the text can differ for a while.
        ValueText = t;
    }
    if (auto* entry = Detail::EntryOf(ViewModelIns)) {
        entry->ChangeComponentStyleProperty(invalid);
    }
    // For a valid number SetOption has already told the view model once; an invalid one depends on
    // this call to be shown.
    Detail::TellViewModel(ViewModelIns);
}

void BaseSliderTextModel::NoticeUpDownKeyClicked(bool isUp)
{
    // Steps from the typed text and not from Value, so a number that was typed but not written is
    // still the starting point. Text that is no number is only marked.
    const auto current = ParseWholeNumber(ValueText);
    if (!current) {
        if (auto* entry = Detail::EntryOf(ViewModelIns)) {
            entry->ChangeComponentStyleProperty(true);
        }
        return;
    }
    // A number of any length was typed: the step stays within the 64-bit range.
    const auto next =
        Detail::SteppedWholeNumberText(*current, static_cast<std::int64_t>(Increment), isUp, MinValue, MaxValue,
                                       [this](const std::string& text) { return IsInvalidInput(text); });
    // Without a next number, the text and the ticket stay as they are.
    if (next) {
        ChangeText(*next);
    }
}

}  // namespace Lumetra::Base::Model
