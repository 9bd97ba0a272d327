#pragma once

// The settings window's view model: start-up of every option view model in
// priority bands, navigation of the setting frame by page name, the widths of
// the setting frame and the information area, the title text, the window's
// buttons, and the commit paths (Apply, OK, Cancel, Back) with the deletion of
// the printer forms of changed user-defined sizes. QtCore.

#include <QtCore/QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/Services.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Base/ViewModel/Property.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageState.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Lumetra::Base {
class IScheduler;
class IWindowService;
class IDialogService;
class IAppLifetime;
class IUriLauncher;
class IPickerService;
} // namespace Lumetra::Base

namespace Lumetra::App {
class IFullTrustProcessLauncher;
}

namespace Lumetra::ViewModels {

class PrintPreviewViewModel;

// What the settings window's view models call of the platform. Every member
// must outlive the view models; a missing one turns its step into a no-op.
struct SettingsWindowServices
{
    Base::IScheduler* Scheduler = nullptr;
    Base::IWindowService* Window = nullptr;
    Base::IDialogService* Dialogs = nullptr;
    Base::IAppLifetime* Lifetime = nullptr;
    App::IFullTrustProcessLauncher* Launcher = nullptr;
    Base::IUriLauncher* Uris = nullptr;
    Base::IPickerService* Pickers = nullptr;

