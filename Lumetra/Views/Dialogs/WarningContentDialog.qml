import QtQuick
import QtQuick.Controls
import Lumetra.Views

// The conflict dialog: the settings that cannot go together and the ways out of
// the conflict on its page, one button to close it. The way out checked when it
// closes is the answer, however it closes.
CustomContentDialog {
    id: dialog
    objectName: "WarningContentDialog"
    property QtObject vm

    WarningMessages {
        width: parent ? parent.width : implicitWidth
        vm: dialog.vm
    }
}
