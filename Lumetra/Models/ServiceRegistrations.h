#pragma once

// What the user interface's container holds: the feature models (singletons, with
// the keyword table through which the constraint checker and the print-profile
// store find a keyword's model), the option view models (singletons, with the
// rank in which the settings window initialises them), the page view models
// (new on each request, each with its option view models) and the constraint
// checker. Qt-free.

#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace Lumetra::Base {
class IScheduler;
}
namespace Lumetra::Base::ViewModel {
class IViewModel;
}

namespace Lumetra::Models {

class ServiceCollection;
class ServiceProvider;

// One option view model of the settings window: its class, its initialisation
// rank, its registration and its lookup. A class that a later page brings has
// neither yet: it is left out of the container and of the window's map.
struct OptionViewModelRow
{
    const char* Name;
    int Rank;
    void (*Add)(ServiceCollection& services);
    Base::ViewModel::IViewModel* (*Resolve)(ServiceProvider& provider);
};

// Every registration, in the container's order.
void ConfigureServices(ServiceCollection& services);
// The feature models and their keyword rows.
void AddModelInsToService(ServiceCollection& services);
// The option view models (singletons).
void AddViewModelInsToService(ServiceCollection& services);

// The view models of the settings window, the print-profile tab and the
// app-information tab (new on each request).
void InitializeAllViewModels(ServiceCollection& services);
// The tab pages' view models (new on each request).
void AddSettingPageViewModelInsToService(ServiceCollection& services);
// The detail pages' view models (new on each request), then the constraint
// checker and the print-profile store (singletons).
void AddDetailSettingPageViewModelInsToService(ServiceCollection& services);

// Every option view model in the order of the settings window's map.
std::span<const OptionViewModelRow> OptionViewModelRows();
// A new map, in that order, from each registered option view model (the
// container's singleton) to its rank.
std::vector<std::pair<Base::ViewModel::IViewModel*, int>> GetAllViewModelsList(ServiceProvider& provider);

// The registrations of a settings session: every registration, and the
// scheduler of the window's thread (which the caller keeps alive as long as the
// container), on which the models wait for the ticket's validation.
std::function<void(ServiceCollection&)> SettingsSessionServices(Base::IScheduler& scheduler);

} // namespace Lumetra::Models
