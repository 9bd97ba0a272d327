import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views
import Lumetra.Shell

// The user's own colours for the header and footer and the watermark text: the
// registered colours on the left, and on the right the name of the chosen colour
// and a colour picker, with Add and Delete. Save keeps the colours and Cancel
// asks before it throws edits away; both go back to the page that opened this
// one (header and footer, or the watermark editor, which makes the trail one
// level longer).
Page {
    id: page
    objectName: "UserDefinedColorSettingPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject colors: vm ? vm.UserDefinedColorViewModel : null
    readonly property QtObject titleVm: vm ? vm.UserDefinedColorTitleViewModel : null
    readonly property bool hasCommands: vm !== null && vm.SaveButtonClickCommand !== undefined

    function argbToColor(value) {
        return Qt.rgba(((value >>> 16) & 255) / 255, ((value >>> 8) & 255) / 255, (value & 255) / 255, 1)
    }
    function colorToInt(c) {
        return (Math.round(c.r * 255) << 16) | (Math.round(c.g * 255) << 8) | Math.round(c.b * 255)
    }

    ColumnLayout {
        objectName: "PreferencePageGrid"
        anchors.fill: parent
        spacing: 8

        RowLayout {
            objectName: "BreadCrumbar"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 12
            spacing: 6
            readonly property string chevron: LayoutMirroring.enabled ? "\u2039" : "\u203A"
            Label {
                objectName: "BreadCrumbarItem1"
                horizontalAlignment: Text.AlignLeft
                text: page.vm ? page.vm.BreadCrumbItemsItem1Text : ""
                color: "#5c5c5c"
                font.pixelSize: 14
            }
            Label { objectName: "BreadCrumbarFontIcon1"; text: parent.chevron; color: "#5c5c5c"; font.pixelSize: 16 }
            Label {
                objectName: "BreadCrumbarItem2"
                horizontalAlignment: Text.AlignLeft
                text: page.vm ? page.vm.UserDefinedColorBackPage1 : ""
                color: "#5c5c5c"
                font.pixelSize: 14
            }
            Label {
                objectName: "BreadCrumbarFontIcon2"
                text: parent.chevron
                visible: page.vm !== null && page.vm.UserDefinedColorBasePage2IsVisible
                color: "#5c5c5c"
                font.pixelSize: 16
            }
            Label {
                objectName: "BreadCrumbarItem3"
                horizontalAlignment: Text.AlignLeft
                text: page.vm ? page.vm.UserDefinedColorBackPage2 : ""
                visible: page.vm !== null && page.vm.UserDefinedColorBasePage2IsVisible
                color: "#5c5c5c"
                font.pixelSize: 14
            }
            Label { objectName: "BreadCrumbarFontIcon3"; text: parent.chevron; color: "#5c5c5c"; font.pixelSize: 16 }
            Label {
                objectName: "BreadCrumbarItem4"
                horizontalAlignment: Text.AlignLeft
                text: page.vm ? page.vm.TitleText : ""
                font.pixelSize: 14
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }

        Label {
            objectName: "UserDefinedSettingPageTitle"
            horizontalAlignment: Text.AlignLeft
            text: page.vm ? page.vm.TitleText : ""
            font.pixelSize: 22
            font.bold: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
        }

        RowLayout {
            objectName: "SelectItem"
            spacing: 24
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20

            ScrollView {
                objectName: "ScrollViewerLeft"
                Layout.preferredWidth: 240
                Layout.fillHeight: true
                clip: true

                ListView {
                    id: colorList
                    objectName: "RegisteredUserDefinedColorListBox"
                    model: page.colors ? page.colors.Options : null
                    currentIndex: page.colors ? page.colors.SelectedIndex : -1
                    focus: true
                    activeFocusOnTab: true
                    boundsBehavior: Flickable.StopAtBounds
                    delegate: ItemDelegate {
                        required property int index
                        required property string displayName
                        required property int fontColor
                        width: colorList.width
                        highlighted: ListView.isCurrentItem
                        focusPolicy: Qt.NoFocus
                        contentItem: RowLayout {
                            spacing: 10
                            Rectangle {
                                Layout.preferredWidth: 20
                                Layout.preferredHeight: 20
                                color: Converters.intToColor(fontColor)
                                border.color: "#8a8a8a"
                            }
                            Label {
                                text: displayName
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                        }
                        onClicked: {
                            page.colors.SelectedIndex = index
                            page.colors.ComboBoxSelectionChangedCommand.Execute(undefined)
                            colorList.forceActiveFocus()
                        }
                    }
                    Keys.priority: Keys.BeforeItem
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                            event.accepted = page.vm.ListKeyDown(event.key)
                    }
                    Rectangle {
                        anchors.fill: parent
                        z: -1
                        color: "transparent"
                        border.color: "#c8c8c8"
                    }
                }
            }

            ScrollView {
                id: right
                objectName: "ScrollViewerRight"
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true

                ColumnLayout {
                    width: right.availableWidth
                    spacing: 10

                    RowLayout {
                        spacing: 8
                        Button {
                            objectName: "UserDefinedColorAddButton"
                            text: page.colors ? page.colors.AddButtonContent : ""
                            enabled: page.colors !== null && page.colors.IsEnable
                            onClicked: page.colors.AddButtonClickCommand.Execute(undefined)
                        }
                        Button {
                            objectName: "UserDefinedColorDeleteButton"
                            text: page.colors ? page.colors.DeleteButtonContent : ""
                            enabled: page.colors !== null && page.colors.DeleteButtonIsEnabled
                            onClicked: page.colors.DeleteButtonClickCommand.Execute(undefined)
                        }
                    }
                    Label {
                        objectName: "UserDefinedColorTitleHeader"
                        text: page.titleVm ? page.titleVm.Header : ""
                        font.bold: true
                    }
                    OptionTextBox {
                        objectName: "UserDefinedColorTitleTextBox"
                        tag: page.titleVm
                        pageViewModel: page.vm
                        Layout.preferredWidth: 280
                    }
                    Label {
                        objectName: "UserDefinedColorTitleErrorText"
                        text: page.titleVm ? page.titleVm.OutOfRangeMessege : ""
                        visible: page.titleVm !== null && page.titleVm.IsErrorTextVisible
                        color: "#c42b1c"
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    Label {
                        text: page.vm ? page.vm.BaseColorTitleText : ""
                        font.bold: true
                    }
                    ColorPicker {
                        id: colorPicker
                        objectName: "UserDefinedColorColorPicker"
                        color: page.colors ? page.argbToColor(page.colors.CustomColor) : "black"
                        enabled: page.colors !== null && page.colors.IsEnable
                        Layout.fillWidth: true
                        onColorEdited: (c) => page.vm.NoticeColorPickerChanged(page.colorToInt(c))
                        onActiveFocusChanged: {
                            if (!page.vm)
                                return
                            if (activeFocus) {
                                page.vm.GetColorPickerSelectedOption()
                            } else {
                                page.vm.CheckColorPickerSelectedOptionChanged()
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            objectName: "DetailSettingPageButtons"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 16
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "UserDefinedColorSettingPageSaveButton"
                text: page.hasCommands ? page.vm.SaveButtonText : ""
                highlighted: true
                Layout.minimumWidth: 96
                enabled: page.hasCommands && page.vm.OKButtonIsEnabled
                         && page.vm.SaveButtonClickCommand.revision >= 0
                         && page.vm.SaveButtonClickCommand.CanExecute(undefined)
                onClicked: page.vm.SaveButtonClickCommand.Execute(undefined)
            }
            Button {
                objectName: "UserDefinedColorSettingPageCancelButton"
                text: page.hasCommands ? page.vm.CancelButtonText : ""
                Layout.minimumWidth: 96
                onClicked: page.vm.CancelButtonClickCommand.Execute(undefined)
            }
        }
    }
}
