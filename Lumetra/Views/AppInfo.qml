import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The small information page of every activation that is not a launch or a print
// session: the package's family name, and the text of the activation when it has one.
Page {
    id: page
    objectName: "AppInfo"

    property var navigationParameter
    property string packageFamilyName
    property string printerName: ""

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Image {
            objectName: "AppInfoLogo"
            source: "qrc:/Lumetra/Assets/Common/Printer.svg"
            sourceSize.width: 48
            sourceSize.height: 48
        }
        TextField {
            id: packageFamilyNameTextBox
            objectName: "PackageFamilyNameTextBox"
            readOnly: true
            Layout.fillWidth: true
        }
        TextField {
            id: printerNameTextBox
            objectName: "PrinterNameTextBox"
            readOnly: true
            visible: false
            Layout.fillWidth: true
        }
        Item {
            Layout.fillHeight: true
        }
    }

    Component.onCompleted: {
        packageFamilyNameTextBox.text = page.packageFamilyName
        if (typeof page.navigationParameter === "string" && page.navigationParameter.length > 0) {
            page.printerName = page.navigationParameter
            printerNameTextBox.text = page.navigationParameter
            printerNameTextBox.visible = true
        }
    }
}
