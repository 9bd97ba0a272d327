import QtQuick
import QtQuick.Controls
import Lumetra.Shell

// A number typed into a text box: every edit and the loss of focus go to the page's
// view model under the box's element name; Up and Down step the value of the view
// model in `tag`.
TextField {
    id: control
    property QtObject tag
    property QtObject pageViewModel

    Keys.priority: Keys.BeforeItem
    Keys.onPressed: (event) => { event.accepted = ControlBridge.keyDown(control, event.key, control.pageViewModel) }
    onTextEdited: ControlBridge.textEdited(control, control.pageViewModel)
    onActiveFocusChanged: {
        if (!activeFocus)
            ControlBridge.focusLost(control, control.pageViewModel)
    }
}
