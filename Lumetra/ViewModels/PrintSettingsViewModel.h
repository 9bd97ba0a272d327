#pragma once

// The view model of the settings window's tab container: which tabs exist and
// in which order, which one is selected first, the container's frame shown on
// a tab change, the widths of the tab list and the tab page, the companion-app
// banner and the two web links at the foot of the tab list. QtCore.

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/ObservableVector.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Lumetra/Base/ViewModel/Property.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"

namespace Lumetra::Base::ViewModel {
class ObservableListModel;
}

namespace Lumetra::ViewModels {

// One entry of the tab list; plain values, changed without notification.
class TabListItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Tab READ TabText CONSTANT)
    Q_PROPERTY(QString DisplayName READ DisplayNameText CONSTANT)
    Q_PROPERTY(bool IsSelected MEMBER IsSelected)

  public:
    TabListItem(std::string tab, std::string displayName, std::string page, bool isExecuteMergePrintTicket)
        : Tab(std::move(tab)), DisplayName(std::move(displayName)), Page(std::move(page)),
          IsExecuteMergePrintTicket(isExecuteMergePrintTicket)
    {}

    QString TabText() const { return QString::fromStdString(Tab); }
    QString DisplayNameText() const { return QString::fromStdString(DisplayName); }

    std::string Tab;
    std::string DisplayName;
    std::string Page; // the page class shown in the container's frame
    bool IsSelected = false;
    bool IsExecuteMergePrintTicket = false;
};

class PrintSettingsViewModel : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QObject* TabItems READ TabItemsModel CONSTANT)
    Q_PROPERTY(QObject* NavViewSelectedItem READ NavViewSelectedItemObject NOTIFY NavViewSelectedItemChanged)
    LUMETRA_PROPERTY(double, ListBoxWidth)
    LUMETRA_PROPERTY(double, SettingPageWidth)
    LUMETRA_PROPERTY(bool, PLRAdVisible)
    LUMETRA_NOTIFY_PROPERTY(bool, CanExecutePLRButton)
    Q_PROPERTY(QObject* WebsiteLinkTappedCommand READ WebsiteLinkTappedCommand CONSTANT)
    Q_PROPERTY(QObject* ClosePLRAdCommand READ ClosePLRAdCommand CONSTANT)
    Q_PROPERTY(QObject* OpenPLRAdCommand READ OpenPLRAdCommand CONSTANT)
    Q_PROPERTY(QString SupportWebsite READ SupportWebsite CONSTANT)
    Q_PROPERTY(QString IdealoomWebsite READ IdealoomWebsite CONSTANT)
    Q_PROPERTY(bool IsIdealoomVisible READ IsIdealoomVisible CONSTANT)
    Q_PROPERTY(QString NewWindowIconSource READ NewWindowIconSource CONSTANT)
    Q_PROPERTY(QString PLRInstallButtonText READ PLRInstallButtonText CONSTANT)
    Q_PROPERTY(QString PLRInstallAdText READ PLRInstallAdText CONSTANT)

  public:
    // Shows the page class in the container's frame.
    using FrameNavigator = std::function<void(const std::string& pageClass)>;

    explicit PrintSettingsViewModel(SettingsWindowServices services = SettingsWindowServices::Process());
    ~PrintSettingsViewModel() override;

    Base::ObservableVector<std::shared_ptr<TabListItem>>& TabItems() { return _tabItems; }
    QObject* TabItemsModel() const;
    const std::shared_ptr<TabListItem>& NavViewSelectedItem() const { return _navViewSelectedItem; }
    QObject* NavViewSelectedItemObject() const { return _navViewSelectedItem.get(); }
    bool CanExecutePLRButton() const { return _canExecutePLRButton; }
    void SetCanExecutePLRButton(const bool& value);
    Base::DelegateCommandBase* WebsiteLinkTappedCommand();
    Base::DelegateCommand* ClosePLRAdCommand();
    Base::DelegateCommand* OpenPLRAdCommand();

    QString SupportWebsite() const;
    QString IdealoomWebsite() const;
    bool IsIdealoomVisible() const;
    QString NewWindowIconSource() const { return QStringLiteral("ms-appx:///Assets/Common/new_window.svg"); }
    QString PLRInstallButtonText() const;
    QString PLRInstallAdText() const;

    // On every navigation to the container: the banner, the widths, the tab list
    // and the first selection. A failure is logged; the list stays as far as it
    // was built.
    void NoticeOnNavigatedTo(FrameNavigator frame, const std::string& pageName);
    // The container's selection changed to `item`.
    Base::Task<> TabPageChanged(std::shared_ptr<TabListItem> item);
    void ChangeWindowWidth();
    // Opens "SupportWebsite" or "Idealoom" in the browser; any other name opens
    // nothing. The model name is percent-encoded into the address.
    Base::Task<> WebSiteOpen(std::string linkName);
    void ClosePLRAd();
    Base::Task<> OpenPLRAd();
    Base::Task<> DisplayPLRInstallPage(std::string printQueueName);

    // The address a link name opens; nothing for another name.
    static std::optional<std::string> WebSiteAddress(const std::string& linkName);
    // The tab list of the session's printer, in order, nothing selected.
    static std::vector<std::shared_ptr<TabListItem>> BuildTabList();

    // Whether the Other tab has a feature to show; the Other page's view model
    // answers once it exists. Without an answer the tab is left out.
    static void SetOtherSettingsSupport(std::function<bool()> supportAnyFeatures);
    // Whether the companion app is installed; not installed without an answer.
    static void SetCompanionAppInstalled(std::function<bool()> isInstalled);

  Q_SIGNALS:
    void NavViewSelectedItemChanged();

  private:
    void SelectOnly(const std::string& tab);
    double WindowBoundsWidth() const;

    SettingsWindowServices _services;
    Base::ObservableVector<std::shared_ptr<TabListItem>> _tabItems;
    std::unique_ptr<Base::ViewModel::ObservableListModel> _tabItemsModel;
    std::shared_ptr<TabListItem> _navViewSelectedItem;
    FrameNavigator _frame;
    bool _canExecutePLRButton = true;
    Base::DelegateCommandBase* _websiteLinkTappedCommand = nullptr;
    Base::DelegateCommand* _closePLRAdCommand = nullptr;
    Base::DelegateCommand* _openPLRAdCommand = nullptr;
};

} // namespace Lumetra::ViewModels
