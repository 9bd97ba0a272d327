import QtQuick
import QtQuick.Controls
import Lumetra.Views

// The confirmation dialog: the question or notice of one UserDefinedWarningKind
// on its page, the kind's buttons below. The dialog service sets the button
// texts and the primary button's style from the kind.
CustomContentDialog {
    id: dialog
    objectName: "UserDefinedWarningContentDialog"
    property QtObject vm
    property string alertImageUrl

    UserDefinedWarningDialog {
        width: parent ? parent.width : implicitWidth
        vm: dialog.vm
        alertImageUrl: dialog.alertImageUrl
    }
}
