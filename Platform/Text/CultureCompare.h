#pragma once

#include <string_view>

namespace Platform::Text {

// The culture-aware order lists are shown in (the root collation: letters
// before their case variants are told apart, punctuation weighs less than
// letters): negative, 0 or positive like strcmp. Ill-formed UTF-8 compares
// by its bytes' replacement characters.
int CompareCulture(std::string_view a, std::string_view b);

} // namespace Platform::Text
