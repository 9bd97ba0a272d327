import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell

// A setting page's combo box whose entries show what they name: a colour entry
// has a swatch of its colour beside its name, a font entry is written in its own
// font (symbol fonts in the box's font, so the name stays readable). The closed
// box shows its selection the same way; any other kind shows plain names.
OptionComboBox {
    id: control
    // "Colour", "Font" or "" (plain names).
    property string entryKind: "Colour"
    readonly property bool isColour: entryKind === "Colour"
    readonly property bool isFont: entryKind === "Font"

    valueRole: optionVm ? (isColour ? "fontColor" : (isFont ? "fontFamily" : "name")) : ""

    component EntryContent: RowLayout {
        id: content
        property string name
        property var colour
        property string family
        property int style: 0
        property int weight: 0
        spacing: 8

        Rectangle {
            objectName: "ColourSwatch"
            visible: control.isColour
            implicitWidth: 16
            implicitHeight: 16
            radius: 2
            color: Converters.intToColor(content.colour)
            border.width: 1
            border.color: control.palette.mid
        }
        Label {
            objectName: "EntryText"
            // Set, so that it mirrors with the layout.
            horizontalAlignment: Text.AlignLeft
            text: content.name
            elide: Text.ElideRight
            Layout.fillWidth: true
            font.family: {
                if (!control.isFont || content.family.length === 0)
                    return control.font.family
                const shown = Converters.fontFamily(content.family, "ComboBox")
                return shown.length > 0 ? shown : control.font.family
            }
            font.pixelSize: control.font.pixelSize
            font.italic: control.isFont && content.style !== 0
            font.bold: control.isFont && content.weight === 1
        }
    }

    delegate: ItemDelegate {
        id: entry
        required property int index
        required property string displayName
        required property var fontColor
        required property string fontFamily
        required property int fontStyle
        required property int fontWeight
        objectName: "OptionEntry" + index
        width: ListView.view ? ListView.view.width : control.width
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
        contentItem: EntryContent {
            name: entry.displayName
            colour: entry.fontColor
            family: entry.fontFamily
            style: entry.fontStyle
            weight: entry.fontWeight
        }
    }

    contentItem: Item {
        implicitWidth: selection.implicitWidth + control.leftPadding
        implicitHeight: selection.implicitHeight
        EntryContent {
            id: selection
            objectName: "SelectedEntry"
            anchors.fill: parent
            // Anchors mirror with the layout: the margins are the same at both ends.
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            name: control.displayText
            colour: control.isColour ? control.currentValue : 0
            family: control.isFont && control.currentValue !== undefined && control.currentValue !== null
                    ? String(control.currentValue) : ""
        }
    }
}
