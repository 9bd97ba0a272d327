#pragma once

// The option view models of the two-sided and booklet detail page: the binding
// side, the booklet printing method, the sheets per booklet set, the binding
// offset switch and its value (the unit is a radio group, see
// RadioOptionViewModels.h). The offset controls record what they read from the
// ticket on their first reading for the rest of the process. QtCore.

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/ViewModels/BaseCheckBoxViewModel.h"
#include "Lumetra/ViewModels/BaseComboBoxViewModel.h"
#include "Lumetra/ViewModels/BaseNumberTextBoxViewModel.h"
#include "Lumetra/ViewModels/BaseUnitConvertNumberTextBoxViewModel.h"

namespace Platform::Printing {
class PrintTicketOption;
}

namespace Lumetra::ViewModels {

// The values the offset controls record when they first read the ticket, held by
// the service container (a new container starts without them).
struct DuplexBookletDetailRecord
{
    std::shared_ptr<Platform::Printing::PrintTicketOption> DuplexBookletOffsetOption;
    std::shared_ptr<Platform::Printing::PrintTicketOption> DuplexBookletOffsetUnitOption;
    std::int32_t DuplexBookletOffsetNumber = 0;

    // The container's record; null while the container has none registered.
    static DuplexBookletDetailRecord* Current();
};

class DuplexBookletBindTypeViewModel final : public Base::ViewModel::BaseComboBoxViewModel,
                                             public Base::ViewModel::IDetailSettingViewModel,
                                             public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT

  public:
    DuplexBookletBindTypeViewModel();

    Base::Model::BaseComboBoxModel* Model() override { return _model; }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override;
    // The binding side is never listed in the information area.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    std::string GetInformationHeader() override { return Header().toStdString(); }
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;

    // Shows the model's options again when the shown list no longer matches them
    // (count or display names), then the model's selection.
    void ChangeOptionsProeprty();

  protected:
    const char* LogClassName() const override { return "DuplexBookletBindTypeViewModel"; }

  private:
    Base::Model::BaseComboBoxModel* _model = nullptr;
    int _shownOptionCount = 0;
    std::vector<std::string> _shownDisplayNames;
};

class BookletPrintingMethodViewModel final : public Base::ViewModel::BaseComboBoxViewModel,
                                             public Base::ViewModel::IDetailSettingViewModel,
                                             public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT

  public:
    BookletPrintingMethodViewModel();

    Base::Model::BaseComboBoxModel* Model() override { return _model; }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override;
    std::string GetInformationHeader() override { return Header().toStdString(); }
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;
    // The two-sided and booklet models show the method only with a booklet.
    void ChangeVisibleProperty(bool isVisible) { SetIsVisible(isVisible); }

  protected:
    const char* LogClassName() const override { return "BookletPrintingMethodViewModel"; }

  private:
    Base::Model::BaseComboBoxModel* _model = nullptr;
};

class DivideIntoSetsNumberViewModel final : public Base::ViewModel::BaseNumberTextBoxViewModel,
                                            public Base::ViewModel::IDetailSettingViewModel,
                                            public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT

  public:
    DivideIntoSetsNumberViewModel();

    Base::Model::BaseNumberTextBoxModel* Model() override { return _model; }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    // A typed value is judged by the detail page's own OK button.
    bool IsDetailSettingPageFeature() override { return true; }
    void NoticeOnNavigatedTo() override;
    std::string GetInformationHeader() override { return Header().toStdString(); }
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;
    void ChangeVisibleProperty(bool isVisible) { SetIsVisible(isVisible); }

  protected:
    const char* LogClassName() const override { return "DivideIntoSetsNumberViewModel"; }

  private:
    Base::Model::BaseNumberTextBoxModel* _model = nullptr;
};

class DuplexBookletOffsetViewModel final : public Base::ViewModel::BaseCheckBoxViewModel,
                                           public Base::ViewModel::IDetailSettingViewModel
{
    Q_OBJECT

  public:
    DuplexBookletOffsetViewModel();

    Base::Model::BaseCheckBoxModel* Model() override { return _model; }
    void NoticeOnNavigatedTo() override;
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;
    void ChangeVisibleProperty(bool isVisible) { SetIsVisible(isVisible); }

    // The switch's ticket option when the view model first read the ticket (null
    // until then, and on a printer without the switch).
    static std::shared_ptr<Platform::Printing::PrintTicketOption> DuplexBookletOffsetOption();

  protected:
    const char* LogClassName() const override { return "DuplexBookletOffsetViewModel"; }

  private:
    Base::Model::BaseCheckBoxModel* _model = nullptr;
};

class DuplexBookletOffsetNumberViewModel final
    : public Base::ViewModel::BaseUnitConvertNumberTextBoxViewModel,
      public Base::ViewModel::IDetailSettingViewModel,
      public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT

  public:
    static inline const std::string InchRangeText = " [ 0.00 - 8.00 ]";
    static inline const std::string MmRangeText = " [ 0.0 - 203.2 ]";

    DuplexBookletOffsetNumberViewModel();

    Base::Model::BaseUnitConvertNumberTextBoxModel* Model() override { return _model; }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    bool IsDetailSettingPageFeature() override { return true; }
    // Fills the box only on a printer with the offset whose ticket has the offset
    // unit; the header then names the range in that unit.
    void NoticeOnNavigatedTo() override;
    // The unit changed: the header names the range in the new unit.
    void ChangeNumberFormatter() override;
    std::string GetInformationHeader() override { return Header().toStdString(); }
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;

    // The offset's ticket value when the view model first read the ticket (0 until
    // then, and on a printer without the offset).
    static std::int32_t DuplexBookletOffsetNumber();
    // The header: the offset's name followed by the range in the unit.
    static std::string HeaderText(bool isInch);

  protected:
    const char* LogClassName() const override { return "DuplexBookletOffsetNumberViewModel"; }

  private:
    Base::Model::BaseUnitConvertNumberTextBoxModel* _model = nullptr;
    bool _isHeaderBuilt = false;
};

} // namespace Lumetra::ViewModels
