#pragma once

// The one instance of the app under a key: a local socket private to the user,
// named from the key and the data root, so that every data root (every test) has
// instances of its own. A second process hands its activation to the instance as
// one line of JSON, waits for "ok" and ends. QtNetwork.

#include <QtCore/QLockFile>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Lumetra/App/Activation.h"

class QLocalServer;

namespace Lumetra::App {

class AppInstance : public QObject
{
    Q_OBJECT

public:
    explicit AppInstance(std::string_view key);
    ~AppInstance() override;

    // The socket path: $XDG_RUNTIME_DIR/lumetra-<16 hex of SHA-256 of the data
    // root>-<key>, or the same in a folder lumetra-<uid> of mode 0700 in the
    // temporary folder when there is no runtime folder.
    static std::string SocketPath(std::string_view key);

    // Looks for a running instance. True: none runs, and this process now holds the
    // registration lock; it must call Register() (after the Qt application exists)
    // to become the instance. False: another process is the instance (redirect to it).
    bool FindInstance();
    // Listens for redirected activations; false (with the reason in `error`) when
    // the socket cannot be made.
    bool Register(std::string& error);
    // Hands the activation to the running instance and waits up to 2 s for its
    // answer. False when the instance vanished meanwhile.
    bool RedirectActivationTo(const ActivationArgs& args);

Q_SIGNALS:
    // A redirected activation, on the UI thread.
    void Activated(const Lumetra::App::ActivationArgs& args);

private:
    void OnNewConnection();

    std::string m_path;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

}  // namespace Lumetra::App
