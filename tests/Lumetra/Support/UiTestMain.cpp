// The main function of the "ui" test programs: Qt offscreen with the software scene
// graph and the Basic style, a fixed font and language, one application for the
// program, and every QML warning a test failure.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QTest>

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

// Atomic because Qt calls the message handler on whichever thread logs, which need not be the main
// one.
std::atomic<int> g_qmlWarnings{0};
QtMessageHandler g_previousHandler = nullptr;

// Adds a test failure for each QML message of warning level or above and then passes every message
// on, so the usual output is kept. It is installed by main and stays in place for all tests.
void FailOnQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A message counts as QML by its file or by its category, so a warning from "qrc:/Main.qml"
    // counts even in another category. Both pointers are checked because Qt may leave them null.
    const bool fromQml = (context.file != nullptr && (QString(context.file).startsWith("qrc:") ||
                                                      QString(context.file).startsWith("file:"))) ||
                         (context.category != nullptr && QString(context.category).startsWith("qt.qml"));
    // The types are compared by name because their values are not in order of severity: QtInfoMsg
    // is 4, above QtFatalMsg with 3.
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

// Waits for the layout, grabs the window, checks that the picture shows something and saves it.
// The checks do not stop the function, so the path comes back even when one of them failed.
std::string SaveShot(QQuickWindow* window, const std::string& name)
{
    // QImage::save does not create folders, so the folder has to exist first.
    QDir().mkpath(LUMETRA_UI_SHOTS_DIR);
    const std::string path = (std::filesystem::path(LUMETRA_UI_SHOTS_DIR) / (name + ".png")).string();
    // The picture shows the window as laid out, not a state it passes through.
    EXPECT_TRUE(WaitForLayout(window)) << name << ": the window is not laid out";
    const QImage image = window->grabWindow();
    EXPECT_FALSE(image.isNull()) << name;
    bool blank = true;
    // A null image has no pixel to read. Its height is 0, so the loops below do not run and it is
    // reported as blank too.
    const QRgb first = image.isNull() ? 0 : image.pixel(0, 0);
    // Looks at every fourth pixel both ways, so a 400 by 200 picture needs at most 5000 reads
    // instead of 80000. The loops end at the first pixel that differs from the top left one.
    for (int y = 0; y < image.height() && blank; y += 4) {
        for (int x = 0; x < image.width() && blank; x += 4) {
            blank = image.pixel(x, y) == first;
        }
    }
    EXPECT_FALSE(blank) << name << " is blank";
    EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    return path;
}

// Searches depth first along the visual children, which can differ from the QObject children. The
// root itself counts, and of several items with the same name the first one met is returned.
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

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0, and there is one last test after the final round of events. The condition may be called
// many times and has to allow that.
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

namespace {

// Counts the frames a window draws while it lives.
class FrameCounter
{
  public:
    // The direct connection counts a frame as it is swapped, not when a queued event arrives. With
    // the window as context object, Qt drops the connection if the window goes first.
    explicit FrameCounter(QQuickWindow* window)
        : m_connection(QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { ++m_frames; },
                                        Qt::DirectConnection))
    {
    }
    // The connected function holds this object's address, so it must be disconnected before the
    // counter goes. Copying is ruled out for the same reason.
    ~FrameCounter() { QObject::disconnect(m_connection); }
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    int Frames() const { return m_frames; }

  private:
    // Declared before the connection so that it is already 0 when the first frame can be counted.
    int m_frames = 0;
    QMetaObject::Connection m_connection;
};

QRectF SceneRect(const QQuickItem& item)
{
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
}

}  // namespace

bool WaitForLayout(QQuickWindow* window, int timeoutMs)
{
    if (window == nullptr) {
        return false;
    }
    // Waiting processes events, which may destroy the window; the guard turns null then and the
    // wait ends in a timeout instead of a use of the dead window.
    const QPointer<QQuickWindow> guard(window);
    FrameCounter frames(window);
    // Two frames in a row after which nothing waits for its polish: what the
    // first one's layout started (a view filling itself, a size reported on)
    // has had its events delivered by the second.
    int asked = -1;
    int quiet = 0;
    // If the first request is made at frame 0, frame 1 without waiting polish makes quiet 1 and
    // frame 2 makes it 2, which ends the wait. A polish found waiting sets quiet back to 0, so two
    // more frames are needed. The call to update() is what keeps frames coming, since an idle
    // window draws none.
    return WaitFor(
        [&] {
            if (guard.isNull() || !window->isExposed()) {
                return false;
            }
            if (asked >= 0 && frames.Frames() > asked) {
                quiet = QQuickTest::qIsPolishScheduled(window) ? 0 : quiet + 1;
                if (quiet == 2) {
                    return true;
                }
            }
            if (asked < 0 || frames.Frames() > asked) {
                asked = frames.Frames();
                window->update();
            }
            return false;
        },
        timeoutMs);
}

