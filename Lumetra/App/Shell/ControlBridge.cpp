#include "Lumetra/App/Shell/ControlBridge.h"

#include <QtQuick/QQuickItem>

#include <exception>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Base/UiLog.h"

namespace Lumetra::App {

namespace {

Base::ViewModel::BaseSettingPageViewModel* PageOf(QObject* viewModel)
{
    return qobject_cast<Base::ViewModel::BaseSettingPageViewModel*>(viewModel);
}

void LogFailure(std::string_view point, const std::exception& error)
{
    Base::LogUi(point,
                                                          std::string("exception:") + error.what());
}

}  // namespace

Base::ControlRef ControlBridge::Describe(QObject* control)
{
    Base::ControlRef ref;
    if (control == nullptr) {
        return ref;
    }
    ref.ObjectName = control->objectName().toStdString();
    if (control->inherits("QQuickComboBox")) {
        ref.Kind = Base::ControlKind::ComboBox;
        ref.HeaderOrContent = control->property("header").toString().toStdString();
    } else if (control->inherits("QQuickSpinBox")) {
        ref.Kind = Base::ControlKind::NumberBox;
        ref.HeaderOrContent = control->property("header").toString().toStdString();
    } else if (control->inherits("QQuickCheckBox")) {
        ref.Kind = Base::ControlKind::CheckBox;
        ref.HeaderOrContent = control->property("text").toString().toStdString();
    } else if (control->inherits("QQuickRadioButton")) {
        ref.Kind = Base::ControlKind::RadioButton;
        ref.HeaderOrContent = control->property("text").toString().toStdString();
    } else if (control->inherits("QQuickTextInput") || control->inherits("QQuickTextField")) {
        const bool password = control->property("echoMode").toInt() == 2;  // TextInput.Password
        ref.Kind = password ? Base::ControlKind::PasswordBox : Base::ControlKind::TextBox;
        QObject* tag = control->property("tag").value<QObject*>();
        ref.Tag = dynamic_cast<Base::ViewModel::IViewModel*>(tag);
    }
    return ref;
}

int ControlBridge::VirtualKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Up:
        return static_cast<int>(Base::ViewModel::VirtualKey::Up);
    case Qt::Key_Down:
        return static_cast<int>(Base::ViewModel::VirtualKey::Down);
    case Qt::Key_Space:
        return static_cast<int>(Base::ViewModel::VirtualKey::Space);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return static_cast<int>(Base::ViewModel::VirtualKey::Enter);
    default:
        return 0;
    }
}

bool ControlBridge::keyDown(QObject* control, int qtKey, QObject* pageViewModel)
{
    Base::KeyEvent event{VirtualKeyOf(qtKey), false};
    try {
        Base::BaseControlUtil::Control_keyDownEvent(Describe(control), event, PageOf(pageViewModel));
    } catch (const std::exception& error) {
        LogFailure("BaseControlUtil.Control_keyDownEvent", error);
    }
    if (event.Handled) {
        if (auto* item = qobject_cast<QQuickItem*>(control)) {
            item->forceActiveFocus(Qt::OtherFocusReason);
        }
    }
    return event.Handled;
}

void ControlBridge::textEdited(QObject* textBox, QObject* pageViewModel)
{
    try {
        Base::BaseControlUtil::TextBoxTextChanging(Describe(textBox), textBox->property("text").toString().toStdString(),
                                                   PageOf(pageViewModel));
    } catch (const std::exception& error) {
        LogFailure("BaseControlUtil.TextBoxTextChanging", error);
    }
}

void ControlBridge::focusLost(QObject* textBox, QObject* pageViewModel)
{
    try {
        Base::BaseControlUtil::TextBoxValueChanged(Describe(textBox), textBox->property("text").toString().toStdString(),
                                                   PageOf(pageViewModel));
    } catch (const std::exception& error) {
        LogFailure("BaseControlUtil.TextBoxValueChanged", error);
    }
}

bool ControlBridge::acceptsText(const QString& text) const
{
    return Base::BaseControlUtil::TextBoxBeforeValueChanging(text.toStdString());
}

}  // namespace Lumetra::App
