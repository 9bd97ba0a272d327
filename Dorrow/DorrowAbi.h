#pragma once

// What crosses the boundary of libdorrow.so. The app loads the library with
// dlopen, finds its one exported function (DorrowGetActivationFactory) and
// makes Dorrow's classes by their class names through the factories it
// returns. Objects are reference counted and belong to whoever holds a
// reference; each is freed by the library that made it, on its last Release.
// No exception crosses the boundary: every operation returns an HRESULT
// (negative on failure), and results come back through out-arguments. Text is
// UTF-8, passed as NUL-terminated strings.
//
// Both sides compile this one header, so the interfaces' layouts agree.

#include <cstdint>
#include <utility>

namespace Dorrow {

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_BOUNDS = static_cast<HRESULT>(0x8000000B);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);

constexpr bool Failed(HRESULT result)
{
    return result < 0;
}

// The system error codes that operations reporting their outcome as a value
// (PrinterAccessor's OpenPrinter and GetErrorCode) give, numbered as the
// print spooler numbers them.
namespace SystemError {
inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_ACCESS_DENIED = 5;
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr int32_t ERROR_INVALID_DATA = 13;
inline constexpr int32_t ERROR_GEN_FAILURE = 31;
inline constexpr int32_t ERROR_INVALID_PRINTER_NAME = 1801;
} // namespace SystemError

// The base of every object of the library. QueryInterface asks for another
// interface of the object by its name (the interface's InterfaceName); it
// adds a reference to what it gives.
class IInspectable
{
  public:
    static constexpr const char* InterfaceName = "Dorrow.IInspectable";

    virtual HRESULT QueryInterface(const char* interfaceName, void** object) noexcept = 0;
    virtual uint32_t AddRef() noexcept = 0;
    virtual uint32_t Release() noexcept = 0;
    virtual const char* GetRuntimeClassName() const noexcept = 0;

  protected:
    ~IInspectable() = default;
};

// Makes instances of one class.
class IActivationFactory : public IInspectable
{
  public:
    static constexpr const char* InterfaceName = "Dorrow.IActivationFactory";

    // A new instance made with the class's default constructor.
    virtual HRESULT ActivateInstance(IInspectable** instance) noexcept = 0;

  protected:
    ~IActivationFactory() = default;
};

// A read-only list of texts handed out by the library.
class IStringVector : public IInspectable
{
  public:
    static constexpr const char* InterfaceName = "Dorrow.IStringVector";

    virtual uint32_t Size() const noexcept = 0;
    // The text at `index`, valid while the list lives; E_BOUNDS past the end.
    virtual HRESULT GetAt(uint32_t index, const char** value) const noexcept = 0;

  protected:
    ~IStringVector() = default;
};

// The forms (named paper sizes) the platform holds for a printer. Open a
// printer, list its forms (and ask the error code when the list is empty),
// close it. An accessor holds at most one printer open: opening another or
// destroying the accessor closes the one it holds.
class IPrinterAccessor : public IInspectable
{
  public:
    static constexpr const char* InterfaceName = "Dorrow.IPrinterAccessor";

    // *status: 0 when the printer is open, else the system error code of the
    // failure (ERROR_INVALID_PRINTER_NAME for a printer that is not known).
    virtual HRESULT OpenPrinter(const char* printerName, int32_t* status) noexcept = 0;
    // The names of the open printer's forms in their stored order; an empty
    // list when they cannot be read, with the reason in GetErrorCode.
    virtual HRESULT EnumPrinter(IStringVector** formNames) noexcept = 0;
    // Closes the open printer; does nothing when none is open.
    virtual HRESULT ClosePrinter() noexcept = 0;
    // The system error code of the last failed listing; 0 until one fails.
    virtual HRESULT GetErrorCode(int32_t* errorCode) noexcept = 0;

  protected:
    ~IPrinterAccessor() = default;
};

// The name and type of the one exported function. It gives the factory of
// the class named `className` (compared exactly, letter case included), or
// CLASS_E_CLASSNOTAVAILABLE with a null factory for a name the library does
// not make.
inline constexpr const char* GetActivationFactoryFunctionName = "DorrowGetActivationFactory";
using GetActivationFactoryFunction = HRESULT (*)(const char* className,
                                                 IActivationFactory** factory) noexcept;

// One reference to a library object, released when the Ref goes.
template <class T> class Ref
{
  public:
    Ref() = default;
    // Takes over a reference the caller holds.
    explicit Ref(T* adopted) noexcept : m_object(adopted) {}
    Ref(const Ref& other) noexcept : m_object(other.m_object)
    {
        if (m_object) {
            m_object->AddRef();
        }
    }
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Ref() { Reset(); }

    T* Get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    void Reset() noexcept
    {
        if (T* object = std::exchange(m_object, nullptr)) {
            object->Release();
        }
    }
    // For an out-argument: releases what the Ref holds and gives the slot.
    T** Put() noexcept
    {
        Reset();
        return &m_object;
    }
    // Gives up the reference without releasing it.
    T* Detach() noexcept { return std::exchange(m_object, nullptr); }

    // The object's interface U, through QueryInterface.
    template <class U> HRESULT As(Ref<U>& result) const noexcept
    {
        return m_object->QueryInterface(U::InterfaceName, reinterpret_cast<void**>(result.Put()));
    }

  private:
    T* m_object = nullptr;
};

} // namespace Dorrow

extern "C" __attribute__((visibility("default"))) Dorrow::HRESULT
DorrowGetActivationFactory(const char* className, Dorrow::IActivationFactory** factory) noexcept;
