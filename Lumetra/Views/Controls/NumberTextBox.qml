import QtQuick
import QtQuick.Controls
import Lumetra.Shell

// A number typed into a text box with spin buttons: every edit and the loss of
// focus go to the page's view model under the box's element name; Up and Down step
// the value of the view model in `tag`, as the spin buttons do. The view model
// formats and checks the number; the box only shows it.
TextField {
    id: control
    property QtObject tag
    property QtObject pageViewModel
    readonly property bool hasSpinButtons: tag !== null && tag.UpSpinButtonClickCommand !== undefined

    text: hasSpinButtons ? tag.Value : ""
    enabled: hasSpinButtons ? tag.IsEnable : true
    visible: hasSpinButtons ? tag.IsVisible : true
    color: hasSpinButtons && tag.IsErrorColor ? "#c42b1c" : palette.text
    // The spin buttons stand at the end of the box, on the left when mirrored.
    rightPadding: spinColumn.visible && !LayoutMirroring.enabled ? spinColumn.width + 6 : padding
    leftPadding: spinColumn.visible && LayoutMirroring.enabled ? spinColumn.width + 6 : padding
    ToolTip.visible: hasSpinButtons && tag.IsErrorColor && activeFocus
    ToolTip.text: hasSpinButtons ? tag.OutOfRangeMessage : ""

    Column {
        id: spinColumn
        visible: control.hasSpinButtons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.rightMargin: 2
        Button {
            objectName: "UpSpinButton"
            text: "\u25B2"
            font.pixelSize: 8
            implicitWidth: 22
            implicitHeight: Math.max(12, (control.height - 6) / 2)
            padding: 0
            focusPolicy: Qt.NoFocus
            enabled: control.hasSpinButtons && control.tag.IsUpSpinButtonEnabled
            onClicked: control.tag.UpSpinButtonClickCommand.Execute(undefined)
        }
        Button {
            objectName: "DownSpinButton"
            text: "\u25BC"
            font.pixelSize: 8
            implicitWidth: 22
            implicitHeight: Math.max(12, (control.height - 6) / 2)
            padding: 0
            focusPolicy: Qt.NoFocus
            enabled: control.hasSpinButtons && control.tag.IsDownSpinButtonEnabled
            onClicked: control.tag.DownSpinButtonClickCommand.Execute(undefined)
        }
    }

    Keys.priority: Keys.BeforeItem
    Keys.onPressed: (event) => { event.accepted = ControlBridge.keyDown(control, event.key, control.pageViewModel) }
    onTextEdited: ControlBridge.textEdited(control, control.pageViewModel)
    onActiveFocusChanged: {
        if (!activeFocus)
            ControlBridge.focusLost(control, control.pageViewModel)
    }
}
