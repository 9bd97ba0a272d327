import QtQuick
import QtQuick.Dialogs

// The file-open picker: the desktop's dialog where the platform offers one, Qt's
// own otherwise.
FileDialog {
    objectName: "FilePicker"
    fileMode: FileDialog.OpenFile
}
