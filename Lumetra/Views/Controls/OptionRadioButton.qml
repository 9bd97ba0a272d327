import QtQuick
import QtQuick.Controls
import Lumetra.Shell

// A radio button of a setting page; its content is the option's display name.
RadioButton {
    id: control
    property QtObject pageViewModel

    Keys.priority: Keys.BeforeItem
    Keys.onPressed: (event) => { event.accepted = ControlBridge.keyDown(control, event.key, control.pageViewModel) }
}
