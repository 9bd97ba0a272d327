#pragma once

// The messages that travel over the user interface's message bus (Messenger).
// Plain records, built whole and never changed afterwards. Qt-free.

#include <any>
#include <string>

namespace Lumetra::Base::ViewModel {
class IViewModel;
}

namespace Lumetra::Models {

// Show the setting page named PageName; IsBackPage is true when a detail page
// returns.
struct MovePageItem
{
    MovePageItem(std::string pageName, bool isBackPage)
        : PageName(std::move(pageName)), IsBackPage(isBackPage)
    {}
    const std::string PageName;
    const bool IsBackPage;
};

// The window's Back button was pressed while the page PageName was shown.
struct BackButtonClickItem
{
    explicit BackButtonClickItem(std::string pageName) : PageName(std::move(pageName)) {}
    const std::string PageName;
};

// Validity of one value-entry control; OK and Apply are enabled only while no
// entry is both invalid and enabled-and-visible.
class DisableOKApplyButton
{
  public:
    DisableOKApplyButton(bool isValid, bool isEnableVisible, std::string featureName,
                         Base::ViewModel::IViewModel* viewModel)
        : IsValid(isValid), IsEnableVisible(isEnableVisible), FeatureName(std::move(featureName)),
          _viewModelIns(viewModel)
    {}

    // Asks the sending control to fall back to its last accepted value; a sender
    // that cannot is left alone.
    void ChangeRegistedValue() const;

    bool IsValid;
    bool IsEnableVisible;
    std::string FeatureName;

  private:
    Base::ViewModel::IViewModel* _viewModelIns;
};

struct InformationAreaFeatureOptionUpdate
{
    const std::string FeatureNodeName;
    const std::any OptionNodeName;
    const std::string DisplayText;
    const bool IsVisible;
};

struct InformationAreaProfileButton
{
    const std::string FeatureNodeName;
    const bool IsEnable;
};

struct InformationAreaVisibleChangeItem
{
    const bool IsVisible;
};

struct PrintProfileFeatureOptionUpdate
{
    const std::string FeatureNodeName;
    const std::any OptionNodeName;
    const std::any DisplayText;
};

} // namespace Lumetra::Models
