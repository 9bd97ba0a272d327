#pragma once

// The settings window's last tab: the printer and the app's version, the
// end-user licence, the licences of the app's components, and the settings
// export and import buttons. It has no ticket option of its own. QtCore.

#include <QtCore/QString>

#include <string>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingsExchange.h"

namespace Lumetra::ViewModels {

class AppInformationPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    Q_PROPERTY(QObject* ImportViewModel READ ImportViewModelObject CONSTANT)
    Q_PROPERTY(QObject* ExportViewModel READ ExportViewModelObject CONSTANT)
    Q_PROPERTY(QString PrintAppInfoText READ PrintAppInfoText NOTIFY PrintAppInfoTextChanged)
    Q_PROPERTY(QString PackageLicenseInfoText READ PackageLicenseInfoText NOTIFY PackageLicenseInfoTextChanged)
    Q_PROPERTY(QString EndUserLicenseContent READ EndUserLicenseContent CONSTANT)
    Q_PROPERTY(QString EndUserLicenseHeaderText READ EndUserLicenseHeaderText CONSTANT)
    Q_PROPERTY(QString PackageDllInfoHeaderText READ PackageDllInfoHeaderText CONSTANT)
    Q_PROPERTY(QString PackageLicenseInfoHeaderText READ PackageLicenseInfoHeaderText CONSTANT)

  public:
    AppInformationPageViewModel();
    ~AppInformationPageViewModel() override;

    std::string GetCurrentPageName() override { return "AppInformationPage"; }
    std::string GetBackPageName() override { return ""; }
    static bool IsExecuteMergePrintTicketTab() { return false; }

    ViewModels::ImportViewModel* ImportViewModel() const { return m_import; }
    ViewModels::ExportViewModel* ExportViewModel() const { return m_export; }
    QObject* ImportViewModelObject() const { return m_import; }
    QObject* ExportViewModelObject() const { return m_export; }

    QString PrintAppInfoText() const { return m_printAppInfoText; }
    QString PackageLicenseInfoText() const { return m_packageLicenseInfoText; }
    QString EndUserLicenseContent() const;
    QString EndUserLicenseHeaderText() const;
    QString PackageDllInfoHeaderText() const;
    QString PackageLicenseInfoHeaderText() const;

    // The printer's queue name, the window's title, the version word and the
    // version without its revision.
    static std::string ComposePrintAppInfoText(const std::string& queueName, const std::string& packageVersion);
    // The component licences of the file at the path, in file order; empty when
    // the file is missing or does not read.
    static std::string ComposePackageLicenseInfoText(const std::string& path);

    Q_SIGNAL void PrintAppInfoTextChanged();
    Q_SIGNAL void PackageLicenseInfoTextChanged();

  private:
    ViewModels::ImportViewModel* m_import;
    ViewModels::ExportViewModel* m_export;
    QString m_printAppInfoText;
    QString m_packageLicenseInfoText;
};

} // namespace Lumetra::ViewModels
