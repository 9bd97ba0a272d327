/*
 * Turns what happens in a page's controls into calls on that page's view model. Value events find
 * the keyword by the control's element name and pass it on with the new value; key events are
 * routed by the kind of control and carry its header, content or tag instead. For passwords and
 * number formats an answer comes back, and nullopt tells the caller to leave the box as it is. The
 * only state is the constant name table, and with a null view model the handlers do nothing beyond
 * the name lookup.
 */
#include "Lumetra/Base/BaseControlUtil.h"

#include <stdexcept>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Converter/Converters.h"
#include "Lumetra/ViewModels/BaseNumberBoxViewModel.h"
#include "Lumetra/ViewModels/BasePasswordBoxViewModel.h"

namespace Lumetra::Base {

using ViewModel::VirtualKey;

// The keys must equal the element names in the pages and the values the keywords the view models
// know, so renaming either side means changing the entry here too. The table is built on the first
// call and lives until the program ends, which keeps the returned references valid.
const Platform::Text::OrderedMap<std::string, std::string>& BaseControlUtil::KeyNameToFeatureName()
{
    static const Platform::Text::OrderedMap<std::string, std::string> table = {
        {"CopiesNumberBox", "JobCopiesAllDocuments"},
        {"ScalingScaleNumberBox", "PageScalingScale"},
        {"UserDefinedSizeWidthNumberBox", "PageMediaSizeMediaSizeWidth"},
        {"UserDefinedSizeHeightNumberBox", "PageMediaSizeMediaSizeHeight"},
        {"PINPrintPasswordBox", "JobPasscodeString"},
        {"WatermarkEditTilteTextBox", "PageWatermarkTitle"},
        {"WatermarkEditPostionXNumberBox", "PageWatermarkPostionX"},
        {"WatermarkEditPostionYNumberBox", "PageWatermarkPostionY"},
        {"WatermarkEditAngleNumberBox", "PageWatermarkAngle"},
        {"WatermarkEditTextTextBox", "PageWatermarkText"},
        {"WatermarkEditFontSizeNumberBox", "PageWatermarkFontSize"},
        {"WatermarkEditDarknessNumberBox", "PageWatermarkDarkness"},
        {"WatermarkEditImageFileTextBox", "PageWatermarkFileName"},
        {"WatermarkEditImageScalingNumberBox", "PageWatermarkScaling"},
        {"WatermarkEditImageLightnessNumberBox", "PageBmpLightness"},
        {"HeaderFooterDarknessNumberBox", "PageDarkness"},
        {"HeaderFooterCustomIDPrintTextBox", "PageIDPrintCustomName"},
        {"BookletDivideSheetsNumberBox", "JobBindBookletDivideSheets"},
        {"DuplexBookletOffsetNumberBox", "JobDuplexBookletOffset"},
        {"UserDefinedColorTitleTextBox", "PageUserDefinedColorTitle"},
        {"UserDefinedSizeTitleTextBox", "PageUserDefinedSizeTitle"},
        {"BrightnessNumberBox", "JobBrightness"},
        {"ContrastNumberBox", "JobContrast"},
        {"DocumentPositionAdjustmentXNumberBox", "PageDocumentPositionAdjustmentWidth"},
        {"DocumentPositionAdjustmentYNumberBox", "PageDocumentPositionAdjustmentHeight"},
    };
    return table;
}

// Throws instead of returning an empty keyword, so that a misspelt or unlisted control name shows
// up at its first event and is not passed on as a keyword.
const std::string& BaseControlUtil::FeatureNameOf(const std::string& controlName)
{
    const auto& table = KeyNameToFeatureName();
    const auto found = table.find(controlName);
    if (found == table.end()) {
        throw std::out_of_range("BaseControlUtil: the control \"" + controlName +
                                "\" is not in the control-name table");
    }
    return found->second;
}

// A return inside the switch leaves the event untouched for the control's own handling; only a
// case that ends in break reaches the line that marks it handled. Up on a number box is forwarded
// and consumed, for example, while Space on the same box stays with the box.
void BaseControlUtil::Control_keyDownEvent(const ControlRef& sender, KeyEvent& event,
                                           ViewModel::BaseSettingPageViewModel* pageViewModel)
{
    if (pageViewModel == nullptr) {
        return;
    }
    const auto key = static_cast<VirtualKey>(event.Key);
    const bool upDown = key == VirtualKey::Up || key == VirtualKey::Down;
    const bool space = key == VirtualKey::Space;
    switch (sender.Kind) {
    case ControlKind::ComboBox:
        if (!upDown) {
            return;
        }
        pageViewModel->NoticeComboBoxkeyDown(key, sender.HeaderOrContent);
        break;
    case ControlKind::NumberBox:
        if (!upDown) {
            return;
        }
        pageViewModel->NoticeNumberBoxkeyDown(key, sender.HeaderOrContent);
        break;
    case ControlKind::CheckBox:
        if (!space) {
            return;
        }
        pageViewModel->NoticeCheckBoxkeyDown(key, sender.HeaderOrContent);
        break;
    case ControlKind::RadioButton:
        if (!space) {
            return;
        }
        pageViewModel->NoticeRadioButtonkeyDown(key, sender.HeaderOrContent);
        break;
    case ControlKind::TextBox:
        // A text box is identified to the page by the option view model in its Tag, not by a
        // header, so without a Tag there is nothing to notify and the key is left to the box.
        if (!upDown || sender.Tag == nullptr) {
            return;
        }
        pageViewModel->NoticeTextBoxkeyDown(key, sender.Tag);
        break;
    // Password boxes and other controls keep all their keys.
    default:
        return;
    }
    event.Handled = true;
}

void BaseControlUtil::TextBoxTextChanging(const ControlRef& textBox, const std::string& text,
                                          ViewModel::BaseSettingPageViewModel* pageViewModel)
{
    // Looked up before the null test, so an unlisted control name throws even when the page has no
    // view model yet. The other handlers that take a control keep the same order.
    const std::string& keyword = FeatureNameOf(textBox.ObjectName);
    if (pageViewModel != nullptr) {
        pageViewModel->NoticeTextBoxTextChanging(keyword, text);
    }
}

void BaseControlUtil::TextBoxValueChanged(const ControlRef& textBox, const std::string& text,
                                          ViewModel::BaseSettingPageViewModel* pageViewModel)
{
    const std::string& keyword = FeatureNameOf(textBox.ObjectName);
    if (pageViewModel != nullptr) {
        // The text goes along twice: as the value, where the std::any holds a std::string, and as
        // the displayed text.
        pageViewModel->NoticeTextBoxTextChanged(keyword, std::any(text), text);
    }
}

void BaseControlUtil::NumberBoxValueChanged(const ControlRef& numberBox, double value, const std::string& text,
                                            ViewModel::BaseSettingPageViewModel* pageViewModel)
{
    const std::string& keyword = FeatureNameOf(numberBox.ObjectName);
    if (pageViewModel != nullptr) {
        // Here the std::any holds a double, so a receiver has to cast it to exactly that type; the
        // text is what the box shows for it.
        pageViewModel->NoticeNumberBoxValueChanged(keyword, std::any(value), text);
    }
}

bool BaseControlUtil::TextBoxBeforeValueChanging(const std::string& newText)
{
    // The check reports invalid text, while the caller wants to know whether the edit may go on,
    // hence the negation.
    return !ViewModel::BaseSettingPageViewModel::CheckInvalidTextBeforeValueChanging(newText);
}

std::optional<std::string> BaseControlUtil::PasswordBoxValueChanging(
    const ControlRef& passwordBox, const std::string& password, ViewModel::BaseSettingPageViewModel* pageViewModel)
{
    const std::string& keyword = FeatureNameOf(passwordBox.ObjectName);
    if (pageViewModel == nullptr) {
        return std::nullopt;
    }
    const auto boxes = pageViewModel->GetPasswordBoxViewModel(keyword);
    // Only the first view model found for the keyword counts. While it is hidden, the typed text
    // does not reach it and the box is not corrected.
    if (boxes.empty() || !boxes.front()->IsVisible()) {
        return std::nullopt;
    }
    const std::string accepted = boxes.front()->PasswordChanged(password);
    // Comparing first avoids writing back a text the box already shows. If "12345" were accepted
    // as "1234", the result would be "1234"; an accepted empty text is returned as an empty
    // string, which clears the box and is not the same as nullopt.
    if (accepted != password) {
        return accepted;
    }
    return std::nullopt;
}

// The opposite direction of PasswordBoxValueChanging: it takes the keyword itself, not a control
// name, so the name table is not consulted, and it does not ask whether the view model is visible.
std::optional<std::string> BaseControlUtil::PasswordBoxValueChangingFromViewModel(
    const std::string& featureName, const std::string& boxPassword, ViewModel::BaseSettingPageViewModel* pageViewModel)
{
    if (pageViewModel == nullptr) {
        return std::nullopt;
    }
    const auto boxes = pageViewModel->GetPasswordBoxViewModel(featureName);
    if (boxes.empty()) {
        return std::nullopt;
    }
    const std::string password = boxes.front()->Password().toStdString();
    // An equal text gives nullopt, so a change that began in the box itself does not cause it to
    // be written again.
    if (password != boxPassword) {
        return password;
    }
    return std::nullopt;
}

std::optional<NumberBoxFormat> BaseControlUtil::SetDecimalNumberFormatterFromViewModel(
    const std::string& featureName, ViewModel::BaseSettingPageViewModel* pageViewModel)
{
    if (pageViewModel == nullptr) {
        return std::nullopt;
    }
    const auto boxes = pageViewModel->GetDecimalNumberBoxViewModel(featureName);
    if (boxes.empty()) {
        return std::nullopt;
    }
    const auto& formatter = boxes.front()->GetDecimalFormmat();
    // The values are copied, so a later change of the view model's format reaches the box only
    // through another call.
    return NumberBoxFormat{formatter.IntegerDigits, formatter.FractionDigits, formatter.Increment};
}

void BaseControlUtil::UpdateInlineTextBlocks(const std::vector<std::string>& names,
                                             const std::function<IInlineTextBlock*(const std::string&)>& find)
{
    for (const std::string& name : names) {
        // Calling an empty std::function would throw, so without a finder each name counts as not
        // found and is skipped.
        IInlineTextBlock* block = find ? find(name) : nullptr;
        if (block == nullptr) {
            continue;
        }
        const auto tag = block->TagText();
        if (!tag) {
            continue;
        }
        // The tag's text is read as HTML, cut into runs and appended after what the block already
        // holds; a name listed twice gets its text twice.
        block->AppendStyledText(
            Converter::RunsToStyledText(Converter::HtmlToTextInlineConverter::Convert(*tag)));
    }
}

}  // namespace Lumetra::Base
