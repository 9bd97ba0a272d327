/*
 * Shows, hides and enables two print options according to what the output bin model supports and
 * has selected. Each looks up the OutputBin model on demand and keeps the pointer. SetDependFunc
 * and SetPropertyByDependFeature call each other, which ends because the first calls back only
 * once the pointer is set.
 */
#include "Lumetra/Models/OutputOptionModels.h"

#include "Lumetra/Models/BinModels.h"

namespace Lumetra::Models {

void AvoidMailBoxFull::SetDependFunc()
{
    if (!_outputBinModel) {
        _outputBinModel = GetFeatureModel<OutputBin>();
        if (_outputBinModel) {
            SetPropertyByDependFeature();
        }
    }
}

void AvoidMailBoxFull::SetPropertyByDependFeature()
{
    if (!_outputBinModel) {
        SetDependFunc();
        return;
    }
    if (!_outputBinModel->SupportFeature) {
        SupportFeature = false;
        SetViewModelVisible(ViewModelIns, false);
        if (ViewModelIns) {
            ViewModelIns->ChangeEnableProperty(false);
        }
        return;
    }
    // Neither method here sets SupportFeature back to true, so the option stays unsupported on
    // later calls.
    if (!_outputBinModel->IsSupportMailbox()) {
        SupportFeature = false;
        SetViewModelVisible(ViewModelIns, false);
        return;
    }
    if (SupportFeature && ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(_outputBinModel->IsMailbox());
    }
}

void JogOffset::SetDependFunc()
{
    if (!_outputBinModel) {
        _outputBinModel = GetFeatureModel<OutputBin>();
        if (_outputBinModel) {
            SetPropertyByDependFeature();
        }
    }
}

void JogOffset::SetPropertyByDependFeature()
{
    if (!_outputBinModel) {
        SetDependFunc();
        return;
    }
    if (!_outputBinModel->SupportFeature) {
        return;
    }
    if (!_outputBinModel->IsSupportSFOutputTray()) {
        SupportFeature = false;
        SetViewModelVisible(ViewModelIns, false);
        return;
    }
    // A supported option stays visible and is merely enabled or disabled with IsSFOutputTray().
    if (SupportFeature && ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(_outputBinModel->IsSFOutputTray());
    }
}

} // namespace Lumetra::Models
