#pragma once

// Helpers of the "ui" tests: pictures for people, items by element name, waiting.

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <string>

class QQuickWindow;
class QQuickItem;

namespace Lumetra::Testing {

// Saves the window as build/ui-shots/<name>.png and returns the path; the picture
// must not be blank.
std::string SaveShot(QQuickWindow* window, const std::string& name);

// The item of that element name below the root (pages shown by a StackView are
// not children of the window, so the visual tree is walked).
QQuickItem* FindItem(QQuickItem* root, const QString& objectName);

// Runs the event loop until the condition holds or the time is over.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000);

// Messages of the QML engine (binding errors, failed loads) seen so far; the test
// main fails the running test on each.
int QmlWarningCount();

}  // namespace Lumetra::Testing
