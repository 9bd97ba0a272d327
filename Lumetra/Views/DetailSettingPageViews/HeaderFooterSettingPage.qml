import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell
import Lumetra.Views

// The header and footer printed on every page: background and its colour and
// darkness, font name, style, size and colour, top or bottom, left, centre or
// right, date and time formats and the identification. A miniature page shows
// the composed text where it will print.
Page {
    id: page
    objectName: "HeaderFooterSettingPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject backgroundChoice: vm ? vm.HeaderFooterBackgroundViewModel : null
    readonly property QtObject positionY: vm ? vm.HeaderFooterPositionYViewModel : null
    readonly property QtObject preview: vm ? vm.HeaderFooterPreviewTextViewModel : null

    function colourText(value) {
        return "#" + ("000000" + (value & 0xffffff).toString(16)).slice(-6)
    }
    // The preview text's place on the miniature page.
    function changePrviewText() {
        if (!page.vm)
            return
        const margin = ControlBridge.headerFooterPreviewMargin(page.vm.PositionXName(),
                                                                topButton.checked, bottomButton.checked,
                                                                previewText.width, previewText.height)
        if (margin.length === 2) {
            previewTextGrid.x = margin[0]
            previewTextGrid.y = margin[1]
        }
    }

    component RadioPair: ColumnLayout {
        property alias header: headerLabel.text
        property alias headerName: headerLabel.objectName
        default property alias buttons: row.data
        spacing: 2
        Label { id: headerLabel; font.bold: true }
        RowLayout { id: row; spacing: 16 }
    }

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "HeaderFooterSettingPage"
        gridName: "HeaderFooterSettingPageGrid"
        scrollViewer.objectName: "ScrollViewerRight"

        RowLayout {
            objectName: "SelectItem"
            Layout.fillWidth: true
            spacing: 24

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 10

                RadioPair {
                    objectName: "HeaderFooterBackgroundRadioButton"
                    headerName: "HeaderFooterBackgroundRadioButtonHeader"
                    header: page.backgroundChoice ? page.backgroundChoice.Header : ""
                    visible: page.backgroundChoice !== null && page.backgroundChoice.IsVisible
                    OptionRadioButton {
                        objectName: "HeaderFooterTransparentRadioButton"
                        text: page.backgroundChoice ? page.backgroundChoice.TransparentRadioButtonContent : ""
                        pageViewModel: page.vm
                        checked: page.backgroundChoice !== null && page.backgroundChoice.CheckedOptionEnum === 0
                        onClicked: page.backgroundChoice.RadioButtonCheckedCommand.Execute("Transparent")
                    }
                    OptionRadioButton {
                        objectName: "HeaderFooterOpaqueRadioButton"
                        text: page.backgroundChoice ? page.backgroundChoice.OpaqueRadioButtonContent : ""
                        pageViewModel: page.vm
                        checked: page.backgroundChoice !== null && page.backgroundChoice.CheckedOptionEnum === 1
                        onClicked: page.backgroundChoice.RadioButtonCheckedCommand.Execute("Opaque")
                    }
                }
                RowLayout {
                    spacing: 8
                    OptionEntryComboBox {
                        objectName: "HeaderFooterBackgroudColorComboBox"
                        entryKind: "Colour"
                        optionVm: page.vm ? page.vm.HeaderFooterBackgroudColorViewModel : null
                        pageViewModel: page.vm
                        Layout.preferredWidth: 220
                    }
                    Button {
                        objectName: "HeaderFooterCustomFontBackgroudColorButton"
                        readonly property QtObject colour: page.vm ? page.vm.HeaderFooterBackgroudColorViewModel : null
                        text: colour ? colour.DetailSettingPageButtonContent : ""
                        visible: colour !== null && colour.IsVisible
                        enabled: colour !== null && colour.DetailSettingPageButtonIsEnable
                        Layout.alignment: Qt.AlignBottom
                        onClicked: colour.DetailSettingPageButtonClickCommand.Execute(undefined)
                    }
                }
                ColumnLayout {
                    objectName: "HeaderFooterDarknessNumberStackPanel"
                    readonly property QtObject darkness: page.vm ? page.vm.HeaderFooterDarknessViewModel : null
                    visible: darkness !== null && darkness.IsVisible
                    spacing: 2
                    Label {
                        objectName: "HeaderFooterDarknessNumberBoxHeader"
                        text: parent.darkness ? parent.darkness.Header : ""
                        font.bold: true
                    }
                    NumberTextBox {
                        objectName: "HeaderFooterDarknessNumberBox"
                        tag: parent.darkness
                        pageViewModel: page.vm
                        Layout.preferredWidth: 140
                    }
                    Label {
                        objectName: "CopiesNumberBoxOutofRangeMessage"
                        text: parent.darkness ? parent.darkness.OutOfRangeMessage : ""
                        visible: parent.darkness !== null && parent.darkness.IsErrorValue
                        color: "#c42b1c"
                    }
                }
                Label {
                    objectName: "HeaderFooterFontNameHeader"
                    text: page.vm && page.vm.HeaderFooterFontNameViewModel ? page.vm.HeaderFooterFontNameViewModel.Header : ""
                    font.bold: true
                }
                OptionEntryComboBox {
                    objectName: "HeaderFooterFontComboBox"
                    entryKind: "Font"
                    optionVm: page.vm ? page.vm.HeaderFooterFontNameViewModel : null
                    pageViewModel: page.vm
                    headerShown: false
                    Layout.preferredWidth: 260
                }
                Label {
                    objectName: "HeaderFooterFontStyleHeader"
                    text: page.vm && page.vm.HeaderFooterFontStyleViewModel ? page.vm.HeaderFooterFontStyleViewModel.Header : ""
                    font.bold: true
                }
                OptionComboBox {
                    objectName: "HeaderFooterFontStyleComboBox"
                    optionVm: page.vm ? page.vm.HeaderFooterFontStyleViewModel : null
                    pageViewModel: page.vm
                    headerShown: false
                    Layout.preferredWidth: 260
                }
                Label {
                    objectName: "HeaderFooterFontSizeHeader"
                    text: page.vm && page.vm.HeaderFooterFontSizeViewModel ? page.vm.HeaderFooterFontSizeViewModel.Header : ""
                    font.bold: true
                }
                OptionComboBox {
                    objectName: "HeaderFooterFontSizeComboBox"
                    optionVm: page.vm ? page.vm.HeaderFooterFontSizeViewModel : null
                    pageViewModel: page.vm
                    headerShown: false
                    Layout.preferredWidth: 260
                }
                Label {
                    objectName: "HeaderFooterFontColorHeader"
                    text: page.vm && page.vm.HeaderFooterFontColorViewModel ? page.vm.HeaderFooterFontColorViewModel.Header : ""
                    font.bold: true
                }
                RowLayout {
                    spacing: 8
                    OptionEntryComboBox {
                        objectName: "HeaderFooterFontColorComboBox"
                        entryKind: "Colour"
                        optionVm: page.vm ? page.vm.HeaderFooterFontColorViewModel : null
                        pageViewModel: page.vm
                        headerShown: false
                        Layout.preferredWidth: 220
                    }
                    Button {
                        objectName: "HeaderFooterCustomFontColorButton"
                        readonly property QtObject colour: page.vm ? page.vm.HeaderFooterFontColorViewModel : null
                        text: colour ? colour.DetailSettingPageButtonContent : ""
                        visible: colour !== null && colour.IsVisible
                        enabled: colour !== null && colour.DetailSettingPageButtonIsEnable
                        onClicked: colour.DetailSettingPageButtonClickCommand.Execute(undefined)
                    }
                }
                RadioPair {
                    objectName: "HeaderFooterPositionYRadioButton"
                    headerName: "HeaderFooterPositionYRadioButtonHeader"
                    header: page.positionY ? page.positionY.Header : ""
                    OptionRadioButton {
                        id: topButton
                        objectName: "HeaderFooterTopRadioButton"
                        text: page.positionY ? page.positionY.TopRadioButtonContent : ""
                        pageViewModel: page.vm
                        checked: page.positionY !== null && page.positionY.CheckedOptionEnum === 0
                        onClicked: page.positionY.RadioButtonCheckedCommand.Execute("Top")
                        onCheckedChanged: if (checked) page.changePrviewText()
                    }
                    OptionRadioButton {
                        id: bottomButton
                        objectName: "HeaderFooterBottomRadioButton"
                        text: page.positionY ? page.positionY.BottomRadioButtonContent : ""
                        pageViewModel: page.vm
                        checked: page.positionY !== null && page.positionY.CheckedOptionEnum === 1
                        onClicked: page.positionY.RadioButtonCheckedCommand.Execute("Bottom")
                        onCheckedChanged: if (checked) page.changePrviewText()
                    }
                }
                Label {
                    objectName: "HeaderFooterPositionXRadioButtonHeader"
                    text: page.vm && page.vm.HeaderFooterPositionXViewModel ? page.vm.HeaderFooterPositionXViewModel.Header : ""
                    font.bold: true
                }
                OptionComboBox {
                    objectName: "HeaderFooterPositionXComboBox"
                    optionVm: page.vm ? page.vm.HeaderFooterPositionXViewModel : null
                    pageViewModel: page.vm
                    headerShown: false
                    Layout.preferredWidth: 260
                    onCurrentIndexChanged: page.changePrviewText()
                }
                Label {
                    objectName: "DateFormatHeader"
                    text: page.vm && page.vm.DateFormatViewModel ? page.vm.DateFormatViewModel.Header : ""
                    font.bold: true
                }
                OptionComboBox {
                    objectName: "HeaderFooterDateComboBox"
                    optionVm: page.vm ? page.vm.DateFormatViewModel : null
                    pageViewModel: page.vm
                    headerShown: false
                    Layout.preferredWidth: 260
                }
                Label {
                    objectName: "TimeFormatHeader"
                    text: page.vm && page.vm.TimeFormatViewModel ? page.vm.TimeFormatViewModel.Header : ""
                    font.bold: true
                }
                OptionComboBox {
                    objectName: "HeaderFooterTimeComboBox"
                    optionVm: page.vm ? page.vm.TimeFormatViewModel : null
                    pageViewModel: page.vm
                    headerShown: false
                    Layout.preferredWidth: 260
                }
                Label {
                    objectName: "IDPrintHeader"
                    text: page.vm && page.vm.IDPrintViewModel ? page.vm.IDPrintViewModel.Header : ""
                    font.bold: true
                }
                OptionComboBox {
                    objectName: "HeaderFooterIDPrintComboBox"
                    optionVm: page.vm ? page.vm.IDPrintViewModel : null
                    pageViewModel: page.vm
                    headerShown: false
                    Layout.preferredWidth: 260
                }
                Label {
                    objectName: "IDPrintCustomNameHeader"
                    readonly property QtObject name: page.vm ? page.vm.IDPrintCustomNameViewModel : null
                    text: name ? name.Header : ""
                    visible: name !== null && name.IsVisible
                    font.bold: true
                }
                OptionTextBox {
                    objectName: "HeaderFooterCustomIDPrintTextBox"
                    tag: page.vm ? page.vm.IDPrintCustomNameViewModel : null
                    pageViewModel: page.vm
                    Layout.preferredWidth: 260
                }
                Label {
                    objectName: "HeaderFooterCustomIDPrintErrorText"
                    readonly property QtObject name: page.vm ? page.vm.IDPrintCustomNameViewModel : null
                    text: name ? name.OutOfRangeMessege : ""
                    visible: name !== null && name.IsVisible && name.IsErrorTextVisible
                    color: "#c42b1c"
                }
            }

            // The miniature page, 108 by 150 units, drawn at one and a half times its size.
            Item {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 108 * 1.5
                Layout.preferredHeight: 150 * 1.5
                Rectangle {
                    objectName: "PreviewCanvas"
                    width: 108
                    height: 150
                    scale: 1.5
                    transformOrigin: Item.TopLeft
                    color: "white"
                    border.color: "#8a8a8a"
                    Rectangle {
                        id: previewTextGrid
                        objectName: "PreviewTextGrid"
                        width: previewText.width
                        height: previewText.height
                        color: page.backgroundChoice !== null && page.backgroundChoice.CheckedOptionEnum === 1 && page.preview
                               ? page.colourText(page.preview.FontBackgroundColor) : "transparent"
                        Text {
                            id: previewText
                            objectName: "PreviewText"
                            text: page.preview ? page.preview.Value : ""
                            font.family: page.preview && page.preview.FontFamily.length > 0 ? page.preview.FontFamily : "DejaVu Sans"
                            font.pixelSize: page.preview && page.preview.FontSize > 0 ? Math.max(3, page.preview.FontSize * 0.5) : 5
                            font.italic: page.preview !== null && page.preview.FontStyle === 1
                            font.bold: page.preview !== null && page.preview.FontWeight === 1
                            color: page.preview ? page.colourText(page.preview.FontColor) : "black"
                            onWidthChanged: page.changePrviewText()
                            onHeightChanged: page.changePrviewText()
                        }
                    }
                }
            }
        }
    }
}
