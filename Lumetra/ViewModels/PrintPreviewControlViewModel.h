#pragma once

// The rendered page of the job preview: the picture's address (an
// image://preview/N URL of the preview's picture store) and the page frame's
// thickness. It owns its model, which renders the pages. QtCore.

#include <QtCore/QString>

#include <memory>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"

namespace Lumetra::Models {
class PrintPreviewControlModel;
}

namespace Lumetra::ViewModels {

class PrintPreviewControlViewModel : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    LUMETRA_PROPERTY(QString, BorderThickness)
    LUMETRA_PROPERTY(QString, ItemSource)

  public:
    explicit PrintPreviewControlViewModel(Base::IScheduler& scheduler);
    ~PrintPreviewControlViewModel() override;

    Models::PrintPreviewControlModel& Model() { return *m_model; }

  private:
    std::unique_ptr<Models::PrintPreviewControlModel> m_model;
};

} // namespace Lumetra::ViewModels
