#pragma once

// The content dialogs of the running app, shown in the window's overlay. One
// dialog is open at a time: a dialog asked for while one is open fails with
// DialogAlreadyOpenError, as the platform's content dialogs do. QtQuick.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <vector>

#include "Lumetra/Base/Completion.h"
#include "Lumetra/Base/DialogServices.h"

class QQmlEngine;
class QQuickWindow;

namespace Lumetra::ViewModels {
class PLRAdvertisementViewModel;
}

namespace Lumetra::App {

class QtDialogService final : public Base::IDialogService
{
  public:
    QtDialogService(QQmlEngine& engine, QQuickWindow* window);
    // The dialog still open answers as when it is hidden, and every dialog the
    // service made goes with it: before what the dialogs show that the service
    // owns, though the window that holds them outlives it.
    ~QtDialogService() override;

    Base::Task<Base::ContentDialogResult> ShowNoticeAsync(std::string title, std::string text,
                                                          std::string primary) override;
    // Closes the open dialog, which then answers none.
    void HideOpenDialog() override;

    // The confirmation dialog of the UserDefinedWarningKind: primary when its
    // primary button closed it, none otherwise (the one-button kinds always).
    // A value outside the kinds fails with std::invalid_argument.
    Base::Task<Base::ContentDialogResult> ShowUserDefinedWarningAsync(int kind, std::string text) override;
    // The conflict dialog over the ways out: the ID of the one checked when it
    // closes, however it closes; 0 when the user changed nothing.
    Base::Task<int> ShowConflictDialogAsync(Base::ConflictDialogRequest request) override;

    // The add-and-edit dialog of a print profile: primary when Save closed it.
    Base::Task<Base::ContentDialogResult> ShowPrintProfileDialogAsync(Base::PrintProfileRoute route,
                                                                      int entryId) override;
    // The companion-app promotion page in a dialog, without its Back button, in
    // the variant for the queue's printer. Done when the dialog has closed: by
    // the page's install or cancel, by Escape or by HideOpenDialog.
    Base::Task<> ShowCompanionInstallDialogAsync(std::string printQueueName) override;

    // The dialog now open, or nullptr.
    QObject* OpenDialog() const { return m_open; }

  private:
    // Shows the dialog of the page with the properties and waits until it
    // closes. The result is `answerOf` the closed dialog, else its "answer"
    // property. The view model, when given, lives as long as the dialog.
    Base::Task<int> ShowDialog(const char* page, QVariantMap properties,
                               std::unique_ptr<QObject> viewModel = nullptr,
                               std::function<int(QObject* dialog)> answerOf = {});

    QQmlEngine& m_engine;
    QQuickWindow* m_window;
    QPointer<QObject> m_open;
    bool m_isOpen = false;
    // The open dialog's answer, and what it answers once closed.
    Base::Completion<int> m_openAnswer;
    std::function<int()> m_answerOfOpen;
    // The dialogs made and not yet gone (a closed one goes later).
    std::vector<QPointer<QObject>> m_dialogs;
    // The promotion's view model when the service container has none.
    std::unique_ptr<ViewModels::PLRAdvertisementViewModel> m_advertisementViewModel;
};

} // namespace Lumetra::App
