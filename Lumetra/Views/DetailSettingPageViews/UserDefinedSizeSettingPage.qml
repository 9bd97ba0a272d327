import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views
import Lumetra.Shell

// The user's own paper sizes: the registered sizes on the left (greyed sizes lie
// outside the printer's range and cannot be chosen; Up and Down step over them),
// and on the right the width, height, unit and name of the chosen size with Add
// and Delete. Save keeps the sizes and Cancel asks before it throws edits away;
// both go back to the Basic tab. Reached from the paper size's button there.
Page {
    id: page
    objectName: "UserDefinedSizeSettingPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject sizes: vm ? vm.SelectedUserDefinedSizeViewModel : null
    readonly property QtObject width_: vm ? vm.CustomPaperWidthViewModel : null
    readonly property QtObject height_: vm ? vm.CustomPaperHeightViewModel : null
    readonly property QtObject unit: vm ? vm.CustomPaperUnitViewModel : null
    readonly property QtObject titleVm: vm ? vm.UserDefinedSizeTitleViewModel : null

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "UserDefinedSizeSettingPage"
        gridName: "PreferencePageGrid"
        titleName: "UserDefinedSettingPageTitle"
        hasDefaultButton: false
        hasScrollViewer: false

        RowLayout {
            objectName: "SelectItem"
            spacing: 24
            Layout.fillWidth: true
            Layout.preferredHeight: 400

            ScrollView {
                objectName: "ScrollViewerLeft"
                Layout.preferredWidth: 240
                Layout.fillHeight: true
                clip: true

                ListView {
                    id: sizeList
                    objectName: "RegisteredUserDefinedSizeListBox"
                    model: page.sizes ? page.sizes.Options : null
                    currentIndex: page.sizes ? page.sizes.SelectedIndex : -1
                    focus: true
                    activeFocusOnTab: true
                    boundsBehavior: Flickable.StopAtBounds
                    delegate: ItemDelegate {
                        required property int index
                        required property string displayName
                        required property bool isNotGrayOut
                        width: sizeList.width
                        text: displayName
                        enabled: isNotGrayOut
                        highlighted: ListView.isCurrentItem
                        focusPolicy: Qt.NoFocus
                        onClicked: {
                            page.sizes.SelectedIndex = index
                            page.sizes.ComboBoxSelectionChangedCommand.Execute(undefined)
                            sizeList.forceActiveFocus()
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
                            objectName: "UserDefinedSizeAddButton"
                            text: page.sizes ? page.sizes.AddButtonContent : ""
                            enabled: page.sizes !== null && page.sizes.IsEnable
                            onClicked: page.sizes.AddButtonClickCommand.Execute(undefined)
                        }
                        Button {
                            objectName: "UserDefinedSizeDeleteButton"
                            text: page.sizes ? page.sizes.DeleteButtonContent : ""
                            enabled: page.sizes !== null && page.sizes.DeleteButtonIsEnabled
                            onClicked: page.sizes.DeleteButtonClickCommand.Execute(undefined)
                        }
                    }

                    Label {
                        objectName: "UserDefinedSizeTitleHeader"
                        text: page.titleVm ? page.titleVm.Header : ""
                        font.bold: true
                    }
                    OptionTextBox {
                        objectName: "UserDefinedSizeTitleTextBox"
                        tag: page.titleVm
                        pageViewModel: page.vm
                        Layout.preferredWidth: 280
                    }
                    Label {
                        objectName: "UserDefinedSizeTitleErrorText"
                        text: page.titleVm ? page.titleVm.OutOfRangeMessege : ""
                        visible: page.titleVm !== null && page.titleVm.IsErrorTextVisible
                        color: "#c42b1c"
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }

                    Label {
                        objectName: "CustomPaperSizeUnitHeader"
                        text: page.unit ? page.unit.Header : ""
                        font.bold: true
                    }
                    RowLayout {
                        spacing: 16
                        OptionGroupRadioButton {
                            objectName: "UserDefinedSizeUnitMmRadioButton"
                            groupVm: page.unit
                            pageViewModel: page.vm
                            enumKey: "Unit"
                            member: "MM"
                            optionName: "UnitMm"
                            text: page.unit ? page.unit.MMRadioButtonContent : ""
                        }
                        OptionGroupRadioButton {
                            objectName: "UserDefinedSizeUnitInchRadioButton"
                            groupVm: page.unit
                            pageViewModel: page.vm
                            enumKey: "Unit"
                            member: "INCH"
                            optionName: "UnitInch"
                            text: page.unit ? page.unit.INCHRadioButtonContent : ""
                        }
                    }

                    Label {
                        objectName: "CustomPaperWidthHeader"
                        text: page.width_ ? page.width_.Header : ""
                        font.bold: true
                    }
                    NumberTextBox {
                        objectName: "UserDefinedSizeWidthNumberBox"
                        tag: page.width_
                        pageViewModel: page.vm
                        Layout.preferredWidth: 160
                    }
                    Label {
                        objectName: "UserDefinedSizeWidthNumberBoxOutofRangeMessage"
                        text: page.width_ ? page.width_.OutOfRangeMessage : ""
                        visible: page.width_ !== null && page.width_.IsErrorValue
                        color: "#c42b1c"
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }

                    Label {
                        objectName: "CustomPaperHeightHeader"
                        text: page.height_ ? page.height_.Header : ""
                        font.bold: true
                    }
                    NumberTextBox {
                        objectName: "UserDefinedSizeHeightNumberBox"
                        tag: page.height_
                        pageViewModel: page.vm
                        Layout.preferredWidth: 160
                    }
                    Label {
                        objectName: "UserDefinedSizeHeightNumberBoxOutofRangeMessage"
                        text: page.height_ ? page.height_.OutOfRangeMessage : ""
                        visible: page.height_ !== null && page.height_.IsErrorValue
                        color: "#c42b1c"
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }
}
