#pragma once

#include <functional>
#include <string_view>

namespace Platform {

// Where the platform layer reports what it skips or repairs (an attribute of an
// unexpected kind, a ticket it had to fix). The app installs its own logger as
// the sink; until then records go to standard error.
using PlatformLogSink = std::function<void(std::string_view function, std::string_view reason)>;

void SetPlatformLogSink(PlatformLogSink sink);
void PlatformLog(std::string_view function, std::string_view reason);

}  // namespace Platform
