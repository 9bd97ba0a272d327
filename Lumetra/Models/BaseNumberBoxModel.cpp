/*
 * Moves a number between a ticket parameter and a number box, either as a whole number or as a
 * length converted to the display unit. InitModel reads the value and its range, ChangeValue turns
 * what the box reports into a usable number, and SetOption writes it and tells the view model. In
 * the converting class Value, MinValue and MaxValue are in the display unit while DefaultParam
 * stays in ticket units. Its bounds are converted when InitModel runs, so a change of unit needs
 * another InitModel.
 */
#include "Lumetra/Models/BaseNumberBoxModel.h"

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

namespace Lumetra::Base::Model {

namespace {

// Drops the fraction. When the conversion gives no value, the sign picks the nearer int32 limit,
// and a NaN, which is not greater than 0, would take the minimum.
std::int32_t Truncated(double value)
{
    return Platform::Text::TruncateToInt32(value).value_or(value > 0 ? std::numeric_limits<std::int32_t>::max()
                                                                     : std::numeric_limits<std::int32_t>::min());
}

}  // namespace

BaseNumberBoxModel::~BaseNumberBoxModel() = default;

void BaseNumberBoxModel::InitModel(ViewModel::IViewModel* viewModel)
{
    if (!ReadFeature(viewModel)) {
        return;
    }
    Value = Detail::IntegerOf(Feature);
    const auto range = ParamDefinitionRangeOf(GetParamName(), GetXmlNamespace());
    MinValue = range ? range->first : 0;
    MaxValue = range ? range->second : 0;
    DefaultParam = DefaultParamOf(GetParamName()).value_or(0);
}

void BaseNumberBoxModel::ChangeValue(double value, const std::string& previousText)
{
    // 12.0 leaves no remainder and is written; 12.5 leaves 0.5 and falls back to the previous
    // text, or to 0 if that does not parse. Infinity falls back too, because infinity minus
    // infinity is NaN.
    if (!std::isnan(value) && value - std::floor(value) == 0) {
        SetOption(value);
    } else {
        SetOption(Platform::Text::ParseInt32(previousText).value_or(0));
    }
}

void BaseNumberBoxModel::SetOption(const std::any& value)
{
    const std::string log = "BaseNumberBoxModel.SetOption";
    const std::string param = GetParamName();
    const auto end = Detail::FramedSetOption(log, param, param + ":" + std::to_string(Value), value, [&] {
        // A value that is neither a double nor an int32 writes the current number again.
        std::int32_t number = Value;
        if (const auto* d = std::any_cast<double>(&value)) {
            number = Truncated(*d);
        } else if (const auto* i = std::any_cast<std::int32_t>(&value)) {
            number = *i;
        }
        WriteInRange(number);
        Detail::TellViewModel(ViewModelIns);
    });
    if (end != Detail::SetOptionEnd::NoValue) {
        LogUi(log, param + ":" + std::to_string(Value) + " end");
    }
}

BaseUnitConvertNumberBoxModel::~BaseUnitConvertNumberBoxModel() = default;

double BaseUnitConvertNumberBoxModel::GetDispValueFromPrintTicketValue(std::int32_t ticketValue)
{
    // The unit is asked for afresh on each conversion, so _isUnitInch tells the unit of the latest
    // conversion to the display.
    _isUnitInch = GetUnitIsInch();
    const double millimetres = static_cast<double>(ticketValue) / 1000;
    // For example 25400 in the ticket is 25.4 mm, and 25.4 * 100 / 2540 shows 1 inch.
    return _isUnitInch ? (millimetres * 100) / 2540 : millimetres;
}

std::int32_t BaseUnitConvertNumberBoxModel::GetPrintTicketValueFromDispValue(double displayValue)
{
    double d = displayValue;
    if (GetUnitIsInch()) {
        // Inches are rounded to hundredths of a millimetre: 0.333 inch is 8.4582 mm and becomes
        // 8.46. Millimetres skip this rounding.
        d = Platform::Text::RoundHalfToEven((d * 2540) / 100, 2);
    }
    return Truncated(d * 1000);
}

void BaseUnitConvertNumberBoxModel::InitModel(ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = Models::PrintTicket::GetInstance();
    const auto range = ParamDefinitionRangeOf(GetParamName(), GetXmlNamespace());
    if (!range) {
        SupportFeature = false;
        return;
    }
    Feature = ticket.GetParamInitializer(GetParamName(), GetXmlNamespace());
    if (!Feature) {
        // A ticket that has a range for the parameter but no value gets one written here, so
        // reading the model can change the ticket.
        Feature = ticket.SetParameterInitializer(GetParamName(), GetXmlNamespace(), DefaultParam);
        if (!Feature) {
            SupportFeature = false;
            return;
        }
    }
    SupportFeature = true;
    // The lower end of the range serves as the default and is kept unconverted; SetDefaultOption
    // converts it when it is needed.
    DefaultParam = range->first;
    MinValue = GetDispValueFromPrintTicketValue(range->first);
    MaxValue = GetDispValueFromPrintTicketValue(range->second);
    Value = GetDispValueFromPrintTicketValue(Detail::IntegerOf(Feature));
}

void BaseUnitConvertNumberBoxModel::ChangeValue(double value, const std::string& previousText)
{
    if (value == Value) {
        return;
    }
    // NaN never equals Value, so an emptied box gets past the check above and takes the previous
    // text's number, or 0. The clamp comes afterwards: with a range of 10 to 50, unreadable text
    // ends as 10.
    double next = std::isnan(value) ? ParseCultureDouble(previousText).value_or(0) : value;
    if (next > MaxValue) {
        next = MaxValue;
    } else if (next < MinValue) {
        next = MinValue;
    }
    SetOption(next);
}

void BaseUnitConvertNumberBoxModel::SetOption(const std::any& value)
{
    const std::string log = "BaseUnitConvertNumberBoxModel.SetOption";
    const std::string param = GetParamName();
    const auto end = Detail::FramedSetOption(log, param, param + ":" + FormatPlain(Value), value, [&] {
        // This cast throws std::bad_any_cast for anything but a double, an int included, before
        // the ticket or Value is touched.
        const double display = std::any_cast<double>(value);
        Feature = Models::PrintTicket::GetInstance().SetParameterInitializer(GetParamName(), GetXmlNamespace(),
                                                                             GetPrintTicketValueFromDispValue(display));
        // Value keeps the number as entered, not the rounded one that went into the ticket.
        Value = display;
        Detail::TellViewModel(ViewModelIns);
    });
    if (end != Detail::SetOptionEnd::NoValue) {
        LogUi(log, param + ":" + FormatPlain(Value) + " end");
    }
}

void BaseUnitConvertNumberBoxModel::SetDefaultOption()
{
    if (!SupportFeature) {
        return;
    }
    auto* entry = Detail::EntryOf(ViewModelIns);
    if (entry != nullptr) {
        // The state is off while the default is written and goes back on afterwards; both calls
        // are skipped when the view model gives no entry.
        entry->SetAutoValueValidState(false);
    }
    SetOption(GetDispValueFromPrintTicketValue(DefaultParam));
    if (entry != nullptr) {
        entry->SetAutoValueValidState(true);
    }
}

}  // namespace Lumetra::Base::Model
