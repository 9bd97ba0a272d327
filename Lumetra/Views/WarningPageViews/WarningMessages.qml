import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell
import Lumetra.Views

// The conflict dialog's page: which settings conflict, one radio button per way
// out (the setting it keeps), and the changes the checked way out makes. A
// click tells the way out's view model; the page keeps no choice of its own.
Page {
    id: page
    objectName: "WarningMessages"
    property QtObject vm
    readonly property var inlineTextBlockNameList: ["SelectedFeatureMessage"]

    background: null

    ColumnLayout {
        width: parent.width
        spacing: 10

        Text {
            objectName: "WarningMessagesTitle"
            Layout.fillWidth: true
            text: page.vm.WarningMessage1
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: Theme.text
        }
        Text {
            Layout.fillWidth: true
            visible: text.length > 0
            text: page.vm.WarningMessage2
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: Theme.text
        }
        ColumnLayout {
            objectName: "InvalidFeatureItems"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            spacing: 2
            Repeater {
                model: page.vm.ResolverMethodItems
                delegate: Text {
                    required property QtObject item
                    Layout.fillWidth: true
                    text: "\u2022 " + item.DisplayName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.text
                }
            }
        }
        Text {
            objectName: "SelectedFeatureMessage"
            property var tag: page.vm.SelectedFeatureMessage
            Layout.fillWidth: true
            Layout.topMargin: 6
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: Theme.text
        }
        ColumnLayout {
            objectName: "ResolveMethodRadioButtonItems"
            Layout.fillWidth: true
            spacing: 2
            Repeater {
                model: page.vm.ResolverMethodItems
                delegate: RadioButton {
                    id: method
                    required property QtObject item
                    objectName: "ResolveMethodRadioButton" + item.IDStr
                    Layout.fillWidth: true
                    text: item.DisplayNameAndComplement
                    checked: item.IsChecked
                    onToggled: {
                        if (checked) {
                            item.RadioButtonCheckedCommand.Execute(item.IDStr)
                        }
                    }
                    // Two lines when the way out has a complement; long names wrap.
                    contentItem: Text {
                        leftPadding: method.indicator && !method.mirrored ? method.indicator.width + method.spacing : 0
                        rightPadding: method.indicator && method.mirrored ? method.indicator.width + method.spacing : 0
                        text: method.text
                        font: method.font
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                        color: Theme.text
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8
            Image {
                objectName: "WarningMessagesInformationIcon"
                Layout.alignment: Qt.AlignTop
                source: "qrc:/Lumetra/Assets/Common/dialogue_information.svg"
                sourceSize.width: 20
                sourceSize.height: 20
            }
            Text {
                objectName: "ChangeOptionMessage"
                Layout.fillWidth: true
                text: page.vm.ResolveMessage
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: Theme.text
            }
        }
        Text {
            objectName: "ChangeOptionMessageItems"
            Layout.fillWidth: true
            Layout.leftMargin: 28
            text: page.vm.ResolveMessageFeatures
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: Theme.secondaryText
        }
    }

    Component.onCompleted: ControlBridge.updateInlineTextBlocks(inlineTextBlockNameList, page)
}
