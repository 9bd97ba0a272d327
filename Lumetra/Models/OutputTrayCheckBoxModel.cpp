/*
 * Makes a tray-bound check box follow the output bin model, which is looked up on first need and
 * then kept. SetDependFunc and SetPropertyByDependFeature call each other: whichever runs first, a
 * successful lookup leads to one update, while a failed one changes nothing and is tried again on
 * the next call. The row supplies the tray tests and the choices for a missing bin or tray.
 */
#include "Lumetra/Models/OutputTrayCheckBoxModel.h"

namespace Lumetra::Models {

void OutputTrayCheckBoxModel::SetDependFunc()
{
    if (!_outputBinModel) {
        _outputBinModel = GetFeatureModel<OutputBin>();
        if (_outputBinModel) {
            SetPropertyByDependFeature();
        }
    }
}

void OutputTrayCheckBoxModel::SetPropertyByDependFeature()
{
    if (!_outputBinModel) {
        SetDependFunc();
        return;
    }
    if (!_outputBinModel->SupportFeature) {
        if (_row.WhenNoOutputBin == WithoutOutputBin::HideDisabled) {
            SupportFeature = false;
            SetViewModelVisible(ViewModelIns, false);
            if (ViewModelIns) {
                ViewModelIns->ChangeEnableProperty(false);
            }
        }
        return;
    }
    if (!(_outputBinModel->*_row.HasTray)()) {
        if (_row.WhenNoTray == WithoutTray::Offer) {
            if (SupportFeature && ViewModelIns) {
                ViewModelIns->ChangeEnableProperty(true);
            }
            return;
        }
        SupportFeature = false;
        SetViewModelVisible(ViewModelIns, false);
        if (_row.WhenNoTray == WithoutTray::HideEnabled && ViewModelIns) {
            ViewModelIns->ChangeEnableProperty(true);
        }
        return;
    }
    if (SupportFeature && ViewModelIns) {
        // A printer that has the tray while another one is chosen ends here with a disabled check
        // box.
        ViewModelIns->ChangeEnableProperty((_outputBinModel->*_row.IsTrayChosen)());
    }
}

} // namespace Lumetra::Models
