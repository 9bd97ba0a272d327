#pragma once

// The plumbing every object of the library shares: the reference count,
// QueryInterface for the object's interface and its base, and the guard that
// turns an exception into the HRESULT an operation returns.

#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>

#include "Dorrow/DorrowAbi.h"

namespace Dorrow {

// An object implementing `Interface` (which derives from IInspectable). It
// starts with one reference, held by whoever made it.
template <class Interface> class RuntimeObject : public Interface
{
  public:
    RuntimeObject() = default;
    RuntimeObject(const RuntimeObject&) = delete;
    RuntimeObject& operator=(const RuntimeObject&) = delete;

    HRESULT QueryInterface(const char* interfaceName, void** object) noexcept override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (interfaceName == nullptr) {
            return E_NOINTERFACE;
        }
        if (std::strcmp(interfaceName, Interface::InterfaceName) == 0) {
            *object = static_cast<Interface*>(this);
        } else if (std::strcmp(interfaceName, IInspectable::InterfaceName) == 0) {
            *object = static_cast<IInspectable*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    uint32_t AddRef() noexcept override { return ++m_references; }

    uint32_t Release() noexcept override
    {
        const uint32_t left = --m_references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

  protected:
    virtual ~RuntimeObject() = default;

  private:
    std::atomic<uint32_t> m_references{1};
};

// Runs an operation's work (which returns its HRESULT) so that no exception
// leaves the library: each kind of failure becomes its HRESULT.
template <class Work> HRESULT Guarded(Work&& work) noexcept
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::out_of_range&) {
        return E_BOUNDS;
    } catch (const std::invalid_argument&) {
        return E_INVALIDARG;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace Dorrow
