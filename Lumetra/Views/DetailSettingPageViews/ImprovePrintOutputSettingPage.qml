import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumetra.Views

// Improvement of the print output: four radio buttons of one group, each shown
// only while the printer offers its option. Reached from the Other tab's menu.
Page {
    id: page
    objectName: "ImprovePrintOutputSettingPage"
    property var navigationParameter
    property QtObject vm
    readonly property QtObject improve: vm ? vm.ImprovePrintOutputViewModel : null
    readonly property bool groupShown: improve !== null && improve.IsVisible

    DetailSettingPageFrame {
        anchors.fill: parent
        vm: page.vm
        namePrefix: "ImprovePrintOutputSettingPage"

        OptionGroupRadioButton {
            objectName: "ImprovePrintOutputSettingUseDeviceSettingsRadioButton"
            groupVm: page.improve
            pageViewModel: page.vm
            enumKey: "ImprovePrintOutputType"
            member: "UseDeviceSettings"
            optionName: "Auto"
            text: page.improve ? page.improve.UseDeviceSettingsRadioButtonContent : ""
            visible: page.groupShown && page.improve.IsUseDeviceSettingsRadioButtonVisible
        }
        OptionGroupRadioButton {
            objectName: "ImprovePrintOutputSettingOffRadioButton"
            groupVm: page.improve
            pageViewModel: page.vm
            enumKey: "ImprovePrintOutputType"
            member: "Off"
            optionName: "Off"
            text: page.improve ? page.improve.OffRadioButtonContent : ""
            visible: page.groupShown && page.improve.IsOffRadioButtonVisible
        }
        OptionGroupRadioButton {
            objectName: "ImprovePrintOutputSettingReducePaperCurlRadioButton"
            groupVm: page.improve
            pageViewModel: page.vm
            enumKey: "ImprovePrintOutputType"
            member: "ReducePaperCurl"
            optionName: "ReducePaperCurl"
            text: page.improve ? page.improve.ReducePaperCurlRadioButtonContent : ""
            visible: page.groupShown && page.improve.IsReducePaperCurlRadioButtonVisible
        }
        OptionGroupRadioButton {
            objectName: "ImprovePrintOutputSettingImproveTonerFixingRadioButton"
            groupVm: page.improve
            pageViewModel: page.vm
            enumKey: "ImprovePrintOutputType"
            member: "ImproveTonerFixing"
            optionName: "ImproveTonerFixing"
            text: page.improve ? page.improve.ImproveTonerFixingRadioButtonContent : ""
            visible: page.groupShown && page.improve.IsImproveTonerFixingRadioButtonVisible
        }
    }
}
