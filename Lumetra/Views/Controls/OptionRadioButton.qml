import QtQuick
import QtQuick.Controls
import Lumetra.Shell

// A radio button of a setting page; its content is the option's display name. It
// never checks itself: the group's view model decides which option is checked.
RadioButton {
    id: control
    property QtObject pageViewModel

    checkable: false
    Keys.priority: Keys.BeforeItem
    Keys.onPressed: (event) => { event.accepted = ControlBridge.keyDown(control, event.key, control.pageViewModel) }
}
