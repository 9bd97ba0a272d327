import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views
import Lumetra.Shell

// The Basic tab: two-sided and booklet printing, colour, document type, quality,
// media type, copies with collation and page order, orientation, paper size and
// borderless printing, over the page's view model (`vm`). Each control presents
// the option view model of its stem; keys and edits go to the shared handlers.
Page {
    id: page
    objectName: "BasicSettingPage"
    property var navigationParameter
    property QtObject vm

    readonly property QtObject duplexBooklet: vm ? vm.DuplexBookletViewModel : null
    readonly property QtObject outputColor: vm ? vm.OutputColorViewModel : null
    readonly property QtObject documentType: vm ? vm.DocumentTypeViewModel : null
    readonly property QtObject outputQuality: vm ? vm.OutputQualityViewModel : null
    readonly property QtObject mediaType: vm ? vm.MediaTypeViewModel : null
    readonly property QtObject copies: vm ? vm.CopiesViewModel : null
    readonly property QtObject collate: vm ? vm.CollateViewModel : null
    readonly property QtObject pageOrder: vm ? vm.PageOrderViewModel : null
    readonly property QtObject orientation: vm ? vm.OrientationViewModel : null
    readonly property QtObject mediaSize: vm ? vm.MediaSizeViewModel : null
    readonly property QtObject borderless: vm ? vm.BorderlessViewModel : null

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 6

            Button {
                objectName: "BasicSettingPageDefaultButton"
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 8
                Layout.rightMargin: 12
                text: page.vm ? page.vm.DefaultButtonText : ""
                onClicked: page.vm.DefaultButtonClickCommand.Execute(undefined)
            }

            // Two-sided and booklet printing, with its detail page.
            Label {
                objectName: "DuplexBookletHeader"
                text: page.duplexBooklet ? page.duplexBooklet.Header : ""
                visible: duplexBookletBox.visible
                font.bold: true
                Layout.leftMargin: 12
            }
            RowLayout {
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                spacing: 6
                OptionComboBox {
                    id: duplexBookletBox
                    objectName: "DuplexBookletComboBox"
                    optionVm: page.duplexBooklet
                    pageViewModel: page.vm
                    headerShown: false
                    Layout.fillWidth: true
                }
                Button {
                    objectName: "DuplexBookletDetailSettingButton"
                    text: page.duplexBooklet ? page.duplexBooklet.DetailSettingPageButtonContent : ""
                    visible: duplexBookletBox.visible
                    enabled: page.duplexBooklet ? page.duplexBooklet.DetailSettingPageButtonIsEnable : false
                    onClicked: page.duplexBooklet.DetailSettingPageButtonClickCommand.Execute(undefined)
                }
            }

            Label {
                objectName: "OutputColorHeader"
                text: page.outputColor ? page.outputColor.Header : ""
                visible: outputColorBox.visible
                font.bold: true
                Layout.leftMargin: 12
            }
            OptionComboBox {
                id: outputColorBox
                objectName: "OutputColorComboBox"
                optionVm: page.outputColor
                pageViewModel: page.vm
                headerShown: false
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
            }

            // The document type, with the graphics page.
            Label {
                objectName: "DocumentTypeHeader"
                text: page.documentType ? page.documentType.Header : ""
                visible: documentTypeBox.visible
                font.bold: true
                Layout.leftMargin: 12
            }
            RowLayout {
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                spacing: 6
                OptionComboBox {
                    id: documentTypeBox
                    objectName: "DocumentTypeComboBox"
                    optionVm: page.documentType
                    pageViewModel: page.vm
                    headerShown: false
                    Layout.fillWidth: true
                }
                Button {
                    objectName: "DocumentTypeDetailSettingButton"
                    text: page.documentType ? page.documentType.DetailSettingPageButtonContent : ""
                    visible: documentTypeBox.visible
                    enabled: page.documentType ? page.documentType.DetailSettingPageButtonIsEnable : false
                    onClicked: page.documentType.DetailSettingPageButtonClickCommand.Execute(undefined)
                }
            }

            Label {
                objectName: "OutputQualityHeader"
                text: page.outputQuality ? page.outputQuality.Header : ""
                visible: outputQualityBox.visible
                font.bold: true
                Layout.leftMargin: 12
            }
            OptionComboBox {
                id: outputQualityBox
                objectName: "OutputQualityComboBox"
                optionVm: page.outputQuality
                pageViewModel: page.vm
                headerShown: false
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
            }

            Label {
                objectName: "MediaTypeHeader"
                text: page.mediaType ? page.mediaType.Header : ""
                visible: mediaTypeBox.visible
                font.bold: true
                Layout.leftMargin: 12
            }
            OptionComboBox {
                id: mediaTypeBox
                objectName: "MediaTypeComboBox"
                optionVm: page.mediaType
                pageViewModel: page.vm
                headerShown: false
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
            }

            // Copies with collation and page order, and the picture of the
            // copies as they leave the printer.
            Label {
                objectName: "CopiesHeader"
                text: page.copies ? page.copies.Header : ""
                visible: copiesBox.visible
                font.bold: true
                Layout.leftMargin: 12
            }
            RowLayout {
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                spacing: 12
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    NumberTextBox {
                        id: copiesBox
                        objectName: "CopiesNumberBox"
                        tag: page.copies
                        pageViewModel: page.vm
                        Layout.preferredWidth: 140
                    }
                    Label {
                        objectName: "CopiesNumberBoxOutofRangeMessage"
                        text: page.copies ? page.copies.OutOfRangeMessage : ""
                        visible: page.copies ? page.copies.IsErrorValue && copiesBox.visible : false
                        color: "#c42b1c"
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    OptionCheckBox {
                        objectName: "CollateCheckBox"
                        optionVm: page.collate
                        pageViewModel: page.vm
                    }
                    OptionCheckBox {
                        objectName: "ReverseOrderCheckBox"
                        optionVm: page.pageOrder
                        pageViewModel: page.vm
                    }
                }
                Image {
                    objectName: "CopiesIcon"
                    source: page.vm ? Converters.imageSource(page.vm.CopiesCollatePreviewImageSource) : ""
                    sourceSize.width: 96
                    sourceSize.height: 64
                    fillMode: Image.PreserveAspectFit
                    Layout.alignment: Qt.AlignTop
                }
            }

            // Orientation: one radio button per option of the group.
            Label {
                objectName: "OrientationHeader"
                text: page.orientation ? page.orientation.Header : ""
                visible: orientationButtons.visible
                font.bold: true
                Layout.leftMargin: 12
            }
            Row {
                id: orientationButtons
                objectName: "OrientationRadioButton"
                visible: page.orientation ? page.orientation.IsVisible : false
                enabled: page.orientation ? page.orientation.IsEnable : false
                spacing: 12
                Layout.leftMargin: 12
                OptionRadioButton {
                    objectName: "PortraitRadioButton"
                    pageViewModel: page.vm
                    text: page.orientation ? page.orientation.PortraitRadioButtonContent : ""
                    checked: page.orientation
                             ? Converters.enumToBoolean("Orientation", page.orientation.CheckedOptionEnum, "PORTRAIT")
                             : false
                    enabled: page.orientation !== null && page.orientation.RadioButtonCheckedCommand.revision >= 0
                             && page.orientation.RadioButtonCheckedCommand.CanExecute("Portrait")
                    onClicked: page.orientation.RadioButtonCheckedCommand.Execute("Portrait")
                }
                OptionRadioButton {
                    objectName: "LandscapeRadioButton"
                    pageViewModel: page.vm
                    text: page.orientation ? page.orientation.LandscapeRadioButtonContent : ""
                    checked: page.orientation
                             ? Converters.enumToBoolean("Orientation", page.orientation.CheckedOptionEnum, "LANDSCAPE")
                             : false
                    enabled: page.orientation !== null && page.orientation.RadioButtonCheckedCommand.revision >= 0
                             && page.orientation.RadioButtonCheckedCommand.CanExecute("Landscape")
                    onClicked: page.orientation.RadioButtonCheckedCommand.Execute("Landscape")
                }
            }

            // Paper size: the list, or the fixed text while scaling fits the page
            // to a paper; the user-defined sizes' page.
            Label {
                objectName: "MediaSizeHeader"
                text: page.mediaSize ? page.mediaSize.Header : ""
                visible: page.mediaSize ? page.mediaSize.IsVisible : false
                font.bold: true
                Layout.leftMargin: 12
            }
            OptionComboBox {
                objectName: "MediaSizeComboBox"
                optionVm: page.mediaSize
                pageViewModel: page.vm
                headerShown: false
                visible: page.mediaSize ? page.mediaSize.IsVisible && !page.mediaSize.IsFitModeVisible : false
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
            }
            TextField {
                objectName: "MediaSizeTextBox"
                text: page.mediaSize ? page.mediaSize.MediaSizeTextBoxContent : ""
                visible: page.mediaSize ? page.mediaSize.IsVisible && page.mediaSize.IsFitModeVisible : false
                readOnly: true
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
            }
            Button {
                objectName: "CustomPaperSizeDetailSettingsButton"
                text: page.mediaSize ? page.mediaSize.DetailSettingPageButtonContent : ""
                visible: page.mediaSize ? page.mediaSize.IsUserDefinedSizeButtonVisible : false
                enabled: page.mediaSize ? page.mediaSize.IsUserDefinedSizeButtonEnable : false
                Layout.leftMargin: 12
                onClicked: page.mediaSize.DetailSettingPageButtonClickCommand.Execute(undefined)
            }

            OptionCheckBox {
                objectName: "BorderlessCheckBox"
                optionVm: page.borderless
                pageViewModel: page.vm
                Layout.leftMargin: 12
                Layout.bottomMargin: 12
            }
        }
    }
}
