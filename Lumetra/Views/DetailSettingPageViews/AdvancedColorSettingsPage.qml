import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views

// Bi-directional printing as one check box. Reached from the Other tab's menu.
// Its frame's elements are named "AdvancedColorSettingPage…".
Page {
    id: page
    objectName: "AdvancedColorSettingsPage"
    property var navigationParameter
    property QtObject vm

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "AdvancedColorSettingPage"

        OptionCheckBox {
            objectName: "BiDirectionalCheckBox"
            optionVm: page.vm ? page.vm.BiDirectionalViewModel : null
            pageViewModel: page.vm
        }
    }
}
