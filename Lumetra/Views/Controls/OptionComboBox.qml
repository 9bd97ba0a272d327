import QtQuick
import QtQuick.Controls
import Lumetra.Shell

// A combo box of a setting page. Up and Down go to the page's view model before the
// combo box sees them; the header text names the option's view model.
ComboBox {
    id: control
    property string header
    property QtObject pageViewModel

    Keys.priority: Keys.BeforeItem
    Keys.onPressed: (event) => { event.accepted = ControlBridge.keyDown(control, event.key, control.pageViewModel) }
}
