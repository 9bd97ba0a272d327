import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views

// The Advanced tab over its page view model (`vm`): watermark and header and
// footer printing, each with the button to its setting page, toner saving, and
// the rows that lead to the graphics page (brightness and contrast) and to the
// secure-print page. A row whose feature the printer lacks is hidden by its
// option view model; the buttons act through the option view models' detail
// commands, which the page view model turns into page moves.
Page {
    id: page
    objectName: "AdvancedSettingPage"
    property var navigationParameter
    property QtObject vm

    readonly property QtObject watermark: vm ? vm.WatermarkViewModel : null
    readonly property QtObject headerFooter: vm ? vm.HeaderFooterViewModel : null
    readonly property QtObject tonerSave: vm ? vm.TonerSaveModeViewModel : null
    readonly property QtObject pinPrint: vm ? vm.PINPrintViewModel : null
    readonly property QtObject documentType: vm ? vm.DocumentTypeViewModel : null

    // A button that runs an option view model's detail command.
    component DetailButton: Button {
        property QtObject optionVm
        readonly property QtObject command: optionVm ? optionVm.DetailSettingPageButtonClickCommand : null
        text: optionVm ? optionVm.DetailSettingPageButtonContent : ""
        Layout.minimumWidth: 96
        enabled: command !== null && command.revision >= 0 && command.CanExecute(undefined)
        onClicked: command.Execute(undefined)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                x: 20
                width: scroll.availableWidth - 40
                spacing: 12

                Item { Layout.preferredHeight: 4 }

                RowLayout {
                    Layout.fillWidth: true
                    visible: page.watermark !== null && page.watermark.IsVisible
                    spacing: 12
                    OptionCheckBox {
                        objectName: "WatermarkCheckBox"
                        optionVm: page.watermark
                        pageViewModel: page.vm
                        Layout.fillWidth: true
                    }
                    DetailButton {
                        objectName: "WatermarkDetailSettingButton"
                        optionVm: page.watermark
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    visible: page.headerFooter !== null && page.headerFooter.IsVisible
                    spacing: 12
                    OptionCheckBox {
                        objectName: "HeaderFooterCheckBox"
                        optionVm: page.headerFooter
                        pageViewModel: page.vm
                        Layout.fillWidth: true
                    }
                    DetailButton {
                        objectName: "HeaderFooterDetailSettingButton"
                        optionVm: page.headerFooter
                    }
                }

                OptionCheckBox {
                    objectName: "TonerSaveModeCheckBox"
                    optionVm: page.tonerSave
                    pageViewModel: page.vm
                    visible: page.tonerSave !== null && page.tonerSave.IsVisible
                    Layout.fillWidth: true
                }

                RowLayout {
                    Layout.fillWidth: true
                    visible: page.vm !== null && page.vm.BrightnessContrastButtonIsVisible
                    spacing: 12
                    Label {
                        objectName: "BrightnessContrastHeader"
                        text: page.vm ? page.vm.BrightnessContrastHeader : ""
                        font.bold: true
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    // The graphics page is the document type's detail page.
                    DetailButton {
                        objectName: "BrightnessContrastDetailSettingButton"
                        optionVm: page.documentType
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    visible: page.pinPrint !== null && page.pinPrint.IsVisible
                    spacing: 12
                    Label {
                        objectName: "SecurePrintHeader"
                        text: page.pinPrint ? page.pinPrint.Content : ""
                        font.bold: true
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    DetailButton {
                        objectName: "SecurePrintDetailSettingButton"
                        optionVm: page.pinPrint
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 16
            Layout.topMargin: 8
            Button {
                objectName: "AdvancedSettingPageDefaultButton"
                readonly property QtObject command: page.vm ? page.vm.DefaultButtonClickCommand : null
                text: page.vm ? page.vm.DefaultButtonText : ""
                Layout.minimumWidth: 96
                enabled: command !== null && command.revision >= 0 && command.CanExecute(undefined)
                onClicked: command.Execute(undefined)
            }
            Item { Layout.fillWidth: true }
        }
    }
}
