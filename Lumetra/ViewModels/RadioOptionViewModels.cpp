/*
 * Fills and refreshes groups of radio buttons from the print option models behind them. A concrete
 * group supplies, through Buttons(), a fixed table that pairs option names with content properties
 * and enum values, and the shared base uses it to turn the model's selected option into the
 * checked value and its localized options into button texts. SetInitProperty runs the whole fill,
 * whereas ChangeOptionNoticeFromModel refreshes just the checked value and leaves the texts as the
 * last fill set them. Texts are stored by position in the table, so its order has to stay fixed
 * while a group lives.
 */
#include "Lumetra/ViewModels/RadioOptionViewModels.h"

#include <exception>
#include <map>
#include <stdexcept>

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

// Looks a model up by its type. Callers test the result for null before using it.
template <class M> M* ContainerModel()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

} // namespace

// ------------------------------------------------------------------ the groups

RadioOptionGroupViewModel::RadioOptionGroupViewModel() = default;

RadioOptionGroupViewModel::~RadioOptionGroupViewModel() = default;

// The second bound in the loop matters before the first fill: _contents is still empty then, so
// the search ends at once and a null text comes back instead of a read past the end.
QString RadioOptionGroupViewModel::ContentOf(const std::string& optionName) const
{
    const auto& buttons = Buttons();
    for (std::size_t i = 0; i < buttons.size() && i < _contents.size(); ++i) {
        if (buttons[i].OptionName == optionName) {
            return _contents[i];
        }
    }
    return {};
}

// `button` is a position in Buttons() and must be below its size, because it indexes both the
// texts and the table unchecked.
void RadioOptionGroupViewModel::SetContent(std::size_t button, const QString& content)
{
    // Grows the texts on the first call; later calls find the size already right, as the table is
    // fixed.
    _contents.resize(Buttons().size());
    // A null text (no such option) and an empty one differ for the page.
    if (_contents[button] == content && _contents[button].isNull() == content.isNull()) {
        return;
    }
    // Stored before the notification, so that a listener reading the property back gets the new
    // text.
    _contents[button] = content;
    OnPropertyChanged(Buttons()[button].ContentProperty);
}

// An unchanged value raises nothing. If a group starts at PORTRAIT (0) and the ticket also selects
// "Portrait", the first fill passes without a CheckedOptionEnum notification.
void RadioOptionGroupViewModel::SetCheckedValue(int value)
{
    if (_checkedValue == value) {
        return;
    }
    _checkedValue = value;
    OnPropertyChanged("CheckedOptionEnum");
}

