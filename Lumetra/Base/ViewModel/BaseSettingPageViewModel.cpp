/*
 * Carries out the buttons of a setting page and passes control events on to the control view
 * models in ControlInterfaces. Validity reports gather in NotValidValueFeatureList, which decides
 * whether OK is enabled and which controls OK and Save roll back before leaving. The buttons act
 * through lazily built commands that call virtual methods, so a derived page can replace each
 * action. Leaving a page ends in a MovePageItem message that names the page to show.
 */
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"

#include <algorithm>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/ViewModel/DefaultButtonRule.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/BaseSelectionModel.h"
#include "Lumetra/ViewModels/BaseNumberBoxViewModel.h"
#include "Lumetra/ViewModels/BasePasswordBoxViewModel.h"
#include "Lumetra/Models/Messenger.h"
#include "Platform/Text/TextEncoding.h"
#include "Tasks/Shared/LocalizationKeys.h"

namespace Lumetra::Base::ViewModel {

namespace {


// Looked up on every call with nothing cached, so a binding that reads again after TextsChanged
// gets whatever LoadString returns then.
QString Text(const Tasks::Shared::StringResourceId& id)
{
    return QString::fromStdString(LoadString(id.Map, id.Key));
}

}  // namespace

BaseSettingPageViewModel::BaseSettingPageViewModel(QObject* parent) : BaseViewModel(parent) {}

BaseSettingPageViewModel::~BaseSettingPageViewModel() = default;

ObservableVector<BreadCrumbItem>& BaseSettingPageViewModel::BreadCrumbItems()
{
    // Function-local static: built on the first call and shared by all page instances, so a change
    // made through one page shows in the others.
    static ObservableVector<BreadCrumbItem> items;
    return items;
}

QString BaseSettingPageViewModel::OKButtonText() const
{
    return Text(Tasks::Shared::LocalizationKeys::SettingsOk);
}

QString BaseSettingPageViewModel::CancelButtonText() const
{
    return Text(Tasks::Shared::LocalizationKeys::SettingsCancel);
}

QString BaseSettingPageViewModel::SaveButtonText() const
{
    return Text(Tasks::Shared::LocalizationKeys::SettingsSave);
}

QString BaseSettingPageViewModel::DefaultButtonText() const
{
    return Text(Tasks::Shared::LocalizationKeys::SettingsDefault);
}

void BaseSettingPageViewModel::SetOKButtonIsEnabled(const bool& value)
{
    // The string must match the Q_PROPERTY name exactly, because OnPropertyChanged finds the
    // NOTIFY signal by it. An unchanged value notifies nobody.
    SetProperty(_isOKButtonEnable, value, "OKButtonIsEnabled");
}

QString BaseSettingPageViewModel::BreadCrumbText(std::size_t index) const
{
    const auto& items = BreadCrumbItems();
    // A trail shorter than the asked position gives an empty text: with two items, index 2 yields
    // an empty QString instead of reading past the end.
    return index < items.size() ? QString::fromStdString(items[index].DisplayName) : QString();
}

// Creates the command on first use and stores it through the slot reference, so later calls return
// the same object, as the CONSTANT properties promise. The call through the member pointer is
// still virtual: a page that overrides OKButtonClick gets its own version run.
DelegateCommand* BaseSettingPageViewModel::LazyCommand(DelegateCommand*& slot,
                                                       void (BaseSettingPageViewModel::*method)())
{
    if (slot == nullptr) {
        slot = new DelegateCommand([this, method] { (this->*method)(); });
        // The page becomes the QObject parent and deletes the command with itself, so the captured
        // page pointer does not outlive the page.
        slot->setParent(this);
    }
    return slot;
}

DelegateCommand* BaseSettingPageViewModel::OKButtonClickCommand()
{
    return LazyCommand(_okButtonClickCommand, &BaseSettingPageViewModel::OKButtonClick);
}

DelegateCommand* BaseSettingPageViewModel::SaveButtonClickCommand()
{
    return LazyCommand(_saveButtonClickCommand, &BaseSettingPageViewModel::SaveButtonClick);
}

DelegateCommand* BaseSettingPageViewModel::CancelButtonClickCommand()
{
    return LazyCommand(_cancelButtonClickCommand, &BaseSettingPageViewModel::CancelButtonClick);
}

DelegateCommand* BaseSettingPageViewModel::DefaultButtonClickCommand()
{
    return LazyCommand(_defaultButtonClickCommand, &BaseSettingPageViewModel::DefaultButtonClick);
}

void BaseSettingPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    Base::LogUi("BaseSettingPageViewModel.MoveSettingPage", pageName);
    // False marks a move forward to a detail page; the moves back to GetBackPageName pass true.
    Models::Messenger::GetInstance().Send(Models::MovePageItem(pageName, false));
}

