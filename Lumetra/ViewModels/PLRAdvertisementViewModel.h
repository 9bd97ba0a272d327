#pragma once

// The view model of the companion-app promotion: five sections of what the
// companion app offers, and for printers whose maker offers its subscription
// service in the user's country its benefits too (texts of the United States or
// of the other countries); the install, open, cancel and back commands. One
// shared instance serves every promotion page; SetType picks the variant each
// time a page shows it. QtCore.

#include <QtCore/QObject>
#include <QtCore/QString>

#include <map>
#include <string>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Lumetra/Base/ViewModel/Property.h"
#include "Lumetra/Models/AppInfo.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"

namespace Lumetra::ViewModels {

enum class SectionType : int32_t
{
    EnhancedPrintScan = 0,
    EasyInkTonerMonitoring = 1,
    PrintManagement = 2,
    ExtendedWarranty = 3,
    ExclusiveOffers = 4,
};

enum class PageType : int32_t
{
    USNuvapass = 0,
    EUNuvapass = 1,
    NonNuvapass = 2,
};

// One section's content; an empty United States title or text is the other one.
struct Sections
{
    Sections(std::string iconSource, std::string title, std::string text, std::string titleUS = {},
             std::string textUS = {});
    std::string IconSource;
    std::string Title;
    std::string Title_US;
    std::string Text;
    std::string Text_US;
};

class PLRAdvertisementViewModel : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    LUMETRA_PROPERTY(QString, AppName)
    LUMETRA_NOTIFY_PROPERTY(bool, IsSubjectVisible)
    LUMETRA_PROPERTY(bool, IsUS)
    LUMETRA_PROPERTY(bool, BackButtonIsVisible)
    LUMETRA_PROPERTY(QString, AdPageIllustPromptSource)
    // True while SetType asks the support server; the page blocks input meanwhile.
    LUMETRA_PROPERTY(bool, IsBusy)
    Q_PROPERTY(QObject* InstallCommand READ InstallCommand CONSTANT)
    Q_PROPERTY(QObject* InvokePLRCommand READ InvokePLRCommand CONSTANT)
    Q_PROPERTY(QObject* CancelCommand READ CancelCommand CONSTANT)
    Q_PROPERTY(QObject* BackCommand READ BackCommand CONSTANT)
    Q_PROPERTY(QString EnhancedPrintScanIconSource READ EnhancedPrintScanIconSource CONSTANT)
    Q_PROPERTY(QString EasyInkTonerMonitoringIconSource READ EasyInkTonerMonitoringIconSource CONSTANT)
    Q_PROPERTY(QString PrinterManagementIconSource READ PrinterManagementIconSource CONSTANT)
    Q_PROPERTY(QString ExtendedWarrantyIconSource READ ExtendedWarrantyIconSource CONSTANT)
    Q_PROPERTY(QString ExclusiveOffersIconSource READ ExclusiveOffersIconSource CONSTANT)
    // The texts follow the variant (IsUS).
    Q_PROPERTY(QString EnhancedPrintScanTitle READ EnhancedPrintScanTitle NOTIFY IsUSChanged)
    Q_PROPERTY(QString EasyInkTonerMonitoringTitle READ EasyInkTonerMonitoringTitle NOTIFY IsUSChanged)
    Q_PROPERTY(QString PrinterManagementTitle READ PrinterManagementTitle NOTIFY IsUSChanged)
    Q_PROPERTY(QString ExtendedWarrantyTitle READ ExtendedWarrantyTitle NOTIFY IsUSChanged)
    Q_PROPERTY(QString ExclusiveOffersTitle READ ExclusiveOffersTitle NOTIFY IsUSChanged)
    Q_PROPERTY(QString EnhancedPrintScanText READ EnhancedPrintScanText NOTIFY IsUSChanged)
    Q_PROPERTY(QString EasyInkTonerMonitoringText READ EasyInkTonerMonitoringText NOTIFY IsUSChanged)
    Q_PROPERTY(QString PrinterManagementText READ PrinterManagementText NOTIFY IsUSChanged)
    Q_PROPERTY(QString ExtendedWarrantyText READ ExtendedWarrantyText NOTIFY IsUSChanged)
    Q_PROPERTY(QString ExclusiveOffersText READ ExclusiveOffersText NOTIFY IsUSChanged)
    Q_PROPERTY(QString ExtendedWarrantyNote READ ExtendedWarrantyNote CONSTANT)
    Q_PROPERTY(QString AdPageTitleIconSource READ AdPageTitleIconSource CONSTANT)
    Q_PROPERTY(QString AdPageTitleText READ AdPageTitleText CONSTANT)
    Q_PROPERTY(QString AdPageMainText READ AdPageMainText CONSTANT)
    Q_PROPERTY(QString InstallButtonText READ InstallButtonText CONSTANT)
    Q_PROPERTY(QString CancelButtonText READ CancelButtonText CONSTANT)
    Q_PROPERTY(QString BackButtonText READ BackButtonText CONSTANT)

