import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell

// The settings window's tab container: the tab list with the companion-app
// banner and the two web links at its foot, beside the frame of the selected
// tab's page, over the container's view model (`vm`). The shell fills the frame
// when a tab is selected.
Page {
    id: page
    objectName: "PrintSettings"
    property var navigationParameter
    property QtObject vm

    // Shows the tab page at `url` with `properties` in the container's frame, in
    // place of the one it shows; the page shown.
    function showTabPage(url, properties) {
        if (tabFrame.depth === 0)
            tabFrame.push(url, properties, StackView.Immediate)
        else
            tabFrame.replace(url, properties, StackView.Immediate)
        return tabFrame.currentItem
    }

    // A web link of the tab list's foot: its text and the new-window icon; a
    // press opens the link's address through the view model.
    component Link: Item {
        id: link
        property alias text: linkText.text
        property string linkName
        property QtObject viewModel
        Layout.fillWidth: true
        implicitWidth: linkRow.implicitWidth
        implicitHeight: linkRow.implicitHeight
        // In the keyboard's way: Enter or Space opens the link.
        activeFocusOnTab: true
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                link.viewModel.WebsiteLinkTappedCommand.Execute(link.linkName)
                event.accepted = true
            }
        }
        RowLayout {
            id: linkRow
            anchors.fill: parent
            spacing: 4
            Label {
                id: linkText
                color: "#0a64c8"
                font.underline: true
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Image {
                source: link.viewModel ? Converters.imageSource(link.viewModel.NewWindowIconSource) : ""
                sourceSize.width: 12
                sourceSize.height: 12
                Layout.alignment: Qt.AlignVCenter
            }
        }
        FocusFrame { visible: link.activeFocus }
        TapHandler {
            onTapped: link.viewModel.WebsiteLinkTappedCommand.Execute(link.linkName)
        }
    }

    // The frame around an element that has the keyboard focus.
    component FocusFrame: Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        color: "transparent"
        border.color: "#1a1a1a"
        border.width: 1
        radius: 2
    }

    Connections {
        target: page.Window.window
        ignoreUnknownSignals: true
        function onWidthChanged() { PageBridge.windowWidthChanged(page.vm) }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.preferredWidth: page.vm ? page.vm.ListBoxWidth : 200
            Layout.maximumWidth: Layout.preferredWidth
            Layout.fillHeight: true
            spacing: 0

            ListView {
                id: tabList
                objectName: "PrintSettingsSettingPageNavigationView"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: 4
                clip: true
                model: page.vm ? page.vm.TabItems : null
                currentIndex: -1
                // A stop of the keyboard's way: Up and Down move through the
                // tabs, Enter or Space shows the tab.
                activeFocusOnTab: true
                keyNavigationEnabled: true
                // The keys start from the tab shown.
                onActiveFocusChanged: {
                    if (!activeFocus)
                        return
                    for (let i = 0; i < count; ++i) {
                        const tab = itemAtIndex(i)
                        if (tab && tab.selected) {
                            currentIndex = i
                            return
                        }
                    }
                }
                Keys.onPressed: (event) => {
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                            && tabList.currentItem) {
                        PageBridge.tabSelected(page.vm, tabList.currentItem.item)
                        event.accepted = true
                    }
                }
                // Tabs that do not fit above the banner and the links scroll.
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    objectName: "PrintSettingsTabListScrollBar"
                    policy: tabList.contentHeight > tabList.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }
                delegate: ItemDelegate {
                    id: tab
                    required property QtObject item
                    readonly property bool selected: page.vm !== null && page.vm.NavViewSelectedItem === item
                    objectName: "Tab_" + item.Tab
                    width: tabList.width
                    text: item.DisplayName
                    highlighted: selected
                    font.bold: selected
                    onClicked: PageBridge.tabSelected(page.vm, item)
                    background: Rectangle {
                        color: tab.selected ? "#e6eef8" : tab.hovered ? "#f2f2f2" : "transparent"
                        FocusFrame {
                            anchors.margins: 1
                            visible: tabList.activeFocus && tab.ListView.isCurrentItem
                        }
                        Rectangle {
                            width: 3
                            height: parent.height - 12
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.left: parent.left
                            radius: 1.5
                            color: "#0a64c8"
                            visible: tab.selected
                        }
                    }
                }
            }

            // The companion-app banner.
            Rectangle {
                Layout.fillWidth: true
                Layout.margins: 6
                Layout.preferredHeight: banner.implicitHeight + 16
                visible: page.vm ? page.vm.PLRAdVisible : false
                color: "#f3f6fa"
                border.color: "#d5dde8"
                radius: 4

                ColumnLayout {
                    id: banner
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            objectName: "PrintSettingspLRInstallText2"
                            text: page.vm ? page.vm.PLRInstallAdText : ""
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        Label {
                            id: closeBanner
                            objectName: "PrintSettingspLRInstallCloseButton"
                            text: "\u2715"
                            Layout.alignment: Qt.AlignTop
                            // In the keyboard's way: Enter or Space closes the banner.
                            activeFocusOnTab: true
                            Keys.onPressed: (event) => {
                                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                        || event.key === Qt.Key_Space)
                                        && page.vm && page.vm.ClosePLRAdCommand.CanExecute(undefined)) {
                                    page.vm.ClosePLRAdCommand.Execute(undefined)
                                    event.accepted = true
                                }
                            }
                            FocusFrame { visible: closeBanner.activeFocus }
                            // Only a left press of a mouse closes the banner.
                            TapHandler {
                                acceptedDevices: PointerDevice.Mouse
                                acceptedButtons: Qt.LeftButton
                                onPressedChanged: {
                                    if (pressed && page.vm && page.vm.ClosePLRAdCommand.CanExecute(undefined))
                                        page.vm.ClosePLRAdCommand.Execute(undefined)
                                }
                            }
                        }
                    }
                    Button {
                        objectName: "PrintSettingspLRInstallButton"
                        text: page.vm ? page.vm.PLRInstallButtonText : ""
                        enabled: page.vm ? page.vm.CanExecutePLRButton : false
                        onClicked: page.vm.OpenPLRAdCommand.Execute(undefined)
                    }
                }
            }

            // The web links.
            ColumnLayout {
                objectName: "FooterGrid"
                Layout.fillWidth: true
                Layout.margins: 10
                spacing: 6
                Link {
                    objectName: "PrintSettingsTvWLink"
                    text: page.vm ? page.vm.SupportWebsite : ""
                    linkName: "SupportWebsite"
                    viewModel: page.vm
                }
                Link {
                    objectName: "PrintSettingsQDLLink"
                    text: page.vm ? page.vm.IdealoomWebsite : ""
                    linkName: "Idealoom"
                    viewModel: page.vm
                    visible: page.vm ? page.vm.IsIdealoomVisible : false
                }
            }
        }

        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: "#e0e0e0"
        }

        StackView {
            id: tabFrame
            objectName: "PrintingPreferenceFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: page.vm ? page.vm.SettingPageWidth : 400
            clip: true
        }
    }
}
