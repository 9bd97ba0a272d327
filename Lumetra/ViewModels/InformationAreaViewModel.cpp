/*
 * Fills the information area from the window's control view models and then keeps it in step with
 * bus messages. NoticeOnNavigatedTo stores the controls, builds one group per table entry, passes
 * the choices it finds to the picture and only then registers the three message handlers. After
 * that an option message updates a group line and, for features of the picture, replaces the
 * layers, while page moves and validity messages decide whether the add-profile button shows and
 * can be pressed. The button's command starts AddProfileAsync, which checks the profile limit,
 * asks through a dialog and stores the confirmed profile.
 */
#include "Lumetra/ViewModels/InformationAreaViewModel.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

// Shared by the three log calls of the fill, so a failed line, a failed picture feature and a
// failed fill appear under the same point.
constexpr const char* kFillPoint = "InformationAreaViewModel.NoticeOnNavigatedTo";

std::string LoadText(const char* map, const char* key)
{
    return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
}

// Upcasts the pointers into the list type QML reads. Only pointers are copied, so the list owns
// nothing and goes stale once an element is deleted.
template <class T> QList<QObject*> ObjectList(const std::vector<T*>& items)
{
    return QList<QObject*>(items.begin(), items.end());
}

} // namespace

const std::vector<std::string> InformationAreaViewModel::s_addProfileButtonPages = {
    "BasicSettingPage",  "LayoutSettingPage",        "InputOutputBinSettingPage", "AdvancedSettingPage",
    "OtherSettingPage",  "PrintProfilesSettingPage", "",                          "FirstShowTab"};

// The group table is a vector of pairs because its order is the display order, which a map would
// sort away. The header table names, per group, the feature whose view model supplies the heading.
// That need not be the group's first feature: Reversal lists PageMirrorImage first but takes its
// heading from PageReverseImage. OtherSetting has no entry, as GroupHeader treats it separately.
InformationAreaViewModel::InformationAreaViewModel()
    : _informationAreaGroupDic{
          {"MediaSize", {"PageMediaSize", "PageBorderless"}},
          {"Copies", {"JobCopiesAllDocuments", "DocumentCollate", "JobPageOrder"}},
          {"MediaType", {"PageMediaType"}},
          {"OutputQuality", {"PageOutputQuality"}},
          {"DuplexBooklet", {"JobDuplexBooklet", "JobDuplexBookletBindType"}},
          {"ColorMono", {"PageOutputColor"}},
          {"DocumentType", {"JobDocumentType"}},
          {"MultiplePage",
           {"JobNUpAllDocumentsContiguously", "PagePoster", "JobNUpPresentationDirection", "PageBorderLine",
            "PagePrintCutOutLine"}},
          {"Scaling", {"PageScaling", "PageFitMediaSize", "PageScalingScale"}},
          {"Reversal", {"PageMirrorImage", "PageReverseImage"}},
          {"InputSource", {"JobInputBin"}},
          {"OutputSource", {"JobOutputBin", "JobStapleAllDocuments", "JobBindAllDocuments"}},
          {"Watermark", {"PageWatermark"}},
          {"HeaderFooter", {"PageHeaderFooter"}},
          {"SecurePrint", {"JobPasscode"}},
          {"OtherSetting",
           {"JobTonerSaveMode", "JobBiDirectional", "PageReduceUnevenLinesStandardSize",
            "PageReduceUnevenLinesLargeSize", "PageReduceUnevenLinesOtherSize", "PageReduceSmudge",
            "PageDensityAdjustment", "JobQuietMode", "PageDocumentPositionAdjustmentUnit",
            "JobImprovePrintOutput"}},
      },
      _informationAreaHeaderDic{
          {"MediaSize", "PageMediaSize"},
          {"Copies", "JobCopiesAllDocuments"},
          {"MediaType", "PageMediaType"},
          {"OutputQuality", "PageOutputQuality"},
          {"DuplexBooklet", "JobDuplexBooklet"},
          {"ColorMono", "PageOutputColor"},
          {"DocumentType", "JobDocumentType"},
          {"MultiplePage", "JobNUpAllDocumentsContiguously"},
          {"Scaling", "PageScaling"},
          {"Reversal", "PageReverseImage"},
          {"InputSource", "JobInputBin"},
          {"OutputSource", "JobOutputBin"},
          {"Watermark", "PageWatermark"},
          {"HeaderFooter", "PageHeaderFooter"},
          {"SecurePrint", "JobPasscode"},
      }
{
}

