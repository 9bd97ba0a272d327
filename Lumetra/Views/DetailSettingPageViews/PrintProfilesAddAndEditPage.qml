import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The content of the add-and-edit dialog: the profile's name, checked while it
// is typed, and its picture. The dialog's Save stays off while the name is not
// valid; the error text shows only once the user has typed.
Item {
    id: page
    objectName: "PrintProfilesAddAndEditPage"
    property QtObject vm
    property QtObject contentDialog
    property string route: "Add"
    property int entryId: 0
    property bool initProcess: true

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    function updateStyles(text) {
        vm.TitleTextChanging(text)
        titleError.text = vm.OutOfRangeMessege
        titleError.opacity = page.initProcess ? 0 : (vm.IsErrorTextVisible ? 1 : 0)
        if (contentDialog)
            contentDialog.primaryButtonEnabled = !vm.IsErrorTextVisible
    }

    Component.onCompleted: {
        // Editing shows a problem of the stored name at once; adding waits for typing.
        if (route === "Edit")
            page.initProcess = false
        vm.OpenTitleDialog(route, entryId)
        titleBox.text = route === "Edit" ? vm.ProfileTitleText : ""
        const icons = vm.PrintProfilesPictureComboBoxItems
        for (let i = 0; i < icons.length; ++i) {
            if (icons[i].IconPath === vm.ProfileIconPath) {
                iconBox.currentIndex = i
                break
            }
        }
        updateStyles(titleBox.text)
        page.initProcess = false
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 6

        Label {
            objectName: "PrintProfilesTitle"
            text: page.vm ? page.vm.PrintProfilesMessage1 : ""
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            objectName: "PrintProfilesMessage"
            text: page.vm ? page.vm.PrintProfilesMessage2 : ""
            wrapMode: Text.Wrap
            opacity: 0.75
            Layout.fillWidth: true
        }
        Label {
            objectName: "PrintProfilesTitleHeader"
            text: page.vm ? page.vm.PrintProfilesTitleText : ""
            Layout.topMargin: 6
        }
        TextField {
            id: titleBox
            objectName: "PrintProfilesTitleTextBox"
            Layout.fillWidth: true
            color: titleError.opacity > 0 ? "#c42b1c" : palette.text
            onTextChanged: page.updateStyles(text)
            onEditingFinished: page.updateStyles(text)
            onActiveFocusChanged: if (!activeFocus) page.updateStyles(text)
        }
        Label {
            id: titleError
            objectName: "PrintProfilesTitleErrorText"
            color: "#c42b1c"
            opacity: 0
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            objectName: "PrintProfilesIconHeader"
            text: page.vm ? page.vm.PrintProfilesPictureText : ""
            Layout.topMargin: 6
        }
        ComboBox {
            id: iconBox
            objectName: "PrintProfilesIconComboBox"
            model: page.vm ? page.vm.PrintProfilesPictureComboBoxItems : []
            Layout.preferredWidth: 96
            implicitContentWidthPolicy: ComboBox.WidestText
            contentItem: Item {
                implicitWidth: 40
                implicitHeight: 32
                Image {
                    anchors.centerIn: parent
                    sourceSize.width: 28
                    sourceSize.height: 28
                    source: iconBox.currentIndex >= 0 && iconBox.model.length > iconBox.currentIndex
                            ? iconBox.model[iconBox.currentIndex].IconUrl : ""
                }
            }
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                width: iconBox.width
                contentItem: Image {
                    fillMode: Image.PreserveAspectFit
                    sourceSize.width: 28
                    sourceSize.height: 28
                    source: modelData.IconUrl
                }
                highlighted: iconBox.highlightedIndex === index
            }
            onActivated: (index) => page.vm.SetProfileIcon(model[index].IconPath)
        }
    }
}
