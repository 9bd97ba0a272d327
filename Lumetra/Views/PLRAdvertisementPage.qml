import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell
import Lumetra.Views

// The companion app's promotion: what it offers in sections, the subscription
// benefits for printers and countries where the subscription is offered, and
// the install, cancel and back buttons. Inside a dialog it has no title row.
Page {
    id: page
    objectName: "PLRAdvertisementPage"

    property var navigationParameter
    property QtObject pageLogic
    readonly property QtObject vm: pageLogic ? pageLogic.ViewModel : null
    readonly property bool inDialog: pageLogic ? pageLogic.InDialog : false

    component Section: RowLayout {
        id: section
        property string iconSource
        property string title
        property string text
        spacing: 12
        Layout.fillWidth: true
        Image {
            source: Converters.imageSource(section.iconSource)
            sourceSize.width: 32
            sourceSize.height: 32
            Layout.alignment: Qt.AlignTop
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Label {
                text: section.title
                font.bold: true
                wrapMode: Text.Wrap
                // Set, so that it mirrors with the layout.
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
            }
            Label {
                text: section.text
                color: Theme.secondaryText
                wrapMode: Text.Wrap
                // Set, so that it mirrors with the layout.
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "AppTitleBarRow"
            Layout.fillWidth: true
            Layout.preferredHeight: page.inDialog ? 0 : appTitleBar.implicitHeight + 24
            visible: !page.inDialog
            RowLayout {
                id: appTitleBar
                objectName: "AppTiTleBar"
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8
                Image {
                    source: "qrc:/Lumetra/Assets/About/icon.svg"
                    sourceSize.width: 16
                    sourceSize.height: 16
                }
                Label {
                    objectName: "OpenPrinterAppPageAppTitle"
                    text: page.vm ? page.vm.AppName : ""
                    color: Theme.secondaryText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
        }

        ScrollView {
            id: content
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: content.availableWidth
                spacing: 14

                RowLayout {
                    spacing: 12
                    Layout.topMargin: 8
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Image {
                        objectName: "AdPageTitleIcon"
                        source: page.vm ? Converters.imageSource(page.vm.AdPageTitleIconSource) : ""
                        sourceSize.width: 40
                        sourceSize.height: 40
                    }
                    Label {
                        objectName: "AdPageTitle"
                        text: page.vm ? page.vm.AdPageTitleText : ""
                        font.pixelSize: Theme.titlePixelSize
                        font.bold: true
                        wrapMode: Text.Wrap
                        // Set, so that it mirrors with the layout.
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                    }
                }
                Label {
                    objectName: "AdPageMainText"
                    text: page.vm ? page.vm.AdPageMainText : ""
                    wrapMode: Text.Wrap
                    // Set, so that it mirrors with the layout.
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                }
                Image {
                    objectName: "AdPageIllust"
                    source: page.vm ? Converters.imageSource(page.vm.AdPageIllustPromptSource) : ""
                    sourceSize.width: 240
                    sourceSize.height: 120
                    Layout.alignment: Qt.AlignHCenter
                }
                ColumnLayout {
                    spacing: 14
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.fillWidth: true

                    Section {
                        objectName: "EnhancedPrintScanSection"
                        iconSource: page.vm ? page.vm.EnhancedPrintScanIconSource : ""
                        title: page.vm ? page.vm.EnhancedPrintScanTitle : ""
                        text: page.vm ? page.vm.EnhancedPrintScanText : ""
                    }
                    Section {
                        objectName: "EasyInkTonerMonitoringSection"
                        iconSource: page.vm ? page.vm.EasyInkTonerMonitoringIconSource : ""
                        title: page.vm ? page.vm.EasyInkTonerMonitoringTitle : ""
                        text: page.vm ? page.vm.EasyInkTonerMonitoringText : ""
                    }
                    Section {
                        objectName: "PrinterManagementSection"
                        iconSource: page.vm ? page.vm.PrinterManagementIconSource : ""
                        title: page.vm ? page.vm.PrinterManagementTitle : ""
                        text: page.vm ? page.vm.PrinterManagementText : ""
                    }
                    Section {
                        objectName: "ExtendedWarrantySection"
                        visible: page.vm ? page.vm.IsSubjectVisible : false
                        iconSource: page.vm ? page.vm.ExtendedWarrantyIconSource : ""
                        title: page.vm ? page.vm.ExtendedWarrantyTitle : ""
                        text: page.vm ? page.vm.ExtendedWarrantyText : ""
                    }
                    Section {
                        objectName: "ExclusiveOffersSection"
                        visible: page.vm ? page.vm.IsSubjectVisible : false
                        iconSource: page.vm ? page.vm.ExclusiveOffersIconSource : ""
                        title: page.vm ? page.vm.ExclusiveOffersTitle : ""
                        text: page.vm ? page.vm.ExclusiveOffersText : ""
                    }
                    Label {
                        objectName: "ExtendedWarrantyNote"
                        visible: page.vm ? page.vm.IsSubjectVisible : false
                        text: page.vm ? page.vm.ExtendedWarrantyNote : ""
                        color: Theme.secondaryText
                        font.pixelSize: 11
                        wrapMode: Text.Wrap
                        // Set, so that it mirrors with the layout.
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        Layout.bottomMargin: 8
                    }
                }
            }
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.margins: 16

            CustomStandardButtonStyle {
                objectName: "PLRAdvertisementBackButton"
                visible: page.vm ? page.vm.BackButtonIsVisible : false
                text: page.vm ? page.vm.BackButtonText : ""
                onClicked: page.vm.BackCommand.Execute(undefined)
            }
            Item {
                Layout.fillWidth: true
            }
            CustomStandardButtonStyle {
                objectName: "PLRAdvertisementCancelButton"
                text: page.vm ? page.vm.CancelButtonText : ""
                onClicked: page.vm.CancelCommand.Execute(undefined)
            }
            CustomAccentButtonStyle {
                objectName: "PLRAdvertisementInstallButton"
                text: page.vm ? page.vm.InstallButtonText : ""
                onClicked: page.vm.InstallCommand.Execute(undefined)
            }
        }
    }

    // While the support server is asked, nothing on the page takes input.
    Rectangle {
        objectName: "PLRAdvertisementBusyOverlay"
        anchors.fill: parent
        visible: page.vm ? page.vm.IsBusy : false
        color: "#80ffffff"
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => wheel.accepted = true
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }
}
