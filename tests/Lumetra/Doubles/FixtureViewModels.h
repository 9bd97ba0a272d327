/*
 * Provides one control view model that accepts every kind of key and text notice, and a page view
 * model with fixed page names. The control is found by feature name or by header text, and then
 * logs each relevant call as a short string in Calls. Tests compare that log, together with Steps
 * and Checked, to see which control was reached and with what. Methods that do not matter for
 * routing are empty or return default items.
 */
#pragma once

// Control and page view models for the routing tests: they record what the page
// hands them, as the control view models of the settings pages would act on it.

#include <any>
#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"

namespace Lumetra::Testing {

// Implements the key target interfaces of all these control kinds at once, so a single object can
// serve as combo box, check box, radio button or text box in a routing test.
class FixtureControlViewModel : public Base::ViewModel::BaseViewModel,
                                public Base::ViewModel::IViewModel,
                                public Base::ViewModel::IDetailSettingViewModel,
                                public Base::ViewModel::IComboBoxKeyTarget,
                                public Base::ViewModel::ICheckBoxKeyTarget,
                                public Base::ViewModel::IRadioButtonKeyTarget,
                                public Base::ViewModel::ITextBoxKeyTarget,
                                public Base::ViewModel::ITextChangingTarget
{
public:
    FixtureControlViewModel(std::string feature, std::string header) : Feature(std::move(feature)), Header(std::move(header)) {}

    std::string Feature;
    std::string Header;
    std::vector<std::string> Calls;
    int Steps = 0;  // combo index, copies, ... as the keys move it
    bool Checked = false;

    void ChangeToDefault() override { Calls.push_back("ChangeToDefault"); }
    void NoticeOnNavigatedTo() override {}
    void NoticeAllFeatureModelSet() override {}
    void ChangeOptionNoticeFromModel() override {}
    void ChangePrintProfileNoticeFromModel() override {}
    // Matches the feature name, while IsApplicableViewModelFromHeader matches the header text;
    // giving the two different values shows which lookup was used.
    bool IsApplicableViewModel(const std::string& featureName) const override { return featureName == Feature; }
    void NoticeValueChangedFromUI(const std::any&, const std::string& text) override
    {
        // Only the text is logged, as in "Changed:5"; the accompanying value is ignored.
        Calls.push_back("Changed:" + text);
    }
    void ChangeEnableProperty(bool) override {}
    Base::ViewModel::InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool>) override
    {
        return {};
    }
    Base::ViewModel::PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool>) override
    {
        return {};
    }
    void SetModelByProfile(const std::any&) override {}
    void SetOptionToInitOption() override { Calls.push_back("SetOptionToInitOption"); }
    void SetInitOptionToCurrentOption() override { Calls.push_back("SetInitOptionToCurrentOption"); }
    bool IsApplicableViewModelFromHeader(const std::string& text) override { return text == Header; }
    void NoticeComboBoxKeyDown(Base::ViewModel::VirtualKey key) override
    {
        // Down moves a combo box forward, and any other key counts as one step back.
        Steps += key == Base::ViewModel::VirtualKey::Down ? 1 : -1;
        Calls.push_back("ComboKey");
    }
    void NoticeCheckBoxKeyDown() override
    {
        Checked = !Checked;
        Calls.push_back("CheckKey");
    }
    void NoticeRadioButtonKeyDown(Base::ViewModel::VirtualKey, const std::string& content) override
    {
        // The caption is logged but not the key, so the direction cannot be checked here.
        Calls.push_back("RadioKey:" + content);
    }
    void NoticeTextBoxKeyDown(Base::ViewModel::VirtualKey key) override
    {
        // The reverse of the combo box: Up raises the number, and any other key lowers it.
        Steps += key == Base::ViewModel::VirtualKey::Up ? 1 : -1;
        Calls.push_back("TextKey");
    }
    void NoticeValueChangingFromUI(const std::string& text) override { Calls.push_back("Changing:" + text); }
};

class FixturePageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
public:
    std::string GetCurrentPageName() override { return "QuietModeSettingPage"; }
    std::string GetBackPageName() override { return "AdvancedSettingPage"; }
};

}  // namespace Lumetra::Testing
