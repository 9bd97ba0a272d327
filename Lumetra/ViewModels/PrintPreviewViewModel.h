#pragma once

// The option view model of the settings window's print-preview check box, over
// the feature model of "JobPrintPreview". QtCore.

#include <QtCore/QString>

#include "Lumetra/ViewModels/BaseCheckBoxViewModel.h"

namespace Lumetra::ViewModels {

class PrintPreviewViewModel : public Base::ViewModel::BaseCheckBoxViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString HelpMessage READ HelpMessage NOTIFY HelpMessageChanged)

  public:
    PrintPreviewViewModel();
    ~PrintPreviewViewModel() override;

    Base::Model::BaseCheckBoxModel* Model() override;
    // The container's model, initialised with this view model, then the check
    // box's state from it. A failure is logged and leaves the box as it was.
    void NoticeOnNavigatedTo() override;
    QString HelpMessage() const;

  Q_SIGNALS:
    void HelpMessageChanged();

  protected:
    const char* LogClassName() const override { return "PrintPreviewViewModel"; }

  private:
    Base::Model::BaseCheckBoxModel* _model = nullptr;
};

} // namespace Lumetra::ViewModels
