#pragma once

// The user-defined colour page ("UserDefinedColorSettingPage"): the user's
// colours with a name box and a colour picker. Save writes
// "UserDefinedColorYamlFile.yml" and refreshes the three colour combos (header
// and footer text and background, watermark text); Cancel asks before it throws
// edits away. Both return to the page that opened it: the watermark edit page
// when the watermark font colour opened it, else the header-and-footer page.
// Created anew for each visit. QtCore.

#include <QtCore/QString>

#include <cstdint>
#include <string>
#include <vector>

#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Models/UserDefinedColor.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::Base::Model {
class BaseComboBoxModel;
}

namespace Lumetra::ViewModels {

class UserDefinedColorViewModel;
class UserDefinedColorTitleViewModel;
class HeaderFooterFontColorViewModel;
class HeaderFooterBackgroudColorViewModel;
class WatermarkFontColorViewModel;

class UserDefinedColorSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(UserDefinedColorViewModel, UserDefinedColorViewModel)
    LUMETRA_OPTION_HOLDER(UserDefinedColorTitleViewModel, UserDefinedColorTitleViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterFontColorViewModel, HeaderFooterFontColorViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterBackgroudColorViewModel, HeaderFooterBackgroudColorViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkFontColorViewModel, WatermarkFontColorViewModel)
    Q_PROPERTY(QString TitleText READ TitleText NOTIFY TextsChanged)
    Q_PROPERTY(QString BaseColorTitleText READ BaseColorTitleText NOTIFY TextsChanged)
    Q_PROPERTY(QString UserDefinedColorBackPage1 READ UserDefinedColorBackPage1 NOTIFY TextsChanged)
    Q_PROPERTY(QString UserDefinedColorBackPage2 READ UserDefinedColorBackPage2 NOTIFY TextsChanged)
    Q_PROPERTY(bool UserDefinedColorBasePage2IsVisible READ UserDefinedColorBasePage2IsVisible NOTIFY TextsChanged)

  public:
    explicit UserDefinedColorSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~UserDefinedColorSettingPageViewModel() override;

    // The page was opened from the watermark edit page (two levels back).
    static bool IsWatermarkBackPage();
    static void BreadcrumbBarItemChanged(bool isWatermarkBackPage);
    // A colour button of the header-and-footer or watermark page opens this page:
    // records the button (which list Save updates) and whether the page returns
    // to the watermark pages, and selects in the colour list the first colour
    // shown as the button's combo box shows its selected colour (none when no
    // colour of the list is shown so).
    static void OpenFromColorButton(const std::string& buttonName, bool isWatermarkBackPage,
                                    Base::Model::BaseComboBoxModel* callerColors);
    // The name of the colour selected when the picker began to lose focus.
    static std::string& SelectedOptionName();

    std::string GetCurrentPageName() override { return "UserDefinedColorSettingPage"; }
    std::string GetBackPageName() override { return "HeaderFooterSettingPage"; }
    // Where Save, Cancel and Discard return: by the colour control that opened
    // the page.
    static std::string ReturnPageName();

    QString TitleText() const;
    QString BaseColorTitleText() const;
    QString UserDefinedColorBackPage1() const;
    QString UserDefinedColorBackPage2() const;
    bool UserDefinedColorBasePage2IsVisible() const { return IsWatermarkBackPage(); }

    bool IsModify(const Models::CustomDefinedColorList& save, const Models::CustomDefinedColorList& base) const
    {
        return Models::UserDefinedColor::IsModify(save, base);
    }

    // The picker's colour changed (0xRRGGBB; alpha ignored).
    Q_INVOKABLE void NoticeColorPickerChanged(int colorInt);
    // The picker begins to lose focus: remembers the selected colour's name.
    Q_INVOKABLE void GetColorPickerSelectedOption();
    // The picker lost focus: when the selection moved meanwhile, the picker shows
    // the stored value of the colour selected last.
    Q_INVOKABLE void CheckColorPickerSelectedOptionChanged();

    void SaveButtonClick() override;
    void CancelButtonClick() override;
    void DiscardChanges();
    Base::Task<> ShowCancelWarningDialog();
    void MoveDetailSettingPage(const std::string& pageName) override;
    // Up or Down (Qt key codes) in the colour list: one entry; always consumed.
    Q_INVOKABLE bool ListKeyDown(int qtKey);

    // Save's combo step over one colour combo's list.
    void ChangeColorCombobox(Base::Model::BaseComboBoxModel& combo);

  private:
    EventSubscriptions _okEnableSubscriptions;
};

} // namespace Lumetra::ViewModels
