import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The settings window's root page: the header row and the frame of the setting pages.
Page {
    objectName: "SettingsActivatedMainPage"
    property var navigationParameter
    property QtObject vm

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "AppTiTleBar"
            text: "Lumetra"
            padding: 8
            Layout.fillWidth: true
        }
        StackView {
            objectName: "SettingFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
