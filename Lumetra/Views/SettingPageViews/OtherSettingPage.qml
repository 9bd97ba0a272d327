import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Other tab: a menu of buttons, one per detail page of the printer's further
// adjustments. Each button shows its menu entry (main text, optional sub text)
// and is shown only when the entry is; a press opens the entry's detail page.
// The entries raise no change notice, so they are read once, as the page is made.
Page {
    id: page
    objectName: "OtherSettingPage"
    property var navigationParameter
    property QtObject vm

    component MenuButton: ItemDelegate {
        id: button
        required property string pageName
        property QtObject entry
        property QtObject viewModel
        readonly property string menuText: entry && entry.MenuText ? entry.MenuText : ""
        readonly property string subText: entry && entry.SubText ? entry.SubText : ""
        readonly property bool subTextVisible: entry ? entry.IsSubTextVisible : false

        Layout.fillWidth: true
        visible: entry ? entry.IsMenuVisible : false
        onClicked: viewModel.SettingPageButtonClickCommand.Execute(pageName)

        contentItem: RowLayout {
            spacing: 8
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    text: button.menuText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Label {
                    text: button.subText
                    visible: button.subTextVisible
                    opacity: 0.7
                    font.pointSize: 9
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            // Points the way forward: to the right, or to the left when mirrored.
            Label {
                text: button.mirrored ? "\u2039" : "\u203A"
                font.pointSize: 14
            }
        }
        background: Rectangle {
            color: button.down ? "#e0e0e0" : button.hovered ? "#f0f0f0" : "#fafafa"
            border.color: "#e5e5e5"
            radius: 4
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth - 24
            x: 12
            spacing: 4

            Item { Layout.preferredHeight: 8 }
            MenuButton {
                objectName: "AdvancedColorSettingsPageButton"
                pageName: "AdvancedColorSettingsPage"
                viewModel: page.vm
                entry: page.vm ? page.vm.AdvancedColorSettingsPageButtonItem : null
            }
            MenuButton {
                objectName: "ReduceUnevenLinesSettingPageButton"
                pageName: "ReduceUnevenLinesSettingPage"
                viewModel: page.vm
                entry: page.vm ? page.vm.ReduceUnevenLinesSettingPageButtonItem : null
            }
            MenuButton {
                objectName: "ReduceSmudgeSettingPageButton"
                pageName: "ReduceSmudgeSettingPage"
                viewModel: page.vm
                entry: page.vm ? page.vm.ReduceSmudgeSettingPageButtonItem : null
            }
            MenuButton {
                objectName: "DensityAdjustmentSettingPageButton"
                pageName: "DensityAdjustmentSettingPage"
                viewModel: page.vm
                entry: page.vm ? page.vm.DensityAdjustmentSettingPageButtonItem : null
            }
            MenuButton {
                objectName: "QuietModeSettingPageButton"
                pageName: "QuietModeSettingPage"
                viewModel: page.vm
                entry: page.vm ? page.vm.QuietModeSettingPageButtonItem : null
            }
            MenuButton {
                objectName: "DocumentPositionAdjustmentSettingPageButton"
                pageName: "DocumentPositionAdjustmentSettingPage"
                viewModel: page.vm
                entry: page.vm ? page.vm.DocumentPositionAdjustmentSettingPageButtonItem : null
            }
            MenuButton {
                objectName: "ImprovePrintOutputSettingPageButton"
                pageName: "ImprovePrintOutputSettingPage"
                viewModel: page.vm
                entry: page.vm ? page.vm.ImprovePrintOutputSettingPageButtonItem : null
            }
        }
    }
}