namespace {

bool OffersOption(Model::BaseSelectionModel& model, const std::optional<std::string>& name)
{
    return name && model.FindOption(*name).has_value();
}

// The default when the control's model offers its default option, else the
// option `fallback` picks (nothing when the model offers no option).
template <class Fallback>
void DefaultOrElse(Model::BaseSelectionModel* model, Fallback fallback)
{
    // An empty option list must stop here, since the fallbacks take front() or index 1 without
    // checking.
    if (model == nullptr || model->Options().empty()) {
        return;
    }
    if (OffersOption(*model, model->DefaultOption)) {
        model->SetDefaultOption();
    } else {
        model->SetOption(fallback(*model));
    }
}

}  // namespace

// Controls without IDefaultButtonRule simply get ChangeToDefault. For the others the kind picks
// the rule, and the colour and watermark kinds work on the option model directly, which may be
// null.
void BaseSettingPageViewModel::ChangeControlToDefault(IViewModel* control)
{
    auto* rule = dynamic_cast<IDefaultButtonRule*>(control);
    if (rule == nullptr) {
        control->ChangeToDefault();
        return;
    }
    Model::BaseSelectionModel* model = rule->GetDefaultButtonModel();
    const auto first = [](Model::BaseSelectionModel& m) { return std::any(m.Options().front()); };
    switch (rule->GetDefaultButtonKind()) {
    case DefaultButtonKind::MediaSize:
        // The layout flag wins when both flags are set. With neither set, Default leaves the paper
        // size as it is.
        if (IsLayoutSettingToDefault) {
            rule->SetBasicMediaSizeOption();
        } else if (MediaSizeOptionToDefault) {
            control->ChangeToDefault();
        }
        break;
    case DefaultButtonKind::HeaderFooterFontColor:
    case DefaultButtonKind::CustomWatermarkSettingsOther:
        DefaultOrElse(model, first);
        break;
    case DefaultButtonKind::HeaderFooterBackgroudColor: {
        const auto white = rule->GetWhiteName();
        // Order of preference: the model's default option, then the white option if it is named
        // and offered, then the first option.
        DefaultOrElse(model, [&](Model::BaseSelectionModel& m) {
            if (white) {
                if (auto option = m.FindOption(*white)) {
                    return std::any(*option);
                }
            }
            return std::any(m.Options().front());
        });
        break;
    }
    case DefaultButtonKind::CustomWatermarkSettingsFirst:
        // With one option (or none: nothing to choose) the first; with more the
        // default, else the second.
        if (model == nullptr || model->Options().empty()) {
            break;
        }
        if (model->Options().size() == 1) {
            model->SetOption(model->Options().front());
        } else {
            // Index 1 exists because sizes 0 and 1 were handled above. For options A, B, C whose
            // default is not offered, this picks B.
            DefaultOrElse(model, [](Model::BaseSelectionModel& m) { return std::any(m.Options()[1]); });
        }
        break;
    // Default leaves the preview text untouched.
    case DefaultButtonKind::WatermarkSettingPreviewText:
        break;
    }
}

std::vector<BaseUnitConvertNumberBoxViewModel*>
BaseSettingPageViewModel::GetDecimalNumberBoxViewModel(const std::string& featureName)
{
    // Instantiated here and not in the header, because the dynamic_cast inside ControlsOf needs
    // the complete box type, which the header only forward-declares.
    return ControlsForFeature<BaseUnitConvertNumberBoxViewModel>(featureName);
}

