/*
 * Drives the settings of the header-and-footer line between the print ticket and the detail page.
 * InitModel reads a ticket feature or parameter, marks the model unsupported when the ticket lacks
 * it, and keeps a starting value for Cancel. SetDependFunc then finds the neighbouring models, so
 * it has to run before anything that follows them. A choice passes through SetOption: neighbours
 * are looked up, the base class takes the new value, and after that the dependent models and the
 * preview are told, because they read the state just written. The clock and region of
 * HeaderFooterDisplay are shared by the date and time lists.
 */
#include "Lumetra/Models/HeaderFooterModels.h"

#include <exception>

#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterPreviewText.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Text/TextEncoding.h"
#include "Tasks/CustomFunctions/HeaderFooter.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Models {

namespace {

using Base::Model::LocalizedPrintTicketOption;
using Tasks::CustomFunctions::DateCulture;

// The first `count` characters (UTF-16 units, as the box counts) of a text.
std::string FirstUnits(const std::string& text, std::size_t count)
{
    // Cutting can give one unit less than count: "ab" plus an emoji is four units, so with count 3
    // the cut falls inside the surrogate pair, the lone first half is dropped and "ab" remains.
    std::u16string units = Platform::Text::Utf8ToUtf16(text);
    if (units.size() <= count) {
        return text;
    }
    units.resize(count);
    if (count > 0 && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
        units.pop_back(); // never half a character
    }
    return Platform::Text::Utf16ToUtf8(units);
}

std::size_t Utf16Size(const std::string& text)
{
    return Platform::Text::Utf8ToUtf16(text).size();
}

} // namespace

// Returns a reference to a function-local static, so assigning through it replaces the clock for
// the whole process. Lists already made keep their texts until their next InitModel.
Tasks::CustomFunctions::LocalClock& HeaderFooterDisplay::Clock()
{
    static Tasks::CustomFunctions::LocalClock clock = &Tasks::CustomFunctions::CurrentLocalTime;
    return clock;
}

// Holds a function rather than a text, so the region is asked for at each use and a later change
// of region reaches the next InitModel.
std::function<std::string()>& HeaderFooterDisplay::DisplayRegion()
{
    static std::function<std::string()> region = [] {
        return Tasks::Shared::Localization::GetInstance().GetCountryRegion();
    };
    return region;
}

// Without a supported feature or a kept option there is nothing to go back to. A combo box is
// changed by index, so the kept option is searched by name in the present list, and if the name is
// gone the selection stays as it is. A radio model takes the name directly. The returned task is
// handed to Base::Forget, so the caller does not wait for it.
template <class Control> void HeaderFooterSelectionModel<Control>::SetOptionToInitOption()
{
    if (!this->SupportFeature || !_initOption) {
        return;
    }
    if constexpr (std::is_same_v<Control, Base::Model::BaseComboBoxModel>) {
        const auto& options = this->Options();
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i].Name() == _initOption->Name()) {
                Base::Forget(this->ChangeOption(static_cast<int>(i), false),
                             "HeaderFooter.SetOptionToInitOption");
                return;
            }
        }
    } else {
        Base::Forget(this->ChangeOption(_initOption->Name()), "HeaderFooter.SetOptionToInitOption");
    }
}

// The body of SetOptionToInitOption is in this source file, not in the header, so both forms must
// be instantiated here; without these lines other sources using them would not link.
template class HeaderFooterSelectionModel<Base::Model::BaseComboBoxModel>;
template class HeaderFooterSelectionModel<Base::Model::BaseRadioButtonModel>;

