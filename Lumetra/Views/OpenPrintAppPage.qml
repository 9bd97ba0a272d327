import QtQuick
import QtQuick.Controls

// The companion-app page of a launch (and of a print job without a preview).
Page {
    objectName: "OpenPrintAppPage"
    property var navigationParameter

    Label {
        objectName: "OpenPrintAppPageQueueName"
        anchors.centerIn: parent
        text: typeof navigationParameter === "string" ? navigationParameter : ""
    }
}
