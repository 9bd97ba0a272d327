import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views
import Lumetra.Shell

// The Layout tab: mirror and reverse printing, scaling (the document's paper, the
// paper to fit to, a percentage) and pages per sheet with their order, border
// line and cut-out line, over the page's view model (`vm`).
Page {
    id: page
    objectName: "LayoutSettingPage"
    property var navigationParameter
    property QtObject vm

    readonly property QtObject mirrorPrint: vm ? vm.MirrorPrintViewModel : null
    readonly property QtObject reversePrint: vm ? vm.ReversePrintViewModel : null
    readonly property QtObject scaling: vm ? vm.ScalingViewModel : null
    readonly property QtObject mediaSize: vm ? vm.MediaSizeViewModel : null
    readonly property QtObject fitToPaper: vm ? vm.FitToPaperSzieScaleViewModel : null
    readonly property QtObject scalingScale: vm ? vm.ScalingScaleViewModel : null
    readonly property QtObject multiplePage: vm ? vm.MultiplePageViewModel : null
    readonly property QtObject pageOrder: vm ? vm.NUpPresentationDirectionViewModel : null
    readonly property QtObject borderLine: vm ? vm.BorderLineViewModel : null
    readonly property QtObject cutoutLine: vm ? vm.PrintCutoutLineViewModel : null

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 6

            Button {
                objectName: "LayoutSettingPageDefaultButton"
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 8
                Layout.rightMargin: 12
                text: page.vm ? page.vm.DefaultButtonText : ""
                onClicked: page.vm.DefaultButtonClickCommand.Execute(undefined)
            }

            Label {
                objectName: "MirrorReverseSettingHeader"
                text: PageBridge.text("Title", "MirrorReverseSetting")
                visible: mirrorBox.visible || reverseBox.visible
                font.bold: true
                Layout.leftMargin: 12
            }
            OptionCheckBox {
                id: mirrorBox
                objectName: "MirrorPrintCheckBox"
                optionVm: page.mirrorPrint
                pageViewModel: page.vm
                Layout.leftMargin: 12
            }
            OptionCheckBox {
                id: reverseBox
                objectName: "ReversePrintCheckBox"
                optionVm: page.reversePrint
                pageViewModel: page.vm
                Layout.leftMargin: 12
            }

            // Scaling: the document's paper (while fitting to a paper), the paper
            // to fit to and the percentage.
            Label {
                objectName: "ScalingHeader"
                text: page.scaling ? page.scaling.Header : ""
                visible: scalingBox.visible
                font.bold: true
                Layout.leftMargin: 12
                Layout.topMargin: 6
            }
            OptionComboBox {
                id: scalingBox
                objectName: "ScalingComboBox"
                optionVm: page.scaling
                pageViewModel: page.vm
                headerShown: false
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
            }
            Label {
                objectName: "ScalingMediaSizeHeader"
                text: page.mediaSize ? page.mediaSize.ScalingMediaSizeHeader : ""
                visible: scalingMediaSizeBox.visible
                font.bold: true
                Layout.leftMargin: 24
            }
            OptionComboBox {
                id: scalingMediaSizeBox
                objectName: "ScalingMediaSizeComboBox"
                optionVm: page.mediaSize
                pageViewModel: page.vm
                headerShown: false
                visible: page.mediaSize ? page.mediaSize.IsVisible && page.mediaSize.IsFitModeVisible : false
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 12
            }
            Label {
                objectName: "ScalingPageFitHeader"
                text: page.fitToPaper ? page.fitToPaper.Header : ""
                visible: scalingPageFitBox.visible
                font.bold: true
                Layout.leftMargin: 24
            }
            OptionComboBox {
                id: scalingPageFitBox
                objectName: "ScalingPageFitComboBox"
                optionVm: page.fitToPaper
                pageViewModel: page.vm
                headerShown: false
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 12
            }
            Label {
                objectName: "ScalingScaleHeader"
                text: page.scalingScale ? page.scalingScale.Header : ""
                visible: scalingScaleBox.visible
                font.bold: true
                Layout.leftMargin: 24
            }
            NumberTextBox {
                id: scalingScaleBox
                objectName: "ScalingScaleNumberBox"
                tag: page.scalingScale
                pageViewModel: page.vm
                Layout.preferredWidth: 140
                Layout.leftMargin: 24
            }
            Label {
                objectName: "ScalingScaleNumberBoxOutofRangeMessage"
                text: page.scalingScale ? page.scalingScale.OutOfRangeMessage : ""
                visible: page.scalingScale ? page.scalingScale.IsOutofRangeMessageVisible && scalingScaleBox.visible
                                           : false
                color: "#c42b1c"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 12
            }

            // Pages per sheet with their order, border line and cut-out line.
            Label {
                objectName: "MultiplePageHeader"
                text: page.multiplePage ? page.multiplePage.Header : ""
                visible: multiplePageBox.visible
                font.bold: true
                Layout.leftMargin: 12
                Layout.topMargin: 6
            }
            OptionComboBox {
                id: multiplePageBox
                objectName: "MultiplePageComboBox"
                optionVm: page.multiplePage
                pageViewModel: page.vm
                headerShown: false
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
            }
            Label {
                objectName: "MultiplePagePageOrderHeader"
                text: page.pageOrder ? page.pageOrder.Header : ""
                visible: pageOrderBox.visible
                font.bold: true
                Layout.leftMargin: 24
            }
            OptionComboBox {
                id: pageOrderBox
                objectName: "MultiplePagePageOrderComboBox"
                optionVm: page.pageOrder
                pageViewModel: page.vm
                headerShown: false
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 12
            }
            Label {
                objectName: "MultiplePageBorderLineHeader"
                text: page.borderLine ? page.borderLine.Header : ""
                visible: borderLineBox.visible
                font.bold: true
                Layout.leftMargin: 24
            }
            OptionComboBox {
                id: borderLineBox
                objectName: "MultiplePageBorderLineComboBox"
                optionVm: page.borderLine
                pageViewModel: page.vm
                headerShown: false
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 12
            }
            OptionCheckBox {
                objectName: "MultiplePagePrintCutoutLineCheckBox"
                optionVm: page.cutoutLine
                pageViewModel: page.vm
                Layout.leftMargin: 24
                Layout.bottomMargin: 12
            }
        }
    }
}
