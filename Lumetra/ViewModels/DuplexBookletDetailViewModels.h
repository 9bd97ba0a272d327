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
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/ViewModels/OptionViewModel.h"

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

inline constexpr OptionRow kDuplexBookletDetailRow{false, false, nullptr};
inline constexpr OptionRow kDuplexBookletDetailBoxRow{false, true, nullptr};

// What the two-sided and booklet page does around the base page's Save and
// Cancel.
struct DuplexBookletDetailPageSteps
{
    // Before the base Save: the standard two-sided option follows the maker's
    // choice, binding, orientation and 2-up, while the printer offers the choice.
    static void BeforeSave();
    // After the base Cancel: the binding no longer counts as reset to its default,
    // while the printer offers the binding.
    static void AfterCancel();
};

class DuplexBookletBindTypeViewModel final
    : public DetailOptionViewModel<OptionComboBoxViewModel, Models::DuplexBookletBindType,
                                   kDuplexBookletDetailRow>
{
    Q_OBJECT

  public:
    // The binding side is never listed in the information area.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

    // Shows the model's options again when the shown list no longer matches them
    // (count or display names), then the model's selection.
    void ChangeOptionsProeprty();

  protected:
    const char* LogClassName() const override { return "DuplexBookletBindTypeViewModel"; }
    void NavigatedTo() override;

  private:
    std::vector<std::string> ModelDisplayNames() const;

    std::vector<std::string> _shownDisplayNames;
};

class BookletPrintingMethodViewModel final
    : public DetailOptionViewModel<OptionComboBoxViewModel, Models::BookletPrintingMethod,
                                   kDuplexBookletDetailRow>
{
    Q_OBJECT

  protected:
    const char* LogClassName() const override { return "BookletPrintingMethodViewModel"; }
};

class DivideIntoSetsNumberViewModel final
    : public DetailOptionViewModel<OptionNumberTextBoxViewModel, Models::DivideIntoSetsNumber,
                                   kDuplexBookletDetailBoxRow>
{
    Q_OBJECT

  protected:
    const char* LogClassName() const override { return "DivideIntoSetsNumberViewModel"; }
};

class DuplexBookletOffsetViewModel final
    : public DetailOptionViewModel<OptionCheckBoxViewModel, Models::DuplexBookletOffset,
                                   kDuplexBookletDetailRow>
{
    Q_OBJECT

  public:
    // The switch's ticket option when the view model first read the ticket (null
    // until then, and on a printer without the switch).
    static std::shared_ptr<Platform::Printing::PrintTicketOption> DuplexBookletOffsetOption();

  protected:
    const char* LogClassName() const override { return "DuplexBookletOffsetViewModel"; }
    void NavigatedTo() override;
};

class DuplexBookletOffsetNumberViewModel final
    : public DetailOptionViewModel<OptionUnitConvertNumberTextBoxViewModel, Models::DuplexBookletOffsetNumber,
                                   kDuplexBookletDetailBoxRow>,
      public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT

  public:
    static inline const std::string InchRangeText = " [ 0.00 - 8.00 ]";
    static inline const std::string MmRangeText = " [ 0.0 - 203.2 ]";

    // The unit changed: the header names the range in the new unit.
    void ChangeNumberFormatter() override;
    std::string GetInformationHeader() override { return Header().toStdString(); }

    // The offset's ticket value when the view model first read the ticket (0 until
    // then, and on a printer without the offset).
    static std::int32_t DuplexBookletOffsetNumber();
    // The header: the offset's name followed by the range in the unit.
    static std::string HeaderText(bool isInch);

  protected:
    const char* LogClassName() const override { return "DuplexBookletOffsetNumberViewModel"; }
    // Fills the box only on a printer with the offset whose ticket has the offset
    // unit; the header then names the range in that unit, and the offset's value
    // is recorded.
    void FillControl() override;

  private:
    bool _isHeaderBuilt = false;
};

} // namespace Lumetra::ViewModels