// Searches anew after each settled layout, so items created late are found too. When none turns up
// it records a test failure and returns null, which the caller still has to handle.
QQuickItem* WaitForItem(QQuickItem* root, const QString& objectName, int timeoutMs)
{
    QQuickItem* found = nullptr;
    const QPointer<QQuickItem> guard(root);
    WaitFor(
        [&] {
            if (guard.isNull()) {
                return false;
            }
            // The inner wait has the full timeout again, so the whole call can take about twice
            // timeoutMs. A root without a window is searched at once.
            if (root->window() != nullptr && !WaitForLayout(root->window(), timeoutMs)) {
                return false;
            }
            found = FindItem(root, objectName);
            return found != nullptr;
        },
        timeoutMs);
    EXPECT_TRUE(found) << "no element " << objectName.toStdString() << " below "
                       << (guard ? guard->objectName().toStdString() : std::string("a root that went"));
    return found;
}

// An item counts as placed when it is visible, has a size, has its centre inside the window and
// stands at the same place in a later frame. This keeps a click from aiming at an item that is
// still moving.
bool WaitUntilPlaced(QQuickItem* item, int timeoutMs)
{
    if (item == nullptr || item->window() == nullptr) {
        return false;
    }
    const QPointer<QQuickItem> guard(item);
    QQuickWindow* window = item->window();
    FrameCounter frames(window);
    int seenAt = -1;
    QRectF seen;
    return WaitFor(
        [&] {
            // The frames are counted for the first window only, so an item that moved to another
            // one cannot be judged here.
            if (guard.isNull() || item->window() != window) {
                return false;
            }
            const QRectF now = SceneRect(*item);
            // Only the centre must be inside: an item 40 high at y = -10 has its centre at 10 and
            // passes, while at y = -30 the centre is at -10 and it does not.
            const bool shown = window->isExposed() && item->isVisible() && item->width() > 0 &&
                               item->height() > 0 &&
                               QRectF(0, 0, window->width(), window->height()).contains(now.center());
            if (shown && seenAt >= 0 && frames.Frames() > seenAt && !QQuickTest::qIsPolishScheduled(window) &&
                now == seen) {
                return true;
            }
            // A new frame (or the first look): note where the item stands and
            // ask for the next frame to compare.
            if (frames.Frames() != seenAt) {
                seenAt = frames.Frames();
                seen = now;
                window->update();
            }
            return false;
        },
        timeoutMs);
}

QPointF Centre(const QQuickItem& item)
{
    return QPointF(item.width() / 2, item.height() / 2);
}

// The returned function keeps its own copy of x and reads the item's size only when called, so it
// fits the size the item has at the click. FromRight works alike: 5 on an item 100 wide gives 95.
ItemPoint FromLeft(double x)
{
    return [x](const QQuickItem& item) { return QPointF(x, item.height() / 2); };
}

ItemPoint FromRight(double x)
{
    return [x](const QQuickItem& item) { return QPointF(item.width() - x, item.height() / 2); };
}

bool MouseClick(QQuickItem* item, const ItemPoint& at, Qt::MouseButton button)
{
    if (item == nullptr) {
        ADD_FAILURE() << "no item to click";
        return false;
    }
    if (!WaitUntilPlaced(item)) {
        // An item without a window makes the wait fail at once, and then there is no scene
        // position to report.
        const QRectF rect = item->window() ? SceneRect(*item) : QRectF();
        ADD_FAILURE() << item->objectName().toStdString() << " does not come to stand in its window (at "
                      << rect.x() << "," << rect.y() << ", " << rect.width() << " x " << rect.height()
                      << (item->isVisible() ? "" : ", hidden") << ")";
        return false;
    }
    // The point is computed after the wait, from the final size. The event goes to the window, not
    // to the item, so an item lying on top receives the click as it would from a user.
    QTest::mouseClick(item->window(), button, Qt::NoModifier, item->mapToScene(at(*item)).toPoint());
    return true;
}

// The count runs from the start of the program and is not reset between tests, so compare it
// before and after a step.
int QmlWarningCount()
{
    return g_qmlWarnings.load();
}

}  // namespace Lumetra::Testing

int main(int argc, char** argv)
{
    // GoogleTest takes its own flags out of argv first, so Qt does not see them. In the setenv
    // calls a last argument of 0 keeps a value given from outside, while 1 replaces it.
    testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this program at build time, where there is no display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("LUMETRA_LANGUAGE", "en-US", 1);
    // Both folders are declared before the application and are therefore destroyed after it, so
    // they exist as long as it does.
    Lumetra::Testing::TemporaryFolder dataHome("lumetra-data");
    ::setenv("LUMETRA_DATA_HOME", dataHome.Path().c_str(), 1);
    ::setenv("LUMETRA_PACKAGE_DIR", LUMETRA_SOURCE_TREE_PACKAGE_DIR, 0);
    // The runtime folder is made accessible to its owner only, as XDG_RUNTIME_DIR requires; Qt
    // warns about wider permissions.
    Lumetra::Testing::TemporaryFolder runtime("lumetra-runtime");
    ::chmod(runtime.Path().c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);

    Lumetra::App::ShellHost::PrepareQuick();
    // The constructor reads QT_QPA_PLATFORM, so the environment has to be complete by now.
    QGuiApplication application(argc, argv);
    QGuiApplication::setFont(QFont("DejaVu Sans", 10));
    Lumetra::Testing::g_previousHandler = qInstallMessageHandler(Lumetra::Testing::FailOnQmlWarning);
    // The view models' texts come from the string tables, as in the program.
    Lumetra::Base::SetStringSource([](std::string_view map, std::string_view key) {
        return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
    });
    return RUN_ALL_TESTS();
}
