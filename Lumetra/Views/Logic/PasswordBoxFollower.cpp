/*
 * Passes password changes from the view models to the boxes of a page. The constructor subscribes
 * to the view models first and then fills the boxes; later changes arrive by keyword, which
 * ControlNameOf turns into an element name for reading and writing the box.
 */
#include "Lumetra/Views/Logic/PasswordBoxFollower.h"

#include "Lumetra/Base/BaseControlUtil.h"
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/ViewModels/BasePasswordBoxViewModel.h"

namespace Lumetra::Views {

namespace VM = Base::ViewModel;

PasswordBoxFollower::PasswordBoxFollower(VM::BaseSettingPageViewModel& pageViewModel, IPasswordBoxes& boxes)
    : m_pageViewModel(pageViewModel), m_boxes(boxes)
{
    for (VM::BasePasswordBoxViewModel* password : m_pageViewModel.GetPasswordBoxViewModel(std::string())) {
        // The handler captures this, so it must not run after the follower is gone; copying is
        // deleted in the class for the same reason.
        m_subscriptions.Add(password->PasswordChangeFromViewModel,
                            [this](VM::BasePasswordBoxViewModel*, const std::string& featureName) {
                                PasswordBoxValueChangingFromViewModel(featureName);
                            });
    }
    // Each box starts with the password its view model holds, while shown.
    for (VM::BasePasswordBoxViewModel* password : m_pageViewModel.GetPasswordBoxViewModel(std::string())) {
        const auto name = ControlNameOf(password->ParamName());
        const auto first = m_pageViewModel.GetPasswordBoxViewModel(password->ParamName());
        // When several view models share a keyword, only the first one the page returns may fill
        // the box, so a later one does not overwrite it.
        if (!name || first.empty() || first.front() != password || !password->IsVisible()) {
            continue;
        }
        if (m_boxes.Text(*name)) {
            m_boxes.SetText(*name, password->Password().toStdString());
        }
    }
}

PasswordBoxFollower::~PasswordBoxFollower() = default;

std::optional<std::string> PasswordBoxFollower::ControlNameOf(const std::string& featureName)
{
    // The table runs from control name to keyword, so it is searched by value and the first match
    // wins.
    for (const auto& [controlName, keyword] : Base::BaseControlUtil::KeyNameToFeatureName()) {
        if (keyword == featureName) {
            return controlName;
        }
    }
    return std::nullopt;
}

void PasswordBoxFollower::PasswordBoxValueChangingFromViewModel(const std::string& featureName)
{
    const auto name = ControlNameOf(featureName);
    if (!name) {
        return;
    }
    const auto boxText = m_boxes.Text(*name);
    if (!boxText) {
        return;
    }
    const auto shown =
        Base::BaseControlUtil::PasswordBoxValueChangingFromViewModel(featureName, *boxText, &m_pageViewModel);
    // An empty result leaves the box untouched.
    if (shown) {
        m_boxes.SetText(*name, *shown);
    }
}

}  // namespace Lumetra::Views
