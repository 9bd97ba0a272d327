import QtQuick
import QtQuick.Controls
import Lumetra.Views

// What the app's button styles share: a rounded face whose colour follows the
// pointer, and a centred label. Each style sets its colours and its name.
Button {
    id: control
    property string styleName
    property color faceColor: Theme.standard
    property color hoveredColor: Theme.standardHovered
    property color pressedColor: Theme.standardPressed
    property color borderColor: "transparent"
    property color labelColor: Theme.text

    implicitWidth: Math.max(Theme.buttonMinimumWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Theme.buttonHeight
    leftPadding: 12
    rightPadding: 12

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.enabled ? control.labelColor : Theme.disabledText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: Theme.cornerRadius
        // A button that is off keeps no colour of its style.
        color: !control.enabled ? Theme.standard
               : control.down ? control.pressedColor : control.hovered ? control.hoveredColor : control.faceColor
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? Theme.focusRing : control.borderColor
    }
}
