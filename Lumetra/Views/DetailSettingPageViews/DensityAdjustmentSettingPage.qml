import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views

// Density adjustment: on or off, and its level on a slider. Reached from the
// Other tab's menu.
Page {
    id: page
    objectName: "DensityAdjustmentSettingPage"
    property var navigationParameter
    property QtObject vm

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "DensityAdjustmentSettingPage"

        OptionCheckBox {
            objectName: "DensityAdjustmentCheckBox"
            optionVm: page.vm ? page.vm.DensityAdjustmentViewModel : null
            pageViewModel: page.vm
        }
        // The slider itself is "DensityAdjustmentLevelSlider".
        OptionSlider {
            objectName: "DensityAdjustmentLevel"
            optionVm: page.vm ? page.vm.DensityAdjustmentLevelViewModel : null
            pageViewModel: page.vm
            Layout.fillWidth: true
            Layout.maximumWidth: 420
        }
    }
}
