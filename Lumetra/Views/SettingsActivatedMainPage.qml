import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell

// The settings window's root page: the title row with the print-queue name, the
// frame of the setting pages beside the information area, and the window's
// preview box and OK, Apply, Cancel and Back buttons over the window's view
// model (`vm`, set by the shell once the settings session is open).
Page {
    id: page
    objectName: "SettingsActivatedMainPage"
    property var navigationParameter
    property QtObject vm
    // The window's own view model (a page shown here with another has none of
    // its members).
    readonly property bool isWindow: vm !== null && vm.BackButtonIsVisible !== undefined

    // Shows the page at `url` with `properties` in the setting frame, in place of
    // the one it shows; the page shown.
    function showSettingPage(url, properties) {
        if (settingFrame.depth === 0)
            settingFrame.push(url, properties, StackView.Immediate)
        else
            settingFrame.replace(url, properties, StackView.Immediate)
        return settingFrame.currentItem
    }

    // Shows the information area's page at `url` with `properties` in its frame,
    // once per window; the page shown.
    function showInformationArea(url, properties) {
        informationAreaFrame.clear(StackView.Immediate)
        informationAreaFrame.push(url, properties, StackView.Immediate)
        return informationAreaFrame.currentItem
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "AppTiTleBar"
            Layout.fillWidth: true
            spacing: 8
            Item { objectName: "LeftPaddingColumn"; width: 0 }
            Button {
                id: backButton
                objectName: "SettingActivatedMainPageBackButton"
                // Tab and Shift+Tab go the page's way.
                Keys.onTabPressed: (event) => { event.accepted = FocusBridge.moveTabFocus(backButton) }
                Keys.onBacktabPressed: (event) => { event.accepted = FocusBridge.moveTabFocus(backButton) }
                text: "\u2190"
                visible: page.isWindow && page.vm.BackButtonIsVisible
                onClicked: page.vm.BackButtonClickCommand.Execute(undefined)
            }
            Image {
                objectName: "SettingsActivatedMainPageCenterIcon"
                sourceSize.width: 16
                sourceSize.height: 16
            }
            Label {
                objectName: "SettingActivatedMainPagePrintQueueName"
                horizontalAlignment: Text.AlignLeft
                text: page.isWindow ? page.vm.PrintQueueNameText : "Lumetra"
                padding: 8
                elide: Text.ElideNone
                Layout.fillWidth: true
            }
            Item { objectName: "RightPaddingColumn"; width: 0 }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            StackView {
                id: settingFrame
                objectName: "PrintSettingFrame"
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            StackView {
                id: informationAreaFrame
                objectName: "InformationAreaFrame"
                visible: page.isWindow && page.vm.InformationAreaIsVisible
                Layout.preferredWidth: page.isWindow ? page.vm.InformationAreaWidth : 0
                Layout.fillHeight: true
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 8
            spacing: 8
            CheckBox {
                id: previewCheckBox
                objectName: "PrintPreviewCheckBox"
                // Tab and Shift+Tab go the page's way.
                Keys.onTabPressed: (event) => { event.accepted = FocusBridge.moveTabFocus(previewCheckBox) }
                Keys.onBacktabPressed: (event) => { event.accepted = FocusBridge.moveTabFocus(previewCheckBox) }
                readonly property QtObject optionVm: page.isWindow ? page.vm.PrintPreviewViewModel : null
                text: page.isWindow ? page.vm.PrintPreview : ""
                visible: optionVm !== null && optionVm.IsVisible
                checkable: false
                checked: optionVm !== null && optionVm.IsChecked
                onClicked: {
                    optionVm.IsChecked = !optionVm.IsChecked
                    optionVm.CheckBoxClickedCommand.Execute(undefined)
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "SettingActivatedMainPageOKButton"
                text: page.isWindow ? page.vm.OKButtonText : ""
                visible: page.isWindow && page.vm.OKCancelApplyButtonIsVisible
                enabled: page.isWindow && page.vm.OKButtonIsEnabled
                onClicked: page.vm.OKButtonClickCommand.Execute(undefined)
            }
            Button {
                id: cancelButton
                objectName: "SettingActivatedMainPageCancelButton"
                // Tab and Shift+Tab go the page's way.
                Keys.onTabPressed: (event) => { event.accepted = FocusBridge.moveTabFocus(cancelButton) }
                Keys.onBacktabPressed: (event) => { event.accepted = FocusBridge.moveTabFocus(cancelButton) }
                text: page.isWindow ? page.vm.CancelButtonText : ""
                visible: page.isWindow && page.vm.OKCancelApplyButtonIsVisible
                onClicked: page.vm.CancelButtonClickCommand.Execute(undefined)
            }
            Button {
                objectName: "SettingActivatedMainPageApplyButton"
                text: page.isWindow ? page.vm.ApplyButtonText : ""
                visible: page.isWindow && page.vm.ApplyButtonIsVisible
                enabled: page.isWindow && page.vm.ApplyButtonIsEnabled
                onClicked: page.vm.ApplyButtonClickCommand.Execute(undefined)
            }
        }
    }
}
