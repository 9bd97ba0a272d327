/*
 * Fills the confirmation dialog: the constructor sets what holds for every kind, and each
 * navigation then replaces the title and message with the composed texts.
 */
#include "Lumetra/ViewModels/UserDefinedWarningDialogViewModel.h"

#include "Lumetra/Models/UserDefinedWarningTable.h"

namespace Lumetra::ViewModels {

UserDefinedWarningDialogViewModel::UserDefinedWarningDialogViewModel()
{
    SetAlertImageSource(QStringLiteral("ms-appx:///Assets/Common/dialogue_alert.svg"));
    SetAlertImageIsVisible(true);
    SetSubTextIsVisible(false);
}

void UserDefinedWarningDialogViewModel::NoticeOnNavigatedTo(int kind, const std::string& text)
{
    const auto texts = Models::ComposeUserDefinedWarning(kind, text);
    if (!texts) {
        return;
    }
    SetWarningTitle(QString::fromStdString(texts->Title));
    SetWarningMainText(QString::fromStdString(texts->MainText));
    SetSubTextIsVisible(false);
    // The picture is switched off here but not back on; a kind that shows it relies on the
    // constructor's setting.
    if (!texts->AlertImageIsVisible) {
        SetAlertImageIsVisible(false);
    }
}

} // namespace Lumetra::ViewModels
