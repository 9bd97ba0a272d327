#pragma once

// The information area beside the settings window's pages: the current choices
// of the edited ticket under sixteen fixed group headings, a small picture of the
// printed result, and the button that stores the current settings as a new user
// print profile. Filled once from all control view models, then kept current by
// the bus messages of the controls and the window's page moves. QtCore.

#include <QtCore/QList>
#include <QtCore/QString>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/ViewModels/InformationAreaIcon.h"
#include "Lumetra/ViewModels/InformationAreaItem.h"

namespace Lumetra::ViewModels {

class InformationAreaViewModel : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> InformationAreaItems READ InformationAreaItemList NOTIFY InformationAreaItemsChanged)
    Q_PROPERTY(QList<QObject*> InformationAreaIconImages READ InformationAreaIconImageList NOTIFY
                   InformationAreaIconImagesChanged)
    Q_PROPERTY(QString AddEditProfileHelpMessage READ AddEditProfileHelpMessage NOTIFY AddEditProfileHelpMessageChanged)
    Q_PROPERTY(QString AddProfileContent READ AddProfileContent NOTIFY AddProfileContentChanged)
    Q_PROPERTY(bool AddProfileButtonIsVisible READ AddProfileButtonIsVisible NOTIFY AddProfileButtonIsVisibleChanged)
    Q_PROPERTY(bool AddProfileButtonIsEnabled READ AddProfileButtonIsEnabled NOTIFY AddProfileButtonIsEnabledChanged)
    Q_PROPERTY(QObject* AddProfileButtonClickCommand READ AddProfileButtonClickCommand CONSTANT)

  public:
    // The user profiles a printer keeps at most.
    static constexpr int MaxUserProfiles = 20;
    // The warning kind of the profile limit.
    static constexpr int UserDefinedProfileAdd = 8;

    InformationAreaViewModel();
    ~InformationAreaViewModel() override;

    // Fills the area from every control view model of the window and starts
    // following the bus. Once per window.
    void NoticeOnNavigatedTo(const std::vector<Base::ViewModel::IViewModel*>& controls);

    // The line of the first view model that answers for the feature; none when
    // no view model does.
    InformationFeatureOptionItem* GetInformationFeatureOptionItem(const std::string& featureName);

    void MovePageMessageHandler(const Models::MovePageItem& message);
    void ItemChangedMessageHandler(const Models::InformationAreaFeatureOptionUpdate& message);
    void ApplyButtonMessageHandler(const Models::InformationAreaProfileButton& message);

    // The add-profile button's work: the profile-limit warning, or the add dialog
    // and the new profile when it is confirmed.
    Base::Task<> AddProfileAsync();

    const std::vector<InformationAreaItem*>& InformationAreaItems() const { return m_informationAreaItems; }
    const std::vector<InformationAreaImage*>& InformationAreaIconImages() const
    {
        return m_informationAreaIconImages;
    }
    QList<QObject*> InformationAreaItemList() const;
    QList<QObject*> InformationAreaIconImageList() const;
    QString AddEditProfileHelpMessage() const;
    QString AddProfileContent() const;
    bool AddProfileButtonIsVisible() const { return m_addProfileButtonIsVisible; }
    bool AddProfileButtonIsEnabled() const { return m_addProfileButtonIsEnabled; }
    void SetAddProfileButtonIsVisible(bool value);
    void SetAddProfileButtonIsEnabled(bool value);
    Base::DelegateCommandBase* AddProfileButtonClickCommand();

    // The group names in display order, each with the features it lists.
    const std::vector<std::pair<std::string, std::vector<std::string>>>& GroupTable() const
    {
        return _informationAreaGroupDic;
    }

    // The page names on which the add-profile button shows.
    static const std::vector<std::string> s_addProfileButtonPages;

  Q_SIGNALS:
    void InformationAreaItemsChanged();
    void InformationAreaIconImagesChanged();
    void AddEditProfileHelpMessageChanged();
    void AddProfileContentChanged();
    void AddProfileButtonIsVisibleChanged();
    void AddProfileButtonIsEnabledChanged();

  private:
    Base::ViewModel::IViewModel* FindApplicable(const std::string& featureName) const;
    std::string GroupHeader(const std::string& groupName) const;
    void SetIconImages(const std::vector<std::string>& sources);
    Base::Task<> ShowAddWarningDialog();

    std::vector<std::pair<std::string, std::vector<std::string>>> _informationAreaGroupDic;
    std::map<std::string, std::string> _informationAreaHeaderDic;
    std::vector<Base::ViewModel::IViewModel*> _controlInterfaces;
    std::optional<std::map<std::string, bool>> _invalidInputs;
    InformationAreaIcon _informationAreaIcon;

    std::vector<InformationAreaItem*> m_informationAreaItems;
    std::vector<InformationAreaImage*> m_informationAreaIconImages;
    bool m_addProfileButtonIsVisible = false;
    bool m_addProfileButtonIsEnabled = false;
    Base::DelegateCommand* m_addProfileButtonClickCommand = nullptr;
};

} // namespace Lumetra::ViewModels