std::string DateTimeFormatModel::DisplayNameOf(bool isDate, const std::string& optionName,
                                               const std::string& format,
                                               const Tasks::CustomFunctions::LocalDateTime& now,
                                               const std::string& displayRegion)
{
    using Tasks::CustomFunctions::HeaderFooter;
    const std::string kind = isDate ? "Date" : "Time";
    // The none option is settled before any formatting, since it shows a word and not a moment.
    // The translations differ by list: "CN" has its own word only for dates and "TR" only for
    // times, so a time list in "CN" shows "None".
    if (HeaderFooter::IsNoneOption(optionName, kind)) {
        if (displayRegion == "JP") {
            return "\xE3\x81\xAA\xE3\x81\x97"; // なし
        }
        if (isDate && displayRegion == "CN") {
            return "\xE6\x97\xA0"; // 无
        }
        if (!isDate && displayRegion == "TR") {
            // The literal is split because a hex escape takes in every hex digit that follows;
            // joined, the "b" of "biri" would become part of \xA7.
            return "Hi\xC3\xA7"
                   "biri"; // Hiçbiri
        }
        return "None";
    }
    // Options that are not county options keep the US English culture in every region.
    DateCulture culture = DateCulture::EnglishUs;
    if (HeaderFooter::IsCountyOption(optionName, kind)) {
        // Dates in the era calendar only for the Japanese display region; the
        // Japanese times use the Gregorian hours, which the era culture shares.
        culture =
            !isDate || displayRegion == "JP" ? DateCulture::JapaneseEra : DateCulture::ChineseSimplified;
    }
    return Tasks::CustomFunctions::FormatDateTime(now, format, culture);
}

// Builds the list itself instead of calling the base InitModel, so it also has to set _initOption,
// which the base version would have done.
void DateTimeFormatModel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetFeature(Featurename, XmlNamespace);
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    const bool isInk = ticket.IsInkModel();
    LocalizedFeatureName =
        Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(Featurename, Featurename, isInk);
    // Clock and region are read once before the loop, so the entries all show the same moment even
    // if a minute passes while the list is made.
    const auto now = HeaderFooterDisplay::Clock()();
    const std::string region = HeaderFooterDisplay::DisplayRegion()();
    std::vector<LocalizedPrintTicketOption> options;
    for (const auto& option : Feature->Options()) {
        const std::string format = Tasks::CustomFunctions::HeaderFooter::GetDateTimeFormat(
            Tasks::Shared::ExtendPrintTicketOption(option));
        LocalizedPrintTicketOption entry(Feature, option, isInk);
        const std::string name = entry.Name();
        // Of several options with the same name only the first is kept. Selection and Cancel go by
        // name, so a second one could not be told apart.
        bool taken = false;
        for (const auto& kept : options) {
            taken = taken || kept.Name() == name;
        }
        if (taken) {
            continue;
        }
        // A format that cannot be written costs only its own sample: the error is logged and the
        // entry stays in the list with the raw format as its text.
        try {
            entry.DisplayName(DisplayNameOf(m_isDate, name, format, now, region));
        } catch (const std::exception& error) {
            Base::LogUi(Featurename + ".InitModel", std::string("exception:") + error.what());
            entry.DisplayName(format);
        }
        options.push_back(std::move(entry));
    }
    ReplaceOptions(std::move(options));
    SelectedOption = BaseComboBoxModel::CreateSelectedOption();
    _initOption = SelectedOption;
    DefaultOption = Base::Model::DefaultOptionOf(Featurename);
}

void HeaderFooterPreviewedComboModel::SetDependFunc()
{
    if (IsAnyDependModelNull(_headerFooterPreviewTextModel)) {
        LookUpDependModels(_headerFooterPreviewTextModel);
    }
}

void HeaderFooterPreviewedComboModel::SetOption(const std::any& option)
{
    SetDependFunc();
    BaseComboBoxModel::SetOption(option);
    RefreshPreview();
}

void HeaderFooterPreviewedComboModel::RefreshPreview()
{
    LetModelsFollow(_headerFooterPreviewTextModel);
}

void IDPrint::SetDependFunc()
{
    if (IsAnyDependModelNull(_iDPrintCustomNameModel, _headerFooterPreviewTextModel)) {
        LookUpDependModels(_iDPrintCustomNameModel, _headerFooterPreviewTextModel);
    }
}

// The custom name box and the preview both read SelectedOption of this model, so they follow only
// after the base class has handled the choice.
void IDPrint::SetOption(const std::any& option)
{
    SetDependFunc();
    BaseComboBoxModel::SetOption(option);
    LetModelsFollow(_iDPrintCustomNameModel, _headerFooterPreviewTextModel);
}

