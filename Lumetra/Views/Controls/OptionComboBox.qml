import QtQuick
import QtQuick.Controls
import Lumetra.Shell

// A combo box of a setting page. Up and Down go to the page's view model before the
// combo box sees them; the header text names the option's view model. With an
// option view model (`optionVm`) the box shows its options, selection, header and
// state, and a choice goes to the view model's selection command. A page that
// shows the header in an element of its own turns `headerShown` off; the header
// still names the view model.
ComboBox {
    id: control
    property QtObject optionVm
    property string header: optionVm ? optionVm.Header : ""
    property QtObject pageViewModel
    property bool headerShown: true

    model: optionVm ? optionVm.Options : null
    textRole: optionVm ? "displayName" : ""
    currentIndex: optionVm ? optionVm.SelectedIndex : 0
    enabled: optionVm ? optionVm.IsEnable : true
    visible: optionVm ? optionVm.IsVisible : true
    topInset: headerLabel.visible ? headerLabel.height + 4 : 0
    topPadding: topInset + 6
    implicitHeight: implicitBackgroundHeight + topInset + bottomInset

    Label {
        id: headerLabel
        text: control.header
        visible: control.headerShown && control.header.length > 0
        font.bold: true
    }

    Keys.priority: Keys.BeforeItem
    Keys.onPressed: (event) => { event.accepted = ControlBridge.keyDown(control, event.key, control.pageViewModel) }
    onActivated: (index) => {
        if (!optionVm)
            return
        optionVm.SelectedIndex = index
        optionVm.ComboBoxSelectionChangedCommand.Execute(undefined)
        currentIndex = Qt.binding(() => optionVm ? optionVm.SelectedIndex : 0)
    }
}
