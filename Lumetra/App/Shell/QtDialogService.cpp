#include "Lumetra/App/Shell/QtDialogService.h"

#include <QtCore/QUrl>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <stdexcept>

#include "Lumetra/App/Shell/QtPickerService.h"
#include "Lumetra/Base/Completion.h"
#include "Lumetra/Base/Strings.h"

namespace Lumetra::App {

Base::Task<int> QtDialogService::ShowDialog(const char* page, QVariantMap properties)
{
    if (m_isOpen) {
        throw Base::DialogAlreadyOpenError();
    }
    if (m_window == nullptr) {
        throw std::runtime_error("no window to show a dialog in");
    }
    QQmlComponent component(&m_engine, QUrl(QString::fromLatin1(page)));
    properties.insert("parent", QVariant::fromValue<QQuickItem*>(m_window->contentItem()));
    properties.insert("rightToLeft", Base::IsRightToLeft());
    QObject* dialog = component.createWithInitialProperties(properties);
    if (dialog == nullptr) {
        throw std::runtime_error("the dialog did not load: " + component.errorString().toStdString());
    }
    // The window owns what QML shows in it; the dialog goes when it closes.
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    dialog->setParent(m_window->contentItem());
    m_isOpen = true;
    m_open = dialog;
    Base::Completion<int> done;
    auto* relay = new PickerRelay;
    relay->setParent(dialog);
    relay->Finish = [relay, dialog, done](bool) mutable {
        const int answer = dialog->property("answer").toInt();
        // Answered after the dialog's signal has returned: the waiter may go on to
        // drop the dialog or open the next one.
        QMetaObject::invokeMethod(
            relay,
            [done, answer]() mutable {
                if (!done.IsSet()) {
                    done.SetResult(answer);
                }
            },
            Qt::QueuedConnection);
    };
    QObject::connect(dialog, SIGNAL(closed()), relay, SLOT(OnAccepted()));
    QMetaObject::invokeMethod(dialog, "open");
    auto closed = done.Get();
    const int answer = co_await std::move(closed);
    m_isOpen = false;
    m_open = nullptr;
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
    co_return answer == 1 ? Base::ContentDialogResult::Primary : Base::ContentDialogResult::None;
}

void QtDialogService::HideOpenDialog()
{
    if (m_open) {
        QMetaObject::invokeMethod(m_open, "close");
    }
}

namespace {

[[noreturn]] void NotAvailable(const char* dialog)
{
    throw std::runtime_error(std::string("the dialog did not load: ") + dialog +
                             " is not part of this window");
}

} // namespace

Base::Task<Base::ContentDialogResult> QtDialogService::ShowUserDefinedWarningAsync(int, std::string)
{
    NotAvailable("UserDefinedWarningDialog");
    co_return Base::ContentDialogResult::None;
}

Base::Task<int> QtDialogService::ShowConflictDialogAsync(Base::ConflictDialogRequest)
{
    NotAvailable("WarningMessages");
    co_return 0;
}

Base::Task<Base::ContentDialogResult> QtDialogService::ShowPrintProfileDialogAsync(Base::PrintProfileRoute,
                                                                                   int)
{
    NotAvailable("PrintProfileDialog");
    co_return Base::ContentDialogResult::None;
}

Base::Task<> QtDialogService::ShowCompanionInstallDialogAsync()
{
    NotAvailable("CompanionInstallDialog");
    co_return;
}

} // namespace Lumetra::App