// Matching is by exact option name, and emplace keeps the first entry if a name occurs twice. The
// two callers of the base treat the exception differently: ChangeOptionNoticeFromModel logs it,
// while AfterInitProperty lets it travel on to whoever called SetInitProperty.
int RadioOptionGroupViewModel::GetEnumToLocalizedOption(
    const std::optional<Base::Model::LocalizedPrintTicketOption>& option) const
{
    std::map<std::string, int> table;
    for (const auto& button : Buttons()) {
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

// Without a model each button gets a null text, the same state as an option the model does not
// offer.
void RadioOptionGroupViewModel::FillContents()
{
    const auto& buttons = Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto option = m_model != nullptr ? m_model->GetLocalizedOption(buttons[i].OptionName) : std::nullopt;
        SetContent(i, option ? QString::fromStdString(option->DisplayName()) : QString());
    }
}

// Compares the header with the display texts from the last fill, not with option names, so before
// that fill nothing matches. Null texts are skipped because they would convert to an empty string
// and match an empty header.
bool RadioOptionGroupViewModel::IsApplicableViewModelFromHeader(const std::string& header)
{
    if (m_model == nullptr || !m_model->SupportFeature) {
        return false;
    }
    for (const QString& content : _contents) {
        if (!content.isNull() && content.toStdString() == header) {
            return true;
        }
    }
    return false;
}

// The check on the model here is what lets AfterInitProperty and its overrides use m_model without
// testing it again.
void RadioOptionGroupViewModel::SetInitProperty()
{
    BaseRadioButtonViewModel::SetInitProperty();
    if (m_model == nullptr || !m_model->SupportFeature) {
        return;
    }
    AfterInitProperty();
}

// The lookup comes first: if it throws, neither the checked value nor the texts have been changed.
void RadioOptionGroupViewModel::AfterInitProperty()
{
    SetCheckedValue(GetEnumToLocalizedOption(m_model->SelectedOption));
    FillContents();
}

void RadioOptionGroupViewModel::ChangeOptionNoticeFromModel()
{
    BaseRadioButtonViewModel::ChangeOptionNoticeFromModel();
    if (m_model == nullptr) {
        return;
    }
    try {
        SetCheckedValue(GetEnumToLocalizedOption(m_model->SelectedOption));
    } catch (const std::exception& error) {
        // An option the group has no button for leaves the checked button as it was.
        Base::LogUi(std::string(LogClassName()) + ".ChangeOptionNoticeFromModel", error.what());
    }
}

// ------------------------------------------------------------------ orientation

OrientationViewModel::OrientationViewModel()
{
    InitCheckedValue(static_cast<int>(OrientationOptionEnum::PORTRAIT));
}

const std::vector<RadioButtonEntry>& OrientationViewModel::Buttons() const
{
    // Built once and shared by the instances, so the returned reference stays valid after the
    // call.
    static const std::vector<RadioButtonEntry> buttons = {
        {"Portrait", "PortraitRadioButtonContent", static_cast<int>(OrientationOptionEnum::PORTRAIT)},
        {"Landscape", "LandscapeRadioButtonContent", static_cast<int>(OrientationOptionEnum::LANDSCAPE)}};
    return buttons;
}

// ------------------------------------------------------------------ quiet mode

QuietModeViewModel::QuietModeViewModel()
{
    // The values of this enum start at 2, so a button's value is not its position: "Auto" sits at
    // position 1 and has value 3.
    InitCheckedValue(static_cast<int>(QuietModeEnum::USEDEVICESETTINGS));
}

const std::vector<RadioButtonEntry>& QuietModeViewModel::Buttons() const
{
    static const std::vector<RadioButtonEntry> buttons = {
        {"On", "OnRadioButtonContent", static_cast<int>(QuietModeEnum::ON)},
        {"Auto", "UseDeviceSettingsRadioButtonContent", static_cast<int>(QuietModeEnum::USEDEVICESETTINGS)}};
    return buttons;
}

// Keeps what the base put in the item and replaces just the text with the localized page title.
Base::ViewModel::InformationFeatureOptionItem
QuietModeViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseRadioButtonViewModel::GetInformationFeatureOptionItem(isEnable);
    item.DisplayText = Tasks::Shared::Localization::GetInstance().LoadString("Title", "QuietModeSettingPage");
    return item;
}

// ------------------------------------------------------- improve print output

ImprovePrintOutputViewModel::ImprovePrintOutputViewModel()
{
    InitCheckedValue(static_cast<int>(ImprovePrintOutputEnum::Off));
}

const std::vector<RadioButtonEntry>& ImprovePrintOutputViewModel::Buttons() const
{
    using E = ImprovePrintOutputEnum;
    // The order is shared with _visible, the names in SetButtonVisible and the indexes in
    // CheckVisibleItem, so a reordered or added row means changing those as well.
    static const std::vector<RadioButtonEntry> buttons = {
        {"Off", "OffRadioButtonContent", static_cast<int>(E::Off)},
        {"ReducePaperCurl", "ReducePaperCurlRadioButtonContent", static_cast<int>(E::ReducePaperCurl)},
        {"ImproveTonerFixing", "ImproveTonerFixingRadioButtonContent",
         static_cast<int>(E::ImproveTonerFixing)},
        {"Auto", "UseDeviceSettingsRadioButtonContent", static_cast<int>(E::UseDeviceSettings)}};
    return buttons;
}

// `button` must be 0 to 3. The property name is picked by the same index as the flag, and a flag
// that does not change raises nothing.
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

