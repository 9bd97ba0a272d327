import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views

// Two-sided and booklet printing in detail: the binding edge, the booklet
// printing method, the sheets per booklet set, and the binding offset with its
// unit. What is shown and enabled follows the view models, which derive it from
// the two-sided and booklet choice of the Basic tab. Reached from that choice's
// detail button. The frame's elements are named "DuplexBookletDetailSettingPage…"
// and the root is "DuplexSettingGrid".
Page {
    id: page
    objectName: "DuplexBookletSettingPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject bindType: vm ? vm.DuplexBookletBindTypeViewModel : null
    readonly property QtObject method: vm ? vm.BookletPrintingMethodViewModel : null
    readonly property QtObject sheets: vm ? vm.DivideIntoSetsNumberViewModel : null
    readonly property QtObject offset: vm ? vm.DuplexBookletOffsetViewModel : null
    readonly property QtObject offsetUnit: vm ? vm.DuplexBookletOffsetUnitViewModel : null
    readonly property QtObject offsetNumber: vm ? vm.DuplexBookletOffsetNumberViewModel : null

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "DuplexBookletDetailSettingPage"
        gridName: "DuplexSettingGrid"

        ColumnLayout {
            visible: page.bindType !== null && page.bindType.IsVisible
            spacing: 4
            Layout.fillWidth: true
            Label {
                objectName: "DuplexBookletBindTypeHeader"
                text: page.bindType ? page.bindType.Header : ""
                font.bold: true
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            OptionComboBox {
                objectName: "DuplexBookletTypeComboBox"
                optionVm: page.bindType
                pageViewModel: page.vm
                headerShown: false
                Layout.preferredWidth: 320
            }
        }

        ColumnLayout {
            objectName: "BookletPrintingMethodRadioButton"
            visible: page.method !== null && page.method.IsVisible
            spacing: 4
            Layout.fillWidth: true
            Label {
                objectName: "BookletPrintingMethodHeader"
                text: page.method ? page.method.Header : ""
                font.bold: true
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            OptionComboBox {
                objectName: "BookletPrintingMethodComboBox"
                optionVm: page.method
                pageViewModel: page.vm
                headerShown: false
                Layout.preferredWidth: 320
            }
        }

        ColumnLayout {
            objectName: "DivideIntoSetsNumberStackPanel"
            visible: page.sheets !== null && page.sheets.IsVisible
            spacing: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                NumberTextBox {
                    objectName: "BookletDivideSheetsNumberBox"
                    tag: page.sheets
                    pageViewModel: page.vm
                    Layout.preferredWidth: 140
                }
                Label {
                    objectName: "DivideIntoSetsNumberNumberBoxContent"
                    text: page.sheets ? page.sheets.Header : ""
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            Label {
                objectName: "DivideIntoSetsNumberNumberBoxOutofRangeMessage"
                text: page.sheets ? page.sheets.OutOfRangeMessage : ""
                visible: page.sheets !== null && page.sheets.IsErrorValue
                color: "#c42b1c"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        ColumnLayout {
            objectName: "DuplexBookletSettingPageOffsetBoxStackPanel"
            visible: page.offset !== null && page.offset.IsVisible
            spacing: 6
            Layout.fillWidth: true

            OptionCheckBox {
                objectName: "DuplexBookletOffsetCheckBox"
                optionVm: page.offset
                pageViewModel: page.vm
            }
            ColumnLayout {
                objectName: "DuplexBookletOffsetUnitStackPanel"
                visible: page.offsetUnit !== null && page.offsetUnit.IsVisible
                spacing: 2
                Layout.leftMargin: 28
                Layout.fillWidth: true
                Label {
                    objectName: "DuplexBookletOffsetUnitRadioButtonHeader"
                    text: page.offsetUnit ? page.offsetUnit.Header : ""
                    visible: text.length > 0
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                RowLayout {
                    objectName: "DuplexBookletOffsetUnitRadioButton"
                    spacing: 16
                    OptionGroupRadioButton {
                        objectName: "DuplexBookletUnitMmRadioButton"
                        groupVm: page.offsetUnit
                        pageViewModel: page.vm
                        enumKey: "DuplexBookletUnit"
                        member: "MM"
                        optionName: "UnitMm"
                        text: page.offsetUnit ? page.offsetUnit.MMRadioButtonContent : ""
                    }
                    OptionGroupRadioButton {
                        objectName: "DuplexBookletUnitInchRadioButton"
                        groupVm: page.offsetUnit
                        pageViewModel: page.vm
                        enumKey: "DuplexBookletUnit"
                        member: "INCH"
                        optionName: "UnitInch"
                        text: page.offsetUnit ? page.offsetUnit.INCHRadioButtonContent : ""
                    }
                }
            }
            ColumnLayout {
                objectName: "DuplexBookletOffsetNumberBoxStackPanel"
                visible: page.offsetNumber !== null && page.offsetNumber.IsVisible
                spacing: 2
                Layout.leftMargin: 28
                Layout.fillWidth: true
                RowLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    NumberTextBox {
                        objectName: "DuplexBookletOffsetNumberBox"
                        tag: page.offsetNumber
                        pageViewModel: page.vm
                        Layout.preferredWidth: 140
                    }
                    Label {
                        objectName: "DuplexBookletOffsetNumberBoxContent"
                        text: page.offsetNumber ? page.offsetNumber.Header : ""
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                Label {
                    objectName: "DuplexBookletOffsetNumberBoxOutofRangeMessage"
                    text: page.offsetNumber ? page.offsetNumber.OutOfRangeMessage : ""
                    visible: page.offsetNumber !== null && page.offsetNumber.IsErrorValue
                    color: "#c42b1c"
                    wrapMode: Text.Wrap
                        Layout.fillWidth: true
                }
            }
        }
    }
}