InformationAreaViewModel::~InformationAreaViewModel() = default;

// Asks the controls in the order they were handed over, so the first match wins when several
// answer for a feature. Returns null when none does, and also before NoticeOnNavigatedTo has
// stored the list.
Base::ViewModel::IViewModel* InformationAreaViewModel::FindApplicable(const std::string& featureName) const
{
    const auto found = std::find_if(
        _controlInterfaces.begin(), _controlInterfaces.end(),
        [&](const Base::ViewModel::IViewModel* viewModel) {
            // The list may hold null entries, which are passed over here.
            return viewModel != nullptr && viewModel->IsApplicableViewModel(featureName);
        });
    return found == _controlInterfaces.end() ? nullptr : *found;
}

InformationFeatureOptionItem* InformationAreaViewModel::GetInformationFeatureOptionItem(const std::string& featureName)
{
    auto* viewModel = FindApplicable(featureName);
    if (viewModel == nullptr) {
        return nullptr;
    }
    auto record = viewModel->GetInformationFeatureOptionItem();
    // The line is created without a parent; the group that receives it becomes its owner. Another
    // caller has to take care of the object itself.
    return new InformationFeatureOptionItem(std::move(record.FeatureNodeName), std::move(record.OptionNodeName),
                                            std::move(record.DisplayText), record.IsVisible);
}

std::string InformationAreaViewModel::GroupHeader(const std::string& groupName) const
{
    // This group mixes unrelated features, so no single view model could name it and the heading
    // comes from the localized texts.
    if (groupName == "OtherSetting") {
        return LoadText("Title", "OtherSettingPage");
    }
    const auto keyword = _informationAreaHeaderDic.find(groupName);
    if (keyword == _informationAreaHeaderDic.end()) {
        return {};
    }
    // The cast gives null both when no control answers for the feature and when the one found
    // offers no heading; either way the group gets an empty heading instead of failing.
    auto* source = dynamic_cast<Base::ViewModel::IInformationHeaderSourceViewModel*>(FindApplicable(keyword->second));
    return source != nullptr ? source->GetInformationHeader() : std::string();
}

void InformationAreaViewModel::NoticeOnNavigatedTo(const std::vector<Base::ViewModel::IViewModel*>& controls)
{
    try {
        // Must come before the loops, since GroupHeader and the feature lookups search this stored
        // list and not the parameter.
        _controlInterfaces = controls;
        std::vector<InformationAreaItem*> items;
        for (const auto& [groupName, features] : _informationAreaGroupDic) {
            const std::string header = GroupHeader(groupName);
            std::vector<InformationFeatureOptionItem*> lines;
            for (const auto& feature : features) {
                // Caught per feature, so a control that throws costs the group that one line and
                // the remaining features are still read.
                try {
                    if (auto* line = GetInformationFeatureOptionItem(feature)) {
                        lines.push_back(line);
                        // The picture gets the name and option recorded in the line, which come
                        // from the view model's answer rather than from the table.
                        _informationAreaIcon.UpdateFeatureOption(line->FeatureNodeName(), line->OptionNodeName());
                    }
                } catch (const std::exception& error) {
                    Base::LogUi(kFillPoint, std::string("exception:") + error.what());
                }
            }
            // A group without lines counts as hidden, because any_of is false for an empty range.
            // It is still added, so there is an item for every table entry. The check has to
            // precede the move of the lines below.
            const bool visible = std::any_of(lines.begin(), lines.end(),
                                             [](const InformationFeatureOptionItem* line) { return line->IsVisible(); });
            items.push_back(new InformationAreaItem(groupName, std::move(lines), header, visible, this));
        }
        // The features of the picture that no group lists (the orientation).
        for (const auto& feature : _informationAreaIcon.GetIconSourceFeatureList()) {
            // Skips what the picture already has in its dictionary, so the values passed on by the
            // group loop are not fetched again.
            if (_informationAreaIcon.IsInFeatureOptionDictionary(feature)) {
                continue;
            }
            try {
                if (auto* viewModel = FindApplicable(feature)) {
                    const auto record = viewModel->GetInformationFeatureOptionItem();
                    _informationAreaIcon.UpdateFeatureOption(record.FeatureNodeName, record.OptionNodeName);
                }
            } catch (const std::exception& error) {
                Base::LogUi(kFillPoint, std::string("exception:") + error.what());
            }
        }
        // Published only when all groups are complete; a reader of the property never sees a
        // half-filled list.
        m_informationAreaItems = std::move(items);
        OnPropertyChanged("InformationAreaItems");
        // Has to follow both loops, as the layers are worked out from the options collected there.
        SetIconImages(_informationAreaIcon.GetIconSources());

        auto& bus = Models::Messenger::GetInstance();
        // Registration comes after the items and layers are in place, so that a message handled
        // from here on finds the groups it has to update.
        bus.Register<Models::MovePageItem>(
            this, [this](const Models::MovePageItem& message) { MovePageMessageHandler(message); });
        SetAddProfileButtonIsVisible(true);
        bus.Register<Models::InformationAreaFeatureOptionUpdate>(
            this, [this](const Models::InformationAreaFeatureOptionUpdate& message) {
                ItemChangedMessageHandler(message);
            });
        bus.Register<Models::InformationAreaProfileButton>(
            this, [this](const Models::InformationAreaProfileButton& message) { ApplyButtonMessageHandler(message); });
    } catch (const std::exception& error) {
        Base::LogUi(kFillPoint, error.what());
    }
    // Runs even when the fill failed above. It starts with an empty set of invalid inputs, which
    // matches the enabled button set next.
    _invalidInputs.emplace();
    SetAddProfileButtonIsEnabled(true);
}

