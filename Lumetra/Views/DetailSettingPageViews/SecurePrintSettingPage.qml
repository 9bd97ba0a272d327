import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell
import Lumetra.Views

// Secure (PIN) printing: the check box that turns it on, and the PIN box with its
// show-characters button and the invalid-PIN message. The PIN box and the PIN's
// view model follow each other both ways: typing goes to the view model, which
// may correct the box; a PIN changed from outside (Default, Cancel, a print
// profile) is put into the box. Reached from the Advanced tab; no scrolling area
// and no Default button.
Page {
    id: page
    objectName: "SecurePrintSettingPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject pin: vm ? vm.PINPrintPassViewModel : null

    Component.onCompleted: ControlBridge.followPasswordBoxes(page, page.vm)

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "SecurePrintSettingPage"
        hasScrollViewer: false
        hasDefaultButton: false

        OptionCheckBox {
            objectName: "PINPrintCheckBox"
            optionVm: page.vm ? page.vm.PINPrintViewModel : null
            pageViewModel: page.vm
        }
        ColumnLayout {
            visible: page.pin !== null && page.pin.IsVisible
            spacing: 4
            Layout.leftMargin: 28
            Layout.fillWidth: true
            Label {
                objectName: "PINPrintPasswordHeader"
                text: page.pin ? page.pin.Header : ""
                enabled: page.pin !== null && page.pin.IsEnable
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            OptionPasswordBox {
                objectName: "PINPrintPasswordBox"
                revealButtonName: "PINPrintPasswordRevealToggleButton"
                optionVm: page.pin
                pageViewModel: page.vm
                Layout.preferredWidth: 220
            }
            Label {
                objectName: "PINPrintPassErrorText"
                text: page.pin ? page.pin.WarningHeader : ""
                visible: page.pin !== null && page.pin.IsPINCodeInValid
                color: "#c42b1c"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
}
