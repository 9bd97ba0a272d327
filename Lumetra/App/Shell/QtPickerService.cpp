/*
 * Lets the user pick a file or a folder in a QML dialog and returns the local path, or an empty
 * optional. The two public calls choose the page, its initial properties and the property to read
 * the result from, and Pick does the rest: it creates the dialog, connects a relay, and waits for
 * the answer queued by it.
 */
#include "Lumetra/App/Shell/QtPickerService.h"

#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

#include <memory>
#include <stdexcept>

#include "Lumetra/Base/Completion.h"

namespace Lumetra::App {

namespace {

// Every location other than PicturesLibrary starts in the documents folder.
QUrl StartFolder(Base::PickerLocation location)
{
    const auto standard = location == Base::PickerLocation::PicturesLibrary ? QStandardPaths::PicturesLocation
                                                                            : QStandardPaths::DocumentsLocation;
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(standard));
}

}  // namespace

// The types carry their dot: ".png" and ".jpg" give "(*.png *.jpg)". An empty list gives an empty
// string.
QString QtPickerService::NameFilter(const std::vector<std::string>& fileTypes)
{
    QStringList patterns;
    for (const auto& type : fileTypes) {
        patterns << QStringLiteral("*") + QString::fromStdString(type);
    }
    return patterns.isEmpty() ? QString() : QStringLiteral("(%1)").arg(patterns.join(' '));
}

Base::Task<std::optional<std::filesystem::path>> QtPickerService::Pick(const char* page, QVariantMap properties,
                                                                       const char* resultProperty)
{
    QQmlComponent component(&m_engine, QUrl(QString::fromLatin1(page)));
    properties.insert("parentWindow", QVariant::fromValue<QWindow*>(m_window));
    QObject* dialog = component.createWithInitialProperties(properties);
    if (dialog == nullptr) {
        throw std::runtime_error("the picker did not load: " + component.errorString().toStdString());
    }
    Base::Completion<std::optional<std::filesystem::path>> done;
    auto* relay = new PickerRelay;
    relay->setParent(dialog);
    // The property name is kept as a plain pointer until the dialog ends, so callers must pass a
    // string that lives that long, such as a literal.
    relay->Finish = [relay, dialog, resultProperty, done](bool accepted) mutable {
        const QUrl url = dialog->property(resultProperty).toUrl();
        std::optional<std::filesystem::path> picked;
        // Rejected dialogs and addresses that are not local files both leave the answer empty.
        if (accepted && url.isLocalFile()) {
            picked = url.toLocalFile().toStdString();
        }
        // Answered after the dialog's signal has returned: the waiter may go on to
        // drop the dialog.
        QMetaObject::invokeMethod(
            relay,
            [done, picked]() mutable {
                // Guards against a second signal from the same dialog.
                if (!done.IsSet()) {
                    done.SetResult(picked);
                }
            },
            Qt::QueuedConnection);
    };
    QObject::connect(dialog, SIGNAL(accepted()), relay, SLOT(OnAccepted()));
    QObject::connect(dialog, SIGNAL(rejected()), relay, SLOT(OnRejected()));
    m_open = dialog;
    QMetaObject::invokeMethod(dialog, "open");
    auto answer = done.Get();
    auto picked = co_await std::move(answer);
    m_open = nullptr;
    // Not deleted directly, as the relay whose call may have led here belongs to the dialog.
    dialog->deleteLater();
    co_return picked;
}

Base::Task<std::optional<std::filesystem::path>> QtPickerService::PickSingleFileAsync(Base::FilePickerRequest request)
{
    QVariantMap properties;
    properties.insert("currentFolder", StartFolder(request.Start));
    const QString filter = NameFilter(request.FileTypes);
    // With no types the property is left out, and the dialog keeps its own default.
    if (!filter.isEmpty()) {
        properties.insert("nameFilters", QStringList{filter});
    }
    return Pick("qrc:/Lumetra/Views/Dialogs/FilePicker.qml", properties, "selectedFile");
}

Base::Task<std::optional<std::filesystem::path>> QtPickerService::PickSingleFolderAsync(Base::PickerLocation start)
{
    QVariantMap properties;
    properties.insert("currentFolder", StartFolder(start));
    return Pick("qrc:/Lumetra/Views/Dialogs/FolderPicker.qml", properties, "selectedFolder");
}

}  // namespace Lumetra::App
