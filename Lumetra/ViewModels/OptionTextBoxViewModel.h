#pragma once

// The option view model kind of a plain text box (the name boxes of the user-defined
// size and colour pages, the watermark and header-and-footer text boxes): the
// shared option protocol over BaseTextBoxViewModel.
// QtCore.

#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/ViewModels/BaseTextBoxViewModel.h"
#include "Lumetra/ViewModels/OptionViewModel.h"

namespace Lumetra::ViewModels {

class OptionTextBoxViewModel
    : public OptionKind<Base::ViewModel::BaseTextBoxViewModel, Base::Model::BaseTextBoxModel>
{
    Q_OBJECT
    LUMETRA_OPTION_VIEW_MODEL_MEMBERS

  public:
    Base::Model::BaseTextBoxModel* Model() override { return m_model; }
    bool IsInformationAreaDefaultVisibleFeature() override
    {
        return Row().IsInformationAreaDefaultVisibleFeature;
    }
    bool IsDetailSettingPageFeature() override { return Row().IsDetailSettingPageFeature; }
};

} // namespace Lumetra::ViewModels
