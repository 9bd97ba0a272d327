import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views

// Reduction of uneven lines: one check box per paper-size group under the
// group's heading. Reached from the Other tab's menu.
Page {
    id: page
    objectName: "ReduceUnevenLinesSettingPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject standard: vm ? vm.ReduceUnevenLinesStandardViewModel : null

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "ReduceUnevenLinesSettingPage"

        Label {
            objectName: "ReduceUnevenLinesHeader"
            text: page.standard ? page.standard.FeatureGroupContent : ""
            visible: text.length > 0
            font.bold: true
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        OptionCheckBox {
            objectName: "ReduceUnevenLinesLargeCheckBox"
            optionVm: page.vm ? page.vm.ReduceUnevenLinesLargeViewModel : null
            pageViewModel: page.vm
        }
        OptionCheckBox {
            objectName: "ReduceUnevenLinesStandardCheckBox"
            optionVm: page.standard
            pageViewModel: page.vm
        }
        OptionCheckBox {
            objectName: "ReduceUnevenLinesOtherCheckBox"
            optionVm: page.vm ? page.vm.ReduceUnevenLinesOtherViewModel : null
            pageViewModel: page.vm
        }
    }
}
