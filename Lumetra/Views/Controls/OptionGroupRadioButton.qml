import QtQuick
import QtQuick.Controls
import Lumetra.Shell

// One named radio button of a radio-button group's view model (`groupVm`): the page
// gives its text (the group's content text for the option) and, where the group
// has one, its visible flag. The button is checked while the group's checked
// member (`CheckedOptionEnum`) is `member` of the group's enumeration `enumKey`;
// a click goes to the group's command with the button's print-schema option name
// (`optionName`). Space goes to the page's view model as on every radio button.
OptionRadioButton {
    id: control
    property QtObject groupVm
    property string enumKey
    property string member
    property string optionName

    checked: groupVm !== null && Converters.enumToBoolean(enumKey, groupVm.CheckedOptionEnum, member)
    enabled: groupVm !== null && groupVm.IsEnable
             && groupVm.RadioButtonCheckedCommand.revision >= 0
             && groupVm.RadioButtonCheckedCommand.CanExecute(optionName)
    onClicked: groupVm.RadioButtonCheckedCommand.Execute(optionName)
}