  public:
    static constexpr double PageWidth = 560.0;
    static constexpr double PageHeight = 800.0;

    explicit PLRAdvertisementViewModel(SettingsWindowServices services = SettingsWindowServices::Process());

    bool IsSubjectVisible() const { return m_isSubjectVisible; }
    // Also picks the illustration: 1 with the subscription benefits, 2 without.
    void SetIsSubjectVisible(const bool& value);

    Base::DelegateCommand* InstallCommand();
    Base::DelegateCommand* InvokePLRCommand();
    Base::DelegateCommand* CancelCommand();
    Base::DelegateCommand* BackCommand();

    QString EnhancedPrintScanIconSource() const { return Icon(SectionType::EnhancedPrintScan); }
    QString EasyInkTonerMonitoringIconSource() const { return Icon(SectionType::EasyInkTonerMonitoring); }
    QString PrinterManagementIconSource() const { return Icon(SectionType::PrintManagement); }
    QString ExtendedWarrantyIconSource() const { return Icon(SectionType::ExtendedWarranty); }
    QString ExclusiveOffersIconSource() const { return Icon(SectionType::ExclusiveOffers); }
    QString EnhancedPrintScanTitle() const { return Title(SectionType::EnhancedPrintScan); }
    QString EasyInkTonerMonitoringTitle() const { return Title(SectionType::EasyInkTonerMonitoring); }
    QString PrinterManagementTitle() const { return Title(SectionType::PrintManagement); }
    QString ExtendedWarrantyTitle() const { return Title(SectionType::ExtendedWarranty); }
    QString ExclusiveOffersTitle() const { return Title(SectionType::ExclusiveOffers); }
    QString EnhancedPrintScanText() const { return Body(SectionType::EnhancedPrintScan); }
    QString EasyInkTonerMonitoringText() const { return Body(SectionType::EasyInkTonerMonitoring); }
    QString PrinterManagementText() const { return Body(SectionType::PrintManagement); }
    QString ExtendedWarrantyText() const { return Body(SectionType::ExtendedWarranty); }
    QString ExclusiveOffersText() const { return Body(SectionType::ExclusiveOffers); }
    QString ExtendedWarrantyNote() const;
    QString AdPageTitleIconSource() const { return QStringLiteral("ms-appx:///Assets/Common/Icon_pLR.svg"); }
    QString AdPageTitleText() const;
    QString AdPageMainText() const;
    QString InstallButtonText() const;
    QString CancelButtonText() const;
    QString BackButtonText() const;

    // Chooses the variant for the queue's printer, the user's country and
    // language (asking the support server), then sizes the window to 560 x 800.
    Base::Task<> SetType(std::string printQueueName, bool hideBackButton);
    Base::Task<> OnNavigatedTo(std::string printQueueName, bool hideBackButton);
    // The companion app's name, without the maker's name when the flag is false.
    std::string GetPLRAppName(bool keepMakerName) const;

    Base::Task<> InvokePLR();
    Base::Task<> InstallPLR();
    void CancelPLR();
    void BackPage();

    const Sections& Section(SectionType type) const { return _sections.at(type); }

    Base::Event<> CloseDialogRequested;
    Base::Event<> BackPageRequested;

    Models::AppInfo AppInfo;

  private:
    QString Icon(SectionType type) const;
    QString Title(SectionType type) const;
    QString Body(SectionType type) const;

    SettingsWindowServices _services;
    bool m_isSubjectVisible = false;
    std::map<SectionType, Sections> _sections;
    Base::DelegateCommand* _installCommand = nullptr;
    Base::DelegateCommand* _invokePLRCommand = nullptr;
    Base::DelegateCommand* _cancelCommand = nullptr;
    Base::DelegateCommand* _backCommand = nullptr;
};

} // namespace Lumetra::ViewModels
