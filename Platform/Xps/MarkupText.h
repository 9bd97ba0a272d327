#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Xps/XpsTypes.h"

namespace Platform::Xps::Markup {

// Shortest text that reads back to the same float, fixed notation ("0.5", "1025.4545").
std::string FormatFloat(float value);
void AppendFloat(std::string& out, float value);
// Parses one number of markup (invariant culture); nullopt when the text is
// not one finite number.
std::optional<float> ParseFloat(std::string_view text);
// Numbers separated by commas and/or blanks; nullopt on any bad item.
std::optional<std::vector<float>> ParseFloatList(std::string_view text);
// How many numbers such a list holds (nullopt when one is not a number), for
// checking a list without keeping it.
std::optional<std::size_t> CountFloatList(std::string_view text);
std::string FormatFloatList(const std::vector<float>& values, char separator = ',');

std::optional<Matrix> ParseMatrix(std::string_view text);
std::string FormatMatrix(const Matrix& matrix);

// "#RGB", "#RRGGBB", "#AARRGGBB", "sc#…"; a ContextColor needs its profile
// and is parsed by the reader.
std::optional<Color> ParseSimpleColor(std::string_view text);
// The colour in markup; a context colour's profile reference is given by the caller.
std::string FormatColor(const Color& color, const std::string& profileReference = {});

std::string_view Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
// "{StaticResource key}" → key.
std::optional<std::string> StaticResourceKey(std::string_view text);
void AppendEscaped(std::string& out, std::string_view text);

}  // namespace Platform::Xps::Markup
