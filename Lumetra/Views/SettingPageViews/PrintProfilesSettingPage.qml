import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell

// The Print Profiles tab: one toggle button per profile (picture, name, tick),
// Edit and Delete in a menu for the user's own profiles, and the check box that
// opens the window on this tab. The entries' widths follow the window's width.
Page {
    id: page
    objectName: "PrintProfilesSettingPage"
    property var navigationParameter
    property QtObject vm

    Component.onCompleted: if (vm) vm.ChangeWindowWidth()
    onWidthChanged: if (vm) vm.ChangeWindowWidth()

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
            Label {
                objectName: "ExplainPrintProfileText"
                text: page.vm ? page.vm.ExplainPrintProfileText : ""
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Flow {
                id: items
                objectName: "PrintProfileToggleButtonItems"
                spacing: 8
                Layout.fillWidth: true

                Repeater {
                    model: page.vm ? page.vm.PrintProfiles : []
                    delegate: Rectangle {
                        id: card
                        required property QtObject modelData
                        objectName: "PrintProfileItem_" + modelData.ID
                        width: Math.max(160, modelData.ToggleButtonWidth)
                        height: 56
                        radius: 4
                        color: modelData.IsChecked ? "#e5f1fb" : (toggle.hovered ? "#f3f3f3" : "#fafafa")
                        border.color: modelData.IsChecked ? "#0a64c8" : "#e0e0e0"
                        border.width: modelData.IsChecked ? 2 : 1

                        AbstractButton {
                            id: toggle
                            objectName: "ToggleButton"
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: card.modelData.ToggleButtonClickCommand.Execute(undefined)
                            ToolTip.visible: hovered && card.modelData.HelpMessage.length > 0
                            ToolTip.delay: 600
                            ToolTip.text: card.modelData.HelpMessage
                        }
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 4
                            spacing: 8
                            Image {
                                source: card.modelData.DisplayImageSource
                                visible: source.toString().length > 0
                                opacity: card.modelData.IsNotGrayOutImage ? 1 : 0.4
                                sourceSize.width: 28
                                sourceSize.height: 28
                                Layout.preferredWidth: 28
                                Layout.preferredHeight: 28
                            }
                            Label {
                                objectName: "DisplayName"
                                text: card.modelData.DisplayName ? card.modelData.DisplayName : ""
                                elide: Text.ElideRight
                                font.bold: card.modelData.IsChecked
                                Layout.fillWidth: true
                            }
                            ToolButton {
                                objectName: "DropDownButton"
                                visible: card.modelData.IsDropDownButtonVisible
                                text: "\u22EF"
                                onClicked: menu.open()
                                Menu {
                                    id: menu
                                    MenuItem {
                                        objectName: "EditMenuItem"
                                        text: card.modelData.DetailButtonEditText
                                        enabled: card.modelData.IsDropDownButtonVisible
                                        onTriggered: card.modelData.EditButtonClickCommand.Execute(undefined)
                                    }
                                    MenuItem {
                                        objectName: "DeleteMenuItem"
                                        text: card.modelData.DetailButtonDeleteText
                                        enabled: card.modelData.IsDropDownButtonVisible
                                        onTriggered: card.modelData.DeleteButtonClickCommand.Execute(undefined)
                                    }
                                }
                            }
                        }
                    }
                }
            }
            CheckBox {
                id: showFirst
                objectName: "SelectStandardTabToPrintProfileTabCheckBox"
                text: page.vm ? page.vm.SelectStandardTabToPrintProfileTabCheckBoxContent : ""
                checkable: false
                checked: page.vm ? page.vm.SelectStandardTabToPrintProfileTabCheckBoxIsChecked : false
                Keys.priority: Keys.BeforeItem
                Keys.onPressed: (event) => { event.accepted = ControlBridge.keyDown(showFirst, event.key, page.vm) }
                onClicked: {
                    page.vm.SelectStandardTabToPrintProfileTabCheckBoxIsChecked = !page.vm.SelectStandardTabToPrintProfileTabCheckBoxIsChecked
                    page.vm.SelectStandardTabToPrintProfileTabCheckBoxCheckedCoomand.Execute(undefined)
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
