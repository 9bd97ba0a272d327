import QtQuick
import QtQuick.Controls
import Lumetra.Shell

// A check box of a setting page: Space toggles through the page's view model, not
// through the check box's own handling; the content text names the view model.
// With an option view model (`optionVm`) the box shows its label and state, and a
// click goes to the view model's command (the box never toggles itself).
CheckBox {
    id: control
    property QtObject optionVm
    property QtObject pageViewModel

    text: optionVm ? optionVm.Content : ""
    checkable: false
    checked: optionVm ? optionVm.IsChecked : false
    enabled: optionVm ? optionVm.IsEnable : true
    visible: optionVm ? optionVm.IsVisible : true

    Keys.priority: Keys.BeforeItem
    Keys.onPressed: (event) => { event.accepted = ControlBridge.keyDown(control, event.key, control.pageViewModel) }
    onClicked: {
        if (!optionVm)
            return
        optionVm.IsChecked = !optionVm.IsChecked
        optionVm.CheckBoxClickedCommand.Execute(undefined)
    }
}
