/*
 * Keeps collation in step with the number of copies, secure print and stapling. The two models
 * find each other through the service lookup and hold plain pointers that they do not delete. A
 * new count goes through the base class first, then Collate works out again whether its box is
 * greyed, enabled or forced on.
 */
#include "Lumetra/Models/CopiesCollate.h"

#include <charconv>

#include "Lumetra/Models/SecurePrint.h"
#include "Lumetra/Models/Staple.h"

namespace Lumetra::Models {

namespace {

// The copies the box holds in the ticket; 0 for a text that is no number.
long long CopiesCount(const std::string& registed)
{
    long long count = 0;
    const auto* begin = registed.data();
    const auto* end = begin + registed.size();
    // std::from_chars accepts no leading plus sign, so one is skipped. The whole text must be
    // digits: "+3" gives 3, while "3.0" and a number too large for long long give 0.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    const auto [last, error] = std::from_chars(begin, end, count);
    return error == std::errc() && last == end ? count : 0;
}

} // namespace

void Copies::SetDependFunc()
{
    if (!_collateModel) {
        _collateModel = GetFeatureModel<Collate>();
    }
}

void Copies::SetOption(const std::any& value)
{
    BaseNumberTextBoxModel::SetOption(value);
    SetDependFunc();
    if (_collateModel) {
        _collateModel->SetPropertyByDependFeature();
    }
}

void Collate::SetDependFunc()
{
    // This method and SetPropertyByDependFeature call each other. The recursion ends because each
    // calls the other under opposite conditions: here once the three models are found, there while
    // one is missing.
    if (!IsNullDependModels()) {
        return;
    }
    _copiesModel = GetFeatureModel<Copies>();
    _pinPrintModel = GetFeatureModel<PINPrint>();
    _stapleModel = GetFeatureModel<Staple>();
    if (!IsNullDependModels()) {
        SetPropertyByDependFeature();
    }
}

void Collate::ForceCollated()
{
    // When no option stands for the checked state, the selection stays as it is, but the box is
    // still greyed.
    if (auto collated = IsCheckedToOption(true)) {
        SelectedOption = std::move(collated);
    }
    if (ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(false);
        ViewModelIns->ChangeOptionNoticeFromModel();
    }
}

void Collate::SetPropertyByDependFeature()
{
    if (IsNullDependModels()) {
        SetDependFunc();
        return;
    }
    if (!SupportFeature) {
        return;
    }
    const bool pinPrintChecked = _pinPrintModel->IsChecked();
    const bool stapleChecked = _stapleModel->IsChecked();
    // Without a copies feature there is no count to test, so secure print or stapling alone is
    // enough to force collation.
    if (!_copiesModel->SupportFeature) {
        if ((pinPrintChecked || stapleChecked) && !IsChecked()) {
            ForceCollated();
        }
        return;
    }
    // With stapling supported and checked, "3" forces collation, while "1" just greys the box.
    // With neither holding the copies, "3" enables the box and leaves the choice alone.
    const long long copies = CopiesCount(_copiesModel->RegistedValue);
    const bool holdsCopiesTogether = (_pinPrintModel->SupportFeature && pinPrintChecked && copies >= 2) ||
                                     (_stapleModel->SupportFeature && stapleChecked && copies >= 2);
    if (holdsCopiesTogether) {
        ForceCollated();
    } else if (ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(copies >= 2);
    }
}

} // namespace Lumetra::Models
