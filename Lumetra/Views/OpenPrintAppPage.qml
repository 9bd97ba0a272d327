import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell
import Lumetra.Views

// The page of a launch (and of a print job without a preview): what the app is,
// how to print, where the settings are, and Next to the companion app; or, while
// the companion app starts, a small window with a progress ring. The page logic
// (pageLogic) has picked the state before the page is made.
Page {
    id: page
    objectName: "OpenPrintAppPageWindow"

    property var navigationParameter
    property QtObject pageLogic
    readonly property QtObject vm: pageLogic ? pageLogic.ViewModel : null

    onWidthChanged: if (pageLogic) pageLogic.sizeChanged()
    onHeightChanged: if (pageLogic) pageLogic.sizeChanged()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The page's title row (the window manager draws the real title bar).
        RowLayout {
            id: appTitleBar
            objectName: "AppTiTleBar"
            visible: page.vm ? page.vm.IsAppTiTleBarVisible : false
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8

            Image {
                source: "qrc:/Lumetra/Assets/About/icon.svg"
                sourceSize.width: 16
                sourceSize.height: 16
            }
            Label {
                objectName: "AppTilte"
                text: page.vm ? page.vm.AppName : ""
                color: Theme.secondaryText
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }

        // Starting the companion app.
        RowLayout {
            visible: page.vm ? page.vm.IsStartingPLRTextVisible || page.vm.IsProgressRingVisible : false
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            spacing: 16

            BusyIndicator {
                objectName: "LoadingProgressRing"
                visible: page.vm ? page.vm.IsProgressRingVisible : false
                running: page.vm ? page.vm.IsProgressRingActive : false
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
            }
            Label {
                objectName: "StartingPLR"
                visible: page.vm ? page.vm.IsStartingPLRTextVisible : false
                text: page.vm ? page.vm.StartingPLRText : ""
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Component.onCompleted: if (page.pageLogic) page.pageLogic.startingTextLoaded()
            }
        }

        // The explanations.
        ScrollView {
            id: description
            visible: page.vm ? page.vm.IsDescriptionVisible : false
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: description.availableWidth
                spacing: 8

                RowLayout {
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    spacing: 12
                    Item {
                        objectName: "IconCanvas"
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        Image {
                            anchors.fill: parent
                            source: "qrc:/Lumetra/Assets/Common/Printer.svg"
                            sourceSize.width: 40
                            sourceSize.height: 40
                        }
                    }
                    Label {
                        objectName: "OpenPrinterAppPageAppTitle"
                        text: page.vm ? page.vm.AppName : ""
                        font.pixelSize: Theme.titlePixelSize
                        font.bold: true
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                    }
                }
                Label {
                    text: page.vm ? page.vm.WhatAppText : ""
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                }
                Label {
                    text: page.vm ? page.vm.UsageInstructionTitle : ""
                    font.bold: true
                    Layout.topMargin: 8
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                }
                Label {
                    objectName: "UsageNavigateHyperLink"
                    textFormat: Text.StyledText
                    text: page.pageLogic ? page.pageLogic.UsageText : ""
                    linkColor: Theme.accent
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    onLinkActivated: page.pageLogic.usageLinkActivated()
                }
                Label {
                    text: page.vm ? page.vm.AboutSettingTitle : ""
                    font.bold: true
                    Layout.topMargin: 8
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                }
                Label {
                    text: page.vm ? page.vm.AboutSettingMessage : ""
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.bottomMargin: 8
                }
            }
        }

        CustomAccentButtonStyle {
            objectName: "OpenPrinterAppPageNextButton"
            visible: page.vm ? page.vm.NextButtonIsVisible : false
            text: page.vm ? page.vm.NextButtonText : ""
            Layout.alignment: Qt.AlignRight
            Layout.margins: 16
            onClicked: page.vm.NextButtonClickCommand.Execute(undefined)
        }
    }
}
