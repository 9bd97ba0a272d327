/*
 * Holds what the value-entry view models share: access to the model through EntryModel(), matching
 * by feature or header, and the messages to other parts of the user interface. A derived class
 * supplies the model and builds the information and print-profile items; the Send... functions
 * fetch those items and pass them to the Messenger. Validity reports take one of two routes, the
 * Messenger or an event, depending on the page the feature belongs to. Without a model the
 * functions do nothing or return an empty or false result.
 */
#include "Lumetra/ViewModels/BaseValueEntryViewModel.h"

#include <exception>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/NumberEntryText.h"
#include "Lumetra/Models/ParameterEntryModel.h"

namespace Lumetra::Base::ViewModel {

BaseValueEntryViewModel::BaseValueEntryViewModel(QObject* parent) : BaseViewModel(parent) {}

BaseValueEntryViewModel::~BaseValueEntryViewModel() = default;

void BaseValueEntryViewModel::NoticeAllFeatureModelSet()
{
    // A standard exception from one model is logged and goes no further, so the caller can carry
    // on with the other view models.
    try {
        if (auto* model = EntryModel()) {
            model->SetDependFunc();
        }
    } catch (const std::exception& error) {
        LogUi(std::string(LogClassName()) + ".NoticeAllFeatureModelSet",
              "ParamName:" + ParamName() + ", exception:" + error.what());
    }
}

bool BaseValueEntryViewModel::IsApplicableViewModel(const std::string& featureName) const
{
    try {
        const auto* model = EntryModel();
        return model != nullptr && model->IsApplicableFeature(featureName);
    } catch (const std::exception& error) {
        LogUi(std::string(LogClassName()) + ".IsApplicableViewModel", error.what());
        // A failed check counts as "not applicable", the same answer as for a missing model.
        return false;
    }
}

std::string BaseValueEntryViewModel::ParamName() const
{
    auto* model = EntryModel();
    return model != nullptr ? model->GetParamName() : std::string();
}

void BaseValueEntryViewModel::SetModelByProfile(const std::any& option)
{
    if (auto* model = EntryModel()) {
        model->SetOption(option);
    }
}

bool BaseValueEntryViewModel::HeaderMatches(const std::string& header) const
{
    const auto* model = EntryModel();
    // Compares the displayed header text exactly, including case, so it can match only after the
    // header has been set. An unsupported feature never matches.
    return model != nullptr && model->SupportFeature && _header.toStdString() == header;
}

bool BaseValueEntryViewModel::SupportedOrHidden()
{
    const auto* model = EntryModel();
    if (model == nullptr || !model->SupportFeature) {
        SetIsVisible(false);
        SetIsEnable(false);
        return false;
    }
    return true;
}

void BaseValueEntryViewModel::OKButtonEnableChangeNotice(const Models::DisableOKApplyButton& message)
{
    // A feature on a detail setting page raises the event for its listeners instead of sending the
    // message through the Messenger.
    if (!IsDetailSettingPageFeature()) {
        Models::Messenger::GetInstance().Send(message);
    } else {
        OKButtonEnableChangeFromViewModel.Raise(this, message);
    }
}

void BaseValueEntryViewModel::ReportValidity(bool isError)
{
    // The first argument means "valid", hence the negation. The second tells whether the entry is
    // in use at all, which is why callers report again after a change of the enabled state, even
    // with the same error flag.
    OKButtonEnableChangeNotice(
        Models::DisableOKApplyButton(!isError, EffectiveIsEnable() && _isVisible, ParamName(), this));
}

void BaseValueEntryViewModel::SendInformationAreaUpdate(std::optional<bool> isEnable)
{
    // The item comes from the derived class's override, so the same sending code serves text and
    // number entries.
    const auto item = GetInformationFeatureOptionItem(isEnable);
    Models::Messenger::GetInstance().Send(Models::InformationAreaFeatureOptionUpdate{
        item.FeatureNodeName, item.OptionNodeName, item.DisplayText, item.IsVisible});
}

void BaseValueEntryViewModel::SendPrintProfileUpdate()
{
    const auto item = GetPrintProfileFeatureOptionItem();
    Models::Messenger::GetInstance().Send(
        Models::PrintProfileFeatureOptionUpdate{item.FeatureNodeName, item.OptionNodeName, item.DisplayText});
}

InformationFeatureOptionItem BaseValueEntryViewModel::NumberInformationItem(double value, bool isShownAlways,
                                                                           std::optional<double> defaultValue) const
{
    InformationFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    item.OptionNodeName = value;
    item.DisplayText = Model::FormatPlain(value);
    // With a default of 100, a value of 100 is hidden and 120 is shown. Without a default the item
    // appears only if it is always shown. The comparison is exact, with no tolerance.
    item.IsVisible = isShownAlways || (defaultValue && value != *defaultValue);
    return item;
}

PrintProfileFeatureOptionItem BaseValueEntryViewModel::NumberProfileItem(double value) const
{
    PrintProfileFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    item.OptionNodeName = value;
    item.DisplayText = Model::FormatPlain(value);
    return item;
}

// Fills each "%s" in turn: "%s to %s" with "1" and "9" gives "1 to 9". Surplus values are ignored,
// and surplus markers stay in the text.
std::string FillPlaceholders(std::string text, const std::vector<std::string>& values)
{
    for (const std::string& value : values) {
        // The search starts from the beginning each time, so a value must not itself contain "%s",
        // or the next value would land inside it.
        const auto at = text.find("%s");
        if (at == std::string::npos) {
            break;
        }
        text.replace(at, 2, value);
    }
    return text;
}

}  // namespace Lumetra::Base::ViewModel
