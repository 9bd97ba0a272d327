#pragma once

// The Other tab ("OtherSettingPage"): a menu of the seven detail pages of the
// printer's further adjustments, each entry shown only when the printer offers
// its feature. The settings window shows the tab only when at least one is
// offered. Created anew for each visit. QtCore.

#include <QtCore/QObject>
#include <QtCore/QString>

#include <string>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"

namespace Lumetra::ViewModels {

// One entry of the Other tab's menu, filled once from the detail page it opens:
// visible with the page's menu text when the page's feature is offered, hidden
// otherwise, never with a sub text. The setters only store (the entry is not
// changed after it is built).
class OtherSettingMenuItem : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString MenuText READ MenuText WRITE SetMenuText NOTIFY ItemChanged)
    Q_PROPERTY(QString SubText READ SubText WRITE SetSubText NOTIFY ItemChanged)
    Q_PROPERTY(bool IsMenuVisible READ IsMenuVisible WRITE SetIsMenuVisible NOTIFY ItemChanged)
    Q_PROPERTY(bool IsSubTextVisible READ IsSubTextVisible WRITE SetIsSubTextVisible NOTIFY ItemChanged)

  public:
    explicit OtherSettingMenuItem(const std::string& pageName, QObject* parent = nullptr);

    const QString& MenuText() const { return _menuText; }
    void SetMenuText(const QString& value) { _menuText = value; }
    const QString& SubText() const { return _subText; }
    void SetSubText(const QString& value) { _subText = value; }
    bool IsMenuVisible() const { return _isMenuVisible; }
    void SetIsMenuVisible(bool value) { _isMenuVisible = value; }
    bool IsSubTextVisible() const { return _isSubTextVisible; }
    void SetIsSubTextVisible(bool value) { _isSubTextVisible = value; }

  Q_SIGNALS:
    void ItemChanged();

  private:
    QString _menuText;
    QString _subText;
    bool _isMenuVisible = true;
    bool _isSubTextVisible = false;
};

class OtherSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    Q_PROPERTY(QObject* AdvancedColorSettingsPageButtonItem READ AdvancedColorSettingsPageButtonItem CONSTANT)
    Q_PROPERTY(QObject* QuietModeSettingPageButtonItem READ QuietModeSettingPageButtonItem CONSTANT)
    Q_PROPERTY(
        QObject* ReduceUnevenLinesSettingPageButtonItem READ ReduceUnevenLinesSettingPageButtonItem CONSTANT)
    Q_PROPERTY(QObject* ReduceSmudgeSettingPageButtonItem READ ReduceSmudgeSettingPageButtonItem CONSTANT)
    Q_PROPERTY(QObject* ImprovePrintOutputSettingPageButtonItem READ ImprovePrintOutputSettingPageButtonItem
                   CONSTANT)
    Q_PROPERTY(
        QObject* DensityAdjustmentSettingPageButtonItem READ DensityAdjustmentSettingPageButtonItem CONSTANT)
    Q_PROPERTY(QObject* DocumentPositionAdjustmentSettingPageButtonItem READ
                   DocumentPositionAdjustmentSettingPageButtonItem CONSTANT)
    Q_PROPERTY(QObject* SettingPageButtonClickCommand READ SettingPageButtonClickCommand CONSTANT)

  public:
    OtherSettingPageViewModel();
    ~OtherSettingPageViewModel() override;

    std::string GetCurrentPageName() override { return "OtherSettingPage"; }
    std::string GetBackPageName() override { return ""; }
    static bool IsExecuteMergePrintTicketTab() { return true; }

    // True when the printer offers at least one feature of the tab's detail
    // pages (uneven-line reduction counts by its standard-size feature).
    static bool SupportAnyFeatures();

    OtherSettingMenuItem* AdvancedColorSettingsPageButtonItem() const { return _advancedColor; }
    OtherSettingMenuItem* QuietModeSettingPageButtonItem() const { return _quietMode; }
    OtherSettingMenuItem* ReduceUnevenLinesSettingPageButtonItem() const { return _reduceUnevenLines; }
    OtherSettingMenuItem* ReduceSmudgeSettingPageButtonItem() const { return _reduceSmudge; }
    OtherSettingMenuItem* ImprovePrintOutputSettingPageButtonItem() const { return _improvePrintOutput; }
    OtherSettingMenuItem* DensityAdjustmentSettingPageButtonItem() const { return _densityAdjustment; }
    OtherSettingMenuItem* DocumentPositionAdjustmentSettingPageButtonItem() const
    {
        return _documentPosition;
    }

    // Opens the detail page named by the command's parameter.
    Base::DelegateCommandT<QString>* SettingPageButtonClickCommand();
    void MoveSettingPage(const std::string& pageName);

  private:
    OtherSettingMenuItem* _advancedColor;
    OtherSettingMenuItem* _quietMode;
    OtherSettingMenuItem* _reduceUnevenLines;
    OtherSettingMenuItem* _reduceSmudge;
    OtherSettingMenuItem* _improvePrintOutput;
    OtherSettingMenuItem* _densityAdjustment;
    OtherSettingMenuItem* _documentPosition;
    Base::DelegateCommandT<QString>* _settingPageButtonClickCommand = nullptr;
};

} // namespace Lumetra::ViewModels
