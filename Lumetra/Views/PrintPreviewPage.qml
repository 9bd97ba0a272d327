import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Shell
import Lumetra.Views

// The job preview: the page list with a check box per page, the rendered page
// in a scrolling area with its paging and zoom bar, and Print and Cancel. The
// page's code-behind (`logic`) sizes, zooms and moves the rendered page
// through the properties below; the view model holds everything else.
Page {
    id: page
    objectName: "PrintPreviewPage"
    property var navigationParameter
    property var vm: null
    property var logic: null

    // Set by the code-behind.
    property real zoomScale: 4          // the ScaleTransform's ScaleX = ScaleY
    property real panelX: 0             // the panel's translation
    property real panelY: 0
    property bool panelAlignedLeft: false
    property real previewWidth: -1      // -1: automatic
    property real previewHeight: -1
    property real imageWidth: 0         // the first picture's size, frame included
    property real imageHeight: 0
    property bool previewShown: false
    property bool scrollViewerVisible: true

    readonly property var control: vm ? vm.ControlViewModel : null
    readonly property var pagination: vm ? vm.PaginationViewModel : null

    function previewSizeChanged() {
        if (logic)
            logic.PrintPreviewSizeChanged()
    }

    onWidthChanged: if (logic) logic.OnPageSizeChanged()
    onHeightChanged: if (logic) logic.OnPageSizeChanged()

    header: Rectangle {
        id: titleBar
        objectName: "AppTiTleBar"
        height: 40
        color: "#f3f3f3"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            spacing: 8
            Image {
                objectName: "CenterIcon"
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                sourceSize: Qt.size(20, 20)
                source: page.vm ? Converters.imageSource(page.vm.AppBarAppliIconSource) : ""
            }
            Label {
                objectName: "PrintQueueName"
                text: page.vm ? page.vm.PrintQueueNameText : ""
                color: Theme.text
                elide: Text.ElideNone
            }
            Item { Layout.fillWidth: true }
        }
    }

    Item {
        id: body
        objectName: "PreviewGrid"
        anchors.fill: parent

        Item {
            id: pageList
            objectName: "PageListGrid"
            width: 200
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.left: parent.left

            Label {
                id: pageTitle
                objectName: "PageTitle"
                text: page.vm ? page.vm.PrintPage : ""
                font.pixelSize: 16
                font.bold: true
                color: Theme.text
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: 12
            }

            ListView {
                id: list
                objectName: "PageCheckBoxListView"
                anchors.top: pageTitle.bottom
                anchors.topMargin: 8
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                clip: true
                focus: true
                keyNavigationEnabled: true
                model: page.vm ? page.vm.CheckBoxItems : []
                currentIndex: -1
                delegate: Item {
                    id: row
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    height: 36
                    Rectangle {
                        anchors.fill: parent
                        color: "#e5eef8"
                        visible: row.ListView.isCurrentItem
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: list.currentIndex = row.index
                    }
                    CheckBox {
                        id: box
                        objectName: "PageCheckBox" + (row.index + 1)
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        text: row.modelData.PageName
                        checked: row.modelData.IsChecked
                        leftPadding: row.modelData.IsCheckBoxHidden ? 0 : indicator.width + spacing
                        // Every checked notice reaches the row, the first one
                        // of a row made ticked included: that one enables Print.
                        onCheckedChanged: row.modelData.OnCheckedChanged(checked)
                        Component.onCompleted: if (checked) row.modelData.OnCheckedChanged(checked)
                        onClicked: row.modelData.OnClick()
                        // The pages print together: only the name shows.
                        Binding {
                            target: box.indicator
                            property: "visible"
                            value: !row.modelData.IsCheckBoxHidden
                        }
                    }
                }
                onCurrentIndexChanged: {
                    if (page.vm && currentIndex >= 0 && currentIndex !== page.vm.CheckBoxSelectedIndex) {
                        page.vm.CheckBoxSelectedIndex = currentIndex
                        page.vm.PageListViewSelectionChanged()
                    }
                }
                // The view model's selection moves the list's.
                readonly property int selectedIndex: page.vm ? page.vm.CheckBoxSelectedIndex : -1
                onSelectedIndexChanged: currentIndex = selectedIndex
            }
        }

        Rectangle {
            objectName: "ScrollViewerLine"
            width: 1
            color: Theme.standardBorder
            anchors.left: pageList.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
        }

        Flickable {
            id: scrollViewer
            objectName: "PreviewScrollViewer"
            anchors.left: pageList.right
            anchors.leftMargin: 1
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            visible: page.scrollViewerVisible && page.vm !== null && page.vm.IsPreviewPanelVisible
            clip: true
            interactive: false
            contentWidth: Math.max(width, panel.x + panel.width)
            contentHeight: Math.max(height, panel.y + panel.height)
            ScrollBar.horizontal: ScrollBar { policy: scrollViewer.contentWidth > scrollViewer.width + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
            ScrollBar.vertical: ScrollBar { policy: scrollViewer.contentHeight > scrollViewer.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

            Item {
                id: panel
                objectName: "PreviewPanel"
                property real marginLeft: 16
                property real marginTop: 16
                property real marginRight: 16
                property real marginBottom: 16
                width: preview.width + marginLeft + marginRight
                height: preview.height + marginTop + marginBottom
                x: page.panelAlignedLeft ? 0 : Math.max(0, (scrollViewer.width - width) / 2)
                y: page.panelAlignedLeft ? 0 : Math.max(0, (scrollViewer.height - height) / 2)
                transform: Translate { x: page.panelX; y: page.panelY }

                PrintPreviewControl {
                    id: preview
                    objectName: "PrintPreview"
                    vm: page.control
                    x: panel.marginLeft
                    y: panel.marginTop
                    visible: page.previewShown
                    width: page.previewWidth >= 0 ? page.previewWidth
                         : page.previewHeight >= 0 ? page.previewHeight * page.imageWidth / Math.max(1, page.imageHeight)
                         : page.imageWidth * page.zoomScale / 4
                    height: page.previewHeight >= 0 ? page.previewHeight
                          : page.previewWidth >= 0 ? page.previewWidth * page.imageHeight / Math.max(1, page.imageWidth)
                          : page.imageHeight * page.zoomScale / 4
                    // After the layout pass: the fit rule sets the size again.
                    onSizeChangedByLayout: Qt.callLater(page.previewSizeChanged)
                }

                MouseArea {
                    anchors.fill: parent
                    preventStealing: true
                    onPressed: (mouse) => { if (page.logic) page.logic.OnPointerPressed() }
                    onPositionChanged: (mouse) => {
                        if (page.logic) {
                            const p = mapToItem(null, mouse.x, mouse.y)
                            page.logic.OnPointerMoved(p.x, p.y)
                        }
                    }
                    onReleased: if (page.logic) page.logic.OnPointerReleased()
                    onCanceled: if (page.logic) page.logic.OnPointerCaptureLost()
                }
            }
        }

        BusyIndicator {
            objectName: "PreviewLoadingProgressRing"
            anchors.centerIn: scrollViewer
            running: page.vm ? page.vm.IsProgressRingActive : false
            visible: page.vm ? page.vm.IsProgressRingVisible : false
        }

        PreviewPaginationControl {
            id: paginator
            objectName: "PreviewPaginator"
            vm: page.pagination
            area: scrollViewer
            visible: false
        }
    }

    footer: Rectangle {
        height: 56
        color: "#f3f3f3"
        RowLayout {
            anchors.fill: parent
            anchors.rightMargin: 16
            spacing: 8
            Item { Layout.fillWidth: true }
            CustomAccentButtonStyle {
                objectName: "PrintButton"
                text: page.vm ? page.vm.PrintPreviewPrintButtonContent : ""
                enabled: page.vm ? page.vm.IsPrintButtonEnabled : false
                onClicked: page.vm.OnPrintButtonCommand.Execute()
            }
            CustomStandardButtonStyle {
                objectName: "CancelButton"
                text: page.vm ? page.vm.PrintPreviewCancelButtonContent : ""
                onClicked: page.vm.OnCancelButtonCommand.Execute()
            }
        }
    }
}
