import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views

// Shifts the printed image on the sheet: the unit (millimetres or inches) as two
// radio buttons, then the horizontal and the vertical offset as number text
// boxes, each with its range beside it and its out-of-range message under it.
// Reached from the Other tab's menu. The title's element name lacks the "T".
Page {
    id: page
    objectName: "DocumentPositionAdjustmentSettingPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject unit: vm ? vm.DocumentPositionAdjustmentViewModel : null
    readonly property QtObject offsetX: vm ? vm.DocumentPositionAdjustmentXViewModel : null
    readonly property QtObject offsetY: vm ? vm.DocumentPositionAdjustmentYViewModel : null

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "DocumentPositionAdjustmentSettingPage"
        titleName: "DocumentPositionAdjustmentSettingPageitle"

        Label {
            objectName: "DocumentPositionAdjustmentUnitRadioButtonHeader"
            text: page.unit ? page.unit.Header : ""
            visible: page.unit !== null && page.unit.IsVisible && text.length > 0
            font.bold: true
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            objectName: "DocumentPositionAdjustmentUnitRadioButton"
            visible: page.unit !== null && page.unit.IsVisible
            spacing: 16
            OptionGroupRadioButton {
                objectName: "DocumentPositionAdjustmentUnitMmRadioButton"
                groupVm: page.unit
                pageViewModel: page.vm
                enumKey: "DocumentPositionAdjustmentUnit"
                member: "MM"
                optionName: "UnitMm"
                text: page.unit ? page.unit.MMRadioButtonContent : ""
            }
            OptionGroupRadioButton {
                objectName: "DocumentPositionAdjustmentUnitInchRadioButton"
                groupVm: page.unit
                pageViewModel: page.vm
                enumKey: "DocumentPositionAdjustmentUnit"
                member: "INCH"
                optionName: "UnitInch"
                text: page.unit ? page.unit.INCHRadioButtonContent : ""
            }
        }

        ColumnLayout {
            objectName: "DocumentPositionAdjustmentXNumberBoxStackPanel"
            visible: page.offsetX !== null && page.offsetX.IsVisible
            spacing: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                NumberTextBox {
                    objectName: "DocumentPositionAdjustmentXNumberBox"
                    tag: page.offsetX
                    pageViewModel: page.vm
                    Layout.preferredWidth: 140
                }
                Label {
                    objectName: "DocumentPositionAdjustmentXNumberBoxContent"
                    text: page.offsetX ? page.offsetX.Header : ""
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            Label {
                objectName: "DocumentPositionAdjustmentXNumberBoxOutofRangeMessage"
                text: page.offsetX ? page.offsetX.OutOfRangeMessage : ""
                visible: page.offsetX !== null && page.offsetX.IsErrorValue
                color: "#c42b1c"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        ColumnLayout {
            objectName: "DocumentPositionAdjustmentYNumberBoxStackPanel"
            visible: page.offsetY !== null && page.offsetY.IsVisible
            spacing: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                NumberTextBox {
                    objectName: "DocumentPositionAdjustmentYNumberBox"
                    tag: page.offsetY
                    pageViewModel: page.vm
                    Layout.preferredWidth: 140
                }
                Label {
                    objectName: "DocumentPositionAdjustmentYNumberBoxContent"
                    text: page.offsetY ? page.offsetY.Header : ""
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            Label {
                objectName: "DocumentPositionAdjustmentYNumberBoxOutofRangeMessage"
                text: page.offsetY ? page.offsetY.OutOfRangeMessage : ""
                visible: page.offsetY !== null && page.offsetY.IsErrorValue
                color: "#c42b1c"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
}
