import QtQuick
import QtQuick.Controls

// The job preview of a print job.
Page {
    objectName: "PrintPreviewPage"
    property var navigationParameter
}
