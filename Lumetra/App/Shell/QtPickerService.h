#pragma once

// The pickers of the running app: QtQuick.Dialogs over the app's window. QtQuick.

#include <QtCore/QObject>
#include <QtCore/QVariantMap>

#include <functional>

#include "Lumetra/Base/DialogServices.h"

class QQmlEngine;
class QQuickWindow;

namespace Lumetra::App {

// Turns a dialog's accepted() and rejected() signals into one answer.
class PickerRelay : public QObject
{
    Q_OBJECT

public:
    std::function<void(bool accepted)> Finish;

public Q_SLOTS:
    void OnAccepted() { Finish(true); }
    void OnRejected() { Finish(false); }
};

class QtPickerService final : public Base::IPickerService
{
public:
    QtPickerService(QQmlEngine& engine, QQuickWindow* window) : m_engine(engine), m_window(window) {}

    Base::Task<std::optional<std::filesystem::path>> PickSingleFileAsync(Base::FilePickerRequest request) override;
    Base::Task<std::optional<std::filesystem::path>> PickSingleFolderAsync(Base::PickerLocation start) override;

    // The picker now open, or nullptr.
    QObject* OpenDialog() const { return m_open; }

    // The Qt name filter of the file types (".png", ".jpg" -> "Pictures (*.png *.jpg)").
    static QString NameFilter(const std::vector<std::string>& fileTypes);

private:
    Base::Task<std::optional<std::filesystem::path>> Pick(const char* page, QVariantMap properties,
                                                          const char* resultProperty);

    QQmlEngine& m_engine;
    QQuickWindow* m_window;
    QObject* m_open = nullptr;
};

}  // namespace Lumetra::App
