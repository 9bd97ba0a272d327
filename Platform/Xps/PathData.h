#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Xps/XpsGeometry.h"

namespace Platform::Xps::Markup {

// Abbreviated geometry syntax ("F1 M 0,0 L 10,0 10,10 Z"): every command of
// XPS path markup (F, M, L, H, V, C, Q, S, A, Z, and the relative
// lower-case forms). Null when the text is malformed.
std::shared_ptr<Geometry> ParseAbbreviatedGeometry(std::string_view text);

// Figures into the abbreviated syntax (absolute coordinates); nullopt when a
// figure cannot be written so (an unfilled figure or an unstroked segment).
std::optional<std::string> FormatAbbreviatedFigures(const Geometry& geometry, bool withFillRule);

}  // namespace Platform::Xps::Markup
