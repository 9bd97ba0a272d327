import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell

// The radio buttons of one feature under its header: one button per option of the
// option view model (`optionVm`), the selected option checked; a click or Space
// goes to the view model, which keeps the buttons unclickable while it applies.
ColumnLayout {
    id: group
    property QtObject optionVm
    property QtObject pageViewModel

    visible: optionVm ? optionVm.IsVisible : true
    enabled: optionVm ? optionVm.IsEnable : true
    spacing: 2

    Label {
        text: group.optionVm ? group.optionVm.Header : ""
        font.bold: true
        visible: text.length > 0
    }
    Repeater {
        model: group.optionVm ? group.optionVm.OptionDisplayNames : []
        delegate: OptionRadioButton {
            required property int index
            required property string modelData
            readonly property string optionName: group.optionVm.OptionNames[index]
            objectName: group.objectName + "_" + optionName
            text: modelData
            pageViewModel: group.pageViewModel
            checked: group.optionVm.SelectedOptionName === optionName
            enabled: group.optionVm.RadioButtonCheckedCommand.revision >= 0
                     && group.optionVm.RadioButtonCheckedCommand.CanExecute(optionName)
            onClicked: group.optionVm.RadioButtonCheckedCommand.Execute(optionName)
        }
    }
}
