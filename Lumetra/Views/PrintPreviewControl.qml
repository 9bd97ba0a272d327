import QtQuick

// The rendered page of the job preview in its frame. The page sizes it: an
// explicit width or height in the fitted view, else the picture's size at the
// zoom factor.
Item {
    id: control
    property var vm: null
    signal sizeChangedByLayout()

    Rectangle {
        objectName: "ViewBorder"
        anchors.fill: parent
        color: "white"
        border.color: "#8a8a8a"
        border.width: control.vm ? Number(control.vm.BorderThickness) : 1
        Image {
            objectName: "PreviewImage"
            anchors.fill: parent
            anchors.margins: parent.border.width
            source: control.vm ? control.vm.ItemSource : ""
            fillMode: Image.Stretch
            smooth: true
            mipmap: true
            cache: false
        }
    }
    onWidthChanged: sizeChangedByLayout()
    onHeightChanged: sizeChangedByLayout()
}
