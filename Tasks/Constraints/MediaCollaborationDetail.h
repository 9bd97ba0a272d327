#pragma once

#include <string_view>

namespace Tasks::MediaCollaborationDetail {

// The PDC media-type name (without prefix) is one of the six hagaki
// (Japanese postcard) types.
bool IsHagakiMediaType(std::string_view bareName);

} // namespace Tasks::MediaCollaborationDetail
