/*
 * Stores the frame thickness, then creates the model, which receives this view model by reference
 * and so finds the thickness already set.
 */
#include "Lumetra/ViewModels/PrintPreviewControlViewModel.h"

#include "Lumetra/Models/PrintPreviewControlModel.h"

namespace Lumetra::ViewModels {

PrintPreviewControlViewModel::PrintPreviewControlViewModel(Base::IScheduler& scheduler)
{
    m_BorderThickness = "1";
    m_model = std::make_unique<Models::PrintPreviewControlModel>(*this, scheduler);
}

// Defined here because unique_ptr needs the complete model type to delete it.
PrintPreviewControlViewModel::~PrintPreviewControlViewModel() = default;

} // namespace Lumetra::ViewModels