    // The services of the running window, set by the program (or a test) before
    // the container creates the window's view models.
    static SettingsWindowServices& Process();
};

// Every option view model of the window with its start-up priority, in the
// order the composition root lists them.
using PrioritizedViewModels = std::vector<std::pair<Base::ViewModel::IViewModel*, int>>;

class SettingActivatedMainPageViewModel : public Base::ViewModel::BaseSettingPageViewModel,
                                          public SettingActivatedMainPageState
{
    Q_OBJECT
    LUMETRA_NOTIFY_PROPERTY(QString, PrintQueueNameText)
    LUMETRA_PROPERTY(double, SettingFrameWidth)
    LUMETRA_PROPERTY(double, InformationAreaWidth)
    LUMETRA_PROPERTY(bool, InformationAreaIsVisible)
    LUMETRA_PROPERTY(bool, OKCancelApplyButtonIsVisible)
    LUMETRA_PROPERTY(bool, ApplyButtonIsVisible)
    LUMETRA_PROPERTY(bool, BackButtonIsVisible)
    LUMETRA_PROPERTY(bool, ApplyButtonIsEnabled)
    Q_PROPERTY(QObject* ApplyButtonClickCommand READ ApplyButtonClickCommand CONSTANT)
    Q_PROPERTY(QObject* BackButtonClickCommand READ BackButtonClickCommand CONSTANT)
    Q_PROPERTY(QObject* PrintPreviewViewModel READ PrintPreviewViewModelObject CONSTANT)
    Q_PROPERTY(QString ApplyButtonText READ ApplyButtonText NOTIFY TextsChanged)
    Q_PROPERTY(QString PrintPreview READ PrintPreview NOTIFY TextsChanged)
    Q_PROPERTY(QString GenuineSuppliesWebsite READ GenuineSuppliesWebsite NOTIFY TextsChanged)
    Q_PROPERTY(QString QuorvelIdealoom READ QuorvelIdealoom NOTIFY TextsChanged)
    Q_PROPERTY(QString CheckSetting READ CheckSetting NOTIFY TextsChanged)
    Q_PROPERTY(QString About READ About NOTIFY TextsChanged)
    Q_PROPERTY(QString AppBarAppliIconSource READ AppBarAppliIconSource CONSTANT)

  public:
    // Keeps the view models (null entries left out of ControlInterfaces) and
    // lays the frames out for the window's width.
    SettingActivatedMainPageViewModel(PrioritizedViewModels viewModels,
                                      SettingsWindowServices services = SettingsWindowServices::Process());
    ~SettingActivatedMainPageViewModel() override;

    std::string GetCurrentPageName() override { return "SettingActivatedMainPage"; }
    std::string GetBackPageName() override { return {}; }

    // A new text raises PrintQueueNameTextChanged, on which the root page
    // re-measures the title.
    const QString& PrintQueueNameText() const { return _printQueueNameText; }
    void SetPrintQueueNameText(const QString& value);

    Base::DelegateCommand* ApplyButtonClickCommand();
    Base::DelegateCommand* BackButtonClickCommand();
    ViewModels::PrintPreviewViewModel* GetPrintPreviewViewModel() const { return _printPreviewViewModel; }
    QObject* PrintPreviewViewModelObject() const;
    QString ApplyButtonText() const;
    QString PrintPreview() const;
    QString GenuineSuppliesWebsite() const;
    QString QuorvelIdealoom() const;
    QString CheckSetting() const;
    QString About() const;
    QString AppBarAppliIconSource() const { return QStringLiteral("ms-appx:///Assets/About/icon.svg"); }

    // Measured by the root page, plain values.
    std::string PrinterName;
    double WindowWidth = 0;
    double PrintQueueTextBoxWidth = 0;
    double IconWidth = 0;

    // Asks the root page to show a page: its name and whether the move goes back
    // (nothing: the frame's own transition).
    Base::Event<const std::string&, std::optional<bool>> FrameNavigatePageChanged;

    // The start-up's two halves. The display half initialises the bands up to
    // the user-defined size editors, the constraint checker, and registers the
    // message handlers; the background half initialises the rest, one member per
    // step of the UI thread, then removes the watermark preview pictures.
    Base::Task<> NoticeOnNavigatedToInitializeForDisplay();
    Base::Task<> NoticeOnNavigatedToBackgroundInit();
    // Start-up clean-up of the work folders and the application of imported
    // settings.
    void DeleteFolderAndSetPrintSettings(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    // Title text: the printer name and the window title, shortened while it does
    // not fit.
    void ChangeShowPrintQueueUI();
    // Shows the page of that name: the layout of the buttons and frames first,
    // then the request to the root page.
    void NavigateChange(const std::string& pageName, std::optional<bool> isBackPage);
    // The widths of the setting frame and the information area for the window.
    void FrameSizeChange();
    bool HandlersRegistered() const { return _handlersRegistered; }
    // True once the background half of the start-up has initialised every member.
    bool BackgroundInitDone() const { return _backgroundInitDone; }

    // The bus's three messages.
    void MovePageMessageHandler(const Models::MovePageItem& item);
    void DisabledOKApplyButtonHandler(const Models::DisableOKApplyButton& item);
    void NoticeInformationAreaVisibleChange(const Models::InformationAreaVisibleChangeItem& item);

    // Deletes the local folder's watermark preview pictures of the printer.
    static Base::Task<> DeleteWatermarkImageFiles(std::string printerName);

    // The commit paths. Apply commits and stays; OK commits and ends the
    // process; Cancel ends it without committing; both delete the forms of
    // removed and edited user-defined sizes first. OK and Cancel act only while
    // the tab container is shown.
    void ApplyButtonClick();
    Base::Task<> ApplyButtonClickAsync();
    void OKButtonClick() override;
    Base::Task<> OKButtonClickAsync();
    void CancelButtonClick() override;
    Base::Task<> CancelButtonClickAsync();
    using BaseSettingPageViewModel::BackButtonClick;
    void BackButtonClick();

    // The Launcher's DeleteForms command for the forms of the user-defined sizes
    // recorded at start that were deleted or edited since; nothing when there is
    // none. Every value is quoted so that the Launcher's splitter gives it back
    // as it is; a name holding a comma cannot travel in the comma-separated list
    // and is left out (logged).
    static std::optional<std::string> ComposeDeleteFormsCommand();
    static Base::Task<> DeletePaperSizeForms(App::IFullTrustProcessLauncher* launcher);
    // "PageImportSettings" back to "Off" when it is "On".
    static void ResetImportSettings();

    // Applies an imported settings record to the option view models; set by the
    // print-profile page, which owns that routine. Without one, imported settings
    // are logged and left in the ticket as they are.
    using ImportedSettingsApplier = std::function<void(const std::vector<Base::ViewModel::IViewModel*>&,
                                                       const Tasks::Shared::YamlStringMap&)>;
    static void SetImportedSettingsApplier(ImportedSettingsApplier applier);

    // The page class the setting frame was last asked to show.
    const std::string& CurrentFramePage() const { return _currentFramePage; }

  private:
    struct Member
    {
        Base::ViewModel::IViewModel* ViewModel;
        int Priority;
    };
    std::vector<Member> Band(int low, int high, bool byPriority) const;
    // One step of the background half: the next member's start, or once all
    // have started the next member's binding; false when none is left.
    bool BackgroundInitStep();
    // Runs what is left of the background half at once: a page is shown only
    // over started and bound view models.
    void FinishBackgroundInit();
    void RegisterHandlers();
    Base::Task<> ResolveConflicts();
    void CommitToSession();
    void ExitApplication();
    Base::ViewSize Bounds() const;

    std::vector<Member> _viewModels;
    SettingsWindowServices _services;
    ViewModels::PrintPreviewViewModel* _printPreviewViewModel = nullptr;
    QString _printQueueNameText;
    std::string _currentFramePage;
    bool _handlersRegistered = false;
    bool _backgroundInitDone = false;
    // The background half's members and how far each of its passes got.
    std::vector<Member> _backgroundMembers;
    std::size_t _backgroundStarted = 0;
    std::size_t _backgroundBound = 0;
    Base::DelegateCommand* _applyButtonClickCommand = nullptr;
    Base::DelegateCommand* _backButtonClickCommand = nullptr;
};

} // namespace Lumetra::ViewModels