void IDPrintCustomName::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    try {
        auto& ticket = PrintTicket::GetInstance();
        Feature = ticket.GetParamInitializer(Paramname, XmlNamespace);
        // A ticket that offers PageIDPrint but carries no custom name yet gets an empty one, so
        // the box has a parameter to write to. With neither in the ticket the model is
        // unsupported.
        if (!Feature && ticket.GetFeature("PageIDPrint", XmlNamespace)) {
            Feature = ticket.SetParameterInitializer(Paramname, XmlNamespace, std::string());
        }
        if (!Feature) {
            SupportFeature = false;
            return;
        }
        SupportFeature = true;
        // A text that is not Base64 of UTF-16LE reads as empty.
        Value =
            Platform::Text::DecodeUtf16LeBase64(Base::Model::Detail::TextOf(Feature)).value_or(std::string());
        LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
            Paramname, Paramname, ticket.IsInkModel());
        const auto range = Base::Model::ParamDefinitionRangeOf(Paramname, XmlNamespace);
        MaxLength = range ? range->first : 63;
        _initValue = Value;
        DefaultParam = Base::Model::DefaultParamTextOf(Paramname).value_or(std::string());
    } catch (const std::exception& error) {
        Base::LogUi("IDPrintCustomName.InitModel", std::string("exception:") + error.what());
    }
}

// The lookup happens once, but the visibility is applied at every call, so the box is right even
// before the first change of the identification.
void IDPrintCustomName::SetDependFunc()
{
    if (!_iDPrintModel) {
        _iDPrintModel = GetFeatureModel<IDPrint>();
    }
    SetPropertyByDependFeature();
}

// Only a std::string or an ImportTextInput is written; any other type, a plain char pointer
// included, leaves value and ticket untouched. A std::string is not cut here, its length being the
// business of IsInvalidInput. With MaxLength 63 an imported text of 70 units keeps its first 63,
// or 62 if the cut would split a surrogate pair.
void IDPrintCustomName::SetOption(const std::any& value)
{
    constexpr const char* logPoint = "IDPrintCustomName.SetOption";
    Base::LogUi(logPoint, Paramname + ":" + Value + " start");
    std::optional<std::string> text;
    if (const auto* given = std::any_cast<std::string>(&value)) {
        text = *given;
    } else if (const auto* imported = std::any_cast<Base::Model::ImportTextInput>(&value)) {
        text = imported->Value;
        // A negative MaxLength must be ruled out before the cast, which would turn it into a huge
        // unsigned number.
        if (imported->IsImport && MaxLength >= 0 && Utf16Size(*text) > static_cast<std::size_t>(MaxLength)) {
            text = FirstUnits(*text, static_cast<std::size_t>(MaxLength));
        }
    }
    if (text) {
        Value = *text;
        Feature = PrintTicket::GetInstance().SetParameterInitializer(Paramname, XmlNamespace,
                                                                     PrintTicket::EncodeText(Value));
        Base::Model::Detail::TellViewModel(ViewModelIns);
    }
    Base::LogUi(logPoint, Paramname + ":" + Value + " end");
}

bool IDPrintCustomName::IsInvalidInput(const std::string& text)
{
    // The length is counted in UTF-16 units and the limit itself is allowed: with MaxLength 63, 63
    // units pass and 64 are OutOfRange. A negative limit counts as 0, so only the empty text
    // passes.
    if (Utf16Size(text) > static_cast<std::size_t>(std::max<std::int32_t>(MaxLength, 0))) {
        ErrorType = Base::Model::ErrorType::OutOfRange;
        return true;
    }
    ErrorType = Base::Model::ErrorType::NotError;
    return false;
}

void IDPrintCustomName::SetPropertyByDependFeature()
{
    if (!_iDPrintModel || !SupportFeature || !_iDPrintModel->SupportFeature) {
        return;
    }
    // With nothing selected the box is hidden, just as for any option other than "Custom".
    const auto& selected = _iDPrintModel->SelectedOption;
    SetViewModelVisible(ViewModelIns, selected && selected->Name() == "Custom");
}

