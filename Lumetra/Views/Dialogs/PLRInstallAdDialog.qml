import QtQuick
import QtQuick.Controls
import Lumetra.Views

// The companion-app promotion over the settings window: the promotion page in
// its dialog form, which closes the dialog after install or cancel.
CustomContentOnlyDialog {
    id: dialog
    objectName: "PLRInstallAdDialog"
    // The promotion page's logic, which owns the way back to this dialog.
    property QtObject pageLogic

    // The page's own size, or as much of the window as there is.
    width: Math.min(560, (parent ? parent.width : 560) - 2 * Theme.dialogMargin)
    height: Math.min(800, (parent ? parent.height : 800) - 2 * Theme.dialogMargin)

    PLRAdvertisementPage {
        id: page
        objectName: "PLRAdvertisementPage"
        anchors.fill: parent
        LayoutMirroring.enabled: dialog.rightToLeft
        LayoutMirroring.childrenInherit: true
        pageLogic: dialog.pageLogic
        background: null
    }

    // The page's layouts were arranged before they learnt that they are
    // mirrored, and arrange themselves again only when their size changes.
    onAboutToShow: {
        if (rightToLeft) {
            page.width += 1
            page.width -= 1
        }
    }
}
