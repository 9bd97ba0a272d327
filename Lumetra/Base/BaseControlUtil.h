#pragma once

// The shared control handlers of the setting pages. A page's QML hands each
// control event here as a plain description of the control (ControlRef) and the
// key (KeyEvent); the result goes back to the control (the event consumed, the
// focus taken, a text refused). QtCore (it calls the page's view model).

#include <functional>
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

// A text block of a page as UpdateInlineTextBlocks fills it: its tag (when the
// tag is a text) and its styled text, to which runs are appended.
class IInlineTextBlock
{
public:
    virtual ~IInlineTextBlock() = default;
    virtual std::optional<std::string> TagText() const = 0;
    virtual void AppendStyledText(const std::string& styledText) = 0;
};

// The number format a length number box takes from its view model.
struct NumberBoxFormat
{
    int IntegerDigits = 1;
    int FractionDigits = 1;
    double Increment = 0.1;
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

    // The PIN typed into a password box goes to the page's PIN view model (when it
    // is shown); gives the text the box must show instead when the view model
    // changed it while accepting it. The caller then gives the box the focus.
    static std::optional<std::string> PasswordBoxValueChanging(const ControlRef& passwordBox,
                                                               const std::string& password,
                                                               ViewModel::BaseSettingPageViewModel* pageViewModel);
    // The PIN view model of the keyword changed its PIN: gives the text the box
    // must show when it differs from the box's.
    static std::optional<std::string> PasswordBoxValueChangingFromViewModel(
        const std::string& featureName, const std::string& boxPassword,
        ViewModel::BaseSettingPageViewModel* pageViewModel);
    // The number format of the length number box of the keyword, when there is one.
    static std::optional<NumberBoxFormat> SetDecimalNumberFormatterFromViewModel(
        const std::string& featureName, ViewModel::BaseSettingPageViewModel* pageViewModel);
    static std::optional<NumberBoxFormat> SetDecimalNumberFormater(const std::string& featureName,
                                                                   ViewModel::BaseSettingPageViewModel* pageViewModel)
    {
        return SetDecimalNumberFormatterFromViewModel(featureName, pageViewModel);
    }
    // For each name in order, the text block of that name (found by `find`; none
    // skips it) whose tag is a text gets the styled runs of that text appended.
    static void UpdateInlineTextBlocks(const std::vector<std::string>& names,
                                       const std::function<IInlineTextBlock*(const std::string&)>& find);
};

}  // namespace Lumetra::Base
