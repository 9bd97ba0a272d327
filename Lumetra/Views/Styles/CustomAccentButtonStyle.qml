import QtQuick
import Lumetra.Views

// The button of the answer a dialog or page suggests.
ThemeButton {
    styleName: "CustomAccentButtonStyle"
    faceColor: Theme.accent
    hoveredColor: Theme.accentHovered
    pressedColor: Theme.accentPressed
    borderColor: Theme.accent
    labelColor: Theme.accentLabel
}
