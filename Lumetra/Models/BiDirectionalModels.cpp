/*
 * Forces bidirectional printing off while the uneven-line box of the current paper's group is
 * checked, and gives the earlier choice back afterwards. A box writes its own state and then
 * passes its feature name to BiDirectional::SetPropertyByDependFeature, which works out the
 * governing size, picks that group's box and either forces or releases. The models keep plain
 * pointers to one another, looked up on first need, and the rule does nothing until the paper size
 * and the three boxes are found. Each model also stores an option for the detail page's Cancel.
 */
#include "Lumetra/Models/BiDirectionalModels.h"

#include <algorithm>

#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/LayoutModelSupport.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Models {

using Base::Model::LocalizedPrintTicketOption;

// ----------------------------------------------------- UnevenLinesCheckBoxModel

void UnevenLinesCheckBoxModel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    FeatureCheckBoxModel::InitModel(viewModel);
    if (SupportFeature) {
        // The option is derived from the checked state. With nothing selected it stays empty,
        // which SetOptionToInitOption reads as unchecked.
        _initOption = SelectedOption ? IsCheckedToOption(IsChecked()) : std::nullopt;
    }
}

void UnevenLinesCheckBoxModel::SetOptionToInitOption()
{
    if (!SupportFeature) {
        return;
    }
    const bool checked = _initOption && _initOption->Name() == BoolToOptionName.at(true);
    Base::Forget(IsCheckedChanged(checked, false), "UnevenLinesCheckBoxModel.SetOptionToInitOption");
}

void UnevenLinesCheckBoxModel::SetInitOptionToCurrentOption()
{
    _initOption = SelectedOption ? IsCheckedToOption(IsChecked()) : std::nullopt;
}

// ------------------------------------------------------- ReduceUnevenLinesModel

void ReduceUnevenLinesModel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    UnevenLinesCheckBoxModel::InitModel(viewModel);
    if (SupportFeature) {
        LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
            "PageReduceUnevenLines", Featurename, Base::Model::TicketIsInkModel());
    }
}

void ReduceUnevenLinesModel::SetDependFunc()
{
    if (!_biDirectionalModel) {
        _biDirectionalModel = GetFeatureModel<BiDirectional>();
    }
}

void ReduceUnevenLinesModel::SetOption(const std::any& option)
{
    // The state must be written first: the forcing rule reads it back through IsChecked() and
    // would otherwise judge the box as it was before the change. The feature name passed on tells
    // the rule which group changed.
    UnevenLinesCheckBoxModel::SetOption(option);
    SetDependFunc();
    if (_biDirectionalModel) {
        _biDirectionalModel->SetPropertyByDependFeature(Featurename);
    }
}

// The two lists must not share a name, because GroupBoxOf tests the standard group first. A size
// in neither list, such as "ISOA5", falls to the third group, so every name has exactly one box.
const std::vector<std::string> ReduceUnevenLinesStandard::s_targetMediaSize = {"ISOA4", "NorthAmericaLetter"};
const std::vector<std::string> ReduceUnevenLinesLarge::s_targetMediaSize = {"ISOA3", "JISB4",
                                                                            "NorthAmericaTabloid"};

bool ReduceUnevenLinesStandard::IsTargetMediaSizeOption(const std::string& sizeName)
{
    return std::find(s_targetMediaSize.begin(), s_targetMediaSize.end(), sizeName) != s_targetMediaSize.end();
}

bool ReduceUnevenLinesLarge::IsTargetMediaSizeOption(const std::string& sizeName)
{
    return std::find(s_targetMediaSize.begin(), s_targetMediaSize.end(), sizeName) != s_targetMediaSize.end();
}

bool ReduceUnevenLinesOther::IsTargetMediaSizeOption(const std::string& sizeName)
{
    return !ReduceUnevenLinesStandard::IsTargetMediaSizeOption(sizeName) &&
           !ReduceUnevenLinesLarge::IsTargetMediaSizeOption(sizeName);
}

