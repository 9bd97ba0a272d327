/*
 * Connects the print-preview check box to its feature model on navigation and builds its help
 * text. The model comes from the service locator and stays null until NoticeOnNavigatedTo has run,
 * so Model() can return null before that.
 */
#include "Lumetra/ViewModels/PrintPreviewViewModel.h"

#include <exception>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/OutputOptionModels.h"
#include "Lumetra/Models/ServiceLocator.h"

namespace Lumetra::ViewModels {

PrintPreviewViewModel::PrintPreviewViewModel() = default;

PrintPreviewViewModel::~PrintPreviewViewModel() = default;

Base::Model::BaseCheckBoxModel* PrintPreviewViewModel::Model()
{
    return _model;
}

void PrintPreviewViewModel::NoticeOnNavigatedTo()
{
    try {
        _model = Models::ServiceLocator::Instance().GetService<Models::PrintPreview>();
        if (_model == nullptr) {
            Base::LogUi("PrintPreviewViewModel.NoticeOnNavigatedTo", "no PrintPreview model");
            return;
        }
        // The model is initialised before SetInitProperty, which takes the check box's state from
        // it; the other order would show a state from before the initialisation.
        _model->InitModel(this);
        SetInitProperty();
    } catch (const std::exception& error) {
        Base::LogUi("PrintPreviewViewModel.NoticeOnNavigatedTo", error.what());
    }
}

QString PrintPreviewViewModel::HelpMessage() const
{
    using Base::LoadString;
    // The title is followed by an empty line, then the note heading and its text on lines of their
    // own.
    return QString::fromStdString(LoadString("Help", "PrintPreview1") + "\n\n" +
                                  LoadString("Help", "NoteUpper") + "\n" +
                                  LoadString("Help", "PrintPreview2"));
}

} // namespace Lumetra::ViewModels
