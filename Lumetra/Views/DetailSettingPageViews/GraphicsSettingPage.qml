import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell
import Lumetra.Views

// The graphics page over its page view model (`vm`): colour mode, brightness and
// contrast (each a slider with a typed value and five tick labels; contrast also
// with its preview pictures) in a bordered group, then grey improvement and black
// enhancement. The labels at the second and fourth tick sit at the margins the
// slider's view model keeps; a slider's new width goes to the page's view model,
// which moves them (not on the slider's first layout).
Page {
    id: page
    objectName: "GraphicsSettingPage"
    property var navigationParameter
    property QtObject vm

    readonly property QtObject colorMode: vm ? vm.ColorModeViewModel : null
    readonly property QtObject brightness: vm ? vm.BrightnessViewModel : null
    readonly property QtObject contrast: vm ? vm.ContrastViewModel : null
    readonly property QtObject improveGray: vm ? vm.ImproveGrayColorViewModel : null
    readonly property QtObject enhanceBlack: vm ? vm.EnhanceBlackPrintingViewModel : null
    readonly property var sliderMargin: vm ? vm.SliderFeatureMargin : [0, 0, 0, 0]

    // One slider row: the header, the value box and the slider above its tick
    // labels. The box and the slider name their view model: the box holds it as
    // its tag, the slider its ticket keyword.
    component SliderRow: ColumnLayout {
        id: row
        property QtObject optionVm
        property QtObject pageViewModel
        property string name
        property string keyword
        property var rowMargin: [0, 0, 0, 0]
        readonly property bool shown: optionVm !== null && optionVm.IsVisible
        // Where the labels at the second and fourth tick sit, from the middle of
        // the track, before the view model's margins move them: with the margins'
        // first values they stand under their ticks on a slider of the row's
        // widest width.
        readonly property real innerLabelOffset: 55

        visible: shown
        enabled: optionVm !== null && optionVm.IsEnable
        spacing: 4
        Layout.fillWidth: true
        Layout.leftMargin: rowMargin[0]
        Layout.topMargin: rowMargin[1]
        Layout.rightMargin: rowMargin[2]
        Layout.bottomMargin: rowMargin[3]

        Label {
            objectName: row.name + "Header"
            text: row.optionVm ? row.optionVm.Header : ""
            font.bold: true
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true

            ColumnLayout {
                spacing: 0
                Layout.fillWidth: true
                Layout.maximumWidth: 360

                Slider {
                    id: slider
                    objectName: row.name + "Slider"
                    property string tag: row.keyword
                    // The width the page's view model last heard of; 0 until the
                    // slider is first laid out.
                    property real reportedWidth: 0
                    implicitWidth: 0
                    Layout.fillWidth: true
                    from: row.optionVm ? row.optionVm.Minimum : 0
                    to: row.optionVm ? row.optionVm.Maximum : 1
                    stepSize: row.optionVm && row.optionVm.Increment > 0 ? row.optionVm.Increment : 1
                    snapMode: Slider.SnapAlways
                    value: row.optionVm ? row.optionVm.Value : 0
                    onMoved: {
                        const moved = value
                        row.optionVm.SliderValueChangedCommand.Execute({ "OldValue": row.optionVm.Value,
                                                                          "NewValue": moved })
                        value = Qt.binding(() => row.optionVm ? row.optionVm.Value : 0)
                    }
                    // A layout pass may set the width more than once; the view
                    // model hears of the width the pass ends with.
                    onWidthChanged: widthSettled.restart()
                    Timer {
                        id: widthSettled
                        interval: 0
                        onTriggered: {
                            if (slider.width === slider.reportedWidth)
                                return
                            const previous = slider.reportedWidth
                            slider.reportedWidth = slider.width
                            ControlBridge.sliderSizeChanged(slider, previous, slider.width, row.pageViewModel)
                        }
                    }
                }

                Item {
                    id: ticks
                    objectName: row.name + "TickLabels"
                    Layout.fillWidth: true
                    implicitHeight: firstTick.implicitHeight
                    readonly property var texts: row.optionVm
                                                 ? ControlBridge.tickLabels(row.optionVm.Minimum,
                                                                            row.optionVm.Maximum, 5)
                                                 : []
                    readonly property real trackLeft: slider.leftPadding + slider.handle.width / 2
                    readonly property real trackWidth: slider.availableWidth - slider.handle.width
                    readonly property real middle: trackLeft + trackWidth / 2
                    readonly property var margin2: row.optionVm ? row.optionVm.Position2ItemMargin : [-30, 0, 0, 0]
                    readonly property var margin4: row.optionVm ? row.optionVm.Position4ItemMargin : [30, 0, 0, 0]

                    // The label's x for its centre, kept inside the row; right to
                    // left the minimum is on the right, as the slider's.
                    function place(centre, labelWidth) {
                        const left = Math.max(0, Math.min(ticks.width - labelWidth, centre - labelWidth / 2))
                        return slider.mirrored ? ticks.width - left - labelWidth : left
                    }

                    Label {
                        id: firstTick
                        objectName: row.name + "TickLabel1"
                        text: ticks.texts.length > 0 ? ticks.texts[0] : ""
                        x: ticks.place(ticks.trackLeft, width)
                    }
                    Label {
                        objectName: row.name + "TickLabel2"
                        text: ticks.texts.length > 4 ? ticks.texts[1] : ""
                        x: ticks.place(ticks.middle - row.innerLabelOffset + ticks.margin2[0], width)
                    }
                    Label {
                        objectName: row.name + "TickLabel3"
                        text: ticks.texts.length > 4 ? ticks.texts[2] : ""
                        x: ticks.place(ticks.middle, width)
                    }
                    Label {
                        objectName: row.name + "TickLabel4"
                        text: ticks.texts.length > 4 ? ticks.texts[3] : ""
                        x: ticks.place(ticks.middle + row.innerLabelOffset + ticks.margin4[0], width)
                    }
                    Label {
                        objectName: row.name + "TickLabel5"
                        text: ticks.texts.length > 0 ? ticks.texts[ticks.texts.length - 1] : ""
                        x: ticks.place(ticks.trackLeft + ticks.trackWidth, width)
                    }
                }
            }

            TextField {
                id: valueBox
                objectName: row.name + "NumberBox"
                property QtObject tag: row.optionVm
                readonly property bool isError: row.optionVm !== null && row.optionVm.IsErrorValue
                text: row.optionVm ? row.optionVm.ValueText : ""
                horizontalAlignment: TextInput.AlignRight
                Layout.preferredWidth: 72
                Layout.alignment: Qt.AlignTop
                color: isError ? "#c42b1c" : palette.text
                background: Rectangle {
                    implicitHeight: 36
                    color: valueBox.enabled ? "#ffffff" : "#f3f3f3"
                    border.width: valueBox.activeFocus || valueBox.isError ? 2 : 1
                    border.color: valueBox.isError ? "#c42b1c" : valueBox.activeFocus ? "#0067c0" : "#8a8a8a"
                    radius: 3
                }

                Keys.priority: Keys.BeforeItem
                Keys.onPressed: (event) => { event.accepted = ControlBridge.keyDown(valueBox, event.key, row.pageViewModel) }
                onTextEdited: {
                    ControlBridge.textEdited(valueBox, row.pageViewModel)
                    // The box keeps the focus while the view model rewrites its text.
                    valueBox.forceActiveFocus()
                }
                onActiveFocusChanged: {
                    if (!activeFocus)
                        ControlBridge.focusLost(valueBox, row.pageViewModel)
                }
            }
        }
    }

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "GraphicsSettingPage"

        Rectangle {
            objectName: "ColorModeBrightnessContrastBorder"
            Layout.fillWidth: true
            implicitHeight: group.implicitHeight + 24
            color: "transparent"
            radius: 4
            border.width: 1
            border.color: page.vm && page.vm.IsColorModeBrightnessContrastBorderVisible ? "#c8c8c8" : "transparent"

            ColumnLayout {
                id: group
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 12

                ColumnLayout {
                    spacing: 4
                    visible: page.colorMode !== null && page.colorMode.IsVisible
                    Layout.fillWidth: true
                    Label {
                        objectName: "ColorModeHeader"
                        text: page.colorMode ? page.colorMode.Header : ""
                        font.bold: true
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    OptionComboBox {
                        objectName: "ColorModeComboBox"
                        optionVm: page.colorMode
                        pageViewModel: page.vm
                        headerShown: false
                        Layout.preferredWidth: 300
                    }
                }

                SliderRow {
                    optionVm: page.brightness
                    pageViewModel: page.vm
                    rowMargin: page.sliderMargin
                    name: "Brightness"
                    keyword: "JobBrightness"
                }

                SliderRow {
                    id: contrastRow
                    optionVm: page.contrast
                    pageViewModel: page.vm
                    rowMargin: page.sliderMargin
                    name: "Contrast"
                    keyword: "JobContrast"
                }

                // The contrast's preview pictures, lowest contrast first.
                Row {
                    objectName: "ContrastPreviewImages"
                    visible: contrastRow.shown
                    spacing: 8
                    Layout.leftMargin: page.sliderMargin[0]
                    Repeater {
                        model: page.contrast ? page.contrast.ImageSources : []
                        delegate: Image {
                            required property string modelData
                            source: Converters.imageSource(modelData)
                            sourceSize.width: 56
                            sourceSize.height: 40
                            width: 56
                            height: 40
                        }
                    }
                }
            }
        }

        Label {
            objectName: "OtherColorSettingHeader"
            text: page.vm ? page.vm.OtherColorSettingHeader : ""
            visible: page.vm !== null && page.vm.IsOtherColorSettingVisible
            font.bold: true
            horizontalAlignment: Text.AlignLeft
            Layout.topMargin: 6
            Layout.fillWidth: true
        }
        OptionCheckBox {
            objectName: "ImproveGrayColorCheckBox"
            optionVm: page.improveGray
            pageViewModel: page.vm
            Layout.fillWidth: true
        }
        OptionCheckBox {
            objectName: "EnhanceBlackPrintingCheckBox"
            optionVm: page.enhanceBlack
            pageViewModel: page.vm
            Layout.fillWidth: true
        }
    }
}
