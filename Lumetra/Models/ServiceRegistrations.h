#pragma once

// What the user interface's container holds: the feature models (singletons, with
// the keyword table through which the constraint checker and the print-profile
// store find a keyword's model) and the constraint checker. Qt-free.

#include <functional>

namespace Lumetra::Base {
class IScheduler;
}

namespace Lumetra::Models {

class ServiceCollection;

// Every registration, in the container's order.
void ConfigureServices(ServiceCollection& services);
// The feature models and their keyword rows.
void AddModelInsToService(ServiceCollection& services);
// The option view models (singletons).
void AddViewModelInsToService(ServiceCollection& services);

// The registrations of a settings session: every registration, and the
// scheduler of the window's thread (which the caller keeps alive as long as the
// container), on which the models wait for the ticket's validation.
std::function<void(ServiceCollection&)> SettingsSessionServices(Base::IScheduler& scheduler);

} // namespace Lumetra::Models
