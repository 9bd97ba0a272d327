/*
 * Decides from element names and state flags where Tab goes next in the settings window. When
 * TabFocusTargetFor answers FirstMainButton, FirstMainButton names the button.
 */
#include "Lumetra/Views/Logic/FocusRules.h"

namespace Lumetra::Views {

TabFocusTarget TabFocusTargetFor(std::string_view senderName, bool addProfileButtonReady)
{
    if (senderName == "SettingActivatedMainPageCancelButton") {
        return addProfileButtonReady ? TabFocusTarget::AddProfileButton : TabFocusTarget::SettingFrameFirstControl;
    }
    if (senderName == "PrintPreviewCheckBox") {
        return TabFocusTarget::FirstMainButton;
    }
    // Any other sender name, an empty one included, ends here.
    return TabFocusTarget::SettingFrameFirstControl;
}

MainButton FirstMainButton(bool okEnabled, bool applyEnabled)
{
    if (okEnabled) {
        return MainButton::OK;
    }
    return applyEnabled ? MainButton::Apply : MainButton::Cancel;
}

bool QualifiesAsFirstFocusable(const FocusCandidate& candidate)
{
    // Outside a list IsSelected is not looked at.
    return candidate.IsControl && candidate.IsTabStop && candidate.IsEnabled && candidate.IsVisible &&
           (!candidate.IsListItem || candidate.IsSelected);
}

} // namespace Lumetra::Views
