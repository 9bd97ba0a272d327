import QtQuick
import QtQuick.Controls
import Lumetra.Views

// The dialog in which a print profile is added or its name and picture edited:
// its page inside the shared dialog frame, Save off until the name is valid.
CustomContentDialog {
    id: dialog
    objectName: "PrintProfilesAddAndEditContentDialog"
    property QtObject vm
    property string route: "Add"
    property int entryId: 0
    primaryButtonEnabled: false

    PrintProfilesAddAndEditPage {
        width: parent ? parent.width : implicitWidth
        vm: dialog.vm
        contentDialog: dialog
        route: dialog.route
        entryId: dialog.entryId
    }
}
