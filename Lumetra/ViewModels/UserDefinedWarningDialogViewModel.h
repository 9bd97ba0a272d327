#pragma once

// The confirmation dialog's page: its alert picture, title and message for one
// UserDefinedWarningKind. One view model per showing. QtCore.

#include <QtCore/QString>

#include <string>

#include "Lumetra/Base/UserDefinedWarningKind.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"

namespace Lumetra::ViewModels {

class UserDefinedWarningDialogViewModel : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    LUMETRA_PROPERTY(QString, AlertImageSource)
    LUMETRA_PROPERTY(bool, AlertImageIsVisible)
    LUMETRA_PROPERTY(QString, WarningTitle)
    LUMETRA_PROPERTY(QString, WarningMainText)
    LUMETRA_PROPERTY(QString, WarningSubText)
    LUMETRA_PROPERTY(bool, SubTextIsVisible)

  public:
    UserDefinedWarningDialogViewModel();

    // The title and message of the kind, the caller's text put in where the kind
    // takes it; the sub text stays hidden. A value outside the kinds changes
    // nothing.
    void NoticeOnNavigatedTo(int kind, const std::string& text);
};

} // namespace Lumetra::ViewModels
