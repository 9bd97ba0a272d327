/*
 * Runs the watermark models without a window and lets a test press the list's buttons. Init hands
 * a model its recorder and queues its binding; Start runs the queue once the models have been
 * initialised, and Add and DeleteSelected then work on the selected entry. The models come from
 * the process-wide ServiceLocator, which the harness resets when it is made and when it goes, so
 * two harnesses cannot be alive side by side. A test opens its settings session and puts the
 * watermark file in place before it calls Start.
 */
#pragma once

// The watermark models over a settings session, each with a view model that
// records what its model shows (value, visibility, enabled state, selection),
// started as the settings window starts them: every model initialised, then
// bound to the models it depends on, then the edit page's list selecting its
// first entry.

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/IValueEntryViewModel.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/Models/WatermarkList.h"
#include "Lumetra/Models/WatermarkPreview.h"
#include "Lumetra/Models/WatermarkSettings.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::Testing {

// One class implements the three interfaces, so the same recorder fits each model that Start
// initialises. It keeps the last value it was told and no history; only the two notices are
// counted. The calls that come from the user's side do nothing here, because the tests call the
// models directly.
class RecordingViewModel final : public Base::ViewModel::IValueEntryViewModel,
                                 public Models::IWatermarkViewModel,
                                 public Models::IWatermarkListViewModel
{
  public:
    void ChangeToDefault() override {}
    void NoticeOnNavigatedTo() override {}
    void NoticeAllFeatureModelSet() override {}
    void ChangeOptionNoticeFromModel() override { ++Notices; }
    void ChangePrintProfileNoticeFromModel() override {}
    bool IsApplicableViewModel(const std::string&) const override { return false; }
    void NoticeValueChangedFromUI(const std::any&, const std::string&) override {}
    void ChangeEnableProperty(bool isEnable) override { IsEnable = isEnable; }
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool>) override
    {
        return {};
    }
    Base::ViewModel::PrintProfileFeatureOptionItem
    GetPrintProfileFeatureOptionItem(std::optional<bool>) override
    {
        return {};
    }
    void SetModelByProfile(const std::any&) override {}
    // Shares its field with ChangeVisibleProperty, so IsVisible holds whichever of the two calls
    // came last.
    void SetIsVisible(const bool& isVisible) override { IsVisible = isVisible; }
    void ChangeComponentStyleProperty(bool isError) override { IsError = isError; }

    void ChangeValue(std::int32_t value) override { Number = value; }
    void ChangeTextValue(const std::string& text) override { Text = text; }
    void ChangeVisibleProperty(bool isVisible) override { IsVisible = isVisible; }
    void ChangeSelectedIndex(int index) override { SelectedIndex = index; }
    void ChangeImageSource(const std::optional<std::string>& path) override { ImageSource = path; }
    void ChangeBroweButtonVisible(bool isVisible) override { BrowseVisible = isVisible; }
    void ChangeButtonIsEnable(bool isEnable) override { ButtonEnabled = isEnable; }
    void NoticeChangeWatermarkItemsFromModel() override { ++ItemChecks; }
    void ChangeDeleteButtonIsEnabled(bool isEnabled) override { DeleteEnabled = isEnabled; }

    int Notices = 0;
    int ItemChecks = 0;
    // Empty until the model reports for the first time. A test that compares with false therefore
    // also proves that the model has spoken, which a plain bool starting at false could not show.
    std::optional<bool> IsEnable;
    std::optional<bool> IsVisible;
    bool IsError = false;
    std::optional<std::int32_t> Number;
    std::optional<std::string> Text;
    int SelectedIndex = -1;
    // Empty before the first report and also after the model reports that there is no picture.
    std::optional<std::string> ImageSource;
    std::optional<bool> BrowseVisible;
    std::optional<bool> ButtonEnabled;
    std::optional<bool> DeleteEnabled;
};

// The region's watermark file of the package, copied into the YAML folder as
// the app does at its first start.
inline void InstallSampleWatermarkFile()
{
    // The name depends on the region. An existing file of that name is overwritten; without that
    // option copy_file would throw when one is already in the folder.
    const std::string name = Models::WatermarkYamlFileName();
    std::filesystem::copy_file(Platform::Storage::AppData::PackageFolder() / "Assets" / "Yaml" / name,
                               Tasks::Shared::YamlFileUtil::GetYamlPath(name),
                               std::filesystem::copy_options::overwrite_existing);
}

class WatermarkHarness
{
  public:
    // `extraInit` may initialise a view model of its own in place of the
    // recorder (the preview view models).
    WatermarkHarness()
    {
        // The reset comes before the registrations, so a harness starts from a locator without
        // anything left by an earlier test.
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices(&Models::ConfigureServices);
    }
    // A destructor's body runs before the members are destroyed. The locator is thus reset while
    // the recorders, which the models were given as raw pointers, still exist.
    ~WatermarkHarness() { Models::ServiceLocator::Reset(); }

    // The locator owns the model; the pointer must not be deleted or kept past the next reset.
    template <class M> static M* Model() { return Models::ServiceLocator::Instance().GetService<M>(); }
    // A name that Start did not initialise throws std::out_of_range, so a misspelt name fails the
    // test at once instead of reading an empty recorder.
    RecordingViewModel& Vm(const std::string& name) { return *m_viewModels.at(name); }

