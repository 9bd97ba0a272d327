#pragma once

#include <functional>
#include <string_view>

namespace Platform {

// Where the platform layer reports what it skips or repairs (an attribute of an
// unexpected kind, a ticket it had to fix). Records go to the sink installed in
// this copy of the layer; without one, to the process's log hook when the
// executable defines one (below); else to standard error.
using PlatformLogSink = std::function<void(std::string_view function, std::string_view reason)>;

void SetPlatformLogSink(PlatformLogSink sink);
void PlatformLog(std::string_view function, std::string_view reason);

}  // namespace Platform

// The process's log hook: an executable that defines and exports this function
// receives the records of every copy of the platform layer in the process (the
// libraries it loads with dlopen each hold a copy of their own, which a sink set
// in the executable does not reach). Declared weak: where no one defines it,
// its address is null.
extern "C" void LumetraProcessLog(const char* function, const char* reason) __attribute__((weak));
