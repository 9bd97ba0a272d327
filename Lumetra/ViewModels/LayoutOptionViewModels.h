#pragma once

// The option view models of the Layout tab that belong to the family protocol:
// pages per sheet and poster, the N-up order and border line, cut-out lines,
// mirror and reverse printing. QtCore.

#include <any>
#include <optional>
#include <string>

#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/OutputOptionModels.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"

namespace Lumetra::ViewModels {

class MultiplePageViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::MultiplePage, kListedWhenChanged>
{
    Q_OBJECT

  public:
    // The model takes the control's index first, then the base's operation runs.
    void OptionSelectedChanged() override;
    // A profile's pages-per-sheet or poster value: a text goes to the model
    // marked as a profile's ("_profile"), which skips the steps only a user's
    // choice takes.
    void SetModelByProfile(const std::any& option) override;
    void ChangeSelectedIndex(int index) { SetSelectedIndex(index); }
    // At the information area's first fill, N-up is not listed while booklet is
    // chosen in the ticket.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

    // Set after the first computed line; the ticket-based correction applies only
    // to the information area's first fill.
    static inline bool s_isInformationInitComplete = false;
};

class NUpPresentationDirectionViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::NUpPresentationDirection, kListedWhenChanged>
{
    Q_OBJECT

  public:
    // At the first fill listed only while N-up is in effect.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

    static inline bool s_isInformationInitComplete = false;

  protected:
    // Shown whenever the feature is supported (the base hides a list of one).
    void NavigatedTo() override;
};

class BorderLineViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::BorderLine, kListedWhenChanged>
{
    Q_OBJECT

  public:
    // At the first fill listed only while N-up is in effect.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

    static inline bool s_isInformationInitComplete = false;
};

class PrintCutoutLineViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::PrintCutoutLine, kListedWhenChanged>
{
    Q_OBJECT

  public:
    void ChangeCheck(bool isChecked) { SetIsChecked(isChecked); }
};

class MirrorPrintViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::MirrorPrint, kListedWhenChanged>
{
    Q_OBJECT
};

// Mirror and reverse printing share one heading in the information area.
class ReversePrintViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::ReversePrint, kListedWhenChanged>,
      public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT

  public:
    // Read once, then kept.
    std::string MirrorReverseSettingHeader();
    std::string GetInformationHeader() override { return MirrorReverseSettingHeader(); }

  private:
    std::optional<std::string> m_mirrorReverseSettingHeader;
};

} // namespace Lumetra::ViewModels
