import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell
import Lumetra.Views

// The confirmation dialog's page: the alert picture beside the title and the
// message of the view model. The texts may carry the light markup of the string
// tables (bold, line breaks); they are built from each text block's tag once.
Page {
    id: page
    objectName: "UserDefinedWarningDialog"
    property QtObject vm
    property string alertImageUrl
    readonly property var inlineTextBlockNameList: ["UserDefinedWarningDialogTitle",
        "UserDefinedWarningDialogMainText", "UserDefinedWarningDialogSubText"]

    background: null

    RowLayout {
        width: parent.width
        spacing: 16

        Image {
            objectName: "UserDefinedWarningDialogAlertImage"
            Layout.alignment: Qt.AlignTop
            visible: page.vm.AlertImageIsVisible
            source: page.alertImageUrl
            sourceSize.width: 40
            sourceSize.height: 40
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 10

            Text {
                objectName: "UserDefinedWarningDialogTitle"
                property var tag: page.vm.WarningTitle
                Layout.fillWidth: true
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: Theme.text
                font.pixelSize: Theme.titlePixelSize
                font.bold: true
            }
            Text {
                objectName: "UserDefinedWarningDialogMainText"
                property var tag: page.vm.WarningMainText
                Layout.fillWidth: true
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: Theme.text
            }
            Text {
                objectName: "UserDefinedWarningDialogSubText"
                property var tag: page.vm.WarningSubText
                Layout.fillWidth: true
                visible: page.vm.SubTextIsVisible
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: Theme.secondaryText
            }
        }
    }

    Component.onCompleted: ControlBridge.updateInlineTextBlocks(inlineTextBlockNameList, page)
}
