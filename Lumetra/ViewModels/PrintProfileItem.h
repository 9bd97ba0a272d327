#pragma once

// One entry of the Print Profiles tab: the manual-settings entry, a user
// profile or a maker's preset. It shows the profile's picture, title and tick,
// offers Edit and Delete for user profiles, composes its help text, and tells
// the page view model when its toggle button is clicked. The profile list model
// makes the entries (through its entry factory) and keeps them. QtCore.

#include <QtCore/QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Lumetra/Models/PrintProfiles.h"

namespace Lumetra::ViewModels {

class PrintProfileItem : public Base::ViewModel::BaseViewModel, public Models::PrintProfileEntry
{
    Q_OBJECT
    Q_PROPERTY(int ID READ Identifier CONSTANT)
    Q_PROPERTY(QString ImageSource READ ImageSourceUrl NOTIFY ImageSourceChanged)
    Q_PROPERTY(QString DisplayImageSource READ DisplayImageSourceUrl NOTIFY DisplayImageSourceChanged)
    Q_PROPERTY(QString DisplayName READ DisplayNameText NOTIFY DisplayNameChanged)
    Q_PROPERTY(bool IsChecked READ IsChecked NOTIFY IsCheckedChanged)
    Q_PROPERTY(bool IsDropDownButtonVisible READ IsDropDownButtonVisible CONSTANT)
    Q_PROPERTY(bool IsProfile READ IsProfile CONSTANT)
    Q_PROPERTY(bool IsNotProfile READ IsNotProfile CONSTANT)
    Q_PROPERTY(bool IsManualSetting READ IsManualSetting CONSTANT)
    Q_PROPERTY(bool IsUser READ IsUser CONSTANT)
    Q_PROPERTY(bool IsNotGrayOutImage READ IsNotGrayOutImage NOTIFY IsNotGrayOutImageChanged)
    Q_PROPERTY(double ToggleButtonWidth READ ToggleButtonWidth NOTIFY ToggleButtonWidthChanged)
    Q_PROPERTY(double ToggleButtonTextWidth READ ToggleButtonTextWidth NOTIFY ToggleButtonTextWidthChanged)
    Q_PROPERTY(QString HelpMessage READ HelpMessageText CONSTANT)
    Q_PROPERTY(QString HelpTitle READ HelpTitle CONSTANT)
    Q_PROPERTY(QString DetailButtonEditText READ DetailButtonEditText CONSTANT)
    Q_PROPERTY(QString DetailButtonDeleteText READ DetailButtonDeleteText CONSTANT)
    Q_PROPERTY(QObject* ToggleButtonClickCommand READ ToggleButtonClickCommand CONSTANT)
    Q_PROPERTY(QObject* EditButtonClickCommand READ EditButtonClickCommand CONSTANT)
    Q_PROPERTY(QObject* DeleteButtonClickCommand READ DeleteButtonClickCommand CONSTANT)

  public:
    static constexpr double BaseWindowWidth = 752.0;
    static constexpr double BaseToggleButtonWidth = 257.0;

    PrintProfileItem(std::int32_t id, std::string image, std::string name, bool isChecked, bool isManual,
                     bool dropDownVisible, Models::PrintProfileYamlItem info,
                     std::optional<std::vector<double>> widths, bool isProfile);
    ~PrintProfileItem() override;

    int Identifier() const { return ID; }
    QString ImageSourceUrl() const;
    QString DisplayImageSourceUrl() const { return ImageSourceUrl(); }
    QString DisplayNameText() const { return QString::fromStdString(DisplayName()); }
    bool IsNotProfile() const { return !IsProfile(); }
    bool IsUser() const { return PrintProfileInfo.LangKey.value_or("").empty(); }
    double ToggleButtonWidth() const;
    double ToggleButtonTextWidth() const;
    const std::string& HelpMessage() const { return m_helpMessage; }
    QString HelpMessageText() const { return QString::fromStdString(m_helpMessage); }
    QString HelpTitle() const;
    QString DetailButtonEditText() const { return QString::fromStdString(m_editText); }
    QString DetailButtonDeleteText() const { return QString::fromStdString(m_deleteText); }

    Base::DelegateCommandBase* ToggleButtonClickCommand();
    Base::DelegateCommandBase* EditButtonClickCommand();
    Base::DelegateCommandBase* DeleteButtonClickCommand();

    // The toggle button's width for the window's width (from the window
    // service; 752 when there is none), and its text's 65 less.
    void ChangeToggleButtonWidth();
    void ChangeToggleButtonWidthFor(double windowWidth);
    // The text of map "Help", key "PrintProfile", and a blank line.
    static std::string GetProfileHelpBaseMessage();
    void ChangeSettings() {}

    void ItemSelected();
    // The edit dialog; on Save the page view model stores the title and icon.
    Base::Task<> EditButtonClicked();
    // The delete confirmation; on its primary button the profile is removed.
    Base::Task<> DeleteButtonClicked();
    Base::Task<> ShowDeleteWarningDialog(std::int32_t id, std::string displayName);

    // (sender): the toggle button was clicked.
    Base::Event<PrintProfileItem*> ItemSelectedChangedNotice;

    // The help keys of the maker's presets, by identifier.
    static const std::map<std::int32_t, std::vector<const char*>>& OptionHelpTextList();

    Q_SIGNAL void ImageSourceChanged();
    Q_SIGNAL void DisplayImageSourceChanged();
    Q_SIGNAL void DisplayNameChanged();
    Q_SIGNAL void IsCheckedChanged();
    Q_SIGNAL void IsNotGrayOutImageChanged();
    Q_SIGNAL void ToggleButtonWidthChanged();
    Q_SIGNAL void ToggleButtonTextWidthChanged();

  private:
    std::string ComposeHelpMessage() const;

    std::string m_helpMessage;
    std::string m_editText;
    std::string m_deleteText;
    Base::DelegateCommand* m_toggleCommand = nullptr;
    Base::DelegateCommand* m_editCommand = nullptr;
    Base::DelegateCommand* m_deleteCommand = nullptr;
};

} // namespace Lumetra::ViewModels
