#include "Lumetra/ViewModels/RadioOptionViewModels.h"

#include <exception>
#include <map>
#include <stdexcept>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/DocumentPositionAdjustment.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/DuplexBookletDetailViewModels.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

template <class M> M* ContainerModel()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

} // namespace

// ------------------------------------------------------------------ the groups

RadioOptionGroupViewModel::RadioOptionGroupViewModel(std::vector<RadioButtonEntry> buttons, int checkedValue)
    : _buttons(std::move(buttons)), _contents(_buttons.size()), _checkedValue(checkedValue)
{}

RadioOptionGroupViewModel::~RadioOptionGroupViewModel() = default;

QString RadioOptionGroupViewModel::ContentOf(const std::string& optionName) const
{
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        if (_buttons[i].OptionName == optionName) {
            return _contents[i];
        }
    }
    return {};
}

void RadioOptionGroupViewModel::SetContent(std::size_t button, const QString& content)
{
    // A null text (no such option) and an empty one differ for the page.
    if (_contents[button] == content && _contents[button].isNull() == content.isNull()) {
        return;
    }
    _contents[button] = content;
    OnPropertyChanged(_buttons[button].ContentProperty);
}

void RadioOptionGroupViewModel::SetCheckedValue(int value)
{
    if (_checkedValue == value) {
        return;
    }
    _checkedValue = value;
    OnPropertyChanged("CheckedOptionEnum");
}

int RadioOptionGroupViewModel::GetEnumToLocalizedOption(
    const std::optional<Base::Model::LocalizedPrintTicketOption>& option) const
{
    std::map<std::string, int> table;
    for (const auto& button : _buttons) {
        table.emplace(button.OptionName, button.Value);
    }
    if (!option) {
        throw std::out_of_range("The given key was not present in the dictionary: no option is selected.");
    }
    const auto found = table.find(option->Name());
    if (found == table.end()) {
        throw std::out_of_range("The given key '" + option->Name() + "' was not present in the dictionary.");
    }
    return found->second;
}

void RadioOptionGroupViewModel::FillContents()
{
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        auto option = _model != nullptr ? _model->GetLocalizedOption(_buttons[i].OptionName) : std::nullopt;
        SetContent(i, option ? QString::fromStdString(option->DisplayName()) : QString());
    }
}

bool RadioOptionGroupViewModel::IsApplicableViewModelFromHeader(const std::string& header)
{
    if (_model == nullptr || !_model->SupportFeature) {
        return false;
    }
    for (const QString& content : _contents) {
        if (!content.isNull() && content.toStdString() == header) {
            return true;
        }
    }
    return false;
}

void RadioOptionGroupViewModel::NoticeOnNavigatedTo()
{
    const std::string point = std::string(LogClassName()) + ".NoticeOnNavigatedTo";
    try {
        _model = ResolveModel();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
    } catch (const std::exception& error) {
        Base::LogUi(point, error.what());
    }
}

void RadioOptionGroupViewModel::SetInitProperty()
{
    BaseRadioButtonViewModel::SetInitProperty();
    if (_model == nullptr || !_model->SupportFeature) {
        return;
    }
    AfterInitProperty();
}

void RadioOptionGroupViewModel::ChangeOptionNoticeFromModel()
{
    BaseRadioButtonViewModel::ChangeOptionNoticeFromModel();
    if (_model == nullptr) {
        return;
    }
    try {
        SetCheckedValue(GetEnumToLocalizedOption(_model->SelectedOption));
    } catch (const std::exception& error) {
        // An option the group has no button for leaves the checked button as it was.
        Base::LogUi(std::string(LogClassName()) + ".ChangeOptionNoticeFromModel", error.what());
    }
}

void RadioOptionGroupViewModel::AfterInitProperty()
{
    SetCheckedValue(GetEnumToLocalizedOption(_model->SelectedOption));
    FillContents();
}

void DetailRadioOptionGroupViewModel::SetOptionToInitOption()
{
    if (auto* detail = dynamic_cast<Base::Model::IDetailSettingModel*>(_model)) {
        detail->SetOptionToInitOption();
    }
}

