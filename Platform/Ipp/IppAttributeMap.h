#pragma once

// The insertion-ordered attribute map lives with the value type it holds.
#include "Platform/Ipp/IppAttributeValue.h"
