#pragma once

// What the setting pages' view models share: the properties through which a
// page's markup reaches its option view models, the pick of those view models
// from the list the container hands over, and the page's subscriptions to their
// events. QtCore.

#include <QtCore/QObject>

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"

// One option view model the page exposes: the property `Name` through which the
// page's markup reaches the option view model of the class `Type` (namespace
// Lumetra::ViewModels), set once by the constructor without change notification.
// The page keeps it as the QObject it is; `Name()` gives it as `Type*` (nullptr
// when the page has none), so the page's header needs only the class's name.
#define LUMETRA_OPTION_HOLDER(Type, Name)                                                                    \
    Q_PROPERTY(QObject* Name READ Name##Object CONSTANT)                                                     \
  public:                                                                                                    \
    template <class T = ::Lumetra::ViewModels::Type> T* Name() const                                         \
    {                                                                                                        \
        return dynamic_cast<T*>(m_##Name);                                                                   \
    }                                                                                                        \
    QObject* Name##Object() const                                                                            \
    {                                                                                                        \
        return m_##Name;                                                                                     \
    }                                                                                                        \
    void Set##Name(QObject* value)                                                                           \
    {                                                                                                        \
        m_##Name = value;                                                                                    \
    }                                                                                                        \
                                                                                                             \
  private:                                                                                                   \
    QObject* m_##Name = nullptr;                                                                             \
                                                                                                             \
  public:

namespace Lumetra::ViewModels {

// The first view model of exactly the class T in the list; nullptr when the list
// holds none.
template <class T> T* FirstOfType(const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    for (Base::ViewModel::IViewModel* viewModel : viewModels) {
        if (viewModel != nullptr && typeid(*viewModel) == typeid(T)) {
            return dynamic_cast<T*>(viewModel);
        }
    }
    return nullptr;
}

// A page's handlers on the events of the option view models. The option view
// models outlive every page, so whatever the page has not removed when it leaves
// is removed when it is destroyed: a left page is never called again.
class EventSubscriptions
{
  public:
    EventSubscriptions() = default;
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;
    ~EventSubscriptions() { RemoveAll(); }

    // Adds the handler to an event of an option view model.
    template <class... Args, class Handler> void Add(Base::Event<Args...>& event, Handler handler)
    {
        const auto token = event.Add(std::move(handler));
        Base::Event<Args...>* source = &event;
        m_removals.push_back([source, token] { source->Remove(token); });
    }

    void RemoveAll()
    {
        auto removals = std::move(m_removals);
        m_removals.clear();
        for (auto& remove : removals) {
            remove();
        }
    }

    bool Empty() const { return m_removals.empty(); }

  private:
    std::vector<std::function<void()>> m_removals;
};

// The option view models of the list, nulls left out, in order: the page's
// ControlInterfaces.
std::vector<Base::ViewModel::IViewModel*>
PresentViewModels(const std::vector<Base::ViewModel::IViewModel*>& viewModels);

// The text of map and key, and the ink-jet or laser variant of it (ink-jet when
// the session's ticket has the standard feature "PageBorderless").
std::string PageText(std::string_view map, std::string_view key);
std::string PageTextForModelType(std::string_view map, std::string_view key);

// Replaces the breadcrumb shared by every page with the trail of a detail page
// below `parentTitle`.
void SetDetailPageBreadCrumb(const std::string& parentTitle, const std::string& ownTitle);

// The question Cancel asks on a page with unsaved changes (the settings
// window's dialog service). When the changes can be saved, it is asked with
// `saveKind`: the primary answer saves, any other discards. When they cannot,
// with `invalidKind`: the primary answer discards, any other stays on the page.
// Without a dialog service, or when the question cannot be shown (logged under
// `logPoint`), the page stays as it is.
Base::Task<> AskCancelQuestion(std::string logPoint, bool canSave, int saveKind, int invalidKind,
                               std::function<void()> save, std::function<void()> discard);

} // namespace Lumetra::ViewModels
