#pragma once

// The Print Profiles tab ("PrintProfilesSettingPage"): the entries of the
// profile list, applying the ticked profile's stored values to the option view
// models and merging the ticket, falling back to the manual entry as soon as an
// option moves away from the ticked profile, adding, editing and deleting user
// profiles, the title check of the add-and-edit dialog, and the check box that
// opens the window on this tab. A tab: no page to go back to, and showing it
// does not merge the ticket. The settings import applies its settings map with
// the same routine (the import constructor). QtCore.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Models/BaseSelectionModel.h"
#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Lumetra::ViewModels {

class PrintProfileItem;

class PrintProfilesSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> PrintProfiles READ PrintProfileObjects NOTIFY PrintProfilesChanged)
    Q_PROPERTY(QVariantList PrintProfilesPictureComboBoxItems READ PictureItems CONSTANT)
    Q_PROPERTY(bool SelectStandardTabToPrintProfileTabCheckBoxIsChecked READ
                   SelectStandardTabToPrintProfileTabCheckBoxIsChecked WRITE
                       SetSelectStandardTabToPrintProfileTabCheckBoxIsChecked NOTIFY
                           SelectStandardTabToPrintProfileTabCheckBoxIsCheckedChanged)
    Q_PROPERTY(QObject* SelectStandardTabToPrintProfileTabCheckBoxCheckedCoomand READ
                   SelectStandardTabToPrintProfileTabCheckBoxCheckedCoomand CONSTANT)
    Q_PROPERTY(QString ExplainPrintProfileText READ ExplainPrintProfileText CONSTANT)
    Q_PROPERTY(QString SelectStandardTabToPrintProfileTabCheckBoxContent READ
                   SelectStandardTabToPrintProfileTabCheckBoxContent CONSTANT)
    Q_PROPERTY(QString PrintProfilesPictureText READ PrintProfilesPictureText CONSTANT)
    Q_PROPERTY(QString PrintProfilesMessage1 READ PrintProfilesMessage1 NOTIFY TitleStateChanged)
    Q_PROPERTY(QString PrintProfilesMessage2 READ PrintProfilesMessage2 CONSTANT)
    Q_PROPERTY(QString PrintProfilesTitleText READ PrintProfilesTitleText CONSTANT)
    Q_PROPERTY(QString ShowTabFirstHelpMessage READ ShowTabFirstHelpMessage CONSTANT)
    Q_PROPERTY(QString HelpTitle READ HelpTitle CONSTANT)
    Q_PROPERTY(QString AddEditProfileHelpMessage READ AddEditProfileHelpMessage CONSTANT)
    Q_PROPERTY(QString ProfileTitleText READ ProfileTitleTextValue NOTIFY TitleStateChanged)
    Q_PROPERTY(QString OutOfRangeMessege READ OutOfRangeMessegeValue NOTIFY TitleStateChanged)
    Q_PROPERTY(bool IsErrorTextVisible READ IsErrorTextVisibleValue NOTIFY TitleStateChanged)
    Q_PROPERTY(QString ProfileIconPath READ ProfileIconPathValue NOTIFY TitleStateChanged)

  public:
    using OptionViewModels = std::vector<Base::ViewModel::IViewModel*>;

    // The page's own instance: connected to every entry and to the bus.
    explicit PrintProfilesSettingPageViewModel(const OptionViewModels& viewModels = {});
    // The import's instance: only the option view models and the list model.
    PrintProfilesSettingPageViewModel(const OptionViewModels& viewModels, bool isImport);
    ~PrintProfilesSettingPageViewModel() override;

    std::string GetCurrentPageName() override { return "PrintProfilesSettingPage"; }
    std::string GetBackPageName() override { return ""; }
    static bool IsExecuteMergePrintTicketTab() { return false; }

    // The longest accepted title, in characters after trimming.
    static constexpr std::int32_t MaxValue = 49;

    Models::PrintProfiles* Model = nullptr;

    QList<QObject*> PrintProfileObjects() const;
    const std::vector<Models::PrintProfiles::Entry>& PrintProfiles() const { return m_printProfiles; }
    QVariantList PictureItems() const;
    bool SelectStandardTabToPrintProfileTabCheckBoxIsChecked() const { return m_isChecked; }
    void SetSelectStandardTabToPrintProfileTabCheckBoxIsChecked(const bool& value);
    Base::DelegateCommandBase* SelectStandardTabToPrintProfileTabCheckBoxCheckedCoomand();
    QString ExplainPrintProfileText() const { return m_explainText; }
    QString SelectStandardTabToPrintProfileTabCheckBoxContent() const { return m_checkBoxContent; }
    QString PrintProfilesPictureText() const;
    QString PrintProfilesMessage1() const;
    QString PrintProfilesMessage2() const;
    QString PrintProfilesTitleText() const;
    QString ShowTabFirstHelpMessage() const;
    QString HelpTitle() const;
    QString AddEditProfileHelpMessage() const;
    QString ProfileTitleTextValue() const { return QString::fromStdString(ProfileTitleText()); }
    QString OutOfRangeMessegeValue() const { return QString::fromStdString(OutOfRangeMessege()); }
    bool IsErrorTextVisibleValue() const { return IsErrorTextVisible(); }
    QString ProfileIconPathValue() const { return QString::fromStdString(ProfileIconPath()); }

    // Applies a stored profile or an imported settings map to the option view
    // models of the page; the caller merges the ticket.
    void SetPrintTicketOption(const Tasks::Shared::YamlStringMap& settings);
    // An entry's toggle button was clicked.
    Base::Task<> PrintProfileItemsCheckedChange(PrintProfileItem* sender);
    // An option view model's option changed.
    void ItemChangedMessageHandler(const Models::PrintProfileFeatureOptionUpdate& message);

    Base::Task<> AddPrintProfileYaml(std::string title, std::string icon);
    void EditPrintProfileYaml(std::int32_t id, const std::string& title, const std::string& icon);
    void DeletePrintProfileYaml(std::int32_t id);
    void StandardTabToPrintProfileCheckBoxChecked();

    void NoticeCheckBoxkeyDown(Base::ViewModel::VirtualKey key, const std::string& content) override;
    // Every entry's widths for the window's width.
    Q_INVOKABLE void ChangeWindowWidth();
    std::int32_t GetUserProfileNum() const;
    void MoveDetailSettingPage(const std::string& pageName) override;

    // The add-and-edit dialog's state, one for the process: the dialog page sets
    // the route, icon and titles when it opens, the check keeps them current.
    static bool IsInvalidInput(const std::string& text);
    static void PrintProfilesTitleTextChanging(const std::string& text);
    Q_INVOKABLE void TitleTextChanging(const QString& text)
    {
        PrintProfilesTitleTextChanging(text.toStdString());
        Q_EMIT TitleStateChanged();
    }
    // The dialog page opens: "Add" with an empty title and the star icon, or
    // "Edit" with the entry's title and icon (unchanged when no entry has the
    // identifier). Then the title is checked once.
    Q_INVOKABLE void OpenTitleDialog(const QString& route, int entryId);
    Q_INVOKABLE void SetProfileIcon(const QString& iconPath);
    static std::string GetAddEditProfileHelpMessage();
    // The background colour a profile falls back to: the white sample, else the
    // list's last colour; none on an empty list.
    static std::optional<Base::Model::LocalizedPrintTicketOption>
    GetColorOrLastOption(const Base::Model::BaseSelectionModel& model);
    static Base::Model::ErrorType ErrorTextType();
    static const std::string& ProfileTitleText();
    static const std::string& TmpProfileTitleText();
    static bool IsErrorTextVisible();
    static const std::string& OutOfRangeMessege();
    static const std::string& ProfileIconPath();
    static const std::string& CurrentRoute();
    static void SetCurrentRoute(std::string route);
    static void SetProfileIconPath(std::string icon);
    static void SetTitleTexts(std::string title);
    // The title the callers store: the last valid one without its outer blanks.
    static std::string TrimmedTitle();
    // The star of a new profile.
    static constexpr const char* DefaultProfileIcon = "ms-appx:///Assets/Common/profile_star.svg";

    Q_SIGNAL void PrintProfilesChanged();
    Q_SIGNAL void SelectStandardTabToPrintProfileTabCheckBoxIsCheckedChanged();
    Q_SIGNAL void TitleStateChanged();

  private:
    void ConnectEntry(const Models::PrintProfiles::Entry& entry);
    void DisconnectEntries();
    void SetPrintProfiles(std::vector<Models::PrintProfiles::Entry> list);
    // Takes the list model's list, connecting entries not connected yet.
    void FollowList();
    Base::Task<> MergeWithProfile();
    bool MovesAwayFromProfile(const std::string& keyword, const std::string& stored, const std::string& option,
                              const Tasks::Shared::YamlStringMap& profile);

    std::vector<Models::PrintProfiles::Entry> m_printProfiles;
    std::vector<std::pair<std::weak_ptr<Models::PrintProfileEntry>, Base::Event<PrintProfileItem*>::Token>>
        m_connections;
    bool m_isChecked = false;
    bool m_following = false;
    bool m_connectsEntries = true;
    Base::DelegateCommand* m_checkCommand = nullptr;
    QString m_explainText;
    QString m_checkBoxContent;
};

// The settings map without its prefix and with the second part of a value
// holding "," (the stored display text).
std::string ProfileValueText(const std::string& value);

} // namespace Lumetra::ViewModels
