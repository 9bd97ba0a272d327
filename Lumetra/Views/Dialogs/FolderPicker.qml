import QtQuick
import QtQuick.Dialogs

// The folder picker.
FolderDialog {
    objectName: "FolderPicker"
}