std::string ReduceUnevenLinesStandard::GetFeatureGroupContent() const
{
    return Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "PageReduceUnevenLines", "PageReduceUnevenLines", Base::Model::TicketIsInkModel());
}

// ---------------------------------------------------------------- BiDirectional

void BiDirectional::SetDependFunc()
{
    // Does nothing once the required models are found, so the rule runs from here only right after
    // a successful lookup.
    if (!SupportFeature || !IsNullDependModels()) {
        return;
    }
    _mediaSizeModel = dynamic_cast<Base::Model::BaseSelectionModel*>(
        ServiceLocator::GetControlInterfaceService("PageMediaSize"));
    _fitToPaperSizeScaleModel = GetFeatureModel<FitToPaperSzieScale>();
    _scalingModel = GetFeatureModel<Scaling>();
    _reduceUnevenLinesStandardModel = GetFeatureModel<ReduceUnevenLinesStandard>();
    _reduceUnevenLinesLargeModel = GetFeatureModel<ReduceUnevenLinesLarge>();
    _reduceUnevenLinesOtherModel = GetFeatureModel<ReduceUnevenLinesOther>();
    if (!IsNullDependModels()) {
        SetPropertyByDependFeature(Featurename);
    }
}

bool BiDirectional::IsNullDependModels() const
{
    // Scaling and the fit size are not required here; SetPropertyByDependFeature tests those two
    // itself before it uses them.
    return !_mediaSizeModel || !_reduceUnevenLinesStandardModel || !_reduceUnevenLinesLargeModel ||
           !_reduceUnevenLinesOtherModel;
}

// Under "FitToPaper" the fit size governs and the paper size is the ignored feature; otherwise the
// roles are swapped. SizeName stays empty when the governing model is missing or has no selection,
// and callers must test it before use.
BiDirectional::EffectiveSize BiDirectional::GetEffectiveSize() const
{
    EffectiveSize size;
    const Base::Model::BaseSelectionModel* model = _mediaSizeModel;
    if (_scalingModel && SelectedName(_scalingModel->SelectedOption) == "FitToPaper") {
        size.SizeFeature = "PageFitMediaSize";
        size.IgnoredFeature = "PageMediaSize";
        model = _fitToPaperSizeScaleModel;
    } else {
        size.SizeFeature = "PageMediaSize";
        size.IgnoredFeature = "PageFitMediaSize";
    }
    if (model && model->SelectedOption) {
        size.SizeName = model->SelectedOption->Name();
    }
    return size;
}

ReduceUnevenLinesModel* BiDirectional::GroupBoxOf(const std::string& sizeName) const
{
    if (ReduceUnevenLinesStandard::IsTargetMediaSizeOption(sizeName)) {
        return _reduceUnevenLinesStandardModel;
    }
    if (ReduceUnevenLinesLarge::IsTargetMediaSizeOption(sizeName)) {
        return _reduceUnevenLinesLargeModel;
    }
    return _reduceUnevenLinesOtherModel;
}

