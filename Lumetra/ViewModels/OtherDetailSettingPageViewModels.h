#pragma once

// The seven detail pages behind the Other tab's menu: advanced colour
// (bidirectional printing), uneven-line reduction, smudge reduction, density,
// document position, quiet mode and print-output improvement. Each returns to
// "OtherSettingPage", is titled by its menu text and keeps the base class's OK,
// Save, Cancel, Default and Back. Created anew for each visit. QtCore.

#include <QtCore/QString>

#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::ViewModels {

class BiDirectionalViewModel;
class ReduceUnevenLinesStandardViewModel;
class ReduceUnevenLinesLargeViewModel;
class ReduceUnevenLinesOtherViewModel;
class ReduceSmudgeViewModel;
class ReduceSmudgeLevelViewModel;
class DensityAdjustmentViewModel;
class DensityAdjustmentLevelViewModel;
class DocumentPositionAdjustmentViewModel;
class DocumentPositionAdjustmentXViewModel;
class DocumentPositionAdjustmentYViewModel;
class QuietModeViewModel;
class ImprovePrintOutputViewModel;

// What the seven share: the controls, the window's Back button, the trail
// (Other settings, then the page's own title) and the way back.
class OtherDetailSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString TitleText READ TitleText NOTIFY TextsChanged)

  public:
    ~OtherDetailSettingPageViewModel() override;

    std::string GetBackPageName() override { return "OtherSettingPage"; }
    // The page's menu text, read anew each time.
    QString TitleText() const { return QString::fromStdString(MenuText()); }
    // None of the pages has a sub-menu text.
    std::optional<std::string> GetSubMenuText() const { return std::nullopt; }

  protected:
    // Takes the page's controls; the derived constructor binds its properties and
    // then calls EnterPage.
    explicit OtherDetailSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    // Registers for the Back button and sets the trail.
    void EnterPage();
    virtual std::string MenuText() const = 0;
};

class AdvancedColorSettingsPageViewModel : public OtherDetailSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(BiDirectionalViewModel, BiDirectionalViewModel)

  public:
    explicit AdvancedColorSettingsPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    std::string GetCurrentPageName() override { return "AdvancedColorSettingsPage"; }
    static std::string GetMenuText();

  protected:
    std::string MenuText() const override { return GetMenuText(); }
};

class ReduceUnevenLinesSettingPageViewModel : public OtherDetailSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(ReduceUnevenLinesStandardViewModel, ReduceUnevenLinesStandardViewModel)
    LUMETRA_OPTION_HOLDER(ReduceUnevenLinesLargeViewModel, ReduceUnevenLinesLargeViewModel)
    LUMETRA_OPTION_HOLDER(ReduceUnevenLinesOtherViewModel, ReduceUnevenLinesOtherViewModel)

  public:
    explicit ReduceUnevenLinesSettingPageViewModel(
        const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    std::string GetCurrentPageName() override { return "ReduceUnevenLinesSettingPage"; }
    static std::string GetMenuText();

  protected:
    std::string MenuText() const override { return GetMenuText(); }
};

class ReduceSmudgeSettingPageViewModel : public OtherDetailSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(ReduceSmudgeViewModel, ReduceSmudgeViewModel)
    LUMETRA_OPTION_HOLDER(ReduceSmudgeLevelViewModel, ReduceSmudgeLevelViewModel)

  public:
    explicit ReduceSmudgeSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    std::string GetCurrentPageName() override { return "ReduceSmudgeSettingPage"; }
    static std::string GetMenuText();

  protected:
    std::string MenuText() const override { return GetMenuText(); }
};

class DensityAdjustmentSettingPageViewModel : public OtherDetailSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(DensityAdjustmentViewModel, DensityAdjustmentViewModel)
    LUMETRA_OPTION_HOLDER(DensityAdjustmentLevelViewModel, DensityAdjustmentLevelViewModel)

  public:
    explicit DensityAdjustmentSettingPageViewModel(
        const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    std::string GetCurrentPageName() override { return "DensityAdjustmentSettingPage"; }
    static std::string GetMenuText();

  protected:
    std::string MenuText() const override { return GetMenuText(); }
};

class DocumentPositionAdjustmentSettingPageViewModel : public OtherDetailSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(DocumentPositionAdjustmentViewModel, DocumentPositionAdjustmentViewModel)
    LUMETRA_OPTION_HOLDER(DocumentPositionAdjustmentXViewModel, DocumentPositionAdjustmentXViewModel)
    LUMETRA_OPTION_HOLDER(DocumentPositionAdjustmentYViewModel, DocumentPositionAdjustmentYViewModel)

  public:
    // Also lets the two offset boxes turn this page's OK button off while they
    // hold invalid input.
    explicit DocumentPositionAdjustmentSettingPageViewModel(
        const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    std::string GetCurrentPageName() override { return "DocumentPositionAdjustmentSettingPage"; }
    static std::string GetMenuText();
    void MoveDetailSettingPage(const std::string& pageName) override;

  protected:
    std::string MenuText() const override { return GetMenuText(); }

  private:
    EventSubscriptions _okEnableSubscriptions;
};

class QuietModeSettingPageViewModel : public OtherDetailSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(QuietModeViewModel, QuietModeViewModel)

  public:
    explicit QuietModeSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    std::string GetCurrentPageName() override { return "QuietModeSettingPage"; }
    static std::string GetMenuText();

  protected:
    std::string MenuText() const override { return GetMenuText(); }
};

class ImprovePrintOutputSettingPageViewModel : public OtherDetailSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(ImprovePrintOutputViewModel, ImprovePrintOutputViewModel)

  public:
    explicit ImprovePrintOutputSettingPageViewModel(
        const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    std::string GetCurrentPageName() override { return "ImprovePrintOutputSettingPage"; }
    static std::string GetMenuText();

  protected:
    std::string MenuText() const override { return GetMenuText(); }
};

} // namespace Lumetra::ViewModels