void InformationAreaViewModel::SetIconImages(const std::vector<std::string>& sources)
{
    // The old layers are set aside, the new list is built and announced, and only then are the old
    // ones scheduled for deletion. Deleting them first would leave the view with dangling objects.
    auto old = std::move(m_informationAreaIconImages);
    m_informationAreaIconImages.clear();
    for (const auto& source : sources) {
        m_informationAreaIconImages.push_back(new InformationAreaImage(source, this));
    }
    OnPropertyChanged("InformationAreaIconImages");
    // QML may still hold the old layers until its bindings have run.
    for (auto* image : old) {
        image->deleteLater();
    }
}

void InformationAreaViewModel::MovePageMessageHandler(const Models::MovePageItem& message)
{
    const bool visible = std::find(s_addProfileButtonPages.begin(), s_addProfileButtonPages.end(),
                                   message.PageName) != s_addProfileButtonPages.end();
    SetAddProfileButtonIsVisible(visible);
    if (visible) {
        // The enabled state is worked out again only when the button shows; on other pages it
        // keeps its last value. With no set yet, or an empty one, the button is enabled; one
        // remaining invalid feature disables it.
        SetAddProfileButtonIsEnabled(!_invalidInputs || _invalidInputs->empty());
    }
}

void InformationAreaViewModel::ItemChangedMessageHandler(const Models::InformationAreaFeatureOptionUpdate& message)
{
    // Stops at the first group with a line for the feature. A feature without a line, such as one
    // no control answered for during the fill, changes no group.
    const auto item = std::find_if(m_informationAreaItems.begin(), m_informationAreaItems.end(),
                                   [&](const InformationAreaItem* group) {
                                       return group->IsGroupItem(message.FeatureNodeName);
                                   });
    if (item != m_informationAreaItems.end()) {
        (*item)->UpdateItem(message);
    }
    // Checked independently of the search above, because the picture also depends on features that
    // belong to no group.
    if (_informationAreaIcon.IsIconSourceFeature(message.FeatureNodeName)) {
        // A value the picture cannot use keeps the picture as it was; the sender
        // of the message is not stopped by it.
        try {
            // UpdateIcon finishes before SetIconImages begins, so when it throws the current
            // layers have not been touched.
            SetIconImages(_informationAreaIcon.UpdateIcon(message.FeatureNodeName, message.OptionNodeName));
        } catch (const std::exception& error) {
            Base::LogUi("InformationAreaViewModel.ItemChangedMessageHandler",
                        std::string("exception:") + error.what());
        }
    }
}

// Tracks invalid inputs by feature name, and the button is enabled only while none is left. If A
// and B report invalid, a valid message from A leaves B in the map and the button stays disabled;
// the one from B empties the map and enables it.
void InformationAreaViewModel::ApplyButtonMessageHandler(const Models::InformationAreaProfileButton& message)
{
    if (!_invalidInputs) {
        _invalidInputs.emplace();
    }
    if (!message.IsEnable) {
        // Only the key matters; the stored flag is not read. A repeated report for the same
        // feature adds no second entry, so a single valid message is enough to clear it.
        _invalidInputs->emplace(message.FeatureNodeName, true);
        SetAddProfileButtonIsEnabled(false);
        return;
    }
    // Erasing a name that was never reported does nothing, so valid messages may come unasked.
    _invalidInputs->erase(message.FeatureNodeName);
    SetAddProfileButtonIsEnabled(_invalidInputs->empty());
}

