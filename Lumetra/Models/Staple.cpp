#include "Lumetra/Models/Staple.h"

#include "Lumetra/Models/BinModels.h"
#include "Lumetra/Models/CopiesCollate.h"

namespace Lumetra::Models {

void Staple::SetDependFunc()
{
    if (_outputBinModel && _collateModel) {
        return;
    }
    if (!_outputBinModel) {
        _outputBinModel = GetFeatureModel<OutputBin>();
        if (_outputBinModel) {
            SetPropertyByDependFeature();
        }
    }
    if (!_collateModel) {
        _collateModel = GetFeatureModel<Collate>();
    }
}

void Staple::SetPropertyByDependFeature()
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
    if (!_outputBinModel->IsSupportSFOutputTray()) {
        SupportFeature = false;
        SetViewModelVisible(ViewModelIns, false);
        if (ViewModelIns) {
            ViewModelIns->ChangeEnableProperty(true);
        }
        return;
    }
    if (SupportFeature && ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(_outputBinModel->IsSFOutputTray());
    }
}

void Staple::SetOption(const std::any& option)
{
    BaseCheckBoxModel::SetOption(option);
    if (!_collateModel) {
        SetDependFunc();
    }
    if (_collateModel) {
        _collateModel->SetPropertyByDependFeature();
    }
}

} // namespace Lumetra::Models