    // The list page's and the edit page's models, as the window starts them.
    void Start(Base::ViewModel::IViewModel* settingPreview = nullptr,
               Base::ViewModel::IViewModel* editPreview = nullptr)
    {
        Init<Models::OutputColor>("PageOutputColor");
        Init<Models::Orientation>("PageOrientation");
        Init<Models::WatermarkCommon>("PageWatermark");
        Init<Models::WatermarkCustomSettings>("PageCustomSettings");
        Init<Models::WatermarkLayoutOrder>("PageLayoutOrder");
        Init<Models::WatermarkOutlineTxt>("PageOutlineTxt");
        Init<Models::CustomWatermarkSettingsFirst>("PageCustomWatermarkSettingsFirst");
        Init<Models::CustomWatermarkSettingsOther>("PageCustomWatermarkSettingsOther");
        // A view model passed in stays the caller's; with nullptr the model gets a recorder like
        // the others.
        Init<Models::WatermarkSettingPreviewText>("PageWatermarkSettingPreviewText", settingPreview);
        Init<Models::SelectedWatermark>("PageSelectedWatermark");
        Init<Models::WatermarkTitle>("PageWatermarkTitle");
        Init<Models::WatermarkPreviewText>("PageWatermarkPreviewText", editPreview);
        Init<Models::WatermarkStyle>("PageWatermarkStyle");
        Init<Models::WatermarkText>("PageWatermarkText");
        Init<Models::WatermarkFontName>("PageWatermarkFontName");
        Init<Models::WatermarkFontStyle>("PageWatermarkFontStyle");
        Init<Models::WatermarkFontSize>("PageWatermarkFontSize");
        Init<Models::WatermarkFontColor>("PageWatermarkFontColor");
        Init<Models::WatermarkAngle>("PageWatermarkAngle");
        Init<Models::WatermarkDarkness>("PageWatermarkDarkness");
        Init<Models::WatermarkPostionX>("PageWatermarkPostionX");
        Init<Models::WatermarkPostionY>("PageWatermarkPostionY");
        Init<Models::AutomaticallyCentered>("PageAutomaticallyCentered");
        Init<Models::WatermarkFileName>("PageWatermarkFileName");
        Init<Models::WatermarkScaling>("PageWatermarkScaling");
        Init<Models::BmpLightness>("PageBmpLightness");
        // Binding waits until here because a model may be bound to one that stands later in the
        // list above, and that one needs its view model first.
        for (const auto& bind : m_binds) {
            bind();
        }
        // The edit page opens on its list's first entry.
        Model<Models::SelectedWatermark>()->ChangeOption(0);
    }

    // The list's add button: a new entry, selected, its record made from what
    // the edit models show.
    std::int32_t Add(const std::string& title)
    {
        auto* list = Model<Models::SelectedWatermark>();
        auto* titleModel = Model<Models::WatermarkTitle>();
        // While the flag is up the title model leaves the list's entry alone, so the new entry is
        // not renamed halfway through being made. It is lowered again below, after which typing a
        // title renames the entry.
        titleModel->ChangeAddButtonClickFlag(true);
        Base::Model::LocalizedPrintTicketOption option(title, false);
        // The id ties the option to its record. It is returned so that a test can find the record
        // later, whatever is selected by then.
        option.ID = Models::NewWatermarkId();
        list->AppendOption(option);
        list->SelectedOption = option;
        list->SetOption(option);
        titleModel->ChangeAddButtonClickFlag(false);
        return option.ID;
    }
    // The list's delete button on the selected entry.
    void DeleteSelected()
    {
        auto* list = Model<Models::SelectedWatermark>();
        // The index and id are read before anything is removed, as the selection no longer stands
        // for this entry afterwards. An entry has to be selected, since the id is dereferenced
        // unchecked.
        const int index = list->SelectedIndex();
        const auto id = *list->SelectedId();
        // The record is dealt with by its id first, then the option by its index; the first entry
        // is selected last, so the edit models have an entry to show again.
        Models::SelectedWatermark::AddDeleteWatermarkList(id, false, Models::KindWatermarkList::Save, {});
        list->RemoveOptionAt(index);
        list->ChangeOption(0);
    }

  private:
    template <class M> void Init(const std::string& name, Base::ViewModel::IViewModel* own = nullptr)
    {
        // The recorder is made even when the caller brings a view model. Vm(name) then still finds
        // an entry, but that recorder hears nothing from the model.
        auto recorder = std::make_unique<RecordingViewModel>();
        auto* model = Model<M>();
        model->InitModel(own != nullptr ? own : recorder.get());
        // Moving the unique_ptr passes on ownership without moving the recorder, so the pointer
        // given to InitModel stays good. Names must differ between models: a second assignment
        // under one name would destroy the recorder the first model still points to.
        m_viewModels[name] = std::move(recorder);
        m_binds.push_back([model] { model->SetDependFunc(); });
    }

    std::map<std::string, std::unique_ptr<RecordingViewModel>> m_viewModels;
    std::vector<std::function<void()>> m_binds;
};

} // namespace Lumetra::Testing
