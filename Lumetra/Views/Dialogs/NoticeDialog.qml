import QtQuick
import QtQuick.Controls

// A notice: a title, a text and one button. Closing it any other way answers none.
Dialog {
    id: dialog
    objectName: "NoticeDialog"
    property string noticeText
    property string primaryButtonText
    property bool rightToLeft: false
    // 1 when the button was pressed, 0 otherwise.
    property int answer: 0

    modal: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    // The window is never narrower than 500.
    width: 448
    contentItem: Label {
        LayoutMirroring.enabled: dialog.rightToLeft
        objectName: "NoticeText"
        text: dialog.noticeText
        wrapMode: Text.Wrap
    }
    footer: DialogButtonBox {
        LayoutMirroring.enabled: dialog.rightToLeft
        LayoutMirroring.childrenInherit: true
        Button {
            objectName: "NoticePrimaryButton"
            text: dialog.primaryButtonText
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
    onAccepted: answer = 1
}
