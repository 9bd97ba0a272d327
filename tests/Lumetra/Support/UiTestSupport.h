#pragma once

// Helpers of the "ui" tests: pictures for people, items by element name, waiting.

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QString>

#include <functional>
#include <string>

class QQuickWindow;
class QQuickItem;

namespace Lumetra::Testing {

// Saves the window as build/ui-shots/<name>.png, once it is laid out (see
// WaitForLayout), and returns the path; the picture must not be blank.
std::string SaveShot(QQuickWindow* window, const std::string& name);

// The item of that element name below the root (pages shown by a StackView are
// not children of the window, so the visual tree is walked).
QQuickItem* FindItem(QQuickItem* root, const QString& objectName);

// Runs the event loop until the condition holds or the time is over. The
// default bounds are far above what a loaded machine takes: they end a test
// that waits for what never comes, they do not measure.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

// Runs the event loop until the window shows its current state: nothing of it
// waits for its polish (where layouts, positioners and views place and make
// their items), the events posted so far are delivered, and a frame has been
// drawn since. A test that looks at positions, takes a picture or checks that
// something did not happen waits for this first.
bool WaitForLayout(QQuickWindow* window, int timeoutMs = 20000);

// The item of that element name below the root once the window has laid it out
// (a view makes its delegates in its polish); null, with a failure, when it
// does not come.
QQuickItem* WaitForItem(QQuickItem* root, const QString& objectName, int timeoutMs = 20000);

// Runs the event loop until the item stands where a user would point at it:
// shown, of a size, inside its window, its window laid out, and in the same
// place over two drawn frames (a dialog that grows in still moves); false when
// it does not come to stand.
bool WaitUntilPlaced(QQuickItem* item, int timeoutMs = 20000);

// A point of an item in its own coordinates, read once the item stands.
using ItemPoint = std::function<QPointF(const QQuickItem&)>;
QPointF Centre(const QQuickItem& item);
// The point `x` from the item's left (or right) edge, halfway down.
ItemPoint FromLeft(double x);
ItemPoint FromRight(double x);

// A mouse click on the item once it stands (see WaitUntilPlaced); false, with
// a failure, when it does not come to stand and nothing is clicked.
bool MouseClick(QQuickItem* item, const ItemPoint& at = Centre, Qt::MouseButton button = Qt::LeftButton);

// Messages of the QML engine (binding errors, failed loads) seen so far; the test
// main fails the running test on each.
int QmlWarningCount();

}  // namespace Lumetra::Testing
