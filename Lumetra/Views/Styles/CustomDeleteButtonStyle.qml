import QtQuick
import Lumetra.Views

// The button of an answer that removes or discards something.
ThemeButton {
    styleName: "CustomDeleteButtonStyle"
    faceColor: Theme.destructive
    hoveredColor: Theme.destructiveHovered
    pressedColor: Theme.destructivePressed
    borderColor: Theme.destructive
    labelColor: Theme.accentLabel
}
