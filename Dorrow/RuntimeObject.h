#pragma once

// The plumbing every object of the library shares: the reference count, the
// count of live objects of the module, QueryInterface for the object's
// interfaces, and the guard that turns an exception into the HRESULT an
// operation returns (keeping its message as the thread's error text).

#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "Dorrow/DorrowAbi.h"
#include "Platform/Xps/XpsError.h"

namespace Dorrow {

// How many objects of the library exist now (DorrowCanUnloadNow reads it).
std::atomic<int64_t>& LiveObjectCount();

// The calling thread's error text: set when an operation fails with a
// message, read through DorrowGetErrorText.
void SetErrorText(const char* text) noexcept;
void ClearErrorText() noexcept;
const char* ErrorText() noexcept;

// Counts itself in the module's live objects while it exists.
class ModuleObject
{
  public:
    ModuleObject() noexcept { ++LiveObjectCount(); }
    ModuleObject(const ModuleObject&) noexcept { ++LiveObjectCount(); }
    ModuleObject& operator=(const ModuleObject&) = default;
    ~ModuleObject() { --LiveObjectCount(); }
};

// An object implementing `Interface` (which derives from IInspectable) and
// answering also for the base interfaces `Bases` it derives from. It starts
// with one reference, held by whoever made it.
template <class Interface, class... Bases> class RuntimeObject : public Interface, private ModuleObject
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
            *object = static_cast<IInspectable*>(static_cast<Interface*>(this));
        } else {
            ((*object == nullptr && std::strcmp(interfaceName, Bases::InterfaceName) == 0
                  ? void(*object = static_cast<Bases*>(this))
                  : void()),
             ...);
            if (*object == nullptr) {
                return E_NOINTERFACE;
            }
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

    // A new reference, unless the last one is already gone (the object is
    // being destroyed).
    bool TryAddRef() noexcept
    {
        uint32_t references = m_references.load();
        while (references != 0) {
            if (m_references.compare_exchange_weak(references, references + 1)) {
                return true;
            }
        }
        return false;
    }

  private:
    std::atomic<uint32_t> m_references{1};
};

// Runs an operation's work (which returns its HRESULT) so that no exception
// leaves the library: each kind of failure becomes its HRESULT, and its
// message the thread's error text.
template <class Work> HRESULT Guarded(Work&& work) noexcept
{
    try {
        ClearErrorText();
        return work();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const Platform::Xps::XpsError& failure) {
        SetErrorText(failure.what());
        return failure.Code() < 0 ? failure.Code() : E_FAIL;
    } catch (const std::out_of_range&) {
        SetErrorText("invalid vector subscript");
        return E_BOUNDS;
    } catch (const std::invalid_argument& failure) {
        SetErrorText(failure.what());
        return E_INVALIDARG;
    } catch (const std::exception& failure) {
        SetErrorText(failure.what());
        return E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace Dorrow
