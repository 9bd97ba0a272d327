/*
 * Adds to the tray-dependent check box a collation model, looked up when first needed and told to
 * re-evaluate after the base class has taken the option.
 */
#include "Lumetra/Models/Staple.h"

#include "Lumetra/Models/CopiesCollate.h"

namespace Lumetra::Models {

void Staple::SetDependFunc()
{
    OutputTrayCheckBoxModel::SetDependFunc();
    if (!_collateModel) {
        _collateModel = GetFeatureModel<Collate>();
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
