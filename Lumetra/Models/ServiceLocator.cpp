/*
 * Creates singletons on demand, hands out transient objects and maps keywords to models, all from
 * the registrations a provider was built with. A finished singleton is published through an atomic
 * pointer in its slot, so later calls take no lock; the process-wide provider is published the
 * same way. Teardown destroys singletons in the reverse of the order in which their creation
 * finished, so one created inside another's factory outlives it.
 */
#include "Lumetra/Models/ServiceLocator.h"

#include <atomic>
#include <stdexcept>

namespace Lumetra::Models {

struct ServiceProvider::Slot
{
    std::mutex Mutex;
    std::atomic<void*> Object{nullptr};
};

ServiceProvider::ServiceProvider(ServiceCollection services) : m_services(std::move(services))
{
    // The set of slots is fixed here, so Singleton can search the map without a lock.
    for (const auto& [type, registration] : m_services.m_registrations) {
        if (registration.IsSingleton) {
            m_slots.emplace(type, std::make_unique<Slot>());
        }
    }
}

ServiceProvider::~ServiceProvider()
{
    while (!m_creationOrder.empty()) {
        m_creationOrder.pop_back();
    }
}

void* ServiceProvider::Singleton(const std::type_info& type)
{
    const auto found = m_slots.find(std::type_index(type));
    if (found == m_slots.end()) {
        return nullptr;
    }
    Slot& slot = *found->second;
    if (void* object = slot.Object.load(std::memory_order_acquire)) {
        return object;
    }
    // One lock per singleton, so that a singleton's factory may resolve others.
    std::lock_guard lock(slot.Mutex);
    // Another thread may have created the object while this one waited for the lock.
    if (void* object = slot.Object.load(std::memory_order_acquire)) {
        return object;
    }
    const auto& registration = m_services.m_registrations.at(std::type_index(type));
    // A factory must not resolve its own type, even through another factory, since that would lock
    // this slot's non-recursive mutex again.
    void* object = registration.Create(*this);
    {
        std::lock_guard creationLock(m_creationMutex);
        m_creationOrder.emplace_back(object, registration.Destroy);
    }
    slot.Object.store(object, std::memory_order_release);
    return object;
}

void* ServiceProvider::Transient(const std::type_info& type)
{
    const auto found = m_services.m_registrations.find(std::type_index(type));
    if (found == m_services.m_registrations.end() || found->second.IsSingleton) {
        return nullptr;
    }
    // The object is not recorded here; CreateService wraps the pointer in a unique_ptr for the
    // caller.
    return found->second.Create(*this);
}

Base::Model::IModel* ServiceProvider::GetControlInterfaceService(const std::string& keyword)
{
    std::shared_ptr<const Platform::Text::OrderedMap<std::string, Base::Model::IModel*>> map;
    {
        std::lock_guard lock(m_keywordMutex);
        map = m_featureInsDic;
    }
    if (!map) {
        // Built outside the lock: two threads may both build a complete map of the
        // same singletons; the one stored last stays.
        auto built = std::make_shared<Platform::Text::OrderedMap<std::string, Base::Model::IModel*>>();
        for (const auto& row : m_services.m_keywords) {
            built->insert({row.Keyword, row.Resolve(*this)});
        }
        std::lock_guard lock(m_keywordMutex);
        m_featureInsDic = built;
        map = built;
    }
    const auto found = map->find(keyword);
    return found == map->end() ? nullptr : found->second;
}

std::vector<std::string> ServiceProvider::GetControlInterfaceKeywords() const
{
    std::vector<std::string> keywords;
    keywords.reserve(m_services.m_keywords.size());
    for (const auto& row : m_services.m_keywords) {
        keywords.push_back(row.Keyword);
    }
    return keywords;
}

namespace {

std::mutex g_instanceMutex;
std::unique_ptr<ServiceProvider> g_provider;
std::atomic<ServiceProvider*> g_providerPtr{nullptr};
ServiceLocator::Configure g_configure;

} // namespace

ServiceProvider& ServiceLocator::Instance()
{
    if (ServiceProvider* provider = g_providerPtr.load(std::memory_order_acquire)) {
        return *provider;
    }
    std::lock_guard lock(g_instanceMutex);
    if (!g_provider) {
        ServiceCollection services;
        if (g_configure) {
            // Runs with g_instanceMutex held, so the callback must not call Instance().
            g_configure(services);
        }
        g_provider = std::make_unique<ServiceProvider>(std::move(services));
        g_providerPtr.store(g_provider.get(), std::memory_order_release);
    }
    return *g_provider;
}

void ServiceLocator::SetConfigureServices(Configure configure)
{
    // Takes effect at the next build; a container already built keeps its registrations until
    // Reset().
    std::lock_guard lock(g_instanceMutex);
    g_configure = std::move(configure);
}

namespace {
std::atomic<std::uint64_t> g_generation{0};
}

std::uint64_t ServiceLocator::Generation()
{
    return g_generation.load(std::memory_order_acquire);
}

void ServiceLocator::Reset()
{
    std::lock_guard lock(g_instanceMutex);
    g_generation.fetch_add(1, std::memory_order_acq_rel);
    // Cleared before the provider is destroyed, so that a new Instance() call waits for the lock
    // instead of returning the old one. Pointers to singletons taken earlier dangle afterwards.
    g_providerPtr.store(nullptr, std::memory_order_release);
    g_provider.reset();
}

} // namespace Lumetra::Models
