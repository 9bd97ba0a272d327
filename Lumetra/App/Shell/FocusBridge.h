#pragma once

// Tab in the settings window's root page, on the elements whose way the page
// decides (the Cancel and Back buttons, the preview check box and the
// information area's add-profile button): the ways of Views/Logic/FocusRules.h
// over the page's visual tree. Exposed to QML as the singleton FocusBridge of
// "Lumetra.Shell". QtQuick.

#include <QtCore/QObject>

class QQuickItem;

namespace Lumetra::App {

class FocusBridge : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    // Tab or Shift+Tab pressed on `sender`, an element of the root page (or of
    // the information area's page in it): moves the focus the sender's way.
    // False, with the focus left alone, when the sender is not in a root page.
    Q_INVOKABLE bool moveTabFocus(QQuickItem* sender);

    // The first focusable element of the page shown in `frame` (a StackView),
    // or nullptr.
    static QQuickItem* FindFirstFocusableElement(QQuickItem* frame);
};

} // namespace Lumetra::App
