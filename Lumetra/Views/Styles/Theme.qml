pragma Singleton
import QtQuick

// The colours and measures the app's style components share.
QtObject {
    readonly property color text: "#1b1b1b"
    readonly property color secondaryText: "#5d5d5d"
    readonly property color disabledText: "#a0a0a0"
    readonly property color focusRing: "#1b1b1b"

    // Content dialogs: an opaque white card with rounded corners over a dimmed window.
    readonly property color dialogBackground: "#ffffff"
    readonly property color dialogBorder: "#d0d0d0"
    readonly property color dialogOverlay: "#66000000"
    readonly property int cornerRadius: 4
    readonly property int dialogPadding: 24
    readonly property int dialogMargin: 24
    readonly property int dialogWidth: 540
    readonly property int titlePixelSize: 18

    // Buttons.
    readonly property int buttonHeight: 32
    readonly property int buttonMinimumWidth: 96
    readonly property color accent: "#005fb8"
    readonly property color accentHovered: "#1a6dbf"
    readonly property color accentPressed: "#004c93"
    readonly property color accentLabel: "#ffffff"
    readonly property color destructive: "#c42b1c"
    readonly property color destructiveHovered: "#cc4436"
    readonly property color destructivePressed: "#a12316"
    readonly property color standard: "#fbfbfb"
    readonly property color standardHovered: "#f3f3f3"
    readonly property color standardPressed: "#e8e8e8"
    readonly property color standardBorder: "#c8c8c8"
}
