import QtQuick
import QtQuick.Controls

// The setting frame's page until the tab pages come: one control of each kind,
// each over its option view model on the page's view model (`vm`). A control whose
// feature the printer lacks is hidden by its view model.
Page {
    id: page
    objectName: "SettingControlsPage"
    property var navigationParameter
    property QtObject vm

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            padding: 12
            spacing: 10
            width: parent.width

            OptionComboBox { objectName: "OutputColorComboBox"; optionVm: page.vm.OutputColor; pageViewModel: page.vm; width: 300 }
            OptionCheckBox { objectName: "CollateCheckBox"; optionVm: page.vm.Collate; pageViewModel: page.vm }
            OptionRadioGroup { objectName: "Orientation"; optionVm: page.vm.Orientation; pageViewModel: page.vm }
            Label { text: page.vm.Copies.Header; font.bold: true; visible: copiesBox.visible }
            NumberTextBox { id: copiesBox; objectName: "CopiesNumberBox"; tag: page.vm.Copies; pageViewModel: page.vm; width: 160 }
            OptionSlider { objectName: "Brightness"; optionVm: page.vm.Brightness; pageViewModel: page.vm; width: 300 }
            OptionCheckBox { objectName: "PINPrintCheckBox"; optionVm: page.vm.PINPrint; pageViewModel: page.vm }
            Label { text: page.vm.PINPrintPass.Header; font.bold: true; visible: pinBox.visible }
            OptionPasswordBox { id: pinBox; objectName: "PINPrintPasswordBox"; optionVm: page.vm.PINPrintPass; pageViewModel: page.vm; width: 160 }
        }
    }
}
