import QtQuick
import QtQuick.Controls
import Lumetra.Shell

// A check box of a setting page: Space toggles through the page's view model, not
// through the check box's own handling; the content text names the view model.
CheckBox {
    id: control
    property QtObject pageViewModel

    Keys.priority: Keys.BeforeItem
    Keys.onPressed: (event) => { event.accepted = ControlBridge.keyDown(control, event.key, control.pageViewModel) }
}
