#pragma once

// The view models raise the platform's multicast events.

#include "Platform/Events/Event.h"

namespace Lumetra::Base {

using Platform::Event;

}  // namespace Lumetra::Base
