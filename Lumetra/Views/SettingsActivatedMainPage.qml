import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The settings window's root page: the header row and the frame of the setting pages.
Page {
    objectName: "SettingsActivatedMainPage"
    property var navigationParameter
    property QtObject vm

    // Shows the page at `url` with `properties` in the setting frame, in place of
    // the one it shows; the page shown.
    function showSettingPage(url, properties) {
        if (settingFrame.depth === 0)
            settingFrame.push(url, properties, StackView.Immediate)
        else
            settingFrame.replace(url, properties, StackView.Immediate)
        return settingFrame.currentItem
    }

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
            id: settingFrame
            objectName: "SettingFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
