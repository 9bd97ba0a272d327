#pragma once

// The Advanced tab ("AdvancedSettingPage"): watermark, header and footer, toner
// saving, secure print with its PIN, document type and mailbox-full avoidance,
// and the button to the graphics page. Created anew for each visit. QtCore.

#include <QtCore/QString>

#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::ViewModels {

class WatermarkViewModel;
class HeaderFooterViewModel;
class TonerSaveModeViewModel;
class PINPrintViewModel;
class PINPrintPassViewModel;
class DocumentTypeViewModel;
class AvoidMailBoxFullViewModel;

class AdvancedSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(WatermarkViewModel, WatermarkViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterViewModel, HeaderFooterViewModel)
    LUMETRA_OPTION_HOLDER(TonerSaveModeViewModel, TonerSaveModeViewModel)
    LUMETRA_OPTION_HOLDER(PINPrintViewModel, PINPrintViewModel)
    LUMETRA_OPTION_HOLDER(PINPrintPassViewModel, PINPrintPassViewModel)
    LUMETRA_OPTION_HOLDER(DocumentTypeViewModel, DocumentTypeViewModel)
    LUMETRA_OPTION_HOLDER(AvoidMailBoxFullViewModel, AvoidMailBoxFullViewModel)
    Q_PROPERTY(QString BrightnessContrastHeader READ BrightnessContrastHeader CONSTANT)
    Q_PROPERTY(bool BrightnessContrastButtonIsVisible READ BrightnessContrastButtonIsVisible CONSTANT)

  public:
    // Follows the detail buttons of the watermark, header and footer, secure
    // print and document type, and decides the graphics button from the colour
    // controls of the container: hidden when the document type (whose custom
    // choice leads to the graphics page) is shown, else shown when any of
    // brightness, contrast, grey improvement or black enhancement is.
    explicit AdvancedSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~AdvancedSettingPageViewModel() override;

    std::string GetCurrentPageName() override { return "AdvancedSettingPage"; }
    std::string GetBackPageName() override { return ""; }
    static bool IsExecuteMergePrintTicketTab() { return false; }

    // "<brightness header>/<contrast header>".
    QString BrightnessContrastHeader() const { return _brightnessContrastHeader; }
    bool BrightnessContrastButtonIsVisible() const { return _brightnessContrastButtonIsVisible; }

    void MoveDetailSettingPage(const std::string& pageName) override;
    // The tab's defaults; secure print and its PIN also take them as the values
    // to which the secure-print page's Cancel returns.
    void DefaultButtonClick() override;

  private:
    QString _brightnessContrastHeader;
    bool _brightnessContrastButtonIsVisible = false;
    EventSubscriptions _subscriptions;
};

} // namespace Lumetra::ViewModels
