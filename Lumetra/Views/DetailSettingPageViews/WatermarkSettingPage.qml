import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell
import Lumetra.Views

// Watermarks: the stored watermark of the first page (with the button to the
// watermark editor), the switch and choice of a different watermark for the
// other pages, layout order and outline text; a miniature page shows the
// first-page watermark where it will print.
Page {
    id: page
    objectName: "WatermarkSettingPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject first: vm ? vm.CustomWatermarkSettingsFirstViewModel : null
    readonly property QtObject other: vm ? vm.CustomWatermarkSettingsOtherViewModel : null
    readonly property QtObject custom: vm ? vm.WatermarkCustomSettingsViewModel : null
    readonly property QtObject preview: vm ? vm.WatermarkSettingPreviewTextViewModel : null

    function colourText(value) {
        return "#" + ("000000" + (value & 0xffffff).toString(16)).slice(-6)
    }
    // Places the text or the picture, whichever the first-page watermark is.
    function previewSizeChanged() {
        if (!page.vm)
            return
        const position = page.vm.PreviewPosition()
        const portrait = page.vm.IsPortrait()
        const element = page.vm.PreviewIsText() ? previewText : previewImage
        const margin = ControlBridge.watermarkPreviewMargin(portrait, element.width, element.height,
                                                            position[0], position[1])
        element.x = margin[0]
        element.y = margin[1]
    }

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "WatermarkSettingPage"
        gridName: "PreferencePageGrid"
        titleName: "WatermarkMainPageTitle"
        scrollViewer.objectName: "ScrollViewerRight"

        RowLayout {
            objectName: "SelectItem"
            Layout.fillWidth: true
            spacing: 24

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 10

                Label {
                    objectName: "CustomWatermarkSettingsFirstHeader"
                    text: page.first ? page.first.Header : ""
                    font.bold: true
                }
                RowLayout {
                    spacing: 8
                    OptionComboBox {
                        objectName: "CustomWatermarkSettingsFirstComboBox"
                        optionVm: page.first
                        pageViewModel: page.vm
                        headerShown: false
                        Layout.preferredWidth: 260
                    }
                    Button {
                        objectName: "CustomWatermarkSettingsEditButton"
                        text: page.first ? page.first.DetailSettingPageButtonContent : ""
                        visible: page.first !== null && page.first.IsVisible
                        enabled: page.first !== null && page.first.DetailSettingPageButtonIsEnable
                        onClicked: page.first.DetailSettingPageButtonClickCommand.Execute(undefined)
                    }
                }
                Label {
                    objectName: "CustomWatermarkSettingsOtherSettingHeader"
                    text: page.vm ? page.vm.OtherSettingText : ""
                    font.bold: true
                }
                OptionCheckBox {
                    objectName: "CustomWatermarkSettingsOtherCheckBox"
                    optionVm: page.custom
                    pageViewModel: page.vm
                }
                OptionComboBox {
                    objectName: "CustomWatermarkSettingsOtherComboBox"
                    optionVm: page.other
                    pageViewModel: page.vm
                    headerShown: false
                    Layout.preferredWidth: 260
                    Layout.leftMargin: 28
                }
                OptionCheckBox {
                    objectName: "WatermarkSettingsLayoutOrderCheckBox"
                    optionVm: page.vm ? page.vm.WatermarkLayoutOrderViewModel : null
                    pageViewModel: page.vm
                }
                OptionCheckBox {
                    objectName: "WatermarkSettingsOutlineTxtCheckBox"
                    optionVm: page.vm ? page.vm.WatermarkOutlineTxtViewModel : null
                    pageViewModel: page.vm
                }
            }

            // The miniature page, drawn at one and a half times its size.
            Item {
                readonly property bool portrait: page.vm ? page.vm.IsPortrait() : true
                Layout.alignment: Qt.AlignTop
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
                        visible: page.preview !== null && page.preview.IsVisible && !page.preview.PreviewImageIsVisible
                        font.family: page.preview && page.preview.FontFamily.length > 0 ? page.preview.FontFamily : "DejaVu Sans"
                        font.pixelSize: page.preview && page.preview.FontSize > 0 ? page.preview.FontSize : 6
                        font.italic: page.preview !== null && page.preview.FontStyle === 1
                        font.bold: page.preview !== null && page.preview.FontWeight === 1
                        color: page.preview ? page.colourText(page.preview.FontColor) : "gray"
                        opacity: page.preview && page.preview.BackgroundDarknesss > 0 ? page.preview.BackgroundDarknesss : 1
                        rotation: page.preview ? page.preview.Angle : 0
                        onWidthChanged: page.previewSizeChanged()
                        onHeightChanged: page.previewSizeChanged()
                    }
                    Image {
                        id: previewImage
                        objectName: "PreviewImage"
                        visible: page.preview !== null && page.preview.PreviewImageIsVisible
                        source: page.preview && page.preview.ImageFileSource.length > 0
                                ? "file://" + page.preview.ImageFileSource : ""
                        width: page.preview ? page.preview.WidthScaling : 0
                        height: page.preview ? page.preview.HeightScaling : 0
                        opacity: page.preview ? page.preview.Opacity : 1
                        fillMode: Image.PreserveAspectFit
                        onWidthChanged: page.previewSizeChanged()
                        onHeightChanged: page.previewSizeChanged()
                    }
                }
            }
        }
    }
}
