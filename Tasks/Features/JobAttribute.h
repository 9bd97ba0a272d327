#pragma once

#include "Platform/Ipp/IppAttributeValue.h"

#include <string>
#include <utility>

namespace Tasks {

// One IPP job attribute that a feature builds from a print ticket: its name and
// value. A feature that has nothing to send returns none instead.
using JobAttribute = std::pair<std::string, Platform::Ipp::IppAttributeValue>;

} // namespace Tasks
