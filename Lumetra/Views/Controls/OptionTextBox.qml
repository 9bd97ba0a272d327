import QtQuick
import QtQuick.Controls
import Lumetra.Shell

// A text typed into a text box of a setting page: every edit and the loss of focus
// go to the page's view model under the box's element name; the view model in
// `tag` gives the text, its length limit and the error message shown under it.
TextField {
    id: control
    property QtObject tag
    property QtObject pageViewModel

    text: tag ? tag.Value : ""
    maximumLength: tag && tag.MaxLength > 0 ? tag.MaxLength : 32767
    enabled: tag ? tag.IsEnable : true
    visible: tag ? tag.IsVisible : true
    bottomInset: errorText.visible ? errorText.height + 2 : 0
    bottomPadding: bottomInset + 6

    Label {
        id: errorText
        objectName: "ErrorText"
        anchors.bottom: parent.bottom
        text: control.tag ? control.tag.OutOfRangeMessege : ""
        visible: control.tag ? control.tag.IsErrorTextVisible : false
        color: "#c42b1c"
    }

    Keys.priority: Keys.BeforeItem
    Keys.onPressed: (event) => { event.accepted = ControlBridge.keyDown(control, event.key, control.pageViewModel) }
    onTextEdited: {
        if (!ControlBridge.acceptsText(text)) {
            undo()
            return
        }
        ControlBridge.textEdited(control, control.pageViewModel)
    }
    onActiveFocusChanged: {
        if (!activeFocus)
            ControlBridge.focusLost(control, control.pageViewModel)
    }
}
