import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell

// The information area beside the setting pages: the picture of the printed
// result (its layers stacked), the current choices under their group headings,
// and the button that stores the settings as a new print profile, over the
// area's view model (`vm`).
Page {
    id: page
    objectName: "InformationArea"
    property var navigationParameter
    property QtObject vm

    background: Rectangle { color: "#f3f5f8" }

    ScrollView {
        id: scrollViewer
        anchors.fill: parent
        contentWidth: availableWidth
        // Focus that arrives inside the panel moves on to the add-profile button.
        onActiveFocusChanged: {
            if (activeFocus && page.Window.activeFocusItem !== scrollViewer && addProfileButton.visible)
                addProfileButton.forceActiveFocus()
        }

        ColumnLayout {
            width: scrollViewer.availableWidth
            spacing: 6

            Item {
                objectName: "InformationAreaPreviewImage"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                Layout.bottomMargin: 4
                implicitWidth: 120
                implicitHeight: 120

                Repeater {
                    model: page.vm ? page.vm.InformationAreaIconImages : []
                    Image {
                        required property QtObject modelData
                        anchors.fill: parent
                        source: modelData.Source
                        sourceSize.width: 120
                        sourceSize.height: 120
                        cache: false
                    }
                }
            }

            Repeater {
                model: page.vm ? page.vm.InformationAreaItems : []
                ColumnLayout {
                    required property QtObject modelData
                    objectName: "InformationAreaGroup_" + modelData.GroupName
                    visible: modelData.IsVisible
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    spacing: 2

                    Label {
                        objectName: "InformationAreaHeading_" + modelData.GroupName
                        horizontalAlignment: Text.AlignLeft
                        text: modelData.HeaderName
                        font.bold: true
                        color: "#1f2933"
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                    }
                    Repeater {
                        model: modelData.FeatureOptionItem
                        Label {
                            required property QtObject modelData
                            objectName: "InformationAreaLine_" + modelData.FeatureNodeName
                            horizontalAlignment: Text.AlignLeft
                            text: modelData.DisplayText
                            visible: modelData.IsVisible
                            color: "#3e4c59"
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                            Layout.leftMargin: 10
                        }
                    }
                }
            }

            Button {
                id: addProfileButton
                objectName: "AddProfileButton"
                // Tab and Shift+Tab go on into the setting page.
                Keys.onTabPressed: (event) => { event.accepted = FocusBridge.moveTabFocus(addProfileButton) }
                Keys.onBacktabPressed: (event) => { event.accepted = FocusBridge.moveTabFocus(addProfileButton) }
                text: page.vm ? page.vm.AddProfileContent : ""
                visible: page.vm !== null && page.vm.AddProfileButtonIsVisible
                enabled: page.vm !== null && page.vm.AddProfileButtonIsEnabled
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 10
                Layout.bottomMargin: 12
                // The profile page's help, with its bold lines and breaks.
                readonly property string helpText: page.vm ? Converters.styledText(page.vm.AddEditProfileHelpMessage) : ""
                ToolTip.visible: hovered && helpText !== ""
                ToolTip.text: helpText
                onClicked: page.vm.AddProfileButtonClickCommand.Execute(undefined)
            }
        }
    }
}
