/*
 * Implements the option view models of the two-sided and booklet detail page and the steps around
 * its Save and Cancel. The offset switch and offset value copy what they read into a
 * DuplexBookletDetailRecord in the service container, and the static getters return it from there,
 * so callers need no view model instance. The binding control keeps a copy of the display names it
 * last showed to notice when the model's options change. The offset value's header is built first
 * from the ticket's unit and later rebuilt from the model's unit.
 */
#include "Lumetra/ViewModels/DuplexBookletDetailViewModels.h"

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

DuplexBookletDetailRecord* DuplexBookletDetailRecord::Current()
{
    return Models::ServiceLocator::Instance().GetService<DuplexBookletDetailRecord>();
}

void DuplexBookletDetailPageSteps::BeforeSave()
{
    auto* duplex = Models::ServiceLocator::Instance().GetService<Models::DuplexBooklet>();
    if (duplex != nullptr && duplex->SupportFeature) {
        duplex->ChangeMSDuplex();
    }
}

void DuplexBookletDetailPageSteps::AfterCancel()
{
    auto* bindType = Models::ServiceLocator::Instance().GetService<Models::DuplexBookletBindType>();
    if (bindType != nullptr && bindType->SupportFeature) {
        bindType->IsToDefault = false;
    }
}

// ------------------------------------------------------------------ bind type

std::vector<std::string> DuplexBookletBindTypeViewModel::ModelDisplayNames() const
{
    std::vector<std::string> names;
    if (m_model != nullptr) {
        for (auto option : m_model->Options()) {
            names.push_back(option.DisplayName());
        }
    }
    return names;
}

void DuplexBookletBindTypeViewModel::NavigatedTo()
{
    // This is the baseline that ChangeOptionsProeprty compares against; without it, the first call
    // would find an empty list and announce a change even when the options are the same.
    _shownDisplayNames = ModelDisplayNames();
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
    if (m_model == nullptr) {
        return;
    }
    auto names = ModelDisplayNames();
    // The comparison covers count, order and text. With equal lists the method ends here, so a
    // change of the selection alone is not passed on by it.
    if (names == _shownDisplayNames) {
        return;
    }
    _shownDisplayNames = std::move(names);
    // The new options are announced before the index is set, because the index counts positions in
    // the new list.
    OnPropertyChanged("Options");
    SetSelectedIndex(m_model->SelectedIndex());
}

// -------------------------------------------------------------- offset switch

void DuplexBookletOffsetViewModel::NavigatedTo()
{
    if (!m_model->SupportFeature) {
        return;
    }
    // Without a registered record nothing is kept; with one, a model that has no selected option
    // stores null.
    if (auto* record = DuplexBookletDetailRecord::Current()) {
        record->DuplexBookletOffsetOption =
            m_model->SelectedOption ? m_model->SelectedOption->SrcOption() : nullptr;
    }
}

std::shared_ptr<Platform::Printing::PrintTicketOption>
DuplexBookletOffsetViewModel::DuplexBookletOffsetOption()
{
    auto* record = DuplexBookletDetailRecord::Current();
    return record != nullptr ? record->DuplexBookletOffsetOption : nullptr;
}

// --------------------------------------------------------------- offset value

std::string DuplexBookletOffsetNumberViewModel::HeaderText(bool isInch)
{
    // For inches the result is the localized name plus " [ 0.00 - 8.00 ]", otherwise plus " [ 0.0
    // - 203.2 ]". Both name the same range, since 8 inches times 25.4 is 203.2 mm.
    const std::string name = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "JobDuplexBookletOffset", "JobDuplexBookletOffset", Models::PrintTicket::GetInstance().IsInkModel());
    return name + (isInch ? InchRangeText : MmRangeText);
}

void DuplexBookletOffsetNumberViewModel::FillControl()
{
    if (!m_model->SupportFeature) {
        return;
    }
    auto& ticket = Models::PrintTicket::GetInstance();
    const auto unit = ticket.GetFeature("JobDuplexBookletOffsetUnit", Models::QvpskNamespace());
    // Leaving here keeps _isHeaderBuilt false, so a later unit change does not touch the header
    // either.
    if (unit == nullptr) {
        return;
    }
    const auto selected = unit->GetSelectedOption();
    // A unit feature without a selected option counts as millimetres. The text is stored in the
    // model before SetInitProperty runs, so that the control is set up with the range already in
    // its name.
    m_model->LocalizedFeatureName = HeaderText(selected != nullptr && selected->Name() == "UnitInch");
    _isHeaderBuilt = true;
    SetInitProperty();
    const auto initializer = ticket.GetParamInitializer(m_model->GetParamName(), Models::QvpskNamespace());
    const auto value = initializer ? initializer->Value() : nullptr;
    if (auto* record = DuplexBookletDetailRecord::Current()) {
        // A missing initializer or value is recorded as 0, which the getter also returns when
        // there is no record; callers cannot tell these cases from a real offset of 0.
        record->DuplexBookletOffsetNumber = value ? value->GetValueAsInteger() : 0;
    }
}

void DuplexBookletOffsetNumberViewModel::ChangeNumberFormatter()
{
    BaseUnitConvertNumberTextBoxViewModel::ChangeNumberFormatter();
    // Until FillControl has built the header, a unit change only runs the base step.
    if (m_model == nullptr || !m_model->SupportFeature || !_isHeaderBuilt) {
        return;
    }
    // The whole text is built anew from the localized name, so repeated unit changes replace the
    // range instead of appending another. SetHeader is needed as well, because the control shows
    // its own header and not the model's text.
    m_model->LocalizedFeatureName = HeaderText(m_model->GetUnitIsInch());
    SetHeader(QString::fromStdString(m_model->LocalizedFeatureName));
}

std::int32_t DuplexBookletOffsetNumberViewModel::DuplexBookletOffsetNumber()
{
    auto* record = DuplexBookletDetailRecord::Current();
    return record != nullptr ? record->DuplexBookletOffsetNumber : 0;
}

} // namespace Lumetra::ViewModels