void HeaderFooterBackground::SetDependFunc()
{
    if (SupportFeature && IsNullDependModels()) {
        LookUpDependModels(_headerFooterPreviewTextModel, _headerFooterDarknessModel,
                           _headerFooterBackgroudColorModel);
    }
}

bool HeaderFooterBackground::IsNullDependModels() const
{
    return IsAnyDependModelNull(_headerFooterPreviewTextModel, _headerFooterDarknessModel,
                                _headerFooterBackgroudColorModel);
}

void HeaderFooterBackground::SetOption(const std::any& option)
{
    SetDependFunc();
    BaseRadioButtonModel::SetOption(option);
    // The background colour is told by name which feature changed, so it is called directly and
    // not through LetModelsFollow. The pointer stays null while this feature is unsupported, hence
    // the check.
    if (_headerFooterBackgroudColorModel) {
        _headerFooterBackgroudColorModel->SetPropertyByDependFeature(Featurename);
    }
    LetModelsFollow(_headerFooterDarknessModel, _headerFooterPreviewTextModel);
}

void HeaderFooterDarkness::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(ParameterName, XmlNamespace);
    // A missing darkness is added to the ticket with its default, or 0 without one, but only if
    // the ticket has the PageScaling feature.
    if (!Feature && ticket.GetFeature("PageScaling", PskNamespace())) {
        Feature = ticket.SetParameterInitializer(ParameterName, XmlNamespace,
                                                 Base::Model::DefaultParamOf(ParameterName).value_or(0));
    }
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    Value = std::to_string(Base::Model::Detail::IntegerOf(Feature));
    RegistedValue = Value;
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(ParameterName, ticket.IsInkModel());
    const auto range = Base::Model::ParamDefinitionRangeOf(ParameterName, XmlNamespace);
    MinValue = range ? range->first : 0;
    MaxValue = range ? range->second : 100;
    _initValue = Base::Model::Detail::IntegerOf(Feature);
    DefaultParam = std::to_string(Base::Model::DefaultParamOf(ParameterName).value_or(0));
}

bool HeaderFooterDarkness::IsNullDependModels() const
{
    return IsAnyDependModelNull(_outputColorModel, _headerFooterPreviewTextModel,
                                _headerFooterBackgroundModel);
}

void HeaderFooterDarkness::SetDependFunc()
{
    LookUpDependModelsAndFollow(*this, _outputColorModel, _headerFooterPreviewTextModel,
                                _headerFooterBackgroundModel);
}

// The preview takes the darkness from the ticket and not from this model, so it may follow only
// after the base class has handled the new value.
void HeaderFooterDarkness::SetOption(const std::any& value)
{
    SetDependFunc();
    BaseNumberTextBoxModel::SetOption(value);
    LetModelsFollow(_headerFooterPreviewTextModel);
}

void HeaderFooterDarkness::SetPropertyByDependFeature()
{
    if (!SupportFeature || !_outputColorModel || !_outputColorModel->SupportFeature) {
        return;
    }
    // A single output colour option is the sign of a monochrome printer. With two or more the box
    // is hidden and its enabled state is left alone.
    if (_outputColorModel->GetOptionsNum() == 1) {
        SetViewModelVisible(ViewModelIns, true);
        // The conditional yields a copy of the selection, which the const reference keeps alive to
        // the end of the block. Without a background model it is empty, and the box is then
        // enabled.
        const auto& background = _headerFooterBackgroundModel ? _headerFooterBackgroundModel->SelectedOption
                                                              : std::optional<LocalizedPrintTicketOption>();
        if (ViewModelIns) {
            ViewModelIns->ChangeEnableProperty(!(background && background->Name() == "Transparent"));
        }
    } else {
        SetViewModelVisible(ViewModelIns, false);
    }
}

// Value is text while the kept value is a number: "35" is kept as 35, and a text that does not
// parse leaves the earlier number in place.
void HeaderFooterDarkness::SetInitOptionToCurrentOption()
{
    _initValue = Base::Model::ParseWholeNumber(Value).value_or(_initValue);
}

void HeaderFooterDarkness::SetOptionToInitOption()
{
    ChangeText(std::to_string(_initValue));
}

} // namespace Lumetra::Models
