import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The app-information tab: the printer and the app's version, the end-user
// licence, the component licences, and the settings export and import buttons.
Page {
    id: page
    objectName: "AppInformationPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject exportVm: vm ? vm.ExportViewModel : null
    readonly property QtObject importVm: vm ? vm.ImportViewModel : null

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth - 24
            x: 12
            spacing: 8

            Item { Layout.preferredHeight: 4 }
            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                Image {
                    objectName: "LogoCanvas"
                    source: "qrc:/Lumetra/Assets/Common/Printer.svg"
                    sourceSize.width: 40
                    sourceSize.height: 40
                }
                Label {
                    objectName: "PrintAppInfo"
                    text: page.vm ? page.vm.PrintAppInfoText : ""
                    wrapMode: Text.Wrap
                    font.bold: true
                    Layout.fillWidth: true
                }
            }
            RowLayout {
                spacing: 8
                Button {
                    objectName: "ExportButton"
                    text: page.exportVm ? page.exportVm.ExportButtonText : ""
                    enabled: page.exportVm ? page.exportVm.IsExportButtonEnable : false
                    onClicked: page.exportVm.ExportButtonClickCommand.Execute(undefined)
                    ToolTip.visible: hovered
                    ToolTip.text: page.exportVm ? page.exportVm.HelpMessage : ""
                }
                Button {
                    objectName: "ImportButton"
                    text: page.importVm ? page.importVm.ImportButtonText : ""
                    enabled: page.importVm ? page.importVm.IsImportButtonEnable : false
                    onClicked: page.importVm.ImportButtonClickCommand.Execute(undefined)
                    ToolTip.visible: hovered
                    ToolTip.text: page.importVm ? page.importVm.HelpMessage : ""
                }
            }
            Label {
                text: page.vm ? page.vm.EndUserLicenseHeaderText : ""
                font.bold: true
                Layout.topMargin: 8
            }
            TextArea {
                objectName: "EndUserLicenseInfo"
                readOnly: true
                wrapMode: TextEdit.Wrap
                text: page.vm ? page.vm.EndUserLicenseContent : ""
                Layout.fillWidth: true
                Layout.preferredHeight: 90
            }
            Label {
                text: page.vm ? page.vm.PackageDllInfoHeaderText : ""
                font.bold: true
                Layout.topMargin: 8
            }
            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                Image {
                    objectName: "IconCanvas"
                    source: "qrc:/Lumetra/Assets/Common/dialogue_information.svg"
                    sourceSize.width: 16
                    sourceSize.height: 16
                }
                Label {
                    objectName: "OtherInfo"
                    text: page.vm ? page.vm.PackageLicenseInfoHeaderText : ""
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            // The components' licences are long: they scroll in a box of their own.
            ScrollView {
                objectName: "PackageLicenseInfoScrollViewer"
                Layout.fillWidth: true
                Layout.preferredHeight: 200
                TextArea {
                    objectName: "PackageLicenseInfo"
                    readOnly: true
                    wrapMode: TextEdit.Wrap
                    text: page.vm ? page.vm.PackageLicenseInfoText : ""
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
