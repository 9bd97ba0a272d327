import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views

// The tab of paper sources and finishing: output tray, stapling, job offset,
// mailbox-full avoidance and the paper tray, over the page's view model (`vm`).
// A control whose feature the printer lacks is hidden by its view model.
Page {
    id: page
    objectName: "InputOutputBinSettingPage"
    property var navigationParameter
    property QtObject vm

    readonly property QtObject outputBin: vm ? vm.OutputBinViewModel : null
    readonly property QtObject staple: vm ? vm.StapleViewModel : null
    readonly property QtObject jogOffset: vm ? vm.JogOffsetViewModel : null
    readonly property QtObject avoidMailBoxFull: vm ? vm.AvoidMailBoxFullViewModel : null
    readonly property QtObject inputBin: vm ? vm.InputBinViewModel : null

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 6

            Button {
                objectName: "InputOutputPageDefaultButton"
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 8
                Layout.rightMargin: 12
                text: page.vm ? page.vm.DefaultButtonText : ""
                onClicked: page.vm.DefaultButtonClickCommand.Execute(undefined)
            }

            Label {
                objectName: "OutputBinHeader"
                text: page.outputBin ? page.outputBin.Header : ""
                visible: outputBinBox.visible
                font.bold: true
                Layout.leftMargin: 12
            }
            OptionComboBox {
                id: outputBinBox
                objectName: "OutputBinComboBox"
                optionVm: page.outputBin
                pageViewModel: page.vm
                headerShown: false
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
            }
            OptionCheckBox {
                objectName: "StapleCheckBox"
                optionVm: page.staple
                pageViewModel: page.vm
                Layout.leftMargin: 12
            }
            OptionCheckBox {
                objectName: "JogOffsetCheckBox"
                optionVm: page.jogOffset
                pageViewModel: page.vm
                Layout.leftMargin: 12
            }
            OptionCheckBox {
                objectName: "AvoidMailBoxFullCheckBox"
                optionVm: page.avoidMailBoxFull
                pageViewModel: page.vm
                Layout.leftMargin: 12
            }

            Label {
                objectName: "InputBinHeader"
                text: page.inputBin ? page.inputBin.Header : ""
                visible: inputBinBox.visible
                font.bold: true
                Layout.leftMargin: 12
                Layout.topMargin: 6
            }
            OptionComboBox {
                id: inputBinBox
                objectName: "InputBinComboBox"
                optionVm: page.inputBin
                pageViewModel: page.vm
                headerShown: false
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.bottomMargin: 12
            }
        }
    }
}
