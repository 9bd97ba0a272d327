import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell
import Lumetra.Views

// The paging and zoom bar of the job preview, in a popup over the preview
// area. Paging buttons follow their view model; the zoom buttons' states are
// set by the page.
Item {
    id: control
    property var vm: null
    // The popup's parent: the preview area it floats over.
    property Item area: null
    implicitHeight: 44
    // The zoom buttons' states, set by the page.
    property bool fitToScreenEnabled: false
    property bool zoomInEnabled: false
    property bool zoomOutEnabled: false
    property real fitToScreenOpacity: 0.5
    property real zoomInOpacity: 0.5
    property real zoomOutOpacity: 0.5
    readonly property bool popupOpen: popup.opened

    function openPopup() { popup.open() }

    component BarButton: ToolButton {
        property string imageSource
        property string tip
        property var command
        implicitWidth: 36
        implicitHeight: 36
        icon.source: Converters.imageSource(imageSource)
        icon.width: 20
        icon.height: 20
        icon.color: "transparent"
        display: AbstractButton.IconOnly
        ToolTip.visible: hovered && tip.length > 0
        ToolTip.text: tip
        onClicked: if (command) command.Execute()
    }

    Popup {
        id: popup
        objectName: "PreviewPaginationPopup"
        parent: control.area ? control.area : control
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height - 12 : 0
        padding: 4
        closePolicy: Popup.NoAutoClose
        background: Rectangle {
            color: "#f9f9f9"
            border.color: Theme.standardBorder
            radius: Theme.cornerRadius
        }
        contentItem: RowLayout {
            spacing: 2
            enabled: control.vm ? control.vm.IsPreviewPaginationEnabled : false
            BarButton {
                objectName: "FirstPageButton"
                imageSource: control.vm ? control.vm.FirstPageImageSource : ""
                tip: control.vm ? control.vm.FirstPage : ""
                command: control.vm ? control.vm.FirstPageButtonCommand : null
                enabled: control.vm ? control.vm.IsFirstPageButtonEnabled : false
                opacity: control.vm ? control.vm.FirstPageButtonOpacity : 0.5
            }
            BarButton {
                objectName: "PreviousPageButton"
                imageSource: control.vm ? control.vm.PreviousPageImageSource : ""
                tip: control.vm ? control.vm.PreviousPage : ""
                command: control.vm ? control.vm.PreviousPageButtonCommand : null
                enabled: control.vm ? control.vm.IsPreviousPageButtonEnabled : false
                opacity: control.vm ? control.vm.PreviousPageButtonOpacity : 0.5
            }
            TextField {
                objectName: "CurrentPageTextBox"
                Layout.preferredWidth: 52
                horizontalAlignment: TextInput.AlignHCenter
                text: control.vm ? control.vm.CurrentPageText : ""
                onTextEdited: if (control.vm) control.vm.CurrentPageText = text
                onActiveFocusChanged: if (!activeFocus && control.vm) control.vm.LostFocusCommand.Execute()
                Keys.onReturnPressed: if (control.vm) control.vm.KeyDownCommand.Execute(13)
                Keys.onEnterPressed: if (control.vm) control.vm.KeyDownCommand.Execute(13)
            }
            Label {
                objectName: "TotalPagesLabel"
                text: "/ " + (control.vm ? control.vm.TotalPagesText : "")
                color: Theme.text
                rightPadding: 4
            }
            BarButton {
                objectName: "NextPageButton"
                imageSource: control.vm ? control.vm.NextPageImageSource : ""
                tip: control.vm ? control.vm.NextPage : ""
                command: control.vm ? control.vm.NextPageButtonCommand : null
                enabled: control.vm ? control.vm.IsNextPageButtonEnabled : false
                opacity: control.vm ? control.vm.NextPageButtonOpacity : 0.5
            }
            BarButton {
                objectName: "LastPageButton"
                imageSource: control.vm ? control.vm.LastPageImageSource : ""
                tip: control.vm ? control.vm.LastPage : ""
                command: control.vm ? control.vm.LastPageButtonCommand : null
                enabled: control.vm ? control.vm.IsLastPageButtonEnabled : false
                opacity: control.vm ? control.vm.LastPageButtonOpacity : 0.5
            }
            ToolSeparator {}
            BarButton {
                objectName: "FitToScreenButton"
                imageSource: control.vm ? control.vm.FitToScreenImageSource : ""
                tip: control.vm ? control.vm.FitToScreen : ""
                command: control.vm ? control.vm.FitToScreenButtonCommand : null
                enabled: control.fitToScreenEnabled
                opacity: control.fitToScreenOpacity
            }
            BarButton {
                objectName: "ZoomInButton"
                imageSource: control.vm ? control.vm.ZoomInImageSource : ""
                tip: control.vm ? control.vm.ZoomIn : ""
                command: control.vm ? control.vm.ZoomInButtonCommand : null
                enabled: control.zoomInEnabled
                opacity: control.zoomInOpacity
            }
            BarButton {
                objectName: "ZoomOutButton"
                imageSource: control.vm ? control.vm.ZoomOutImageSource : ""
                tip: control.vm ? control.vm.ZoomOut : ""
                command: control.vm ? control.vm.ZoomOutButtonCommand : null
                enabled: control.zoomOutEnabled
                opacity: control.zoomOutOpacity
            }
        }
    }
    onEnabledChanged: if (vm) vm.EvaluateButtonEnabledStates()
}
