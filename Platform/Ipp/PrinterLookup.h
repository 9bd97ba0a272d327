#pragma once

// Finding a printer by the queue name the user sees, as the companion-app pages
// ask for it.

#include <memory>
#include <string_view>

#include "Platform/Ipp/IppPrintDevice.h"

namespace Platform::Ipp {

// The printer known by that name: the printer whose data the hosts keep under
// the name (the URI recorded with its stored capabilities), else the CUPS
// destination of that name. Null when neither knows it. A recorded URI whose
// password was masked on recording cannot reach the printer and is passed over.
std::shared_ptr<IppPrintDevice> FindPrinterByName(std::string_view name);

} // namespace Platform::Ipp
