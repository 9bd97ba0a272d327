#pragma once

// The plumbing every object of the library shares: the reference count, the
// count of live objects of the module, QueryInterface for the object's
// interfaces, and the guard that turns an exception into the HRESULT an
// operation returns (keeping its message as the thread's error text).

#include <atomic>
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

// An object of the library: counted in the module's live objects while it
// exists.
template <class Interface, class... Bases>
class RuntimeObject : public Implements<Interface, Bases...>, private ModuleObject
{
  protected:
    ~RuntimeObject() override = default;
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
