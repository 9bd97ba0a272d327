import QtQuick
import QtQuick.Controls

// The app's one window: a frame that shows one page at a time. The shell shows a
// page through showPage(); a new frame drops the pages of the one before.
ApplicationWindow {
    id: root
    objectName: "MainWindow"
    width: 500
    height: 320
    visible: false
    title: "Lumetra"

    property bool rightToLeft: false
    readonly property QtObject currentPage: frame.currentItem

    function showPage(url, properties, rightToLeft, newFrame) {
        root.rightToLeft = rightToLeft
        if (newFrame)
            frame.clear(StackView.Immediate)
        if (frame.depth === 0)
            frame.push(url, properties, StackView.Immediate)
        else
            frame.replace(url, properties, StackView.Immediate)
    }

    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: root.rightToLeft
        LayoutMirroring.childrenInherit: true

        StackView {
            id: frame
            objectName: "RootFrame"
            anchors.fill: parent
        }
    }
}
