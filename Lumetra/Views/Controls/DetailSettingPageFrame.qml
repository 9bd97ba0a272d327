import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// What every detail page of the settings window shows around its controls: the
// two-level breadcrumb (the page the user came from, then this page), the page's
// title, the controls in a scrolling area, and the Default, Save and Cancel
// buttons over the page view model's commands (`vm`). Save keeps the page's
// changes (only while the page's input is valid) and Cancel restores what the
// page found, both then go back; Default
// puts the page's options to their defaults and stays.
//
// The elements are named after the page (`namePrefix`): "<prefix>Grid",
// "<prefix>ScrollViewer", "<prefix>Title", "<prefix>SaveButton",
// "<prefix>CancelButton", "<prefix>DefaultButton"; a page whose names deviate
// sets the name itself (`gridName`, `titleName`). A page without a scrolling area
// or a Default button turns them off (`hasScrollViewer`, `hasDefaultButton`).
//
// The page's controls are the frame's children; they are laid out in a column
// as wide as the page.
ColumnLayout {
    id: frame
    property QtObject vm
    property string namePrefix
    property string gridName: namePrefix + "Grid"
    property string titleName: namePrefix + "Title"
    property bool hasScrollViewer: true
    property bool hasDefaultButton: true
    // A page two levels below a tab shows a third breadcrumb item.
    property bool hasThirdBreadCrumb: false
    property alias scrollViewer: scroll
    default property alias content: contentColumn.data

    objectName: gridName
    spacing: 8

    // The page's commands are the base class's; a page view model of another
    // kind has none of them.
    readonly property bool hasCommands: vm !== null && vm.SaveButtonClickCommand !== undefined

    RowLayout {
        id: breadCrumb
        objectName: "BreadCrumbar"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 12
        spacing: 6

        Label {
            objectName: "BreadCrumbarItem1"
            // Set: a set alignment mirrors with the layout, a text's own does not.
            horizontalAlignment: Text.AlignLeft
            text: frame.vm ? frame.vm.BreadCrumbItemsItem1Text : ""
            color: "#5c5c5c"
            font.pixelSize: 14
            elide: Text.ElideRight
            Layout.maximumWidth: frame.width / 2
        }
        Label {
            objectName: "BreadCrumbarFontIcon1"
            // The chevron points along the reading direction.
            text: LayoutMirroring.enabled ? "\u2039" : "\u203A"
            color: "#5c5c5c"
            font.pixelSize: 16
        }
        Label {
            objectName: "BreadCrumbarItem2"
            horizontalAlignment: Text.AlignLeft
            text: frame.vm ? frame.vm.BreadCrumbItemsItem2Text : ""
            color: frame.hasThirdBreadCrumb ? "#5c5c5c" : palette.windowText
            font.pixelSize: 14
            elide: Text.ElideRight
            Layout.fillWidth: !frame.hasThirdBreadCrumb
        }
        Label {
            objectName: frame.hasThirdBreadCrumb ? "BreadCrumbarFontIcon2" : ""
            visible: frame.hasThirdBreadCrumb
            text: LayoutMirroring.enabled ? "\u2039" : "\u203A"
            color: "#5c5c5c"
            font.pixelSize: 16
        }
        Label {
            objectName: frame.hasThirdBreadCrumb ? "BreadCrumbarItem3" : ""
            horizontalAlignment: Text.AlignLeft
            visible: frame.hasThirdBreadCrumb
            text: frame.vm && frame.hasThirdBreadCrumb ? frame.vm.BreadCrumbItemsItem3Text : ""
            font.pixelSize: 14
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }

    Label {
        objectName: frame.titleName
        horizontalAlignment: Text.AlignLeft
        text: frame.vm && frame.vm.TitleText !== undefined ? frame.vm.TitleText : ""
        font.pixelSize: 22
        font.bold: true
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
    }

    ScrollView {
        id: scroll
        objectName: frame.hasScrollViewer ? frame.namePrefix + "ScrollViewer" : ""
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: contentColumn
            x: 20
            width: scroll.availableWidth - 40
            spacing: 14
            // Room above the first and below the last control.
            Item { Layout.preferredHeight: 2 }
        }
    }

    RowLayout {
        objectName: "DetailSettingPageButtons"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 16
        spacing: 8

        Button {
            objectName: frame.hasDefaultButton ? frame.namePrefix + "DefaultButton" : ""
            visible: frame.hasDefaultButton
            text: frame.hasCommands ? frame.vm.DefaultButtonText : ""
            enabled: frame.hasCommands && frame.vm.DefaultButtonClickCommand.revision >= 0
                     && frame.vm.DefaultButtonClickCommand.CanExecute(undefined)
            onClicked: frame.vm.DefaultButtonClickCommand.Execute(undefined)
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: frame.namePrefix + "SaveButton"
            text: frame.hasCommands ? frame.vm.SaveButtonText : ""
            highlighted: true
            Layout.minimumWidth: 96
            // Off while an input of the page is invalid (the page's OK state).
            enabled: frame.hasCommands && frame.vm.OKButtonIsEnabled
                     && frame.vm.SaveButtonClickCommand.revision >= 0
                     && frame.vm.SaveButtonClickCommand.CanExecute(undefined)
            onClicked: frame.vm.SaveButtonClickCommand.Execute(undefined)
        }
        Button {
            objectName: frame.namePrefix + "CancelButton"
            text: frame.hasCommands ? frame.vm.CancelButtonText : ""
            Layout.minimumWidth: 96
            enabled: frame.hasCommands && frame.vm.CancelButtonClickCommand.revision >= 0
                     && frame.vm.CancelButtonClickCommand.CanExecute(undefined)
            onClicked: frame.vm.CancelButtonClickCommand.Execute(undefined)
        }
    }
}