std::vector<BasePasswordBoxViewModel*> BaseSettingPageViewModel::GetPasswordBoxViewModel(const std::string& featureName)
{
    return ControlsForFeature<BasePasswordBoxViewModel>(featureName);
}

void BaseSettingPageViewModel::DefaultButtonClick()
{
    Base::LogUi("BaseSettingPageViewModel.DefaultButtonClick", "start");
    // Walks the live member vector, so a control's reset must not add or remove entries in
    // ControlInterfaces.
    for (IViewModel* control : ControlInterfaces) {
        ChangeControlToDefault(control);
    }
    Base::LogUi("BaseSettingPageViewModel.DefaultButtonClick", "end");
}

// Shared body of OK and Save. Invalid entries are rolled back first, then the detail controls take
// their current option as the new starting point, and the move back is sent last, so the page is
// settled before navigation begins.
void BaseSettingPageViewModel::AcceptAndGoBack(const char* logPoint)
{
    Base::LogUi(logPoint, "start");
    // A copy on purpose: a restored control may report itself valid, and ChangeOKButtonEnabled
    // would then erase from the member list in the middle of the loop.
    const auto invalid = NotValidValueFeatureList;
    for (const auto& record : invalid) {
        record.ChangeRegistedValue();
    }
    for (auto* detail : ControlsOf<IDetailSettingViewModel>()) {
        detail->SetInitOptionToCurrentOption();
    }
    Models::Messenger::GetInstance().Send(Models::MovePageItem(GetBackPageName(), true));
    Base::LogUi(logPoint, "end");
}

void BaseSettingPageViewModel::OKButtonClick()
{
    AcceptAndGoBack("BaseSettingPageViewModel.OKButtonClick");
}

void BaseSettingPageViewModel::SaveButtonClick()
{
    AcceptAndGoBack("BaseSettingPageViewModel.SaveButtonClick");
}

// Puts each detail control back to its starting option before moving back. Unlike OK and Save, it
// does not go through the invalid entries.
void BaseSettingPageViewModel::CancelButtonClick()
{
    Base::LogUi("BaseSettingPageViewModel.CancelButtonClick", "start");
    for (auto* detail : ControlsOf<IDetailSettingViewModel>()) {
        detail->SetOptionToInitOption();
    }
    Models::Messenger::GetInstance().Send(Models::MovePageItem(GetBackPageName(), true));
    Base::LogUi("BaseSettingPageViewModel.CancelButtonClick", "end");
}

void BaseSettingPageViewModel::BackButtonClick(const std::any& message)
{
    Base::LogUi("BaseSettingPageViewModel.BackButtonClick", "start");
    // The pointer form of any_cast gives null for another message type instead of throwing, so
    // foreign messages are ignored. The name check keeps a page from cancelling on a back click
    // meant for another page.
    if (const auto* item = std::any_cast<Models::BackButtonClickItem>(&message)) {
        if (item->PageName == GetCurrentPageName()) {
            CancelButtonClick();
        }
    }
    Base::LogUi("BaseSettingPageViewModel.BackButtonClick", "end");
}

// Keeps at most one entry per feature: the old one is dropped and the new one added only if
// invalid. If A and B are invalid and visible, OK stays disabled after A turns valid and is
// enabled once B does too.
void BaseSettingPageViewModel::ChangeOKButtonEnabled(const Models::DisableOKApplyButton& record)
{
    auto& list = NotValidValueFeatureList;
    const auto found = std::find_if(list.begin(), list.end(), [&](const Models::DisableOKApplyButton& entry) {
        return entry.FeatureName == record.FeatureName;
    });
    if (found != list.end()) {
        list.erase(found);
    }
    if (!record.IsValid) {
        list.push_back(record);
    }
    // An invalid entry with IsEnableVisible false stays in the list without blocking OK, and
    // AcceptAndGoBack still restores it.
    const bool blocked = std::any_of(list.begin(), list.end(), [](const Models::DisableOKApplyButton& entry) {
        return !entry.IsValid && entry.IsEnableVisible;
    });
    SetOKButtonIsEnabled(!blocked);
}

