import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views

// Quiet mode: the printer's own setting or quiet mode on, as two radio buttons of
// the quiet-mode group. Reached from the Other tab's menu.
Page {
    id: page
    objectName: "QuietModeSettingPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject quietMode: vm ? vm.QuietModeViewModel : null

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "QuietModeSettingPage"

        OptionGroupRadioButton {
            objectName: "QuietModeSettingDevSettingRadioButton"
            groupVm: page.quietMode
            pageViewModel: page.vm
            enumKey: "QuietModeType"
            member: "USEDEVICESETTINGS"
            optionName: "Auto"
            text: page.quietMode ? page.quietMode.UseDeviceSettingsRadioButtonContent : ""
            visible: page.quietMode !== null && page.quietMode.IsVisible
        }
        OptionGroupRadioButton {
            objectName: "QuietModeSettingOnRadioButton"
            groupVm: page.quietMode
            pageViewModel: page.vm
            enumKey: "QuietModeType"
            member: "ON"
            optionName: "On"
            text: page.quietMode ? page.quietMode.OnRadioButtonContent : ""
            visible: page.quietMode !== null && page.quietMode.IsVisible
        }
    }
}
