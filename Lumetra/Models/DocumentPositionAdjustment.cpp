/*
 * Converts print offsets between the ticket's whole numbers and the text a user types, and keeps
 * both offsets in step when the unit changes. A new unit is written first, then the offsets turn
 * their texts and ranges into it, and then they write those texts back; each offset written makes
 * the unit's view model refresh. The unit model and the offsets find each other on first use and
 * keep the pointers, and until an offset has found its unit it works in millimetres. Values for
 * Cancel are taken in InitModel and again by SetInitOptionToCurrentOption.
 */
#include "Lumetra/Models/DocumentPositionAdjustment.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/IValueEntryViewModel.h"
#include "Lumetra/Models/NumberEntryText.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Models {

namespace {

// 1/300 inch per ticket unit.
constexpr double kTicketUnitsPerInch = 300.0;
constexpr double kMillimetresPerInch = 25.4;
// The offsets' range in ticket units where the ticket gives none, and the
// display ranges a unit change sets (its truncated equivalents).
constexpr std::int32_t kDefaultTicketLimit = 500;
// 500 / 300 = 1.666..., cut to 1.66 inches; times 25.4 that is 42.33..., cut to 42.3 millimetres.
// Cutting rather than rounding up keeps the largest typed value within 500 ticket units.
constexpr double kInchLimit = 1.66;
constexpr double kMillimetreLimit = 42.3;

// std::from_chars takes neither leading spaces nor a plus sign, so both are removed first. Text
// that is empty, not a number or out of range gives 0, and characters after the number are
// ignored.
double ParseTicketValue(const std::string& text)
{
    std::string_view view(text);
    while (!view.empty() && view.front() == ' ') {
        view.remove_prefix(1);
    }
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc() ? value : 0;
}

// Casting a double outside the target range is undefined behaviour, so the value is clamped to the
// 32-bit limits first, and NaN or infinity becomes 0.
std::int32_t ToTicketInteger(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

} // namespace

void DocumentPositionAdjustment::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseRadioButtonModel::InitModel(viewModel);
    if (SupportFeature) {
        _initOption = SelectedOption;
    }
}

void DocumentPositionAdjustment::SetDependFunc()
{
    if (!_documentPositionAdjustmentXModel || !_documentPositionAdjustmentYModel) {
        _documentPositionAdjustmentXModel = GetFeatureModel<DocumentPositionAdjustmentX>();
        _documentPositionAdjustmentYModel = GetFeatureModel<DocumentPositionAdjustmentY>();
    }
}

void DocumentPositionAdjustment::SetOption(const std::any& option)
{
    SetDependFunc();
    BaseRadioButtonModel::SetOption(option);
    // The offsets write their current texts again, read in the new unit. They are
    // handed the unit as an option object (never as a name), which makes them
    // re-apply their own texts.
    std::any unit = option;
    if (const auto* name = std::any_cast<std::string>(&option)) {
        // A name that matches no option falls back to the selection the base class has just left
        // in place.
        auto found = FindOption(*name);
        unit = found ? std::any(*found) : std::any(SelectedOption);
    }
    // Both offsets must convert before either writes: a text of 25.4 still meant as millimetres
    // (300 ticket units) would otherwise be read as inches and give 7620.
    for (DocumentPositionAdjustmentOffset* offset :
         {static_cast<DocumentPositionAdjustmentOffset*>(_documentPositionAdjustmentXModel),
          static_cast<DocumentPositionAdjustmentOffset*>(_documentPositionAdjustmentYModel)}) {
        if (offset) {
            offset->SetPropertyByDependFeature();
        }
    }
    for (DocumentPositionAdjustmentOffset* offset :
         {static_cast<DocumentPositionAdjustmentOffset*>(_documentPositionAdjustmentXModel),
          static_cast<DocumentPositionAdjustmentOffset*>(_documentPositionAdjustmentYModel)}) {
        if (offset) {
            offset->SetOption(unit);
        }
    }
}

bool DocumentPositionAdjustment::GetSelectedUnitIsInch() const
{
    return SelectedOption && SelectedOption->Name() == UnitInch;
}

void DocumentPositionAdjustment::SetInitOptionToCurrentOption()
{
    _initOption = SelectedOption;
}

void DocumentPositionAdjustment::SetOptionToInitOption()
{
    if (_initOption) {
        Base::Forget(ChangeOption(_initOption->Name()), "DocumentPositionAdjustment.SetOptionToInitOption");
    }
}

void DocumentPositionAdjustment::NoticeChangeWidthHeightOption()
{
    if (ViewModelIns) {
        ViewModelIns->ChangeOptionNoticeFromModel();
    }
}

