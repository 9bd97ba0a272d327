import QtQuick
import Lumetra.Views

// A plain button: closing a dialog, going back.
ThemeButton {
    styleName: "CustomStandardButtonStyle"
    borderColor: Theme.standardBorder
}
