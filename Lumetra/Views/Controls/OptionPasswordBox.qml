import QtQuick
import QtQuick.Controls
import Lumetra.Shell

// The PIN box: the characters are hidden unless the reveal button is checked; every
// edit goes to the page's PIN view model (`optionVm`), whose accepted PIN the box
// then shows. The PIN itself never leaves the view model but into the ticket.
TextField {
    id: control
    property QtObject optionVm
    property QtObject pageViewModel
    readonly property bool isPasswordBox: true
    // The element name of the show-characters button.
    property string revealButtonName: "RevealButton"

    text: optionVm ? optionVm.Password : ""
    echoMode: optionVm && optionVm.IsPasswordVisible ? TextInput.Normal : TextInput.Password
    maximumLength: optionVm && optionVm.MaxLength > 0 ? optionVm.MaxLength : 32767
    enabled: optionVm ? optionVm.IsEnable : true
    visible: optionVm ? optionVm.IsVisible : true
    rightPadding: reveal.width + 6
    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText

    ToolButton {
        id: reveal
        objectName: control.revealButtonName
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checkable: true
        focusPolicy: Qt.NoFocus
        text: "\u25C9"
        checked: control.optionVm ? control.optionVm.RevealModeButtonIsChecked : false
        onToggled: {
            if (control.optionVm)
                control.optionVm.RevealModeButtonIsChecked = checked
        }
    }

    onTextEdited: ControlBridge.passwordEdited(control, control.pageViewModel)
}