void DetailRadioOptionGroupViewModel::SetInitOptionToCurrentOption()
{
    if (auto* detail = dynamic_cast<Base::Model::IDetailSettingModel*>(_model)) {
        detail->SetInitOptionToCurrentOption();
    }
}

// ------------------------------------------------------------------ orientation

OrientationViewModel::OrientationViewModel()
    : RadioOptionGroupViewModel(
          {{Portrait, "PortraitRadioButtonContent", 0}, {Landscape, "LandscapeRadioButtonContent", 1}},
          static_cast<int>(OrientationOptionEnum::PORTRAIT))
{}

Base::Model::BaseRadioButtonModel* OrientationViewModel::ResolveModel()
{
    return ContainerModel<Models::Orientation>();
}

// ------------------------------------------------------------------ quiet mode

QuietModeViewModel::QuietModeViewModel()
    : DetailRadioOptionGroupViewModel({{"On", "OnRadioButtonContent", static_cast<int>(QuietModeEnum::ON)},
                                       {"Auto", "UseDeviceSettingsRadioButtonContent",
                                        static_cast<int>(QuietModeEnum::USEDEVICESETTINGS)}},
                                      static_cast<int>(QuietModeEnum::USEDEVICESETTINGS))
{}

Base::Model::BaseRadioButtonModel* QuietModeViewModel::ResolveModel()
{
    return ContainerModel<Models::JobQuietMode>();
}

Base::ViewModel::InformationFeatureOptionItem
QuietModeViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseRadioButtonViewModel::GetInformationFeatureOptionItem(isEnable);
    item.DisplayText = Base::LoadString("Title", "QuietModeSettingPage");
    return item;
}

// ------------------------------------------------------- improve print output

ImprovePrintOutputViewModel::ImprovePrintOutputViewModel()
    : DetailRadioOptionGroupViewModel(
          {{"Off", "OffRadioButtonContent", static_cast<int>(ImprovePrintOutputEnum::Off)},
           {"ReducePaperCurl", "ReducePaperCurlRadioButtonContent",
            static_cast<int>(ImprovePrintOutputEnum::ReducePaperCurl)},
           {"ImproveTonerFixing", "ImproveTonerFixingRadioButtonContent",
            static_cast<int>(ImprovePrintOutputEnum::ImproveTonerFixing)},
           {"Auto", "UseDeviceSettingsRadioButtonContent",
            static_cast<int>(ImprovePrintOutputEnum::UseDeviceSettings)}},
          static_cast<int>(ImprovePrintOutputEnum::Off))
{}

Base::Model::BaseRadioButtonModel* ImprovePrintOutputViewModel::ResolveModel()
{
    return ContainerModel<Models::ImprovePrintOutputModel>();
}

void ImprovePrintOutputViewModel::SetButtonVisible(std::size_t button, bool isVisible)
{
    static const char* const names[] = {"IsOffRadioButtonVisible", "IsReducePaperCurlRadioButtonVisible",
                                        "IsImproveTonerFixingRadioButtonVisible",
                                        "IsUseDeviceSettingsRadioButtonVisible"};
    if (_visible[button] == isVisible) {
        return;
    }
    _visible[button] = isVisible;
    OnPropertyChanged(names[button]);
}

void ImprovePrintOutputViewModel::AfterInitProperty()
{
    const auto candidate =
        static_cast<ImprovePrintOutputEnum>(GetEnumToLocalizedOption(_model->SelectedOption));
    for (std::size_t i = 0; i < Buttons().size(); ++i) {
        auto option = _model->GetLocalizedOption(Buttons()[i].OptionName);
        SetContent(i, option ? QString::fromStdString(option->DisplayName()) : QString());
        SetButtonVisible(i, option.has_value());
    }
    CheckVisibleItem(candidate);
}