// Replaces the base's fill instead of extending it, since the checked button here also depends on
// which buttons show. The selected option is read first but applied last, once the loop has
// brought _visible up to date.
void ImprovePrintOutputViewModel::AfterInitProperty()
{
    const auto candidate =
        static_cast<ImprovePrintOutputEnum>(GetEnumToLocalizedOption(m_model->SelectedOption));
    const auto& buttons = Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto option = m_model->GetLocalizedOption(buttons[i].OptionName);
        SetContent(i, option ? QString::fromStdString(option->DisplayName()) : QString());
        SetButtonVisible(i, option.has_value());
    }
    CheckVisibleItem(candidate);
}

// With "ReducePaperCurl" selected (value 1) but only Off and ImproveTonerFixing shown, the first
// loop finds no match and the second stops at Off, giving 0.
void ImprovePrintOutputViewModel::CheckVisibleItem(ImprovePrintOutputEnum candidate)
{
    using E = ImprovePrintOutputEnum;
    // The flags are copied in order of preference, which differs from the button order, hence the
    // indexes 3, 0, 2, 1.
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
    // Reached when no button shows at all; the value is then Off although its button is hidden.
    SetCheckedValue(static_cast<int>(E::Off));
}

std::pair<QString, bool> ImprovePrintOutputViewModel::GetBindingPropertyFromTicketOption(
    const std::optional<Base::Model::LocalizedPrintTicketOption>& option)
{
    if (!option) {
        return {QString(), false};
    }
    // DisplayName is called on a local copy, so the caller's option is left alone.
    auto copy = *option;
    return {QString::fromStdString(copy.DisplayName()), true};
}

Base::ViewModel::InformationFeatureOptionItem
ImprovePrintOutputViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseRadioButtonViewModel::GetInformationFeatureOptionItem(isEnable);
    item.DisplayText =
        Tasks::Shared::Localization::GetInstance().LoadString("Title", "ImprovePrintOutputSettingPage");
    return item;
}

// ------------------------------------------------------------ document position

DocumentPositionAdjustmentViewModel::DocumentPositionAdjustmentViewModel()
{
    InitCheckedValue(static_cast<int>(DocumentPositionAdjustmentUnitOptionEnum::MM));
}

const std::vector<RadioButtonEntry>& DocumentPositionAdjustmentViewModel::Buttons() const
{
    using E = DocumentPositionAdjustmentUnitOptionEnum;
    static const std::vector<RadioButtonEntry> buttons = {
        {"UnitMm", "MMRadioButtonContent", static_cast<int>(E::MM)},
        {"UnitInch", "INCHRadioButtonContent", static_cast<int>(E::INCH)}};
    return buttons;
}

// The base decides the visibility first. It is overridden only when both offset models are found;
// if either is missing, the base's answer stands.
Base::ViewModel::InformationFeatureOptionItem
DocumentPositionAdjustmentViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseRadioButtonViewModel::GetInformationFeatureOptionItem(isEnable);
    // The wording can depend on the model type, so the ink flag is passed along with the key.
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
{
    InitCheckedValue(static_cast<int>(DuplexBookletOffsetUnitOptionEnum::MM));
}

const std::vector<RadioButtonEntry>& DuplexBookletOffsetUnitViewModel::Buttons() const
{
    using E = DuplexBookletOffsetUnitOptionEnum;
    static const std::vector<RadioButtonEntry> buttons = {
        {"UnitMm", "MMRadioButtonContent", static_cast<int>(E::MM)},
        {"UnitInch", "INCHRadioButtonContent", static_cast<int>(E::INCH)}};
    return buttons;
}

void DuplexBookletOffsetUnitViewModel::AfterInitProperty()
{
    // Has to run first: it throws when no option is selected, so SelectedOption is known to hold a
    // value when it is dereferenced below.
    RadioOptionGroupViewModel::AfterInitProperty();
    if (auto* record = DuplexBookletDetailRecord::Current()) {
        record->DuplexBookletOffsetUnitOption = m_model->SelectedOption->SrcOption();
    }
}

// Static, so it reads the shared record and needs no view model instance. The result is null
// without a current record or while no option has been stored in it.
std::shared_ptr<Platform::Printing::PrintTicketOption>
DuplexBookletOffsetUnitViewModel::DuplexBookletOffsetUnitOption()
{
    auto* record = DuplexBookletDetailRecord::Current();
    return record != nullptr ? record->DuplexBookletOffsetUnitOption : nullptr;
}

} // namespace Lumetra::ViewModels
