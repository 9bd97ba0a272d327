#pragma once

// Keeps a page's password boxes and the page's password view models equal, both
// ways: when the page starts, each box takes the password its view model holds
// (while that view model is shown); afterwards, whenever a view model's password
// changes from outside the box (Default, Cancel, a print profile), the box of its
// keyword takes the new password. Typing into a box goes the other way through
// BaseControlUtil::PasswordBoxValueChanging. The page's boxes are reached by
// element name only, so this holds no view code.

#include <optional>
#include <string>

#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::Base::ViewModel {
class BaseSettingPageViewModel;
}

namespace Lumetra::Views {

// The password boxes of a page, by element name.
class IPasswordBoxes
{
  public:
    virtual ~IPasswordBoxes() = default;
    // The text of the page's password box of that name; nothing when the page
    // has no password box of that name.
    virtual std::optional<std::string> Text(const std::string& name) const = 0;
    virtual void SetText(const std::string& name, const std::string& text) = 0;
};

class PasswordBoxFollower
{
  public:
    // Subscribes to every password view model of the page and fills the box of
    // each shown one. Both must outlive the follower.
    PasswordBoxFollower(Base::ViewModel::BaseSettingPageViewModel& pageViewModel, IPasswordBoxes& boxes);
    PasswordBoxFollower(const PasswordBoxFollower&) = delete;
    PasswordBoxFollower& operator=(const PasswordBoxFollower&) = delete;
    ~PasswordBoxFollower();

    // The element name of the first control of the keyword in the control-name
    // table ("PINPrintPasswordBox" for "JobPasscodeString"); nothing for none.
    static std::optional<std::string> ControlNameOf(const std::string& featureName);

    // The view model of the keyword changed its password: its box takes it when
    // the box shows another text.
    void PasswordBoxValueChangingFromViewModel(const std::string& featureName);

  private:
    Base::ViewModel::BaseSettingPageViewModel& m_pageViewModel;
    IPasswordBoxes& m_boxes;
    ViewModels::EventSubscriptions m_subscriptions;
};

}  // namespace Lumetra::Views
