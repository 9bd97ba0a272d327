import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell
import Lumetra.Views

// The watermark editor: the list of stored watermarks with Add and Delete on
// the left; on the right the selected watermark's title, text or picture, font,
// size, style, colour and darkness, picture file, scaling and lightness,
// automatic centring, position and angle, and a miniature page that shows it
// where it will print. Save keeps the list, Cancel throws the edits away.
Page {
    id: page
    objectName: "WatermarkEditPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject list: vm ? vm.SelectedWatermarkViewModel : null
    readonly property QtObject style: vm ? vm.WatermarkStyleViewModel : null
    readonly property QtObject centred: vm ? vm.AutomaticallyCenteredViewModel : null
    readonly property QtObject file: vm ? vm.WatermarkFileNameViewModel : null
    readonly property QtObject preview: vm ? vm.WatermarkPreviewTextViewModel : null

    function colourText(value) {
        return "#" + ("000000" + (value & 0xffffff).toString(16)).slice(-6)
    }
    // Places the text or the picture of the selected watermark.
    function refreshPreview() {
        if (!page.vm)
            return
        const portrait = page.vm.IsPortrait()
        const position = page.vm.PreviewPosition()
        if (page.vm.PreviewIsText()) {
            const x = centredOn.checked ? 0 : position[0]
            const y = centredOn.checked ? 0 : position[1]
            const margin = ControlBridge.watermarkPreviewMargin(portrait, previewText.width, previewText.height, x, y)
            previewText.x = margin[0]
            previewText.y = margin[1]
            return
        }
        const size = page.vm.PictureSize()
        let margin = ControlBridge.watermarkPreviewMargin(portrait, previewImage.width, previewImage.height,
                                                          position[0], position[1])
        if (size[0] > 0)
            margin = ControlBridge.watermarkPictureMargin(portrait, size[0], size[1], page.vm.PreviewScaling(),
                                                          position[0], position[1])
        previewImage.x = margin[0]
        previewImage.y = margin[1]
    }

    component Header: Label { font.bold: true }
    component RangeMessage: Label { color: "#c42b1c"; wrapMode: Text.Wrap; Layout.fillWidth: true }

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "WatermarkEditPage"
        gridName: "PreferencePageGrid"
        titleName: "WatermarkSettingPageTitle"
        hasDefaultButton: false
        hasThirdBreadCrumb: true
        scrollViewer.objectName: "ScrollViewerRight"

        RowLayout {
            objectName: "SelectItem"
            Layout.fillWidth: true
            spacing: 20

            // The stored watermarks.
            ColumnLayout {
                objectName: "ScrollViewerLeft"
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 240
                Layout.maximumWidth: 240
                spacing: 6
                ListView {
                    id: listBox
                    objectName: "SelectedWatermarkListBox"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 240
                    clip: true
                    model: page.list ? page.list.Options : null
                    currentIndex: page.list ? page.list.SelectedIndex : -1
                    focus: true
                    delegate: ItemDelegate {
                        required property int index
                        required property string displayName
                        width: ListView.view.width
                        text: displayName
                        highlighted: ListView.isCurrentItem
                        onClicked: {
                            page.list.SelectedIndex = index
                            page.list.ComboBoxSelectionChangedCommand.Execute(undefined)
                            page.refreshPreview()
                        }
                    }
                    Keys.priority: Keys.BeforeItem
                    Keys.onPressed: (event) => {
                        if (!page.list)
                            return
                        const next = ControlBridge.listKeyStep(event.key, page.list.SelectedIndex, listBox.count)
                        if (next < 0)
                            return
                        event.accepted = true
                        if (next !== page.list.SelectedIndex) {
                            page.list.SelectedIndex = next
                            page.list.ComboBoxSelectionChangedCommand.Execute(undefined)
                            page.refreshPreview()
                        }
                    }
                }
                RowLayout {
                    spacing: 6
                    Button {
                        objectName: "WatermarkEditPageAddButton"
                        text: page.list ? page.list.WatermarkAddButtonContent : ""
                        onClicked: { page.list.AddButtonClickCommand.Execute(undefined); page.refreshPreview() }
                    }
                    Button {
                        objectName: "WatermarkEditPageDeleteButton"
                        text: page.list ? page.list.WatermarkDeleteButtonContent : ""
                        enabled: page.list !== null && page.list.DeleteButtonIsEnabled
                        onClicked: page.list.DeleteButtonClickCommand.Execute(undefined)
                    }
                }
                // The miniature page, drawn at one and a half times its size.
                Item {
                    readonly property bool portrait: page.vm ? page.vm.IsPortrait() : true
                    Layout.topMargin: 12
                    Layout.preferredWidth: (portrait ? 108 : 150) * 1.5
                    Layout.preferredHeight: (portrait ? 150 : 108) * 1.5
                    Rectangle {
                        objectName: "PreviewCanvas"
                        width: parent.portrait ? 108 : 150
                        height: parent.portrait ? 150 : 108
                        scale: 1.5
                        transformOrigin: Item.TopLeft
                        color: "white"
                        border.color: "#8a8a8a"
                        clip: true
                        Text {
                            id: previewText
                            objectName: "PreviewText"
                            text: page.preview ? page.preview.Value : ""
                            visible: page.style !== null && page.style.CheckedOptionEnum === 0
                            font.family: page.preview && page.preview.FontFamily.length > 0 ? page.preview.FontFamily : "DejaVu Sans"
                            font.pixelSize: page.preview && page.preview.FontSize > 0 ? page.preview.FontSize : 6
                            font.italic: page.preview !== null && page.preview.FontStyle === 1
                            font.bold: page.preview !== null && page.preview.FontWeight === 1
                            color: page.preview ? page.colourText(page.preview.FontColor) : "gray"
                            rotation: page.preview ? page.preview.Angle : 0
                            onWidthChanged: page.refreshPreview()
                            onHeightChanged: page.refreshPreview()
                        }
                        Image {
                            id: previewImage
                            objectName: "PreviewImage"
                            visible: page.style !== null && page.style.CheckedOptionEnum === 1
                            source: page.file && page.file.ImageSource.length > 0 ? "file://" + page.file.ImageSource : ""
                            width: page.vm && page.vm.WatermarkScalingViewModel ? page.vm.WatermarkScalingViewModel.WidthScaling : 0
                            height: page.vm && page.vm.WatermarkScalingViewModel ? page.vm.WatermarkScalingViewModel.HeightScaling : 0
                            opacity: page.vm && page.vm.BmpLightnessViewModel ? page.vm.BmpLightnessViewModel.Opacity : 1
                            fillMode: Image.PreserveAspectFit
                            onWidthChanged: page.refreshPreview()
                            onHeightChanged: page.refreshPreview()
                        }
                    }
                }
            }

            // The selected watermark.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 8

                Header {
                    objectName: "WatermarkTiltleHeader"
                    text: page.vm && page.vm.WatermarkTitleViewModel ? page.vm.WatermarkTitleViewModel.Header : ""
                }
                OptionTextBox {
                    objectName: "WatermarkEditTilteTextBox"
                    tag: page.vm ? page.vm.WatermarkTitleViewModel : null
                    pageViewModel: page.vm
                    Layout.preferredWidth: 300
                }
                RangeMessage {
                    objectName: "WatermarkEditTilteErrorText"
                    readonly property QtObject title: page.vm ? page.vm.WatermarkTitleViewModel : null
                    text: title ? title.OutOfRangeMessege : ""
                    visible: title !== null && title.IsErrorTextVisible
                }
                ColumnLayout {
                    objectName: "WatermarkStyleRadioButton"
                    spacing: 2
                    Header {
                        objectName: "WatermarkStyleRadioButtonHeader"
                        text: page.style ? page.style.Header : ""
                    }
                    RowLayout {
                        spacing: 16
                        OptionRadioButton {
                            objectName: "WatermarkEditUseTextRadioButton"
                            text: page.style ? page.style.UseTextRadioButtonContent : ""
                            pageViewModel: page.vm
                            checked: page.style !== null && page.style.CheckedOptionEnum === 0
                            onClicked: page.style.RadioButtonCheckedCommand.Execute("UseText")
                            onCheckedChanged: if (checked) page.refreshPreview()
                        }
                        OptionRadioButton {
                            objectName: "WatermarkEditUseImageFileRadioButton"
                            text: page.style ? page.style.UseImageFileRadioButtonContent : ""
                            pageViewModel: page.vm
                            checked: page.style !== null && page.style.CheckedOptionEnum === 1
                            onClicked: page.style.RadioButtonCheckedCommand.Execute("UseImageFile")
                            onCheckedChanged: if (checked) page.refreshPreview()
                        }
                    }
                }
                Header {
                    objectName: "WatermarkTextHeader"
                    readonly property QtObject textVm: page.vm ? page.vm.WatermarkTextViewModel : null
                    text: textVm ? textVm.Header : ""
                    visible: textVm !== null && textVm.IsVisible
                }
                OptionTextBox {
                    objectName: "WatermarkEditTextTextBox"
                    tag: page.vm ? page.vm.WatermarkTextViewModel : null
                    pageViewModel: page.vm
                    Layout.preferredWidth: 300
                    onActiveFocusChanged: if (!activeFocus) page.refreshPreview()
                }
                RangeMessage {
                    objectName: "WatermarkEditTextErrorText"
                    readonly property QtObject textVm: page.vm ? page.vm.WatermarkTextViewModel : null
                    text: textVm ? textVm.OutOfRangeMessege : ""
                    visible: textVm !== null && textVm.IsVisible && textVm.IsErrorTextVisible
                }
                Repeater {
                    model: [
                        { header: "WatermarkFontNameHeader", box: "WatermarkEditFontNameComboBox", vm: "WatermarkFontNameViewModel", entries: "Font" },
                        { header: "WatermarkTextFontStyleHeader", box: "WatermarkEditFontStyleComboBox", vm: "WatermarkTextFontStyleViewModel", entries: "" }
                    ]
                    delegate: ColumnLayout {
                        required property var modelData
                        readonly property QtObject optionVm: page.vm ? page.vm[modelData.vm] : null
                        visible: optionVm !== null && optionVm.IsVisible
                        spacing: 2
                        Header { objectName: modelData.header; text: parent.optionVm ? parent.optionVm.Header : "" }
                        OptionEntryComboBox {
                            objectName: modelData.box
                            entryKind: modelData.entries
                            optionVm: parent.optionVm
                            pageViewModel: page.vm
                            headerShown: false
                            Layout.preferredWidth: 300
                        }
                    }
                }
                ColumnLayout {
                    readonly property QtObject colour: page.vm ? page.vm.WatermarkFontColorViewModel : null
                    visible: colour !== null && colour.IsVisible
                    spacing: 2
                    Header { objectName: "WatermarkFontColorHeader"; text: parent.colour ? parent.colour.Header : "" }
                    RowLayout {
                        spacing: 8
                        OptionEntryComboBox {
                            objectName: "WatermarkEditFontColorComboBox"
                            entryKind: "Colour"
                            optionVm: parent.parent.colour
                            pageViewModel: page.vm
                            headerShown: false
                            Layout.preferredWidth: 200
                        }
                        Button {
                            objectName: "CustomFontColorSettingPageButton"
                            readonly property QtObject colour: parent.parent.colour
                            text: colour ? colour.DetailSettingPageButtonContent : ""
                            enabled: colour !== null && colour.ButtonIsEnable
                            onClicked: colour.DetailSettingPageButtonClickCommand.Execute(undefined)
                        }
                    }
                }
                Repeater {
                    model: [
                        { header: "WatermarkTextFontSizeHeader", box: "WatermarkEditFontSizeNumberBox", message: "SizeNumberBoxOutofRangeMessage", vm: "WatermarkTextFontSizeViewModel" },
                        { header: "WatermarkTextDarknessHeader", box: "WatermarkEditDarknessNumberBox", message: "DarknessNumberBoxOutofRangeMessage", vm: "WatermarkTextDarknessViewModel" }
                    ]
                    delegate: ColumnLayout {
                        required property var modelData
                        readonly property QtObject entry: page.vm ? page.vm[modelData.vm] : null
                        visible: entry !== null && entry.IsVisible
                        spacing: 2
                        Header { objectName: modelData.header; text: parent.entry ? parent.entry.Header : "" }
                        NumberTextBox {
                            objectName: modelData.box
                            tag: parent.entry
                            pageViewModel: page.vm
                            Layout.preferredWidth: 140
                        }
                        RangeMessage {
                            objectName: modelData.message
                            text: parent.entry ? parent.entry.OutOfRangeMessage : ""
                            visible: parent.entry !== null && parent.entry.IsErrorValue
                        }
                    }
                }
                ColumnLayout {
                    visible: page.file !== null && page.file.IsBroweButtonVisible
                    spacing: 2
                    Header { objectName: "WatermarkFileNameHeader"; text: page.file ? page.file.Header : "" }
                    RowLayout {
                        spacing: 8
                        OptionTextBox {
                            objectName: "WatermarkEditImageFileTextBox"
                            tag: page.file
                            pageViewModel: page.vm
                            readOnly: true
                            Layout.preferredWidth: 220
                            onTextChanged: page.refreshPreview()
                        }
                        Button {
                            objectName: "WatermarkEditOpenFileButton"
                            text: page.file ? page.file.DetailSettingPageButtonContent : ""
                            onClicked: page.file.GetPicButtonClickCommand.Execute(undefined)
                        }
                    }
                    RangeMessage {
                        objectName: "WatermarkEditImageFileErrorText"
                        text: page.file ? page.file.OutOfRangeMessege : ""
                        visible: page.file !== null && page.file.IsVisible && page.file.IsErrorTextVisible
                    }
                    RangeMessage {
                        objectName: "WatermarkEditImageFileEmptyErrorText"
                        text: page.file ? page.file.Header : ""
                        visible: page.file !== null && page.file.IsEmptyErrorVisible
                    }
                }
                Repeater {
                    model: [
                        { header: "WatermarkScalingHeader", box: "WatermarkEditImageScalingNumberBox", message: "ScalingNumberBoxOutofRangeMessage", vm: "WatermarkScalingViewModel" },
                        { header: "BmpLightnessHeader", box: "WatermarkEditImageLightnessNumberBox", message: "BmpLightnessNumberBoxOutofRangeMessage", vm: "BmpLightnessViewModel" }
                    ]
                    delegate: ColumnLayout {
                        required property var modelData
                        readonly property QtObject entry: page.vm ? page.vm[modelData.vm] : null
                        visible: entry !== null && entry.IsVisible
                        spacing: 2
                        Header { objectName: modelData.header; text: parent.entry ? parent.entry.Header : "" }
                        NumberTextBox {
                            objectName: modelData.box
                            tag: parent.entry
                            pageViewModel: page.vm
                            Layout.preferredWidth: 140
                            onTextChanged: page.refreshPreview()
                        }
                        RangeMessage {
                            objectName: modelData.message
                            text: parent.entry ? parent.entry.OutOfRangeMessage : ""
                            visible: parent.entry !== null && parent.entry.IsErrorValue
                        }
                    }
                }
                ColumnLayout {
                    spacing: 2
                    Header { objectName: "AutomaticallyCenteredHeader"; text: page.centred ? page.centred.Header : "" }
                    RowLayout {
                        spacing: 16
                        OptionRadioButton {
                            id: centredOn
                            objectName: "WatermarkEditAutomaticallyCenteredOnRadioButton"
                            text: page.centred ? page.centred.OnRadioButtonContent : ""
                            pageViewModel: page.vm
                            checked: page.centred !== null && page.centred.CheckedOptionEnum === 0
                            onClicked: page.centred.RadioButtonCheckedCommand.Execute("On")
                            onCheckedChanged: if (checked) page.refreshPreview()
                        }
                        OptionRadioButton {
                            objectName: "WatermarkEditAutomaticallyCenteredOffRadioButton"
                            text: page.centred ? page.centred.OffRadioButtonContent : ""
                            pageViewModel: page.vm
                            checked: page.centred !== null && page.centred.CheckedOptionEnum === 1
                            onClicked: page.centred.RadioButtonCheckedCommand.Execute("Off")
                        }
                    }
                }
                Repeater {
                    model: [
                        { header: "WatermarkPostionXHeader", box: "WatermarkEditPostionXNumberBox", message: "PostionXNumberBoxOutofRangeMessage", vm: "WatermarkPostionXViewModel" },
                        { header: "WatermarkPostionYHeader", box: "WatermarkEditPostionYNumberBox", message: "PostionYNumberBoxOutofRangeMessage", vm: "WatermarkPostionYViewModel" },
                        { header: "WatermarkTextAngleHeader", box: "WatermarkEditAngleNumberBox", message: "AngleNumberBoxOutofRangeMessage", vm: "WatermarkTextAngleViewModel" }
                    ]
                    delegate: ColumnLayout {
                        required property var modelData
                        readonly property QtObject entry: page.vm ? page.vm[modelData.vm] : null
                        visible: entry !== null && entry.IsVisible
                        spacing: 2
                        Header { objectName: modelData.header; text: parent.entry ? parent.entry.Header : "" }
                        NumberTextBox {
                            objectName: modelData.box
                            tag: parent.entry
                            pageViewModel: page.vm
                            Layout.preferredWidth: 140
                            onTextChanged: page.refreshPreview()
                        }
                        RangeMessage {
                            objectName: modelData.message
                            text: parent.entry ? parent.entry.OutOfRangeMessage : ""
                            visible: parent.entry !== null && parent.entry.IsErrorValue
                        }
                    }
                }
            }
        }
    }
}
