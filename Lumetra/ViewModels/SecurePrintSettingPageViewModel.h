#pragma once

// The secure-print detail page ("SecurePrintSettingPage", back to the Advanced
// tab): the secure-print check box and the PIN box. Created anew for each
// visit. QtCore.

#include <QtCore/QString>

#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::ViewModels {

class PINPrintViewModel;
class PINPrintPassViewModel;

class SecurePrintSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(PINPrintViewModel, PINPrintViewModel)
    LUMETRA_OPTION_HOLDER(PINPrintPassViewModel, PINPrintPassViewModel)
    Q_PROPERTY(QString TitleText READ TitleText NOTIFY TextsChanged)

  public:
    // Registers for the window's Back button, lets the PIN box turn this page's
    // OK button off while secure print is on with an invalid PIN, and puts the
    // page's trail (Advanced, secure print) into the breadcrumb.
    explicit SecurePrintSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~SecurePrintSettingPageViewModel() override;

    std::string GetCurrentPageName() override { return "SecurePrintSettingPage"; }
    std::string GetBackPageName() override { return "AdvancedSettingPage"; }

    QString TitleText() const;

    void MoveDetailSettingPage(const std::string& pageName) override;

  private:
    EventSubscriptions _okEnableSubscriptions;
};

} // namespace Lumetra::ViewModels
