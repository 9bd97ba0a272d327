#pragma once

#include <cstdint>

// The composition root of the user interface: singletons created once on first
// resolution and owned for the life of the process, transient services created
// anew on each request and handed to the caller, and the index from print-schema
// keywords to feature models. Qt-free.
//
// Ownership: a singleton belongs to the container (callers get a pointer); a
// transient object (a page's view model) belongs to whoever asked for it, for
// exactly the life of its page.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "Platform/Text/OrderedMap.h"

namespace Lumetra::Base::Model {
class IModel;
}

namespace Lumetra::Models {

class ServiceProvider;

// The registrations a container is built from.
class ServiceCollection
{
  public:
    template <class T> void AddSingleton(std::function<std::unique_ptr<T>(ServiceProvider&)> factory)
    {
        Add(typeid(T), true, Wrap<T>(std::move(factory)), &Destroy<T>);
    }
    template <class T> void AddSingleton()
    {
        AddSingleton<T>([](ServiceProvider&) { return std::make_unique<T>(); });
    }
    // An object the caller owns and keeps alive as long as the container, resolved
    // as the singleton T (a service of the running program, such as its scheduler).
    template <class T> void AddSingletonInstance(T& instance)
    {
        Add(typeid(T), true, [object = &instance](ServiceProvider&) -> void* { return object; },
            [](void*) {});
    }
    template <class T> void AddTransient(std::function<std::unique_ptr<T>(ServiceProvider&)> factory)
    {
        Add(typeid(T), false, Wrap<T>(std::move(factory)), &Destroy<T>);
    }
    template <class T> void AddTransient()
    {
        AddTransient<T>([](ServiceProvider&) { return std::make_unique<T>(); });
    }
    // One row of the keyword table: the keyword's feature model is the singleton T.
    template <class T> void AddKeyword(std::string keyword);

  private:
    friend class ServiceProvider;
    using Factory = std::function<void*(ServiceProvider&)>;
    struct Registration
    {
        bool IsSingleton;
        Factory Create;
        void (*Destroy)(void*);
    };
    template <class T> static Factory Wrap(std::function<std::unique_ptr<T>(ServiceProvider&)> factory)
    {
        return [factory = std::move(factory)](ServiceProvider& provider) -> void* {
            return factory(provider).release();
        };
    }
    template <class T> static void Destroy(void* object) { delete static_cast<T*>(object); }
    struct KeywordRow
    {
        std::string Keyword;
        std::function<Base::Model::IModel*(ServiceProvider&)> Resolve;
    };
    void Add(const std::type_info& type, bool singleton, Factory factory, void (*destroy)(void*))
    {
        m_registrations.insert_or_assign(std::type_index(type),
                                         Registration{singleton, std::move(factory), destroy});
    }

    std::map<std::type_index, Registration> m_registrations;
    std::vector<KeywordRow> m_keywords;
};

// A built container.
class ServiceProvider
{
  public:
    explicit ServiceProvider(ServiceCollection services);
    ~ServiceProvider();

    // The singleton of T, created on first use (exactly once, also when two threads
    // ask at the same moment); nullptr when T is not registered as a singleton. A
    // factory that throws leaves the singleton uncreated, so the next use tries again.
    template <class T> T* GetService() { return static_cast<T*>(Singleton(typeid(T))); }

    // A new object of the transient T; nullptr when T is not registered as transient.
    template <class T> std::unique_ptr<T> CreateService()
    {
        return std::unique_ptr<T>(static_cast<T*>(Transient(typeid(T))));
    }

    // The feature model of the keyword (exact, case-sensitive), or nullptr.
    Base::Model::IModel* GetControlInterfaceService(const std::string& keyword);
    // The keywords of the keyword table, in its order.
    std::vector<std::string> GetControlInterfaceKeywords() const;

  private:
    struct Slot;
    void* Singleton(const std::type_info& type);
    void* Transient(const std::type_info& type);

    ServiceCollection m_services;
    std::map<std::type_index, std::unique_ptr<Slot>> m_slots;
    std::mutex m_keywordMutex;
    std::shared_ptr<const Platform::Text::OrderedMap<std::string, Base::Model::IModel*>> m_featureInsDic;
    std::vector<std::shared_ptr<void>> m_creationOrder; // singletons, destroyed in reverse order
    std::mutex m_creationMutex;
};

template <class T> void ServiceCollection::AddKeyword(std::string keyword)
{
    m_keywords.push_back(
        KeywordRow{std::move(keyword), [](ServiceProvider& provider) -> Base::Model::IModel* {
                       return provider.GetService<T>();
                   }});
}

// The process's container, built once from the registrations on first use.
class ServiceLocator
{
  public:
    using Configure = std::function<void(ServiceCollection&)>;

    // The container; the first use builds it under a lock. A build that throws
    // leaves it unbuilt and the next use builds again.
    static ServiceProvider& Instance();

    static Base::Model::IModel* GetControlInterfaceService(const std::string& keyword)
    {
        return Instance().GetControlInterfaceService(keyword);
    }

    // The registrations of the running program (set once by the program entry, or
    // by a test). Reset() drops the container and every singleton, for tests.
    static void SetConfigureServices(Configure configure);
    static void Reset();
    // Counts the Reset() calls: work that holds singletons across event-loop
    // turns stops when the count it started under has changed.
    static std::uint64_t Generation();
};

} // namespace Lumetra::Models
