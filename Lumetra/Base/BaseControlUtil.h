#pragma once

// The shared control handlers of the setting pages. A page's QML hands each
// control event here as a plain description of the control (ControlRef) and the
// key (KeyEvent); the result goes back to the control (the event consumed, the
// focus taken, a text refused). QtCore (it calls the page's view model).

#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/ControlRouting.h"
#include "Platform/Text/OrderedMap.h"

namespace Lumetra::Base::ViewModel {
class BaseSettingPageViewModel;
class IViewModel;
}  // namespace Lumetra::Base::ViewModel

namespace Lumetra::Base {

enum class ControlKind
{
    ComboBox,
    NumberBox,
    CheckBox,
    RadioButton,
    TextBox,
    PasswordBox,
    Other,
};

// The control that raised an event: its kind, its element name, its header (combo
// and number boxes) or content (check boxes, radio buttons), and for a text box
// the option view model in its Tag.
struct ControlRef
{
    ControlKind Kind = ControlKind::Other;
    std::string ObjectName;
    std::string HeaderOrContent;
    ViewModel::IViewModel* Tag = nullptr;
};

struct KeyEvent
{
    int Key = 0;  // virtual key number
    bool Handled = false;
};

class BaseControlUtil
{
public:
    BaseControlUtil() = delete;

    // Control name -> feature or parameter keyword of the value controls.
    static const Platform::Text::OrderedMap<std::string, std::string>& KeyNameToFeatureName();
    // The keyword of a control name; a name missing from the table is a fault of
    // the page and throws std::out_of_range naming it.
    static const std::string& FeatureNameOf(const std::string& controlName);

    // Routes a key to the page's view model. Handled keys are marked handled and
    // the caller gives the control the focus; other keys are left to the control.
    static void Control_keyDownEvent(const ControlRef& sender, KeyEvent& event,
                                     ViewModel::BaseSettingPageViewModel* pageViewModel);

    // Every edit of a value text box (TextBoxValueChanging is the same handler).
    static void TextBoxTextChanging(const ControlRef& textBox, const std::string& text,
                                    ViewModel::BaseSettingPageViewModel* pageViewModel);
    static void TextBoxValueChanging(const ControlRef& textBox, const std::string& text,
                                     ViewModel::BaseSettingPageViewModel* pageViewModel)
    {
        TextBoxTextChanging(textBox, text, pageViewModel);
    }
    // The box lost the focus.
    static void TextBoxValueChanged(const ControlRef& textBox, const std::string& text,
                                    ViewModel::BaseSettingPageViewModel* pageViewModel);
    static void NumberBoxValueChanged(const ControlRef& numberBox, double value, const std::string& text,
                                      ViewModel::BaseSettingPageViewModel* pageViewModel);
    // False (the edit is cancelled) when the new text holds a control character.
    static bool TextBoxBeforeValueChanging(const std::string& newText);
};

}  // namespace Lumetra::Base
