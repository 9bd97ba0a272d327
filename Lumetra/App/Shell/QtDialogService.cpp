/*
 * Creates content dialogs from QML pages, shows them in the window and hands each one's answer
 * back to the coroutine that asked. The public calls gather a page's initial properties and its
 * view model, then go through ShowDialog, which refuses a second dialog while one is open. There a
 * relay turns the dialog's closed() signal into a result set from the event loop, and the waiting
 * coroutine clears the open state before it returns the answer. View models handed to ShowDialog
 * are owned by the dialog, while the promotion's own view model outlives each showing.
 */
#include "Lumetra/App/Shell/QtDialogService.h"

#include <QtCore/QUrl>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <stdexcept>

#include "Lumetra/App/OpenPrintAppPage.h"
#include "Lumetra/App/PageLocations.h"
#include "Lumetra/App/Shell/QtPickerService.h"
#include "Lumetra/Base/Completion.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/UserDefinedWarningTable.h"
#include "Lumetra/ViewModels/PLRAdvertisementViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedWarningDialogViewModel.h"
#include "Lumetra/ViewModels/WarningMessagesViewModel.h"

namespace Lumetra::App {

QtDialogService::QtDialogService(QQmlEngine& engine, QQuickWindow* window) : m_engine(engine), m_window(window) {}

QtDialogService::~QtDialogService()
{
    // Between closed() and the queued answer m_isOpen is still true, so the dialog counts as open
    // here too. Once the answer is set, only the deletion below is left to do.
    if (m_isOpen && !m_openAnswer.IsSet()) {
        // Its waiter goes on now, while the service is whole.
        m_openAnswer.SetResult(m_answerOfOpen ? m_answerOfOpen() : 0);
    }
    // The list can also hold closed dialogs whose deleteLater has not run yet. Those already gone
    // have become null in their QPointer, and deleting null does nothing.
    for (const auto& dialog : m_dialogs) {
        delete dialog.data();
    }
}

Base::Task<int> QtDialogService::ShowDialog(const char* page, QVariantMap properties,
                                            std::unique_ptr<QObject> viewModel,
                                            std::function<int(QObject* dialog)> answerOf)
{
    // The flag stays set until the previous caller's wait has gone on, a little longer than the
    // dialog is visible. A dialog asked for in that gap is refused as well.
    if (m_isOpen) {
        throw Base::DialogAlreadyOpenError();
    }
    // The constructor accepts a null window, so its absence shows up only here, before anything is
    // created. A view model passed in is then freed by its unique_ptr.
    if (m_window == nullptr) {
        throw std::runtime_error("no window to show a dialog in");
    }
    QQmlComponent component(&m_engine, QUrl(QString::fromLatin1(page)));
    // Qt 6.4 crashes when asked to create from a component that did not load.
    if (!component.isReady()) {
        throw std::runtime_error("the dialog did not load: " + component.errorString().toStdString());
    }
    // This parent is the visual one, the item the dialog is laid over. It is given as an initial
    // property so that bindings find it on their first evaluation.
    properties.insert("parent", QVariant::fromValue<QQuickItem*>(m_window->contentItem()));
    properties.insert("rightToLeft", Base::IsRightToLeft());
    QObject* dialog = component.createWithInitialProperties(properties);
    if (dialog == nullptr) {
        throw std::runtime_error("the dialog did not load: " + component.errorString().toStdString());
    }
    // The window owns what QML shows in it; the dialog goes when it closes.
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    // The QObject parent decides lifetime and is separate from the visual parent given above.
    dialog->setParent(m_window->contentItem());
    if (viewModel) {
        // QML only borrows the view model. As the dialog's last child it goes
        // with the dialog, after the dialog's items that bind to it.
        QObject* owned = viewModel.release();
        // Set before the pointer can be collected by the QML engine, which must not delete an
        // object that the dialog deletes as its child.
        QQmlEngine::setObjectOwnership(owned, QQmlEngine::CppOwnership);
        owned->setParent(dialog);
    }
    m_isOpen = true;
    m_open = dialog;
    // Drops the entries of dialogs already deleted, so the list does not grow with every showing.
    std::erase_if(m_dialogs, [](const QPointer<QObject>& made) { return made.isNull(); });
    m_dialogs.emplace_back(dialog);
    Base::Completion<int> done;
    // Both copies stand for one answer: the relay sets it through done when the dialog closes, the
    // destructor through m_openAnswer when the service goes first.
    m_openAnswer = done;
    // Without answerOf the dialog's "answer" property is read, and a missing or non-numeric value
    // counts as 0. The dialog is captured by plain pointer, so this must run while it is alive.
    m_answerOfOpen = [dialog, answerOf] {
        return answerOf ? answerOf(dialog) : dialog->property("answer").toInt();
    };
    auto* relay = new PickerRelay;
    // As the dialog's child the relay cannot outlive it. It is also the context of the queued call
    // below, so that call is dropped if the dialog is deleted first.
    relay->setParent(dialog);
    relay->Finish = [relay, done, answerOf = m_answerOfOpen](bool) mutable {
        // Read at once, while the dialog is just closed; only the handing over is delayed.
        const int answer = answerOf();
        // Answered after the dialog's signal has returned: the waiter may go on to
        // drop the dialog or open the next one.
        QMetaObject::invokeMethod(
            relay,
            [done, answer]() mutable {
                // The answer may be there already, set by the destructor or by an earlier
                // closed(), and it is set only once.
                if (!done.IsSet()) {
                    done.SetResult(answer);
                }
            },
            Qt::QueuedConnection);
    };
    // Connected by signal name, because the dialog's type comes from QML and is not known here.
    // closed() says nothing about acceptance, so the slot's bool is ignored by Finish.
    QObject::connect(dialog, SIGNAL(closed()), relay, SLOT(OnAccepted()));
    // Opened last, when the state is recorded and the relay connected, so that even a dialog
    // closing at once is answered.
    QMetaObject::invokeMethod(dialog, "open");
    auto closed = done.Get();
    const int answer = co_await std::move(closed);
    // Cleared before the answer is returned, so the caller can show its next dialog right after
    // its own wait.
    m_isOpen = false;
    m_open = nullptr;
    m_answerOfOpen = nullptr;
    // Deleted later from the event loop, since this may be running inside a call made on the
    // relay, which is the dialog's child.
    dialog->deleteLater();
    co_return answer;
}

Base::Task<Base::ContentDialogResult> QtDialogService::ShowNoticeAsync(std::string title, std::string text,
                                                                       std::string primary)
{
    QVariantMap properties;
    properties.insert("title", QString::fromStdString(title));
    properties.insert("noticeText", QString::fromStdString(text));
    properties.insert("primaryButtonText", QString::fromStdString(primary));
    auto shown = ShowDialog("qrc:/Lumetra/Views/Dialogs/NoticeDialog.qml", properties);
    const int answer = co_await std::move(shown);
    // Only 1 means the primary button; 0 and every other number become None.
    co_return answer == 1 ? Base::ContentDialogResult::Primary : Base::ContentDialogResult::None;
}

void QtDialogService::HideOpenDialog()
{
    // Only asks the dialog to close. The open state is cleared by ShowDialog when closed() has
    // been answered, and with no dialog open nothing happens.
    if (m_open) {
        QMetaObject::invokeMethod(m_open, "close");
    }
}

Base::Task<Base::ContentDialogResult> QtDialogService::ShowUserDefinedWarningAsync(int kind, std::string text)
{
    const auto texts = Models::ComposeUserDefinedWarning(kind, text);
    if (!texts) {
        throw std::invalid_argument("no confirmation dialog of kind " + std::to_string(kind));
    }
    auto viewModel = std::make_unique<ViewModels::UserDefinedWarningDialogViewModel>();
    // Given its kind and text first, because the image address below is read from the view model.
    viewModel->NoticeOnNavigatedTo(kind, text);
    QVariantMap properties;
    // The plain pointer stays valid after the move into ShowDialog, since only the ownership
    // changes hands.
    properties.insert("vm", QVariant::fromValue<QObject*>(viewModel.get()));
    properties.insert("alertImageUrl",
                      QString::fromStdString(AssetUrl(viewModel->AlertImageSource().toStdString())));
    properties.insert("primaryButtonText", QString::fromStdString(texts->PrimaryButtonText));
    properties.insert("primaryButtonStyle", QString::fromStdString(texts->PrimaryButtonStyle));
    properties.insert("closeButtonText", QString::fromStdString(texts->CloseButtonText));
    auto shown = ShowDialog("qrc:/Lumetra/Views/Dialogs/UserDefinedWarningContentDialog.qml", properties,
                            std::move(viewModel));
    const int answer = co_await std::move(shown);
    co_return answer == 1 ? Base::ContentDialogResult::Primary : Base::ContentDialogResult::None;
}

namespace {

// The conflict dialog's answer: the checked way out of its page's view model;
// 0 when the dialog does not show the conflict page's view model.
int ResolveMethodID(QObject* dialog)
{
    // A missing property or an object of another class gives null here. The view model is a child
    // of the dialog, so it can still be read after closing.
    auto* page = qobject_cast<ViewModels::WarningMessagesViewModel*>(dialog->property("vm").value<QObject*>());
    return page != nullptr ? page->GetResolveMethodID() : 0;
}

} // namespace

Base::Task<int> QtDialogService::ShowConflictDialogAsync(Base::ConflictDialogRequest request)
{
    auto viewModel = std::make_unique<ViewModels::WarningMessagesViewModel>();
    viewModel->NoticeOnNavigatedTo(ViewModels::MakeResolverMethodItems(request));
    QVariantMap properties;
    properties.insert("vm", QVariant::fromValue<QObject*>(viewModel.get()));
    properties.insert("title", QString::fromStdString(Base::LoadString("Warning", "IncompatibleSettings_title")));
    properties.insert("primaryButtonText", QString::fromStdString(Base::LoadString("Settings", "Ok")));
    properties.insert("primaryButtonStyle", QStringLiteral("CustomAccentButtonStyle"));
    auto shown = ShowDialog("qrc:/Lumetra/Views/Dialogs/WarningContentDialog.qml", properties,
                            std::move(viewModel), &ResolveMethodID);
    // The number is a method ID and not a button, so it is passed on without being turned into a
    // ContentDialogResult.
    co_return co_await std::move(shown);
}

Base::Task<Base::ContentDialogResult> QtDialogService::ShowPrintProfileDialogAsync(Base::PrintProfileRoute route,
                                                                                   int entryId)
{
    // Every showing has a new page view model of its own; the title state it
    // fills is the process's, which the caller reads once the dialog closed.
    std::unique_ptr<QObject> viewModel =
        Models::ServiceLocator::Instance().CreateService<ViewModels::PrintProfilesSettingPageViewModel>();
    QVariantMap properties;
    properties.insert("vm", QVariant::fromValue<QObject*>(viewModel.get()));
    properties.insert("route", route == Base::PrintProfileRoute::Edit ? QStringLiteral("Edit") : QStringLiteral("Add"));
    properties.insert("entryId", entryId);
    properties.insert("primaryButtonText", QString::fromStdString(Base::LoadString("Settings", "Save")));
    properties.insert("primaryButtonStyle", QStringLiteral("CustomAccentButtonStyle"));
    properties.insert("closeButtonText", QString::fromStdString(Base::LoadString("Settings", "Cancel")));
    auto shown = ShowDialog("qrc:/Lumetra/Views/Dialogs/PrintProfilesAddAndEditContentDialog.qml", properties,
                            std::move(viewModel));
    const int answer = co_await std::move(shown);
    co_return answer == 1 ? Base::ContentDialogResult::Primary : Base::ContentDialogResult::None;
}

Base::Task<> QtDialogService::ShowCompanionInstallDialogAsync(std::string printQueueName)
{
    // One view model serves every promotion page of the process.
    ViewModels::PLRAdvertisementViewModel* viewModel = nullptr;
    // A container that throws is logged and treated like one that returns null, so the promotion
    // can still be shown.
    try {
        viewModel = Models::ServiceLocator::Instance().GetService<ViewModels::PLRAdvertisementViewModel>();
    } catch (const std::exception& error) {
        Base::LogUi("QtDialogService.ShowCompanionInstallDialogAsync", error.what());
    }
    if (viewModel == nullptr) {
        // Made on the first need and kept in the service, so later showings reuse the same object
        // and its state.
        if (!m_advertisementViewModel) {
            m_advertisementViewModel = std::make_unique<ViewModels::PLRAdvertisementViewModel>();
        }
        viewModel = m_advertisementViewModel.get();
    }
    // This view model has no dialog as its parent and is used again, so the QML engine must not
    // collect it.
    QQmlEngine::setObjectOwnership(viewModel, QQmlEngine::CppOwnership);
    // The page's close request comes back to this service, whichever service
    // the process has.
    const auto& process = ViewModels::SettingsWindowServices::Process();
    // Only the page logic goes with the dialog; it refers to the shared view model without owning
    // it.
    auto logic = std::make_unique<PLRAdvertisementPage>(
        *viewModel, CompanionPageServices{process.Window, process.Scheduler, process.Launcher, process.Uris, this,
                                          nullptr},
        true);
    QVariantMap properties;
    properties.insert("pageLogic", QVariant::fromValue<QObject*>(logic.get()));
    auto shown = ShowDialog("qrc:/Lumetra/Views/Dialogs/PLRInstallAdDialog.qml", properties, std::move(logic));
    // A showing that failed at once, for instance because another dialog is open, is already
    // complete. SetType is then skipped and the wait below raises the error.
    if (!shown.IsCompleted()) {
        // Shown: the page picks its variant while it is up, and keeps its input
        // blocked until the support server has answered.
        Base::Forget(viewModel->SetType(std::move(printQueueName), true), "PLRInstallAdDialog.SetType");
    }
    co_await std::move(shown);
}

} // namespace Lumetra::App
