/*
 * Keeps a length in two forms, whole micrometres for the print ticket and a millimetre or inch
 * text for the screen, and converts between them. InitModel has to run first, since it loads the
 * limits in both forms. ChangingText follows the typing and touches only the screen state, while
 * ChangeText commits a text through SetOption or a handler. SetOption converts to micrometres,
 * applies the ticket limits and writes. The spin buttons compute a neighbouring value and commit
 * it through ChangeText.
 */
#include "Lumetra/Models/BaseUnitConvertNumberTextBoxModel.h"

#include <cmath>
#include <exception>
#include <limits>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Text/NumberFormat.h"

namespace Lumetra::Base::Model {

namespace {

constexpr const char* SetOptionLog = "BaseUnitConvertNumberTextBoxModel.SetOption";
constexpr std::string_view ImportSuffix = "_import";

// Micrometres cut toward zero; a value beyond the 32-bit range is held at its limit.
std::int32_t ToMicrometres(double millimetres)
{
    const double value = std::trunc(millimetres * 1000);
    // NaN has to be caught before the limit checks: it compares false with both, and casting it or
    // an out-of-range double to int32 is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

BaseUnitConvertNumberTextBoxModel::~BaseUnitConvertNumberTextBoxModel() = default;

std::string BaseUnitConvertNumberTextBoxModel::GetDecimalNum()
{
    return GetUnitIsInch() ? "F2" : "F1";
}

std::string BaseUnitConvertNumberTextBoxModel::FormatDisplay(double value)
{
    return FormatFixed(value, Digits(GetUnitIsInch()));
}

double BaseUnitConvertNumberTextBoxModel::GetDispValueFromPrintTicketValue(const std::string& ticketValue)
{
    _isUnitInch = GetUnitIsInch();
    return GetDispValueFromPrintTicketValue(ticketValue, _isUnitInch);
}

double BaseUnitConvertNumberTextBoxModel::GetDispValueFromPrintTicketValue(const std::string& ticketValue, bool isInch)
{
    // An unreadable text counts as 0. In millimetres 25400 gives 25.4. In inches 5000 gives
    // 196.85, then 19.685, which is raised to 20 and shown as 0.2.
    const double v = ParseCultureDouble(ticketValue).value_or(0);
    if (!isInch) {
        return v / 1000;
    }
    // Hundredths of an inch; any remainder raises the value to the next hundredth.
    return std::ceil(((v * 100) / 2540) / 10) / 100;
}

std::int32_t BaseUnitConvertNumberTextBoxModel::GetPrintTicketValueFromDispValue(const std::string& displayValue)
{
    double d = ParseCultureDouble(displayValue).value_or(0);
    if (GetUnitIsInch()) {
        // Inches become millimetres rounded to two decimals before the cut to micrometres: 2.5
        // gives 63.5 and so 63500, while 0.01 gives 0.254, rounded to 0.25, and so 250.
        d = Platform::Text::RoundHalfToEven((d * 2540) / 100, 2);
    }
    return ToMicrometres(d);
}

std::optional<Decimal> BaseUnitConvertNumberTextBoxModel::RowndDownValue(const Decimal& value, bool isInch)
{
    return value.Truncate(Digits(isInch));
}

std::string BaseUnitConvertNumberTextBoxModel::GetValueForProfile()
{
    // These are the two zero texts that one and two decimals produce; other texts pass unchanged.
    return Value == "0.0" || Value == "0.00" ? std::string("0") : Value;
}

void BaseUnitConvertNumberTextBoxModel::InitModel(ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = Models::PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(GetParamName(), GetXmlNamespace());
    // The default is kept as a text in micrometres, not in the display unit.
    DefaultParam = std::to_string(DefaultParamOf(GetParamName()).value_or(0));
    if (!Feature) {
        // A ticket without the parameter gets the default written first. Only when that yields
        // nothing too is the feature marked unsupported, and the limits and Value then stay as
        // they were.
        Feature = ticket.SetParameterInitializer(GetParamName(), GetXmlNamespace(),
                                                 Platform::Text::ParseInt32(DefaultParam).value_or(0));
        if (!Feature) {
            SupportFeature = false;
            return;
        }
    }
    SupportFeature = true;
    const auto range = ParamDefinitionRangeOf(GetParamName(), GetXmlNamespace());
    _minValueInPrintTicket = range ? range->first : 0;
    _maxValueInPrintTicket = range ? range->second : 0;
    // The display limits are in the unit in force at this moment and are compared with typed
    // texts; the micrometre limits are what SetOption checks. The one-argument overload also
    // records the unit in _isUnitInch.
    MinValue = GetDispValueFromPrintTicketValue(std::to_string(_minValueInPrintTicket));
    MaxValue = GetDispValueFromPrintTicketValue(std::to_string(_maxValueInPrintTicket));
    RegistedValue = std::to_string(Detail::IntegerOf(Feature));
    Value = FormatDisplay(GetDispValueFromPrintTicketValue(RegistedValue));
}

bool BaseUnitConvertNumberTextBoxModel::IsNumericInput(const std::string& text)
{
    return ParseDecimal(text).has_value();
}

bool BaseUnitConvertNumberTextBoxModel::IsInValidInput(const std::string& text, bool isInch)
{
    const auto number = ParseDecimal(text);
    if (!number) {
        return true;
    }
    // The digits that will be dropped are cut before the range check, and the limits themselves
    // are allowed. With a maximum of 5.0 mm, 5.09 is cut to 5.0 and accepted.
    const auto cut = RowndDownValue(*number, isInch);
    if (!cut) {
        return true;
    }
    const double r = cut->ToDouble();
    return !(MinValue <= r && r <= MaxValue);
}

void BaseUnitConvertNumberTextBoxModel::ChangingText(const std::string& text)
{
    auto* entry = EntryViewModel();
    const std::string t = NormalizeKC(text);
    // An empty box and a lone minus sign are let through, because a user passes them on the way to
    // a number. Other unreadable text is undone by going back to the last accepted typing, if
    // there is one.
    if (!ParseDecimal(t) && !text.empty() && text != "-") {
        if (InputingValue) {
            Value = *InputingValue;
        }
        Detail::TellViewModel(ViewModelIns);
        if (entry != nullptr) {
            entry->SetErrorColorState(true);
            entry->SetOutOfRangeMessage(false);
        }
        return;
    }
    // A text equal to Value brings no news, so neither the style nor the notice is triggered
    // again.
    if (text != Value) {
        if (entry != nullptr) {
            entry->ChangeComponentStyleProperty(IsInValidInput(t, GetUnitIsInch()));
        }
        Value = t;
        InputingValue = t;
        if (ViewModelIns != nullptr) {
            ViewModelIns->ChangeOptionNoticeFromModel();
        }
    }
    if (entry != nullptr) {
        // An empty box is coloured as an error but gets no out-of-range message.
        entry->SetErrorColorState(entry->ErrorValueState() || text.empty());
        entry->SetOutOfRangeMessage(!text.empty());
    }
}

void BaseUnitConvertNumberTextBoxModel::ChangeText(const std::string& text, const SetOptionHandler& handler)
{
    // The typing is over, so its remembered text is dropped; otherwise a later unreadable
    // keystroke would bring it back over the committed value.
    InputingValue.reset();
    const bool isInch = GetUnitIsInch();
    const std::string t = NormalizeKC(text);
    const bool invalid = IsInValidInput(t, isInch);
    const auto parsed = ParseDecimal(t);
    if (!invalid) {
        // Both dereferences rely on IsInValidInput returning true for a text that cannot be parsed
        // or cut. An override has to keep to that.
        const Decimal r = *RowndDownValue(*parsed, isInch);
        const std::string plain = FormatPlain(r);
        if (handler) {
            handler(plain);
        } else {
            SetOption(plain);
        }
        // Set after the commit on purpose: a handler need not set Value, and SetOption may have
        // rebuilt it from a ticket limit.
        Value = FormatFixed(r, Digits(isInch));
    } else if (parsed) {
        // An out-of-range number stays on screen in the usual decimals, but the ticket keeps its
        // old value.
        Value = FormatFixed(RowndDownValue(*parsed, isInch).value_or(*parsed), Digits(isInch));
    } else {
        Value = t;
    }
    auto* entry = EntryViewModel();
    if (entry != nullptr) {
        entry->ChangeComponentStyleProperty(invalid);
    }
    Detail::TellViewModel(ViewModelIns);
    if (entry != nullptr) {
        entry->SetErrorColorState(entry->ErrorValueState());
        entry->SetOutOfRangeMessage(true);
    }
}

void BaseUnitConvertNumberTextBoxModel::SetOption(const std::any& value)
{
    const std::string param = GetParamName();
    std::string text;
    const auto end = Detail::FramedSetOption(SetOptionLog, param, param + ":" + Value, value, [&] {
        const int digits = Digits(GetUnitIsInch());
        bool isImport = false;
        bool withProfile = true;
        if (const auto* number = std::any_cast<double>(&value)) {
            text = FormatFixed(*number, digits);
        } else if (const auto* integer = std::any_cast<std::int32_t>(&value)) {
            text = FormatFixed(static_cast<double>(*integer), digits);
        } else if (const auto* given = std::any_cast<std::string>(&value)) {
            std::string display = *given;
            // The marker is removed before parsing, so "12.5_import" is read as 12.5.
            if (display.ends_with(ImportSuffix)) {
                display.resize(display.size() - ImportSuffix.size());
                isImport = true;
            }
            text = FormatFixed(ParseCultureDouble(display).value_or(0), digits);
        } else {
            // A value of another type writes the current Value again and passes false for
            // withProfile to TellViewModel.
            text = Value;
            withProfile = false;
        }
        std::int32_t v = GetPrintTicketValueFromDispValue(text);
        // Captures v by reference, so v must be corrected before the call. With a maximum of 5000,
        // an entry of 5.5 mm gives 5500, v is set to 5000 and the text becomes 5.0.
        const auto rebuild = [&] { text = FormatFixed(GetDispValueFromPrintTicketValue(std::to_string(v)), digits); };
        if (isImport) {
            // An imported value outside the printer's range gives way to its default.
            if (v > _maxValueInPrintTicket || v < _minValueInPrintTicket) {
                v = Platform::Text::ParseInt32(DefaultParam).value_or(0);
                rebuild();
            }
        } else if (v >= _maxValueInPrintTicket) {
            v = _maxValueInPrintTicket;
            rebuild();
        } else if (v <= _minValueInPrintTicket) {
            v = _minValueInPrintTicket;
            rebuild();
        }
        // The members follow only after the ticket call, so an exception there leaves Value and
        // RegistedValue unchanged.
        Feature = Models::PrintTicket::GetInstance().SetParameterInitializer(GetParamName(), GetXmlNamespace(), v);
        Value = text;
        RegistedValue = std::to_string(v);
        Detail::TellViewModel(ViewModelIns, withProfile);
    });
    if (end != Detail::SetOptionEnd::NoValue) {
        LogUi(SetOptionLog, param + ":" + text + " end");
    }
}

void BaseUnitConvertNumberTextBoxModel::NoticeSpinButtonClicked(bool isUp)
{
    auto* entry = EntryViewModel();
    const auto current = ParseDecimal(Value);
    if (!current) {
        if (entry != nullptr) {
            entry->ChangeComponentStyleProperty(true);
        }
        return;
    }
    std::optional<Decimal> step;
    if (entry != nullptr) {
        step = isUp ? entry->GetIncrementValue(*current) : entry->GetDecrementValue(*current);
    }
    std::string next = step ? FormatPlain(*step) : std::string();
    if (IsInValidInput(next, GetUnitIsInch())) {
        // A value already outside the range may jump back to the nearest limit, but not move
        // further out. With a maximum of 5.0, down from 9.0 finds 8.9 invalid and goes to 5.0,
        // while up does nothing.
        const double value = current->ToDouble();
        if (value > MaxValue && !isUp) {
            next = FormatPlain(MaxValue);
        } else if (value < MinValue && isUp) {
            next = FormatPlain(MinValue);
        } else {
            return;
        }
    }
    ChangeText(next);
}

bool BaseUnitConvertNumberTextBoxModel::GetSpinButtonEnabled(bool isUp)
{
    auto* entry = EntryViewModel();
    const auto current = ParseDecimal(Value);
    if (!current || entry == nullptr) {
        return false;
    }
    // Inside the range a button is enabled while its next step stays within the limit. Outside it,
    // only the button leading back is enabled, matching the jump in NoticeSpinButtonClicked.
    if (!IsInValidInput(Value, GetUnitIsInch())) {
        const auto step = isUp ? entry->GetIncrementValue(*current) : entry->GetDecrementValue(*current);
        if (!step) {
            return false;
        }
        return isUp ? step->ToDouble() <= MaxValue : step->ToDouble() >= MinValue;
    }
    const double value = current->ToDouble();
    return isUp ? value < MinValue : value > MaxValue;
}

void BaseUnitConvertNumberTextBoxModel::SetDefaultOption()
{
    if (SupportFeature) {
        // SetOption expects display units, so the micrometre default is converted first; passed as
        // text, 5000 would be read as 5000 millimetres or inches.
        SetOption(GetDispValueFromPrintTicketValue(DefaultParam));
    }
}

}  // namespace Lumetra::Base::Model
