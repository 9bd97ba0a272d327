#include "Lumetra/ViewModels/DuplexBookletDetailViewModels.h"

#include <exception>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

template <class M> M* ContainerModel()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

// The first reading of the ticket: the steps, each exception logged under the
// view model's point and the view model left as far as it got.
template <class Steps> void NavigatedTo(const char* className, Steps&& steps)
{
    try {
        steps();
    } catch (const std::exception& error) {
        Base::LogUi(std::string(className) + ".NoticeOnNavigatedTo", error.what());
    }
}

template <class Model> Base::Model::IDetailSettingModel* AsDetail(Model* model)
{
    return dynamic_cast<Base::Model::IDetailSettingModel*>(model);
}

} // namespace

DuplexBookletDetailRecord* DuplexBookletDetailRecord::Current()
{
    return Models::ServiceLocator::Instance().GetService<DuplexBookletDetailRecord>();
}

// ------------------------------------------------------------------ bind type

DuplexBookletBindTypeViewModel::DuplexBookletBindTypeViewModel() = default;

void DuplexBookletBindTypeViewModel::NoticeOnNavigatedTo()
{
    NavigatedTo("DuplexBookletBindTypeViewModel", [this] {
        _model = ContainerModel<Models::DuplexBookletBindType>();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
        _shownDisplayNames.clear();
        for (auto option : _model->Options()) {
            _shownDisplayNames.push_back(option.DisplayName());
        }
    });
}

Base::ViewModel::InformationFeatureOptionItem
DuplexBookletBindTypeViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseComboBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    item.IsVisible = false;
    return item;
}

void DuplexBookletBindTypeViewModel::ChangeOptionsProeprty()
{
    if (_model == nullptr) {
        return;
    }
    std::vector<std::string> names;
    for (auto option : _model->Options()) {
        names.push_back(option.DisplayName());
    }
    if (names == _shownDisplayNames) {
        return;
    }
    _shownDisplayNames = std::move(names);
    OnPropertyChanged("Options");
    SetSelectedIndex(_model->SelectedIndex());
}

void DuplexBookletBindTypeViewModel::SetOptionToInitOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetOptionToInitOption();
    }
}

void DuplexBookletBindTypeViewModel::SetInitOptionToCurrentOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetInitOptionToCurrentOption();
    }
}

// ----------------------------------------------------------- booklet method

BookletPrintingMethodViewModel::BookletPrintingMethodViewModel() = default;

void BookletPrintingMethodViewModel::NoticeOnNavigatedTo()
{
    NavigatedTo("BookletPrintingMethodViewModel", [this] {
        _model = ContainerModel<Models::BookletPrintingMethod>();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
    });
}

void BookletPrintingMethodViewModel::SetOptionToInitOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetOptionToInitOption();
    }
}

void BookletPrintingMethodViewModel::SetInitOptionToCurrentOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetInitOptionToCurrentOption();
    }
}

// ------------------------------------------------------------ sheets per set

DivideIntoSetsNumberViewModel::DivideIntoSetsNumberViewModel() = default;

void DivideIntoSetsNumberViewModel::NoticeOnNavigatedTo()
{
    NavigatedTo("DivideIntoSetsNumberViewModel", [this] {
        _model = ContainerModel<Models::DivideIntoSetsNumber>();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
    });
}

void DivideIntoSetsNumberViewModel::SetOptionToInitOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetOptionToInitOption();
    }
}

void DivideIntoSetsNumberViewModel::SetInitOptionToCurrentOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetInitOptionToCurrentOption();
    }
}

// -------------------------------------------------------------- offset switch

DuplexBookletOffsetViewModel::DuplexBookletOffsetViewModel() = default;

void DuplexBookletOffsetViewModel::NoticeOnNavigatedTo()
{
    NavigatedTo("DuplexBookletOffsetViewModel", [this] {
        _model = ContainerModel<Models::DuplexBookletOffset>();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
        if (_model->SupportFeature) {
            if (auto* record = DuplexBookletDetailRecord::Current()) {
                record->DuplexBookletOffsetOption =
                    _model->SelectedOption ? _model->SelectedOption->SrcOption() : nullptr;
            }
        }
    });
}

void DuplexBookletOffsetViewModel::SetOptionToInitOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetOptionToInitOption();
    }
}

void DuplexBookletOffsetViewModel::SetInitOptionToCurrentOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetInitOptionToCurrentOption();
    }
}

std::shared_ptr<Platform::Printing::PrintTicketOption>
DuplexBookletOffsetViewModel::DuplexBookletOffsetOption()
{
    auto* record = DuplexBookletDetailRecord::Current();
    return record != nullptr ? record->DuplexBookletOffsetOption : nullptr;
}

// --------------------------------------------------------------- offset value

DuplexBookletOffsetNumberViewModel::DuplexBookletOffsetNumberViewModel() = default;

std::string DuplexBookletOffsetNumberViewModel::HeaderText(bool isInch)
{
    const std::string name = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "JobDuplexBookletOffset", "JobDuplexBookletOffset", Models::PrintTicket::GetInstance().IsInkModel());
    return name + (isInch ? InchRangeText : MmRangeText);
}

void DuplexBookletOffsetNumberViewModel::NoticeOnNavigatedTo()
{
    NavigatedTo("DuplexBookletOffsetNumberViewModel", [this] {
        _model = ContainerModel<Models::DuplexBookletOffsetNumber>();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        if (!_model->SupportFeature) {
            return;
        }
        auto& ticket = Models::PrintTicket::GetInstance();
        const auto unit = ticket.GetFeature("JobDuplexBookletOffsetUnit", Models::QvpskNamespace());
        if (unit == nullptr) {
            return;
        }
        const auto selected = unit->GetSelectedOption();
        _model->LocalizedFeatureName = HeaderText(selected != nullptr && selected->Name() == "UnitInch");
        _isHeaderBuilt = true;
        SetInitProperty();
        const auto initializer = ticket.GetParamInitializer(_model->GetParamName(), Models::QvpskNamespace());
        const auto value = initializer ? initializer->Value() : nullptr;
        if (auto* record = DuplexBookletDetailRecord::Current()) {
            record->DuplexBookletOffsetNumber = value ? value->GetValueAsInteger() : 0;
        }
    });
}

void DuplexBookletOffsetNumberViewModel::ChangeNumberFormatter()
{
    BaseUnitConvertNumberTextBoxViewModel::ChangeNumberFormatter();
    if (_model == nullptr || !_model->SupportFeature || !_isHeaderBuilt) {
        return;
    }
    _model->LocalizedFeatureName = HeaderText(_model->GetUnitIsInch());
    SetHeader(QString::fromStdString(_model->LocalizedFeatureName));
}

void DuplexBookletOffsetNumberViewModel::SetOptionToInitOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetOptionToInitOption();
    }
}

void DuplexBookletOffsetNumberViewModel::SetInitOptionToCurrentOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetInitOptionToCurrentOption();
    }
}

std::int32_t DuplexBookletOffsetNumberViewModel::DuplexBookletOffsetNumber()
{
    auto* record = DuplexBookletDetailRecord::Current();
    return record != nullptr ? record->DuplexBookletOffsetNumber : 0;
}

} // namespace Lumetra::ViewModels
