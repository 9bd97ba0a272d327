import QtQuick
import QtQuick.Controls
import Lumetra.Views

// A dialog that is all content: a modal white card with rounded corners and no
// title or buttons of its own, for a page that brings its own buttons and closes
// the dialog itself. Escape closes it too. Everything mirrors when the app's
// texts read right to left. The content goes inside the dialog as its children
// and fills it.
Dialog {
    id: frame
    property bool rightToLeft: false
    // Content-only dialogs answer nothing; kept for the dialog service.
    property int answer: 0

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    padding: 0
    header: null
    footer: null

    background: Rectangle {
        color: Theme.dialogBackground
        radius: Theme.cornerRadius
        border.color: Theme.dialogBorder
    }
    Overlay.modal: Rectangle { color: Theme.dialogOverlay }

    contentItem: Item {
        LayoutMirroring.enabled: frame.rightToLeft
        LayoutMirroring.childrenInherit: true
    }
}