// Ends in one of three ways: force and disable, release and enable, or leave things alone because
// the change does not concern the governing size. If models are still missing, SetDependFunc may
// run the rule once with this model's own name before this call goes on with its own.
void BiDirectional::SetPropertyByDependFeature(const std::string& changed)
{
    if (!SupportFeature) {
        return;
    }
    if (IsNullDependModels()) {
        SetDependFunc();
        if (IsNullDependModels()) {
            return;
        }
    }
    // The changes below follow the paper and the uneven-line boxes, not the
    // user: the print profile is not told of them.
    auto* profileNotice = dynamic_cast<IBiDirectionalViewModel*>(ViewModelIns);
    // The destructor clears the flag on every way out, including the early returns below; a flag
    // left set would keep later user changes from the print profile. Copying is deleted because a
    // copy's destructor would clear it too soon.
    const struct SkipProfileNotice
    {
        IBiDirectionalViewModel* viewModel;
        explicit SkipProfileNotice(IBiDirectionalViewModel* given) : viewModel(given)
        {
            if (viewModel != nullptr) {
                viewModel->SetIsSkipProfileNotice(true);
            }
        }
        ~SkipProfileNotice()
        {
            if (viewModel != nullptr) {
                viewModel->SetIsSkipProfileNotice(false);
            }
        }
        SkipProfileNotice(const SkipProfileNotice&) = delete;
        SkipProfileNotice& operator=(const SkipProfileNotice&) = delete;
    } skipProfileNotice(profileNotice);
    // Only the standard box stands for the three here; the support of the box that governs is
    // tested again before forcing.
    const bool allSupported = _mediaSizeModel->GetSupportFeature() &&
                              _reduceUnevenLinesStandardModel->SupportFeature && _scalingModel &&
                              _scalingModel->SupportFeature && _fitToPaperSizeScaleModel &&
                              _fitToPaperSizeScaleModel->SupportFeature;
    if (!allSupported) {
        return;
    }
    const EffectiveSize size = GetEffectiveSize();
    // For example, under "FitToPaper" a change of "PageMediaSize" ends here, since the fit size
    // decides the group.
    if (changed == size.IgnoredFeature || !size.SizeName) {
        return;
    }
    ReduceUnevenLinesModel* box = GroupBoxOf(*size.SizeName);
    const bool trigger = changed == size.SizeFeature || changed == "PageScaling" || changed == Featurename ||
                         changed == box->Featurename;
    if (box->SupportFeature && box->IsChecked() && trigger) {
        // Forced: the choice before it is kept for the release.
        if (!isInit && !_selectedOptionBeforeGrayout) {
            // Only the first forced pass stores the choice. If "ISOA4" changes to
            // "NorthAmericaLetter" with the standard box still checked, the rule runs again, and
            // storing now would replace the user's choice with the forced option.
            _selectedOptionBeforeGrayout = SelectedOption;
        }
        const auto unidirectional = IsCheckedToOption(false);
        SetOption(unidirectional ? std::any(*unidirectional) : std::any());
        // Cancel on the detail page then returns to the forced state and not to the choice before
        // it.
        _initOption = unidirectional;
        if (ViewModelIns) {
            ViewModelIns->ChangeEnableProperty(false);
        }
    } else {
        // A box of a group that is not printed on has no say: with "ISOA4" selected, a change of
        // the large-size box neither forces nor releases, and the stored choice is kept.
        const bool otherGroup = (changed == _reduceUnevenLinesStandardModel->Featurename ||
                                 changed == _reduceUnevenLinesLargeModel->Featurename ||
                                 changed == _reduceUnevenLinesOtherModel->Featurename) &&
                                changed != box->Featurename;
        if (!otherGroup) {
            // The first full pass only enables the control and leaves the option as it was
            // initialised. Later passes write the stored choice or, when nothing was forced, the
            // current option looked up again by name.
            if (!isInit) {
                std::optional<LocalizedPrintTicketOption> restored = _selectedOptionBeforeGrayout;
                if (!restored && SelectedOption) {
                    restored = FindOption(SelectedOption->Name());
                }
                SetOption(restored ? std::any(*restored) : std::any());
                _initOption = restored;
            }
            if (ViewModelIns) {
                ViewModelIns->ChangeEnableProperty(true);
            }
            // Cleared so that the next forcing stores the choice made by then.
            _selectedOptionBeforeGrayout.reset();
        }
    }
    // Reached only after a full pass; the early returns above leave the flag set, so the first
    // pass that gets this far still counts as the initial one.
    isInit = false;
}

void BiDirectional::SetDefaultOption()
{
    // The lookup comes first because the box of the current size decides whether the printer's
    // default may be used at all.
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    const EffectiveSize size = GetEffectiveSize();
    if (size.SizeName && !IsNullDependModels()) {
        ReduceUnevenLinesModel* box = GroupBoxOf(*size.SizeName);
        if (box->SupportFeature && box->IsChecked()) {
            const auto unidirectional = IsCheckedToOption(false);
            SetOption(unidirectional ? std::any(*unidirectional) : std::any());
            return;
        }
    }
    FeatureCheckBoxModel::SetDefaultOption();
}

} // namespace Lumetra::Models
