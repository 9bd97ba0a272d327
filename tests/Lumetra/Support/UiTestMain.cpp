// The main function of the "ui" test programs: Qt offscreen with the software scene
// graph and the Basic style, a fixed font and language, one application for the
// program, and every QML warning a test failure.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QStandardPaths>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Tasks/Shared/Localization.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Testing {

namespace {

std::atomic<int> g_qmlWarnings{0};
QtMessageHandler g_previousHandler = nullptr;

void FailOnQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool fromQml = (context.file != nullptr && (QString(context.file).startsWith("qrc:") ||
                                                      QString(context.file).startsWith("file:"))) ||
                         (context.category != nullptr && QString(context.category).startsWith("qt.qml"));
    if (type != QtDebugMsg && type != QtInfoMsg && fromQml) {
        ++g_qmlWarnings;
        ADD_FAILURE() << "QML warning: " << message.toStdString() << " (" << (context.file ? context.file : "")
                      << ":" << context.line << ")";
    }
    if (g_previousHandler) {
        g_previousHandler(type, context, message);
    }
}

}  // namespace

std::string SaveShot(QQuickWindow* window, const std::string& name)
{
    QDir().mkpath(LUMETRA_UI_SHOTS_DIR);
    const std::string path = (std::filesystem::path(LUMETRA_UI_SHOTS_DIR) / (name + ".png")).string();
    const QImage image = window->grabWindow();
    EXPECT_FALSE(image.isNull()) << name;
    bool blank = true;
    const QRgb first = image.isNull() ? 0 : image.pixel(0, 0);
    for (int y = 0; y < image.height() && blank; y += 4) {
        for (int x = 0; x < image.width() && blank; x += 4) {
            blank = image.pixel(x, y) == first;
        }
    }
    EXPECT_FALSE(blank) << name << " is blank";
    EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    return path;
}

QQuickItem* FindItem(QQuickItem* root, const QString& objectName)
{
    if (root == nullptr) {
        return nullptr;
    }
    if (root->objectName() == objectName) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = FindItem(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Outside a running event loop deleteLater() waits for one; deliver it here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

int QmlWarningCount()
{
    return g_qmlWarnings.load();
}

}  // namespace Lumetra::Testing

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this program at build time, where there is no display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("LUMETRA_LANGUAGE", "en-US", 1);
    Lumetra::Testing::TemporaryFolder dataHome("lumetra-data");
    ::setenv("LUMETRA_DATA_HOME", dataHome.Path().c_str(), 1);
    ::setenv("LUMETRA_PACKAGE_DIR", LUMETRA_SOURCE_TREE_PACKAGE_DIR, 0);
    Lumetra::Testing::TemporaryFolder runtime("lumetra-runtime");
    ::chmod(runtime.Path().c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);

    Lumetra::App::ShellHost::PrepareQuick();
    QGuiApplication application(argc, argv);
    QGuiApplication::setFont(QFont("DejaVu Sans", 10));
    Lumetra::Testing::g_previousHandler = qInstallMessageHandler(Lumetra::Testing::FailOnQmlWarning);
    // The view models' texts come from the string tables, as in the program.
    Lumetra::Base::SetStringSource([](std::string_view map, std::string_view key) {
        return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
    });
    return RUN_ALL_TESTS();
}