bool BaseSettingPageViewModel::CheckInvalidTextBeforeValueChanging(const std::string& text)
{
    // By code point, not by byte: the control characters C0, DEL and C1
    // (U+0080 to U+009F, two bytes in UTF-8); every other character,
    // letters beyond ASCII among them, passes.
    const std::u16string units = Platform::Text::Utf8ToUtf16(text);
    // Decoding first matters: U+00C0 is C3 80 in UTF-8, and a byte test would reject it for the
    // 80. Surrogate halves start at D800, outside both ranges. Tab and line breaks count as
    // control characters; an empty text gives false.
    return std::any_of(units.begin(), units.end(),
                       [](char16_t unit) { return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F); });
}

void BaseSettingPageViewModel::NoticeComboBoxkeyDown(VirtualKey key, const std::string& header)
{
    // Every combo box view model that answers for the header gets the key, not just the first.
    for (auto* target : ControlsOf<IComboBoxKeyTarget>()) {
        if (target->IsApplicableViewModelFromHeader(header)) {
            target->NoticeComboBoxKeyDown(key);
        }
    }
}

void BaseSettingPageViewModel::NoticeNumberBoxkeyDown(VirtualKey key, const std::string& header)
{
    for (auto* target : ControlsOf<INumberBoxKeyTarget>()) {
        if (target->IsApplicableViewModelFromHeader(header)) {
            target->NoticeNumberBoxKeyDown(key);
        }
    }
}

void BaseSettingPageViewModel::NoticeTextBoxkeyDown(VirtualKey key, IViewModel* viewModel)
{
    // The caller already knows the view model, so no header search is needed. Null, or a view
    // model that takes no text box keys, falls through without effect.
    if (auto* target = dynamic_cast<ITextBoxKeyTarget*>(viewModel)) {
        target->NoticeTextBoxKeyDown(key);
    }
}

// The key itself is dropped: the target learns only that one was pressed, so filtering keys is up
// to the caller.
void BaseSettingPageViewModel::NoticeCheckBoxkeyDown(VirtualKey, const std::string& content)
{
    for (auto* target : ControlsOf<ICheckBoxKeyTarget>()) {
        if (target->IsApplicableViewModelFromHeader(content)) {
            target->NoticeCheckBoxKeyDown();
        }
    }
}

void BaseSettingPageViewModel::NoticeRadioButtonkeyDown(VirtualKey key, const std::string& content)
{
    for (auto* target : ControlsOf<IRadioButtonKeyTarget>()) {
        if (target->IsApplicableViewModelFromHeader(content)) {
            // The content goes along so that the target can tell which button the key came from.
            target->NoticeRadioButtonKeyDown(key, content);
        }
    }
}

void BaseSettingPageViewModel::NoticeTextBoxTextChanging(const std::optional<std::string>& featureName,
                                                         const std::string& text)
{
    if (!featureName) {
        return;
    }
    for (IViewModel* control : ControlInterfaces) {
        if (control->IsApplicableViewModel(*featureName)) {
            // Only controls that follow each edit implement this interface; other controls of the
            // same feature are skipped.
            if (auto* target = dynamic_cast<ITextChangingTarget*>(control)) {
                target->NoticeValueChangingFromUI(text);
            }
        }
    }
}

void BaseSettingPageViewModel::NoticeTextBoxTextChanged(const std::optional<std::string>& featureName,
                                                        const std::any& value, const std::string& text)
{
    if (!featureName) {
        return;
    }
    for (IViewModel* control : ControlInterfaces) {
        if (control->IsApplicableViewModel(*featureName)) {
            // Part of IViewModel itself, so no cast is needed and all controls matching the
            // feature receive the value.
            control->NoticeValueChangedFromUI(value, text);
        }
    }
}

void BaseSettingPageViewModel::NoticeNumberBoxValueChanged(const std::optional<std::string>& featureName,
                                                           const std::any& value, const std::string& text)
{
    NoticeTextBoxTextChanged(featureName, value, text);
}

}  // namespace Lumetra::Base::ViewModel
