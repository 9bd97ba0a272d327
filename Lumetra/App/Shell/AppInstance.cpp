/*
 * Finds out whether an instance already listens on the local socket, and either becomes that
 * instance or hands the activation over to it. FindInstance comes first: on true it keeps the lock
 * file until Register has tried to listen, on false the caller goes on with RedirectActivationTo.
 * That call blocks on its socket without an event loop, while the receiving side, OnNewConnection,
 * is driven by signals. Both sides speak one line of JSON answered by one line "ok".
 */
#include "Lumetra/App/Shell/AppInstance.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "Platform/Storage/AppData.h"
#include "Lumetra/Base/UiLog.h"

namespace Lumetra::App {

namespace {

// The limit of each single wait in RedirectActivationTo: connecting, writing and every wait for
// more of the answer get 2000 ms each.
constexpr int kRedirectTimeoutMs = 2000;
constexpr qint64 kMaxLineBytes = 64 * 1024;


// The folder of the socket. Without a runtime folder, a folder of our own in the
// shared temporary folder: made with mode 0700 and refused when someone else owns
// it or others may enter it, since they could otherwise put a socket of their own
// in our place.
std::string RuntimeFolder()
{
    // A variable that is set but empty counts as not set.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        return runtime;
    }
    // The result of mkdir is not looked at, since the folder is usually there from an earlier
    // start; the checks below decide for a new and an old folder alike.
    const std::string folder = QDir::tempPath().toStdString() + "/lumetra-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    // lstat does not follow a symbolic link, so a link under this name fails S_ISDIR. The mask
    // keeps the group and other bits: 0700 gives 0 and passes, 0750 gives 0050 and is refused.
    struct stat info{};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 0077) != 0) {
        throw std::runtime_error("the instance folder " + folder +
                                 " is not a folder of this user that only this user may enter");
    }
    return folder;
}

}  // namespace

AppInstance::AppInstance(std::string_view key) : m_path(SocketPath(key)) {}

AppInstance::~AppInstance() = default;

std::string AppInstance::SocketPath(std::string_view key)
{
    const QByteArray root = QByteArray::fromStdString(Platform::Storage::AppData::DataRoot().string());
    // Sixteen digits whatever the length of the data root, which matters because the path of a
    // Unix socket has a small length limit.
    const QByteArray digest = QCryptographicHash::hash(root, QCryptographicHash::Sha256).toHex().left(16);
    return RuntimeFolder() + "/lumetra-" + digest.toStdString() + "-" + std::string(key);
}

bool AppInstance::FindInstance()
{
    // The lock keeps a second process from registering between our failed connect
    // and our listen.
    m_lock = std::make_unique<QLockFile>(QString::fromStdString(m_path + ".lock"));
    // Zero means that age alone never makes the lock stale; with Qt's default of 30 s a lock still
    // held could be taken over.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(5000)) {
        throw std::runtime_error("cannot lock " + m_path + ".lock");
    }
    // The running instance sees this probe as a connection that closes without a line, so no
    // activation comes of it.
    QLocalSocket probe;
    probe.connectToServer(QString::fromStdString(m_path));
    if (probe.waitForConnected(500)) {
        probe.disconnectFromServer();
        m_lock.reset();
        return false;
    }
    return true;
}

bool AppInstance::Register(std::string& error)
{
    // A process that crashed leaves its socket file behind, and listen would fail on it.
    // FindInstance has found under the lock that nobody answers there.
    QLocalServer::removeServer(QString::fromStdString(m_path));
    m_server = new QLocalServer(this);
    // Has to be set before listen, which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const bool listening = m_server->listen(QString::fromStdString(m_path));
    if (!listening) {
        error = "cannot listen on " + m_path + ": " + m_server->errorString().toStdString();
    } else {
        connect(m_server, &QLocalServer::newConnection, this, &AppInstance::OnNewConnection);
    }
    // Released only after listen, so the next process to get the lock finds a socket that answers
    // its probe. After a failure it is released too, and another process may try.
    m_lock.reset();
    return listening;
}

bool AppInstance::RedirectActivationTo(const ActivationArgs& args)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(m_path));
    if (!socket.waitForConnected(kRedirectTimeoutMs)) {
        return false;
    }
    socket.write(QByteArray::fromStdString(ActivationToJson(args) + "\n"));
    if (!socket.waitForBytesWritten(kRedirectTimeoutMs)) {
        return false;
    }
    // The answer may arrive in pieces. When the instance refuses the line it drops the connection,
    // the wait fails and the result is false.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kRedirectTimeoutMs)) {
            return false;
        }
    }
    return socket.readLine().trimmed() == "ok";
}

void AppInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // Deleted later, not at once: abort and disconnectFromServer in the handler below can emit
        // disconnected while that handler is still running.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // readyRead comes per chunk, so a part of a line stays in the buffer until its newline
            // arrives. Once more than 65536 bytes wait without one, the sender is cut off, which
            // bounds the buffer.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxLineBytes) {
                    Base::LogUi("AppInstance.OnRedirected", "refused: activation line too long");
                    socket->abort();
                }
                return;
            }
            const QByteArray line = socket->readLine(kMaxLineBytes);
            const auto args = ActivationFromJson(line.toStdString());
            if (!args) {
                Base::LogUi("AppInstance.OnRedirected", "refused: not an activation");
                socket->abort();
                return;
            }
            // Answered before the signal is emitted, because the sender is blocked on a timeout
            // and must not wait for whatever the receivers of Activated do.
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT Activated(*args);
        });
    }
}

}  // namespace Lumetra::App