void DocumentPositionAdjustmentOffset::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    LocalizedFeatureName =
        Tasks::Shared::Localization::GetInstance().LoadString(ParameterName, ParameterName);
    BaseUnitConvertNumberTextBoxModel::InitModel(viewModel);
    if (!PrintTicket::GetInstance().GetFeature("PageDocumentPositionAdjustmentUnit", XmlNamespace)) {
        SupportFeature = false;
    }
    if (!SupportFeature) {
        return;
    }
    _initValue = Value;
    // A limit of 0 counts as not given by the ticket. Without a unit model the fallback of -500 is
    // shown as about -42.33 millimetres.
    if (MinValue == 0) {
        _minValueInPrintTicket = -kDefaultTicketLimit;
        MinValue = GetDispValueFromPrintTicketValue(std::to_string(_minValueInPrintTicket));
    }
    if (MaxValue == 0) {
        _maxValueInPrintTicket = kDefaultTicketLimit;
        MaxValue = GetDispValueFromPrintTicketValue(std::to_string(_maxValueInPrintTicket));
    }
    if (Value.empty()) {
        Value = FormatDisplay(GetDispValueFromPrintTicketValue(DefaultParam));
    }
}

void DocumentPositionAdjustmentOffset::SetDependFunc()
{
    if (!_documentPositionAdjustmentModel) {
        _documentPositionAdjustmentModel = GetFeatureModel<DocumentPositionAdjustment>();
        if (_documentPositionAdjustmentModel) {
            SetPropertyByDependFeature();
        }
    }
}

bool DocumentPositionAdjustmentOffset::GetUnitIsInch()
{
    return _documentPositionAdjustmentModel && _documentPositionAdjustmentModel->SupportFeature &&
           _documentPositionAdjustmentModel->GetSelectedUnitIsInch();
}

double DocumentPositionAdjustmentOffset::GetDispValueFromPrintTicketValue(const std::string& ticketValue)
{
    // Besides converting, this records the unit used, which SetPropertyByDependFeature later
    // compares with the selected one.
    _isUnitInch = GetUnitIsInch();
    return GetDispValueFromPrintTicketValue(ticketValue, _isUnitInch);
}

double DocumentPositionAdjustmentOffset::GetDispValueFromPrintTicketValue(const std::string& ticketValue,
                                                                          bool isInch)
{
    const double ticket = ParseTicketValue(ticketValue);
    // A ticket value of 100 gives 0.33 inches, and -100 gives -0.33, because trunc cuts toward
    // zero; in millimetres 100 gives 8.466... uncut.
    if (isInch) {
        return std::trunc(ticket / kTicketUnitsPerInch * 100) / 100;
    }
    return ticket / kTicketUnitsPerInch * kMillimetresPerInch;
}

std::int32_t
DocumentPositionAdjustmentOffset::GetPrintTicketValueFromDispValue(const std::string& displayValue)
{
    // Text that cannot be read as a number counts as 0. Inches do not always survive a round trip:
    // 100 is shown as 0.33, which comes back as 99.
    const double display = Base::Model::ParseCultureDouble(displayValue).value_or(0);
    if (GetUnitIsInch()) {
        return ToTicketInteger(std::trunc(display * kTicketUnitsPerInch));
    }
    // Ties to even (the default rounding mode).
    return ToTicketInteger(std::nearbyint(display * kTicketUnitsPerInch / kMillimetresPerInch));
}

void DocumentPositionAdjustmentOffset::SetPropertyByDependFeature()
{
    // The units are compared before the conversion below, which overwrites _isUnitInch. Converting
    // starts from RegistedValue in ticket units, not from the shown text, so the rounding of the
    // old unit is not carried into the new one.
    if (!SupportFeature || GetUnitIsInch() == _isUnitInch) {
        return;
    }
    const double display = GetDispValueFromPrintTicketValue(RegistedValue);
    const int digits = Digits(_isUnitInch);
    const auto truncated = Base::Model::Decimal::FromDouble(display, 6).Truncate(digits);
    Value = Base::Model::FormatFixed(truncated, digits);
    const double limit = _isUnitInch ? kInchLimit : kMillimetreLimit;
    MinValue = -limit;
    MaxValue = limit;
    if (auto* entry = EntryViewModel()) {
        entry->SetOutOfRangeMessage(true);
        entry->ChangeOptionNoticeFromModel();
        entry->ChangeNumberFormatter();
    } else if (ViewModelIns) {
        ViewModelIns->ChangeOptionNoticeFromModel();
    }
}

void DocumentPositionAdjustmentOffset::SetOption(const std::any& value)
{
    if (!_documentPositionAdjustmentModel) {
        SetDependFunc();
    }
    BaseUnitConvertNumberTextBoxModel::SetOption(value);
    if (_documentPositionAdjustmentModel && _documentPositionAdjustmentModel->SupportFeature) {
        _documentPositionAdjustmentModel->NoticeChangeWidthHeightOption();
    }
}

void DocumentPositionAdjustmentOffset::SetInitOptionToCurrentOption()
{
    _initValue = Value;
}

void DocumentPositionAdjustmentOffset::SetOptionToInitOption()
{
    // The saved text is a bare number without its unit, so it restores the right offset only while
    // the unit it was taken in is selected.
    const std::string text = _initValue;
    ChangeText(text);
}

bool DocumentPositionAdjustmentOffset::IsShowInformationArea() const
{
    // The two are compared as text, not as numbers, and an empty one on either side keeps the
    // offset out of the list.
    return !RegistedValue.empty() && !DefaultParam.empty() && RegistedValue != DefaultParam;
}

} // namespace Lumetra::Models
