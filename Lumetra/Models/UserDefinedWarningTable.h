#pragma once

// The confirmation dialog's texts and buttons per UserDefinedWarningKind: one
// constant row per kind, read through the app's string tables. Qt-free.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Lumetra/Base/UserDefinedWarningKind.h"

namespace Lumetra::Models {

// A text of the string tables.
struct StringKey
{
    std::string_view Map;
    std::string_view Key;

    bool empty() const { return Map.empty(); }
};

inline constexpr std::string_view CustomAccentButtonStyle = "CustomAccentButtonStyle";
inline constexpr std::string_view CustomDeleteButtonStyle = "CustomDeleteButtonStyle";
inline constexpr std::string_view CustomStandardButtonStyle = "CustomStandardButtonStyle";

struct UserDefinedWarningRow
{
    UserDefinedWarningKind Kind;
    std::string_view TitleKey;   // in map "WarningDialog"
    bool TitleTakesText;         // every "%s" of the title is the caller's text
    StringKey MainText;          // empty: the caller's text, unchanged
    StringKey PrimaryButton;     // empty: no primary button
    std::string_view PrimaryButtonStyle;
    StringKey CloseButton;
    bool AlertImageIsVisible;
};

// The texts of one showing, the caller's text put in.
struct UserDefinedWarningTexts
{
    std::string Title;
    std::string MainText;
    std::string PrimaryButtonText;  // empty: the dialog has the close button only
    std::string PrimaryButtonStyle;
    std::string CloseButtonText;
    std::string CloseButtonStyle;
    bool AlertImageIsVisible = true;
};

// The 18 rows, in the order of the kinds.
std::span<const UserDefinedWarningRow> UserDefinedWarningRows();
// The row of the kind; nullptr for a value outside the kinds.
const UserDefinedWarningRow* FindUserDefinedWarningRow(int kind);
// The texts of the kind with the caller's text; nothing for a value outside
// the kinds.
std::optional<UserDefinedWarningTexts> ComposeUserDefinedWarning(int kind, const std::string& text);
// Every "%s" of the text replaced by the value; a "%s" inside the value stays.
std::string ReplacePlaceholder(std::string_view text, std::string_view value);

}  // namespace Lumetra::Models
