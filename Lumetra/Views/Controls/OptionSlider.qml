import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A slider of a setting page over its view model (`optionVm`): range, step and
// value come from the view model; a move goes to its value-changed command with
// the old and the new value, and the view model's value then places the handle.
ColumnLayout {
    id: root
    property QtObject optionVm
    property QtObject pageViewModel
    property alias slider: slider
    // A page that shows the header in a text block of its own turns this off.
    property bool headerShown: true

    visible: optionVm ? optionVm.IsVisible : true
    enabled: optionVm ? optionVm.IsEnable : true
    spacing: 2

    Label {
        text: root.optionVm ? root.optionVm.Header + "  " + root.optionVm.Value : ""
        font.bold: true
        visible: root.headerShown
    }
    Slider {
        id: slider
        objectName: root.objectName + "Slider"
        property real previousValue: value
        Layout.fillWidth: true
        from: root.optionVm ? root.optionVm.Minimum : 0
        to: root.optionVm ? root.optionVm.Maximum : 1
        stepSize: root.optionVm && root.optionVm.Increment > 0 ? root.optionVm.Increment : 1
        snapMode: Slider.SnapAlways
        value: root.optionVm ? root.optionVm.Value : 0
        onMoved: {
            if (!root.optionVm)
                return
            const moved = value
            root.optionVm.SliderValueChangedCommand.Execute({ "OldValue": root.optionVm.Value, "NewValue": moved })
            value = Qt.binding(() => root.optionVm ? root.optionVm.Value : 0)
        }
    }
}
