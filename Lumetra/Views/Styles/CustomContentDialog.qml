import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views

// The frame every content dialog of the app shares: a modal white card with
// rounded corners, an optional title, the dialog's content, and up to two
// buttons below, the primary one ("CustomAccentButtonStyle" or
// "CustomDeleteButtonStyle") before the close one ("CustomStandardButtonStyle").
// Everything mirrors when the app's texts read right to left. The content goes
// inside the dialog as its children.
Dialog {
    id: frame
    property bool rightToLeft: false
    property string primaryButtonText
    property string primaryButtonStyle: "CustomAccentButtonStyle"
    property string closeButtonText
    // False keeps the primary button greyed (a dialog whose input is not valid).
    property bool primaryButtonEnabled: true
    // 1 when the primary button closed the dialog; 0 for the close button, Escape
    // or a close from the code.
    property int answer: 0

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(Theme.dialogWidth, (parent ? parent.width : Theme.dialogWidth) - 2 * Theme.dialogMargin)
    height: parent ? Math.min(implicitHeight, parent.height - 2 * Theme.dialogMargin) : implicitHeight
    padding: Theme.dialogPadding
    topPadding: title.length > 0 ? 12 : Theme.dialogPadding
    bottomPadding: 12

    background: Rectangle {
        color: Theme.dialogBackground
        radius: Theme.cornerRadius
        border.color: Theme.dialogBorder
    }
    Overlay.modal: Rectangle { color: Theme.dialogOverlay }

    // Without a title the dialog keeps no room for it.
    header: Item {
        implicitWidth: titleLabel.implicitWidth
        implicitHeight: titleLabel.visible ? titleLabel.implicitHeight : 0
        LayoutMirroring.enabled: frame.rightToLeft
        LayoutMirroring.childrenInherit: true

        Label {
            id: titleLabel
            objectName: "DialogTitle"
            width: parent.width
            visible: frame.title.length > 0
            text: frame.title
            color: Theme.text
            font.pixelSize: Theme.titlePixelSize
            font.bold: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            leftPadding: Theme.dialogPadding
            rightPadding: Theme.dialogPadding
            topPadding: Theme.dialogPadding
        }
    }

    contentItem: Column {
        LayoutMirroring.enabled: frame.rightToLeft
        LayoutMirroring.childrenInherit: true
    }

    footer: Item {
        LayoutMirroring.enabled: frame.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: buttons.implicitHeight + Theme.dialogPadding + 12
        implicitWidth: buttons.implicitWidth + 2 * Theme.dialogPadding

        RowLayout {
            id: buttons
            anchors.fill: parent
            anchors.leftMargin: Theme.dialogPadding
            anchors.rightMargin: Theme.dialogPadding
            anchors.topMargin: 12
            anchors.bottomMargin: Theme.dialogPadding
            spacing: 8

            // A lone button takes the trailing half.
            Item {
                visible: primary.visible !== closeButton.visible
                Layout.fillWidth: true
                Layout.preferredWidth: 1
            }
            Loader {
                id: primary
                visible: frame.primaryButtonText.length > 0
                active: visible
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                sourceComponent: frame.primaryButtonStyle === "CustomDeleteButtonStyle" ? deleteButton : accentButton
            }
            CustomStandardButtonStyle {
                id: closeButton
                objectName: "CloseButton"
                visible: frame.closeButtonText.length > 0
                text: frame.closeButtonText
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: frame.close()
            }
        }
    }

    Component {
        id: accentButton
        CustomAccentButtonStyle {
            objectName: "PrimaryButton"
            text: frame.primaryButtonText
            enabled: frame.primaryButtonEnabled
            onClicked: frame.closeWithPrimary()
        }
    }
    Component {
        id: deleteButton
        CustomDeleteButtonStyle {
            objectName: "PrimaryButton"
            text: frame.primaryButtonText
            enabled: frame.primaryButtonEnabled
            onClicked: frame.closeWithPrimary()
        }
    }

    // Qt Quick's layouts arrange themselves when they are made and later only
    // when their size changes, not when they learn that they are mirrored; the
    // dialog's layouts are made before that, so they are arranged anew.
    onAboutToShow: {
        if (rightToLeft) {
            for (const item of [contentItem, footer, header]) {
                item.width += 1
                item.width -= 1
            }
        }
    }

    function closeWithPrimary() {
        frame.answer = 1
        frame.close()
    }
}
