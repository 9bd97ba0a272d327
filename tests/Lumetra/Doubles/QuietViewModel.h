#pragma once

// An option view model that answers every call of the window and the models
// with nothing: tests derive from it and override only what they record.

#include <any>
#include <optional>
#include <string>

#include "Lumetra/Base/ViewModel/IViewModel.h"

namespace Lumetra::Testing {

class QuietViewModel : public Base::ViewModel::IViewModel
{
  public:
    void ChangeToDefault() override {}
    void NoticeOnNavigatedTo() override {}
    void NoticeAllFeatureModelSet() override {}
    void ChangeOptionNoticeFromModel() override {}
    void ChangePrintProfileNoticeFromModel() override {}
    bool IsApplicableViewModel(const std::string&) const override { return false; }
    void NoticeValueChangedFromUI(const std::any&, const std::string&) override {}
    void ChangeEnableProperty(bool) override {}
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
};

} // namespace Lumetra::Testing
