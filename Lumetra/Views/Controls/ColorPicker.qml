import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A colour picker: a saturation-value square for the current hue, a hue strip
// beside it and a hex field ("#RRGGBB"). `color` is the colour shown; a change by
// the user (drag, click, a complete hex text) raises `colorEdited` with the new
// colour, a change of `color` from outside does not. `editing` is true while the
// user drags in the square or the strip, or types in the hex field.
FocusScope {
    id: picker
    property color color: "black"
    readonly property bool editing: squareArea.pressed || hueArea.pressed || hexField.activeFocus
    signal colorEdited(color color)

    // The hue, saturation and value of the shown colour; the hue survives a
    // black or grey colour, which has none of its own.
    property real hue: 0
    property real saturation: 0
    property real value: 0
    property bool updating: false

    implicitWidth: 300
    implicitHeight: 236

    function syncFromColor() {
        if (updating)
            return
        updating = true
        if (color.hsvSaturation > 0 && color.hsvHue >= 0)
            hue = color.hsvHue
        saturation = color.hsvSaturation
        value = color.hsvValue
        if (!hexField.activeFocus)
            hexField.text = hexOf(color)
        updating = false
    }
    function hexOf(c) {
        const part = (x) => {
            const s = Math.round(x * 255).toString(16).toUpperCase()
            return s.length < 2 ? "0" + s : s
        }
        return "#" + part(c.r) + part(c.g) + part(c.b)
    }
    function edit(h, s, v) {
        hue = Math.min(Math.max(h, 0), 1)
        saturation = Math.min(Math.max(s, 0), 1)
        value = Math.min(Math.max(v, 0), 1)
        const c = Qt.hsva(hue, saturation, value, 1)
        updating = true
        color = c
        hexField.text = hexOf(c)
        updating = false
        colorEdited(c)
    }

    onColorChanged: syncFromColor()
    Component.onCompleted: syncFromColor()

    RowLayout {
        anchors.fill: parent
        spacing: 10

        Rectangle {
            id: square
            objectName: "ColorPickerSpectrum"
            Layout.preferredWidth: 180
            Layout.preferredHeight: 180
            Layout.alignment: Qt.AlignTop
            border.color: "#8a8a8a"
            color: Qt.hsva(picker.hue, 1, 1, 1)

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#ffffffff" }
                    GradientStop { position: 1; color: "#00ffffff" }
                }
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: "#00000000" }
                    GradientStop { position: 1; color: "#ff000000" }
                }
            }
            Rectangle {
                objectName: "ColorPickerThumb"
                width: 12
                height: 12
                radius: 6
                color: "transparent"
                border.color: picker.value > 0.5 ? "black" : "white"
                border.width: 2
                x: picker.saturation * (square.width - 1) - width / 2
                y: (1 - picker.value) * (square.height - 1) - height / 2
            }
            MouseArea {
                id: squareArea
                anchors.fill: parent
                function pick(mouse) {
                    picker.forceActiveFocus()
                    picker.edit(picker.hue, mouse.x / width, 1 - mouse.y / height)
                }
                onPressed: (mouse) => pick(mouse)
                onPositionChanged: (mouse) => { if (pressed) pick(mouse) }
            }
        }

        Rectangle {
            id: hueStrip
            objectName: "ColorPickerHueStrip"
            Layout.preferredWidth: 22
            Layout.preferredHeight: 180
            Layout.alignment: Qt.AlignTop
            border.color: "#8a8a8a"
            gradient: Gradient {
                GradientStop { position: 0.000; color: Qt.hsva(0.000, 1, 1, 1) }
                GradientStop { position: 0.167; color: Qt.hsva(0.167, 1, 1, 1) }
                GradientStop { position: 0.333; color: Qt.hsva(0.333, 1, 1, 1) }
                GradientStop { position: 0.500; color: Qt.hsva(0.500, 1, 1, 1) }
                GradientStop { position: 0.667; color: Qt.hsva(0.667, 1, 1, 1) }
                GradientStop { position: 0.833; color: Qt.hsva(0.833, 1, 1, 1) }
                GradientStop { position: 1.000; color: Qt.hsva(0.999, 1, 1, 1) }
            }
            Rectangle {
                width: parent.width + 4
                x: -2
                height: 4
                y: picker.hue * (hueStrip.height - 1) - 2
                color: "transparent"
                border.color: "black"
                border.width: 1
            }
            MouseArea {
                id: hueArea
                anchors.fill: parent
                function pick(mouse) {
                    picker.forceActiveFocus()
                    picker.edit(Math.min(mouse.y / height, 0.999), picker.saturation, picker.value)
                }
                onPressed: (mouse) => pick(mouse)
                onPositionChanged: (mouse) => { if (pressed) pick(mouse) }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 8
            Rectangle {
                objectName: "ColorPickerPreview"
                Layout.preferredWidth: 64
                Layout.preferredHeight: 40
                color: picker.color
                border.color: "#8a8a8a"
            }
            TextField {
                id: hexField
                objectName: "ColorPickerHexTextBox"
                Layout.preferredWidth: 96
                validator: RegularExpressionValidator { regularExpression: /#?[0-9A-Fa-f]{0,6}/ }
                onTextEdited: {
                    const digits = text.replace("#", "")
                    if (digits.length === 6) {
                        const c = Qt.color("#" + digits)
                        picker.edit(c.hsvSaturation > 0 ? c.hsvHue : picker.hue, c.hsvSaturation, c.hsvValue)
                    }
                }
                onEditingFinished: text = picker.hexOf(picker.color)
            }
        }
        Item { Layout.fillWidth: true }
    }
}
