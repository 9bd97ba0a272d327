/*
 * Turns a warning kind and a caller's text into the finished strings, button styles and image flag
 * of one confirmation dialog. A constant table holds string keys rather than texts, so the strings
 * are looked up in the string tables each time a dialog is composed. Composing finds the row by
 * kind, loads its title, puts the caller's text into the title or the message where the row asks
 * for it, and fills the buttons. Nothing here changes after compile time, so the calls need no
 * set-up or order among themselves.
 */
#include "Lumetra/Models/UserDefinedWarningTable.h"

#include "Lumetra/Base/Strings.h"

namespace Lumetra::Models {

namespace {

constexpr std::string_view kDialog = "WarningDialog";
// An empty Map is the marker that composing tests, so a row with this key shows the caller's text
// as its message and no string is loaded for it.
constexpr StringKey kTextArgument{};
// Same empty value as the key above, but in the primary button column it means that the button is
// left out.
constexpr StringKey kNoButton{};
constexpr StringKey kSave{"Settings", "Save"};
constexpr StringKey kCancel{"Settings", "Cancel"};
constexpr StringKey kOk{"Settings", "Ok"};
constexpr StringKey kDelete{"Settings", "Delete"};
constexpr StringKey kDiscard{kDialog, "Discard"};
constexpr StringKey kGoBack{kDialog, "GoBack"};
constexpr StringKey kCancelMessage{kDialog, "CancelMessage"};
constexpr StringKey kCancelErrorMessage{kDialog, "CancelErrorMessage"};
constexpr StringKey kDeleteMessage{kDialog, "DeleteMessage"};
constexpr std::string_view kAccent = CustomAccentButtonStyle;
constexpr std::string_view kDestructive = CustomDeleteButtonStyle;

// Kind, title, title takes the text, main text, primary button and style, close
// button, alert image.
constexpr UserDefinedWarningRow kRows[] = {
    {UserDefinedSizeCancelNotWarning, "CancelTitle", false, kCancelMessage, kSave, kAccent, kCancel, true},
    {UserDefinedColorCancelNotWarning, "CancelTitle", false, kCancelMessage, kSave, kAccent, kCancel, true},
    {WatermarkCancelNotWarning, "CancelTitle", false, kCancelMessage, kSave, kAccent, kCancel, true},
    {UserDefinedSizeCancelExistWarning, "CancelErrorTitle", false, kCancelErrorMessage, kDiscard, kDestructive,
     kGoBack, true},
    {UserDefinedColorCancelExistWarning, "CancelErrorTitle", false, kCancelErrorMessage, kDiscard, kDestructive,
     kGoBack, true},
    {WatermarkCancelExistWarning, "CancelErrorTitle", false, kCancelErrorMessage, kDiscard, kDestructive, kGoBack,
     true},
    {UserDefinedSizeAdd, "AddTitle", false, {kDialog, "AddMessageUserDefinedSize"}, kNoButton, {}, kOk, true},
    {UserDefinedColorAdd, "AddTitle", false, {kDialog, "AddMessageUserDefinedColor"}, kNoButton, {}, kOk, true},
    {UserDefinedProfileAdd, "AddTitle", false, {kDialog, "AddMessageProfile"}, kNoButton, {}, kOk, true},
    {WatermarkAdd, "AddTitle", false, {kDialog, "AddMessageWatermark"}, kNoButton, {}, kOk, true},
    {UserDefinedSizeDelete, "DeleteTitle", true, kDeleteMessage, kDelete, kDestructive, kCancel, true},
    {UserDefinedColorDelete, "DeleteTitle", true, kDeleteMessage, kDelete, kDestructive, kCancel, true},
    {UserDefinedProfileDelete, "DeleteTitle", true, kDeleteMessage, kDelete, kDestructive, kCancel, true},
    {WatermarkDelete, "DeleteTitle", true, kDeleteMessage, kDelete, kDestructive, kCancel, true},
    {ImportError, "ImportErrorTitle", false, kTextArgument, kNoButton, {}, kOk, true},
    {ImportSucceed, "ImportSucceedTitle", false, {kDialog, "ImportSucceed"}, kNoButton, {}, kOk, false},
    {ExportError, "ExportErrorTitle", false, {kDialog, "ExportError"}, kNoButton, {}, kOk, true},
    {ExportSucceed, "ExportSucceedTitle", false, kTextArgument, kNoButton, {}, kOk, false},
};

std::string Load(StringKey key)
{
    return Base::LoadString(key.Map, key.Key);
}

}  // namespace

// The span refers to the constant array itself, so it stays valid for the whole run and callers
// need not copy the rows.
std::span<const UserDefinedWarningRow> UserDefinedWarningRows()
{
    return kRows;
}

// Linear search by the Kind column, so a row's position does not affect the result. The pointer
// leads into the constant table and must not be freed.
const UserDefinedWarningRow* FindUserDefinedWarningRow(int kind)
{
    for (const auto& row : kRows) {
        if (row.Kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

// Searches only the original text, going on after each placeholder, so inserted text is not
// scanned again and the loop ends even if the value holds a placeholder. With "Delete %s?" and
// "A%s", the match is at 7, the search resumes at 9, and the result is "Delete A%s?".
std::string ReplacePlaceholder(std::string_view text, std::string_view value)
{
    constexpr std::string_view placeholder = "%s";
    std::string result;
    std::size_t from = 0;
    for (auto at = text.find(placeholder); at != std::string_view::npos; at = text.find(placeholder, from)) {
        result.append(text.substr(from, at - from));
        result.append(value);
        from = at + placeholder.size();
    }
    // Adds the tail after the last match, or the whole text when there was none. If the text ends
    // with a placeholder, from equals its size and substr gives an empty view.
    result.append(text.substr(from));
    return result;
}

std::optional<UserDefinedWarningTexts> ComposeUserDefinedWarning(int kind, const std::string& text)
{
    const UserDefinedWarningRow* row = FindUserDefinedWarningRow(kind);
    if (row == nullptr) {
        return std::nullopt;
    }
    UserDefinedWarningTexts texts;
    texts.Title = Base::LoadString(kDialog, row->TitleKey);
    if (row->TitleTakesText) {
        texts.Title = ReplacePlaceholder(texts.Title, text);
    }
    // The caller's text is taken as it is here, so a "%s" in it is shown literally.
    texts.MainText = row->MainText.empty() ? text : Load(row->MainText);
    // When skipped, button text and style both stay empty, which tells the dialog to show the
    // close button alone.
    if (!row->PrimaryButton.empty()) {
        texts.PrimaryButtonText = Load(row->PrimaryButton);
        texts.PrimaryButtonStyle = std::string(row->PrimaryButtonStyle);
    }
    // Loaded without an empty check, so each row must name a close button.
    texts.CloseButtonText = Load(row->CloseButton);
    texts.CloseButtonStyle = std::string(CustomStandardButtonStyle);
    texts.AlertImageIsVisible = row->AlertImageIsVisible;
    return texts;
}

}  // namespace Lumetra::Models