void ImprovePrintOutputViewModel::CheckVisibleItem(ImprovePrintOutputEnum candidate)
{
    using E = ImprovePrintOutputEnum;
    const std::pair<E, bool> order[] = {{E::UseDeviceSettings, _visible[3]},
                                        {E::Off, _visible[0]},
                                        {E::ImproveTonerFixing, _visible[2]},
                                        {E::ReducePaperCurl, _visible[1]}};
    for (const auto& [value, isVisible] : order) {
        if (value == candidate && isVisible) {
            SetCheckedValue(static_cast<int>(candidate));
            return;
        }
    }
    for (const auto& [value, isVisible] : order) {
        if (isVisible) {
            SetCheckedValue(static_cast<int>(value));
            return;
        }
    }
    SetCheckedValue(static_cast<int>(E::Off));
}

std::pair<QString, bool> ImprovePrintOutputViewModel::GetBindingPropertyFromTicketOption(
    const std::optional<Base::Model::LocalizedPrintTicketOption>& option)
{
    if (!option) {
        return {QString(), false};
    }
    auto copy = *option;
    return {QString::fromStdString(copy.DisplayName()), true};
}

Base::ViewModel::InformationFeatureOptionItem
ImprovePrintOutputViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseRadioButtonViewModel::GetInformationFeatureOptionItem(isEnable);
    item.DisplayText = Base::LoadString("Title", "ImprovePrintOutputSettingPage");
    return item;
}

// ------------------------------------------------------------ document position

DocumentPositionAdjustmentViewModel::DocumentPositionAdjustmentViewModel()
    : DetailRadioOptionGroupViewModel(
          {{"UnitMm", "MMRadioButtonContent", static_cast<int>(DocumentPositionAdjustmentUnitOptionEnum::MM)},
           {"UnitInch", "INCHRadioButtonContent",
            static_cast<int>(DocumentPositionAdjustmentUnitOptionEnum::INCH)}},
          static_cast<int>(DocumentPositionAdjustmentUnitOptionEnum::MM))
{}

Base::Model::BaseRadioButtonModel* DocumentPositionAdjustmentViewModel::ResolveModel()
{
    return ContainerModel<Models::DocumentPositionAdjustment>();
}

Base::ViewModel::InformationFeatureOptionItem
DocumentPositionAdjustmentViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseRadioButtonViewModel::GetInformationFeatureOptionItem(isEnable);
    item.DisplayText = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "DocumentPositionAdjustment", "DocumentPositionAdjustment",
        Models::PrintTicket::GetInstance().IsInkModel());
    auto* x = ContainerModel<Models::DocumentPositionAdjustmentX>();
    auto* y = ContainerModel<Models::DocumentPositionAdjustmentY>();
    if (x != nullptr && y != nullptr) {
        item.IsVisible = x->IsShowInformationArea() || y->IsShowInformationArea();
    }
    return item;
}

// --------------------------------------------------------------- offset unit

DuplexBookletOffsetUnitViewModel::DuplexBookletOffsetUnitViewModel()
    : DetailRadioOptionGroupViewModel(
          {{Mm, "MMRadioButtonContent", static_cast<int>(DuplexBookletOffsetUnitOptionEnum::MM)},
           {Inch, "INCHRadioButtonContent", static_cast<int>(DuplexBookletOffsetUnitOptionEnum::INCH)}},
          static_cast<int>(DuplexBookletOffsetUnitOptionEnum::MM))
{}

Base::Model::BaseRadioButtonModel* DuplexBookletOffsetUnitViewModel::ResolveModel()
{
    return ContainerModel<Models::DuplexBookletOffsetUnit>();
}

void DuplexBookletOffsetUnitViewModel::AfterInitProperty()
{
    RadioOptionGroupViewModel::AfterInitProperty();
    if (auto* record = DuplexBookletDetailRecord::Current()) {
        record->DuplexBookletOffsetUnitOption = _model->SelectedOption->SrcOption();
    }
}

std::shared_ptr<Platform::Printing::PrintTicketOption>
DuplexBookletOffsetUnitViewModel::DuplexBookletOffsetUnitOption()
{
    auto* record = DuplexBookletDetailRecord::Current();
    return record != nullptr ? record->DuplexBookletOffsetUnitOption : nullptr;
}

} // namespace Lumetra::ViewModels