Base::Task<> InformationAreaViewModel::AddProfileAsync()
{
    static constexpr const char* point = "InformationAreaViewModel.AddProfileAsync";
    Base::LogUi(point, "start");
    auto* profiles = Models::ServiceLocator::Instance().GetService<Models::PrintProfiles>();
    // With 19 profiles one more may be added; with 20 the warning is shown instead. Without the
    // profile service the limit is not checked and the dialog opens.
    if (profiles != nullptr && profiles->GetUserProfileNum() >= MaxUserProfiles) {
        // The warning is started but not awaited, so this task ends without waiting for the user
        // to close it.
        Base::Forget(ShowAddWarningDialog(), point);
        Base::LogUi(point, "warning");
        co_return;
    }
    auto result = Base::ContentDialogResult::None;
    try {
        auto* dialogs = SettingsWindowServices::Process().Dialogs;
        if (dialogs == nullptr) {
            // Caught just below, so a missing dialog service is logged and ends like a dialog that
            // was not confirmed.
            throw std::runtime_error("the window has no dialog service");
        }
        result = co_await dialogs->ShowPrintProfileDialogAsync(Base::PrintProfileRoute::Add, 0);
    } catch (const std::exception& error) {
        Base::LogUi("Show warningContentDialog exception:", error.what());
        result = Base::ContentDialogResult::None;
    }
    if (result == Base::ContentDialogResult::Primary) {
        // The dialog left the confirmed title and picture in the profile
        // page's process-wide state.
        auto page = Models::ServiceLocator::Instance().CreateService<PrintProfilesSettingPageViewModel>();
        // The page is held in a local across the await, which keeps it in the coroutine frame
        // until the profile has been added.
        if (page) {
            co_await page->AddPrintProfileYaml(PrintProfilesSettingPageViewModel::TrimmedTitle(),
                                               PrintProfilesSettingPageViewModel::ProfileIconPath());
        }
    }
    Base::LogUi(point, "end");
}

Base::Task<> InformationAreaViewModel::ShowAddWarningDialog()
{
    auto* dialogs = SettingsWindowServices::Process().Dialogs;
    if (dialogs == nullptr) {
        co_return;
    }
    co_await dialogs->ShowUserDefinedWarningAsync(UserDefinedProfileAdd, std::string());
}

QList<QObject*> InformationAreaViewModel::InformationAreaItemList() const
{
    return ObjectList(m_informationAreaItems);
}

QList<QObject*> InformationAreaViewModel::InformationAreaIconImageList() const
{
    return ObjectList(m_informationAreaIconImages);
}

QString InformationAreaViewModel::AddEditProfileHelpMessage() const
{
    // The profile page's own help: what a profile keeps and what it does not.
    return QString::fromStdString(PrintProfilesSettingPageViewModel::GetAddEditProfileHelpMessage());
}

QString InformationAreaViewModel::AddProfileContent() const
{
    return QString::fromStdString(LoadText("InformationArea", "AddProfile"));
}

void InformationAreaViewModel::SetAddProfileButtonIsVisible(bool value)
{
    SetProperty(m_addProfileButtonIsVisible, value, "AddProfileButtonIsVisible");
}

void InformationAreaViewModel::SetAddProfileButtonIsEnabled(bool value)
{
    SetProperty(m_addProfileButtonIsEnabled, value, "AddProfileButtonIsEnabled");
}

Base::DelegateCommandBase* InformationAreaViewModel::AddProfileButtonClickCommand()
{
    if (m_addProfileButtonClickCommand == nullptr) {
        // Created on first use and kept, so the property, declared CONSTANT, returns the same
        // object on every read.
        m_addProfileButtonClickCommand = Base::DelegateCommand::FromAsyncHandler(
            [this]() -> Base::Task<> {
                // The handler only starts the work and then completes, so the command does not
                // wait for the dialog to close.
                Base::Forget(AddProfileAsync(), "InformationAreaViewModel.AddProfileAsync");
                co_return;
            },
            this);
    }
    return m_addProfileButtonClickCommand;
}

} // namespace Lumetra::ViewModels
