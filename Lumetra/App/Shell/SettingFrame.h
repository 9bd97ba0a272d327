#pragma once

// The settings window's frames: the setting frame of the root page and the tab
// frame of the tab container. A page shown in either gets a new page view model
// of its class from the service container, which lives exactly as long as the
// page; QML only borrows it. A page class whose view the module does not hold,
// or that has no page view model, is logged and leaves the frame as it is.
// QtQuick.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <string>
#include <string_view>

class QQuickItem;

namespace Lumetra::App {

namespace SettingFrame {

// A new page view model of the page class from the container; nullptr for a
// class without one (or one the container does not hold).
std::unique_ptr<QObject> CreatePageViewModel(std::string_view pageClass);

// True when the module holds the view of the page class.
bool PageIsBuilt(std::string_view pageClass);

// Shows the page class through the function `showFunction(url, properties)` of
// `host` (a page holding a frame) with a new page view model and the navigation
// parameter; the page shown, or nullptr (logged under `logPoint`) when the page
// cannot be shown.
QQuickItem* Show(QQuickItem* host, const char* showFunction, const std::string& pageClass,
                 const QVariant& navigationParameter, std::string_view logPoint);

// The tab container `PrintSettings` just shown with the page name the window
// navigated with: its view model builds the tab list and selects the first tab,
// whose page the container's frame then shows.
void StartTabContainer(QQuickItem* container, const std::string& pageName);

} // namespace SettingFrame

// What the tab container's view asks of the shell. Exposed to QML as the
// singleton PageBridge of "Lumetra.Shell".
class PageBridge : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    // The user selected the tab `item` of the container's view model.
    Q_INVOKABLE void tabSelected(QObject* printSettingsViewModel, QObject* item);
    // The window's width changed: the container's widths follow.
    Q_INVOKABLE void windowWidthChanged(QObject* printSettingsViewModel);
    // A text of the string tables.
    Q_INVOKABLE QString text(const QString& map, const QString& key) const;
};

} // namespace Lumetra::App
