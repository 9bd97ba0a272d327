/*
 * Keeps a custom paper size consistent between the text boxes, the print ticket and the working
 * record of the chosen user-defined size. The ticket holds micrometres; the boxes show millimetres
 * with one decimal or inches with two. Typed text passes through ChangeText and SetOption, which
 * clamps the ticket value, updates the record and writes the parameter. A change of unit runs from
 * the unit switch to both boxes, which convert their text and limits and then reload from the
 * record. The models look each other up on demand, so a method may run before its partners are
 * known.
 */
#include "Lumetra/Models/CustomPaperSize.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/ViewModel/IValueEntryViewModel.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/NumberEntryText.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Text/NumberFormat.h"

namespace Lumetra::Models {

using Base::Model::Decimal;
using Base::Model::FormatFixed;
using Base::Model::FormatPlain;
using Base::Model::NormalizeKC;
using Base::Model::ParseCultureDouble;
using Base::Model::ParseDecimal;

namespace {

constexpr const char* kSetOptionLog = "CustomPaperSizeNumber.SetOption";

// A display text in the given unit as ticket micrometres (the unit-converting
// rule of the boxes: inches become millimetres rounded to two decimals).
std::int32_t MicrometresOfDisplay(const std::string& text, bool isInch)
{
    // Text that does not parse counts as 0. For inches, 8.5 becomes 215.9 mm and then 215900
    // micrometres, while 8.27 becomes 210.058, is rounded to 210.06 and gives 210060.
    double value = ParseCultureDouble(text).value_or(0);
    if (isInch) {
        value = Platform::Text::RoundHalfToEven(value * 2540 / 100, 2);
    }
    const double micrometres = std::trunc(value * 1000);
    // NaN has to be caught before the clamp, which cannot order it. The clamp in turn has to come
    // before the cast, since converting a double outside the int32 range is undefined.
    if (std::isnan(micrometres)) {
        return 0;
    }
    return static_cast<std::int32_t>(
        std::clamp(micrometres, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// The working record of the chosen user-defined size; nothing when there is none
// to keep in step (no working sizes, or a list of greyed sizes only).
Tasks::Shared::UserDefinedPaperYamlItem* ChosenRecord(SelectedUserDefinedSize* sizes)
{
    auto& working = SelectedUserDefinedSize::SaveUserDefinedPaper();
    if (sizes == nullptr || working.empty() || !sizes->SelectedOption) {
        return nullptr;
    }
    // An empty list does not count as greyed: the record is withheld here only if the list has
    // entries and none can be chosen.
    if (!sizes->LocalizedOptions.empty() && !sizes->HasChoosableEntry()) {
        return nullptr;
    }
    return working.Find(sizes->SelectedOption->ID);
}

std::optional<Tasks::CustomSizeRange>
RangeOfSelection(const std::map<std::string, Tasks::CustomSizeRange>& ranges, const char* keyword)
{
    // The cast gives null both for a missing service and for one that is no selection model.
    // Either way, as with an option that the map does not list, the caller sees no range.
    auto* model =
        dynamic_cast<Base::Model::BaseSelectionModel*>(ServiceLocator::GetControlInterfaceService(keyword));
    if (model == nullptr || !model->SelectedOption) {
        return std::nullopt;
    }
    const auto found = ranges.find(model->SelectedOption->Name());
    if (found == ranges.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace

// --- width and height -----------------------------------------------------

bool CustomPaperSizeNumber::IsNullDependModels() const
{
    return _mediaSizeModel == nullptr || _customPaperSizeUnitModel == nullptr ||
           _selectedUserDefinedSizeModel == nullptr;
}

bool CustomPaperSizeNumber::GetUnitIsInch()
{
    // InitModel can ask for the unit before SetDependFunc has run, so the switch is looked up here
    // as well. A switch that is missing, unsupported or without a selection means millimetres.
    if (_customPaperSizeUnitModel == nullptr) {
        _customPaperSizeUnitModel = GetFeatureModel<CustomPaperSizeUnit>();
    }
    if (_customPaperSizeUnitModel == nullptr || !_customPaperSizeUnitModel->SupportFeature) {
        return false;
    }
    return _customPaperSizeUnitModel->GetSelectedUnitIsInch().value_or(false);
}

void CustomPaperSizeNumber::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseUnitConvertNumberTextBoxModel::InitModel(viewModel);
    if (!SupportFeature) {
        return;
    }
    if (_selectedUserDefinedSizeModel == nullptr) {
        _selectedUserDefinedSizeModel = GetFeatureModel<SelectedUserDefinedSize>();
    }
    // With no user-defined size chosen there is no record to load, so the box starts at its
    // minimum, written with the decimals of the current unit.
    if (_selectedUserDefinedSizeModel == nullptr || !_selectedUserDefinedSizeModel->SelectedOption) {
        Value = FormatFixed(MinValue, GetUnitIsInch() ? 2 : 1);
    }
}

void CustomPaperSizeWidth::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    // The title is set ahead of the shared initialisation, so it is in place even when the
    // parameter is unsupported and that method returns early.
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(ParameterName, Base::Model::TicketIsInkModel());
    CustomPaperSizeNumber::InitModel(viewModel);
}

void CustomPaperSizeHeight::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(ParameterName, Base::Model::TicketIsInkModel());
    CustomPaperSizeNumber::InitModel(viewModel);
}

void CustomPaperSizeNumber::SetDependFunc()
{
    // Once the three partners are known, further calls do nothing. On the first pass the chosen
    // size is refreshed before the box follows its partners, because the box takes its text from
    // that size's record.
    if (!IsNullDependModels()) {
        return;
    }
    _mediaSizeModel = GetFeatureModel<MediaSize>();
    _customPaperSizeUnitModel = GetFeatureModel<CustomPaperSizeUnit>();
    _selectedUserDefinedSizeModel = GetFeatureModel<SelectedUserDefinedSize>();
    UpdateSelectedUserDefinedSizeSelectedOption();
    SetPropertyByDependFeature(std::string());
}

void CustomPaperSizeNumber::UpdateSelectedUserDefinedSizeSelectedOption()
{
    if (_selectedUserDefinedSizeModel != nullptr && _selectedUserDefinedSizeModel->SupportFeature &&
        !_selectedUserDefinedSizeModel->LocalizedOptions.empty()) {
        _selectedUserDefinedSizeModel->UpdateSelectedOption();
    }
}

void CustomPaperSizeNumber::SetOption(const std::any& value)
{
    const std::string param = GetParamName();
    Base::LogUi(kSetOptionLog, param + ":" + Value + " start");
    if (!value.has_value()) {
        Base::LogUi(kSetOptionLog, param + ":null end");
        return;
    }
    try {
        // Finding the partners can load the record's text, which may come back into SetOption
        // through ChangeText. That inner call ends before the value passed here is applied, so the
        // caller's value wins.
        if (IsNullDependModels()) {
            SetDependFunc();
        }
        const int digits = GetUnitIsInch() ? 2 : 1;
        // The pointer form of any_cast gives null on a type mismatch instead of throwing. A value
        // of some other type leaves Value unchanged, and the present text is then written again.
        if (const auto* number = std::any_cast<double>(&value)) {
            Value = FormatFixed(*number, digits);
        } else if (const auto* integer = std::any_cast<std::int32_t>(&value)) {
            Value = FormatFixed(static_cast<double>(*integer), digits);
        } else if (const auto* text = std::any_cast<std::string>(&value)) {
            Value = *text;
        }
        // The clamp acts on the ticket number and not on Value. With a maximum of 297000, a number
        // of 300000 is stored as 297000 while the display text stays as it was given.
        std::int32_t v = GetPrintTicketValueFromDispValue(Value);
        if (v >= _maxValueInPrintTicket) {
            v = _maxValueInPrintTicket;
        } else if (v <= _minValueInPrintTicket) {
            v = _minValueInPrintTicket;
        }
        // RegistedValue must be set before the next call, which derives the record's millimetres
        // and inches from it.
        RegistedValue = std::to_string(v);
        RegistValueToSelectedUserDefinedSizeModel();
        Feature = PrintTicket::GetInstance().SetParameterInitializer(param, XmlNamespace, v);
        if (ViewModelIns != nullptr) {
            ViewModelIns->ChangeOptionNoticeFromModel();
        }
    } catch (const std::exception& error) {
        // An exception ends here and does not reach the caller. Whatever was assigned before it
        // was thrown keeps its new value.
        Base::LogUi(kSetOptionLog, std::string("exception:") + error.what());
    }
    Base::LogUi(kSetOptionLog, param + ":" + Value + " end");
}

void CustomPaperSizeNumber::ChangeText(const std::string& text, const SetOptionHandler& handler)
{
    // Without a handler from the caller, the text is committed through SetOption. A caller's
    // handler replaces that step, so it has to do the ticket write itself if one is wanted.
    BaseUnitConvertNumberTextBoxModel::ChangeText(
        text, handler ? handler : SetOptionHandler([this](const std::string& plain) { SetOption(plain); }));
    // The typed text is stored here again, so the record also receives it when a caller's handler
    // bypasses SetOption. A chosen size without a working record is passed over.
    auto& working = SelectedUserDefinedSize::SaveUserDefinedPaper();
    if (_selectedUserDefinedSizeModel != nullptr && _selectedUserDefinedSizeModel->SelectedOption &&
        working.contains(_selectedUserDefinedSizeModel->SelectedOption->ID)) {
        auto& record = working.at(_selectedUserDefinedSizeModel->SelectedOption->ID);
        (IsWidth() ? record.WidthTextValue : record.HeightTextValue) = Value;
    }
}

void CustomPaperSizeNumber::RegistValueToSelectedUserDefinedSizeModel()
{
    auto* record = ChosenRecord(_selectedUserDefinedSizeModel);
    if (record == nullptr) {
        return;
    }
    // Both units are stored from the one clamped number, so a later unit switch can read its
    // figure directly: 210000 micrometres gives 210.0 mm and 8.27 inches.
    const double micrometres = ParseCultureDouble(RegistedValue).value_or(0);
    const double millimetres = Platform::Text::RoundHalfToEven(micrometres / 1000, 1);
    const double inches = Platform::Text::RoundHalfToEven(micrometres / 25400, 2);
    if (IsWidth()) {
        record->WidthMm = millimetres;
        record->WidthInch = inches;
        record->WidthTextValue = Value;
    } else {
        record->HeightMm = millimetres;
        record->HeightInch = inches;
        record->HeightTextValue = Value;
    }
    // The comparison is given nothing but the ID, so the fields must be written before it for the
    // new values to count. The notice comes last, when the flag is already settled.
    record->IsChange = SelectedUserDefinedSize::IsUserDefinedPaperInfoChanged(record->ID) ? 1 : 0;
    _selectedUserDefinedSizeModel->NoticeWorkingSetChanged();
}

void CustomPaperSizeNumber::SetPropertyByDependFeature(const std::string& featureName)
{
    (void)featureName;
    // The partners are looked up directly instead of through SetDependFunc, which always calls
    // back into this method and would recurse without end while one of them stays missing.
    if (IsNullDependModels()) {
        _mediaSizeModel = GetFeatureModel<MediaSize>();
        _customPaperSizeUnitModel = GetFeatureModel<CustomPaperSizeUnit>();
        _selectedUserDefinedSizeModel = GetFeatureModel<SelectedUserDefinedSize>();
        if (IsNullDependModels()) {
            return;
        }
    }
    const bool custom = _mediaSizeModel->IsSupportCustomPaperSize();
    // _isUnitInch is the unit in which Value is currently written, not the unit chosen in the
    // switch. It is updated after a conversion, so a unit change made while the box is hidden is
    // still noticed the next time custom sizes are supported.
    const bool wasInch = _isUnitInch;
    const bool isInch = GetUnitIsInch();
    const bool unitChanged = wasInch != isInch;
    SetViewModelVisible(ViewModelIns, custom);
    if (!custom) {
        return;
    }
    if (ViewModelIns != nullptr && _mediaSizeModel->SelectedOption &&
        _mediaSizeModel->SelectedOption->Name() == MediaSize::CustomMediaSizeName) {
        ViewModelIns->ChangeEnableProperty(true);
    }
    auto* entry = Base::Model::Detail::EntryOf(ViewModelIns);
    if (unitChanged) {
        // The conversion goes through micrometres, reading the old text in the old unit: "8.50"
        // inches becomes 215900 and is then shown in millimetres.
        const std::int32_t micrometres = MicrometresOfDisplay(Value, wasInch);
        const double shown = GetDispValueFromPrintTicketValue(std::to_string(micrometres), isInch);
        const Decimal cut =
            RowndDownValue(Decimal::FromDouble(shown, 6), isInch).value_or(Decimal::FromDouble(0, 0));
        Value = FormatFixed(cut, isInch ? 2 : 1);
        // The limits are derived from the fixed micrometre bounds, not from the limits shown
        // before, so repeated switching adds no rounding error to them.
        MaxValue = GetDispValueFromPrintTicketValue(std::to_string(_maxValueInPrintTicket), isInch);
        MinValue = GetDispValueFromPrintTicketValue(std::to_string(_minValueInPrintTicket), isInch);
        if (entry != nullptr) {
            entry->SetOutOfRangeMessage(true);
            entry->ChangeNumberFormatter();
        }
        if (ViewModelIns != nullptr) {
            ViewModelIns->ChangeOptionNoticeFromModel();
        }
        _isUnitInch = isInch;
    } else if (ViewModelIns != nullptr) {
        ViewModelIns->ChangeOptionNoticeFromModel();
    }
    if (ViewModelIns != nullptr) {
        ViewModelIns->ChangeEnableProperty(!_selectedUserDefinedSizeModel->LocalizedOptions.empty());
    }
    if (!_selectedUserDefinedSizeModel->SelectedOption) {
        return;
    }
    const auto* record = ChosenRecord(_selectedUserDefinedSizeModel);
    if (record == nullptr) {
        return;
    }
    // Text typed by the user is reused as long as the unit stays the same. After a switch it
    // belongs to the old unit, so the text is rebuilt from the record's figure for the new one: a
    // width of 210.0 mm and 8.27 inches reloads as 8.27 when inches are chosen.
    const auto& typed = IsWidth() ? record->WidthTextValue : record->HeightTextValue;
    std::string text;
    if (unitChanged || !typed) {
        const bool isMm = _customPaperSizeUnitModel->SelectedOption &&
                          _customPaperSizeUnitModel->SelectedOption->Name() == CustomPaperSizeUnit::UnitMm;
        const double number = IsWidth() ? (isMm ? record->WidthMm : record->WidthInch)
                                        : (isMm ? record->HeightMm : record->HeightInch);
        text = FormatPlain(number);
    } else {
        text = *typed;
    }
    // Loading goes through the same path as typing, so it also updates the ticket and the record,
    // and it replaces the converted text set above.
    ChangeText(text);
}

std::int32_t CustomPaperSizeNumber::GetPrintTicketValue()
{
    return GetPrintTicketValueFromDispValue(Value);
}

void CustomPaperSizeNumber::UpdateParameterInitializer()
{
    // Writes the number behind the current text straight to the ticket. Unlike SetOption, it
    // applies no clamp here and leaves RegistedValue and the record alone.
    Feature = PrintTicket::GetInstance().SetParameterInitializer(GetParamName(), XmlNamespace,
                                                                 GetPrintTicketValue());
}

// True means the text is not acceptable: it is no number, cannot be cut to the unit's decimals, or
// lies outside the limits. A value equal to a limit is accepted. The text is normalized first and
// cut before the comparison, so digits beyond the shown precision do not decide the result.
bool CustomPaperSizeNumber::IsInValidSize(const std::string& value, bool isInch)
{
    const double min = GetDispValueFromPrintTicketValue(std::to_string(_minValueInPrintTicket), isInch);
    const double max = GetDispValueFromPrintTicketValue(std::to_string(_maxValueInPrintTicket), isInch);
    const auto number = ParseDecimal(NormalizeKC(value));
    if (!number) {
        return true;
    }
    const auto cut = RowndDownValue(*number, isInch);
    if (!cut) {
        return true;
    }
    const double r = cut->ToDouble();
    return r < min || r > max;
}

std::optional<std::vector<std::string>>
CustomPaperSizeNumber::GetValidPaperSizeRange(const std::map<std::string, Tasks::CustomSizeRange>& ranges,
                                              bool isInch)
{
    const auto bin = RangeOfSelection(ranges, "JobInputBin");
    const auto duplex = RangeOfSelection(ranges, "JobDuplexBooklet");
    if (!bin && !duplex) {
        return std::nullopt;
    }
    // A single known range is used whole. With both, the larger minimum and the smaller maximum
    // apply: widths of 90000 to 297000 and 100000 to 210000 give 100000 to 210000, or "100.0" and
    // "210.0" in millimetres. Ranges that do not overlap yield a minimum above the maximum, which
    // is returned as it is.
    Tasks::CustomSizeRange range = bin ? *bin : *duplex;
    if (bin && duplex) {
        range.WidthMin = std::max(bin->WidthMin, duplex->WidthMin);
        range.WidthMax = std::min(bin->WidthMax, duplex->WidthMax);
        range.HeightMin = std::max(bin->HeightMin, duplex->HeightMin);
        range.HeightMax = std::min(bin->HeightMax, duplex->HeightMax);
    }
    return std::vector<std::string>{FormatSize(range.WidthMin, isInch), FormatSize(range.WidthMax, isInch),
                                    FormatSize(range.HeightMin, isInch), FormatSize(range.HeightMax, isInch)};
}

std::string CustomPaperSizeNumber::FormatSize(double micrometres, bool isInch)
{
    const double millimetres = micrometres / 1000;
    if (!isInch) {
        return FormatFixed(millimetres, 1);
    }
    // Multiplying by 100 and dividing by 2540 is a division by 25.4: 215900 micrometres are 215.9
    // mm and give "8.50".
    return FormatFixed(millimetres * 100 / 2540, 2);
}

// --- the unit switch ------------------------------------------------------

bool CustomPaperSizeUnit::IsNullDependModels() const
{
    // The user-defined size model is not part of this test, so the methods that need it check for
    // it separately.
    return _mediaSizeModel == nullptr || _customPaperSizeWidthModel == nullptr ||
           _customPaperSizeHeightModel == nullptr;
}

std::optional<bool> CustomPaperSizeUnit::GetSelectedUnitIsInch() const
{
    if (!SelectedOption) {
        return std::nullopt;
    }
    return SelectedOption->Name() == UnitInch;
}

std::string CustomPaperSizeUnit::GetLocalizedOptionName(const std::string& optionName)
{
    // An unknown option name gives an empty text, not an error.
    if (auto entry = FindOption(optionName)) {
        return entry->DisplayName();
    }
    return std::string();
}

void CustomPaperSizeUnit::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseRadioButtonModel::InitModel(viewModel);
    if (!SupportFeature) {
        return;
    }
    if (_selectedUserDefinedSizeModel == nullptr) {
        _selectedUserDefinedSizeModel = GetFeatureModel<SelectedUserDefinedSize>();
    }
    // The unit stored with the chosen size takes precedence over the printer's default and is also
    // written to the ticket. The early return keeps the default from replacing it.
    const auto& working = SelectedUserDefinedSize::SaveUserDefinedPaper();
    if (_selectedUserDefinedSizeModel != nullptr && _selectedUserDefinedSizeModel->SelectedOption &&
        !working.empty() && working.contains(_selectedUserDefinedSizeModel->SelectedOption->ID)) {
        const std::string unit =
            working.at(_selectedUserDefinedSizeModel->SelectedOption->ID).Unit.value_or("");
        if (auto feature = PrintTicket::GetInstance().SetSelectedOption(Featurename, XmlNamespace, unit)) {
            Feature = feature;
        }
        if (auto entry = FindOption(unit)) {
            SelectedOption = entry;
        }
        return;
    }
    if (DefaultOption) {
        // The default may carry a namespace prefix, while the options are searched by plain name.
        // The match is set in the model alone and is not written to the ticket here.
        if (auto entry = FindOption(Exclusive::StripNamespacePrefix(DefaultOption))) {
            SelectedOption = entry;
        }
    }
}

void CustomPaperSizeUnit::SetDependFunc()
{
    if (!SupportFeature || !IsNullDependModels()) {
        return;
    }
    _mediaSizeModel = GetFeatureModel<MediaSize>();
    _customPaperSizeWidthModel = GetFeatureModel<CustomPaperSizeWidth>();
    _customPaperSizeHeightModel = GetFeatureModel<CustomPaperSizeHeight>();
    _selectedUserDefinedSizeModel = GetFeatureModel<SelectedUserDefinedSize>();
    SetPropertyByDependFeature();
}

void CustomPaperSizeUnit::SetOption(const std::any& option)
{
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    // The base class must take the new selection first, because both boxes ask this model for the
    // unit while they convert.
    BaseRadioButtonModel::SetOption(option);
    if (_customPaperSizeWidthModel != nullptr) {
        _customPaperSizeWidthModel->SetPropertyByDependFeature(Featurename);
    }
    if (_customPaperSizeHeightModel != nullptr) {
        _customPaperSizeHeightModel->SetPropertyByDependFeature(Featurename);
    }
    if (_selectedUserDefinedSizeModel == nullptr) {
        _selectedUserDefinedSizeModel = GetFeatureModel<SelectedUserDefinedSize>();
    }
    if (_selectedUserDefinedSizeModel == nullptr || !SelectedOption) {
        return;
    }
    // When the listed sizes are all greyed, the switch still converts the boxes but leaves the
    // working record untouched.
    if (!_selectedUserDefinedSizeModel->LocalizedOptions.empty() &&
        !_selectedUserDefinedSizeModel->HasChoosableEntry()) {
        return;
    }
    auto& working = SelectedUserDefinedSize::SaveUserDefinedPaper();
    if (_selectedUserDefinedSizeModel->SelectedOption &&
        working.contains(_selectedUserDefinedSizeModel->SelectedOption->ID)) {
        auto& record = working.at(_selectedUserDefinedSizeModel->SelectedOption->ID);
        // The unit is recorded after the boxes have reloaded, and the change flag is worked out
        // again because the unit has changed since they set it.
        record.Unit = SelectedOption->Name();
        record.IsChange = SelectedUserDefinedSize::IsUserDefinedPaperInfoChanged(record.ID) ? 1 : 0;
        _selectedUserDefinedSizeModel->NoticeWorkingSetChanged();
    }
}

void CustomPaperSizeUnit::SetPropertyByDependFeature()
{
    // With a partner missing, this call just fills the pointers; visibility and enabling are
    // settled by a later call. It does not go through SetDependFunc, which ends by calling this
    // method.
    if (IsNullDependModels()) {
        _mediaSizeModel = GetFeatureModel<MediaSize>();
        _customPaperSizeWidthModel = GetFeatureModel<CustomPaperSizeWidth>();
        _customPaperSizeHeightModel = GetFeatureModel<CustomPaperSizeHeight>();
        _selectedUserDefinedSizeModel = GetFeatureModel<SelectedUserDefinedSize>();
        return;
    }
    if (!_mediaSizeModel->IsSupportCustomPaperSize()) {
        // Without custom sizes the switch stays hidden.
        SetViewModelVisible(ViewModelIns, false);
        return;
    }
    SetViewModelVisible(ViewModelIns, _mediaSizeModel->SupportFeature);
    if (_selectedUserDefinedSizeModel == nullptr) {
        _selectedUserDefinedSizeModel = GetFeatureModel<SelectedUserDefinedSize>();
    }
    if (_selectedUserDefinedSizeModel == nullptr) {
        return;
    }
    if (ViewModelIns != nullptr) {
        // The switch can be used as soon as at least one user-defined size is listed. The view is
        // asked to show the selection again only if a size is chosen and working records exist.
        ViewModelIns->ChangeEnableProperty(!_selectedUserDefinedSizeModel->LocalizedOptions.empty());
        if (_selectedUserDefinedSizeModel->SelectedOption &&
            !SelectedUserDefinedSize::SaveUserDefinedPaper().empty()) {
            ViewModelIns->ChangeOptionNoticeFromModel();
        }
    }
}

} // namespace Lumetra::Models
