import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views

// Reduction of smudges: on or off, and its level on a slider under its header.
// Reached from the Other tab's menu.
Page {
    id: page
    objectName: "ReduceSmudgeSettingPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject level: vm ? vm.ReduceSmudgeLevelViewModel : null

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "ReduceSmudgeSettingPage"

        OptionCheckBox {
            objectName: "ReduceSmudgeCheckBox"
            optionVm: page.vm ? page.vm.ReduceSmudgeViewModel : null
            pageViewModel: page.vm
        }
        RowLayout {
            visible: page.level !== null && page.level.IsVisible
            enabled: page.level !== null && page.level.IsEnable
            spacing: 12
            Layout.fillWidth: true
            Label {
                objectName: "ReduceSmudgeLevelHeader"
                text: page.level ? page.level.Header : ""
                font.bold: true
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.maximumWidth: 360
            }
            Label {
                text: page.level ? page.level.Value : ""
                font.bold: true
            }
        }
        // The slider itself is "ReduceSmudgeLevelSlider".
        OptionSlider {
            objectName: "ReduceSmudgeLevel"
            optionVm: page.level
            pageViewModel: page.vm
            headerShown: false
            Layout.fillWidth: true
            Layout.maximumWidth: 420
        }
    }
}
