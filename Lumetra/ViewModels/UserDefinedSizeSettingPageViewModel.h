#pragma once

// The user-defined size page ("UserDefinedSizeSettingPage", back to the Basic
// tab): the list of the user's paper sizes with the boxes of the chosen one.
// Save writes "UserDefinedSizeYamlFile.yml", marks the printers whose forms
// must be refreshed and brings the paper size and fit-to-paper size combos up
// to date; Cancel asks before it throws edits away. Created anew for each
// visit. QtCore.

#include <QtCore/QString>

#include <string>
#include <vector>

#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::Base::Model {
class BaseComboBoxModel;
}

namespace Lumetra::ViewModels {

class CustomPaperWidthViewModel;
class CustomPaperHeightViewModel;
class CustomPaperUnitViewModel;
class SelectedUserDefinedSizeViewModel;
class UserDefinedSizeTitleViewModel;
class MediaSizeViewModel;
class FitToPaperSzieScaleViewModel;

class UserDefinedSizeSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(CustomPaperWidthViewModel, CustomPaperWidthViewModel)
    LUMETRA_OPTION_HOLDER(CustomPaperHeightViewModel, CustomPaperHeightViewModel)
    LUMETRA_OPTION_HOLDER(CustomPaperUnitViewModel, CustomPaperUnitViewModel)
    LUMETRA_OPTION_HOLDER(SelectedUserDefinedSizeViewModel, SelectedUserDefinedSizeViewModel)
    LUMETRA_OPTION_HOLDER(UserDefinedSizeTitleViewModel, UserDefinedSizeTitleViewModel)
    LUMETRA_OPTION_HOLDER(MediaSizeViewModel, MediaSizeViewModel)
    LUMETRA_OPTION_HOLDER(FitToPaperSzieScaleViewModel, FitToPaperSzieScaleViewModel)
    Q_PROPERTY(QString TitleText READ TitleText NOTIFY TextsChanged)

  public:
    // Takes its controls from the list, lets the list and the two boxes turn
    // Save off while they hold invalid input (Save starts off), registers for
    // the window's Back button and puts the trail Basic > sizes into the
    // breadcrumb.
    explicit UserDefinedSizeSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~UserDefinedSizeSettingPageViewModel() override;

    std::string GetCurrentPageName() override { return "UserDefinedSizeSettingPage"; }
    std::string GetBackPageName() override { return "BasicSettingPage"; }
    QString TitleText() const;

    // True when the sizes cannot be saved as they are, or the working sizes
    // differ from the stored ones.
    bool IsModify(const Models::UserDefinedPaperMap& save, const Models::UserDefinedPaperMap& base);

    void SaveButtonClick() override;
    void CancelButtonClick() override;
    // The stored sizes become the working ones again; back to the Basic tab.
    void DiscardChanges();
    Base::Task<> ShowCancelWarningDialog();
    void MoveDetailSettingPage(const std::string& pageName) override;
    // Up or Down (Qt key codes) in the size list: steps over greyed sizes; false
    // hands the key on to the list.
    Q_INVOKABLE bool ListKeyDown(int qtKey);

    // Save's combo steps.
    void UpdatePaperSizeOption(std::vector<Models::LocalizedPrintTicketOption>& recorded,
                               Base::Model::BaseComboBoxModel& combo, bool byDisplayName);
    void SortCustomPaper(Base::Model::BaseComboBoxModel& combo);
    void UpdateMediaSizeDefaultOption(Base::Model::BaseComboBoxModel& combo);

  private:
    EventSubscriptions _okEnableSubscriptions;
};

} // namespace Lumetra::ViewModels
