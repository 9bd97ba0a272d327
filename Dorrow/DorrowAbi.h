#pragma once

// What crosses the boundary of libdorrow.so. The app loads the library with
// dlopen, finds its factory function (DorrowGetActivationFactory) and makes
// Dorrow's classes by their class names through the factories it returns;
// two more exported functions tell whether objects of the library live and
// the message of the last failure. Objects are reference counted and belong
// to whoever holds a reference; each is freed by the side that made it, on
// its last Release (the app makes the job's content and event handlers).
// No exception crosses the boundary: every operation returns an HRESULT
// (negative on failure), and results come back through out-arguments. Text is
// UTF-8, passed as NUL-terminated strings.
//
// Both sides compile this one header, so the interfaces' layouts agree.

#include <atomic>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Tembrel {
struct XpsEditOption;
}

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
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
inline constexpr HRESULT E_ILLEGAL_METHOD_CALL = static_cast<HRESULT>(0x8000000E);
// What a handler answers when the party behind it is gone; the event then
// drops the handler.
inline constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108);
inline constexpr HRESULT RPC_S_SERVER_UNAVAILABLE = static_cast<HRESULT>(0x800706BA);
inline constexpr HRESULT JSCRIPT_E_CANTEXECUTE = static_cast<HRESULT>(0x89020001);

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

// Bytes handed across the boundary (a print ticket, a rendered page).
class IBuffer : public IInspectable
{
  public:
    static constexpr const char* InterfaceName = "Dorrow.IBuffer";

    virtual const uint8_t* Data() const noexcept = 0;
    virtual uint32_t Length() const noexcept = 0;

  protected:
    ~IBuffer() = default;
};

// The reading end of a stream the library writes, possibly on another thread
// at the same time.
class IInputStream : public IInspectable
{
  public:
    static constexpr const char* InterfaceName = "Dorrow.IInputStream";

    // Blocks until `count` bytes are there or the writer has ended, then
    // copies at most `count` bytes. *read is 0 once everything was read: S_OK
    // when the writer ended normally, else the writer's failure (so a reader
    // can tell a complete stream from a cut one). Never blocks after the
    // writer has ended or gone.
    virtual HRESULT Read(uint8_t* buffer, uint32_t count, uint32_t* read) noexcept = 0;
    // Declares the end from the reading side: a reader waiting in Read wakes.
    virtual HRESULT Close() noexcept = 0;

  protected:
    ~IInputStream() = default;
};

// One page of a parsed file or of a job. Wrappers over one page share it: an
// edit through one is seen by all.
class IXpsPageWrapper : public IInspectable
{
  public:
    static constexpr const char* InterfaceName = "Dorrow.IXpsPageWrapper";

    // A new wrapper over an independent copy of the page.
    virtual HRESULT Clone(IXpsPageWrapper** clone) noexcept = 0;
    // The page drawn at `dstResolution` dots per inch on a transparent
    // background, as a TIFF picture: one frame of 32bpp premultiplied BGRA
    // (stored as RGB with associated alpha) when isOutputColor, else of 8bpp
    // grey; sRGB, without a resolution.
    virtual HRESULT RenderPageToBMP(float dstResolution, bool isOutputColor, IBuffer** picture) noexcept = 0;
    // Turns and colours the page in place; *result is the engine's HRESULT.
    virtual HRESULT EditXpsPage(uint32_t backgroundColor, bool isRotateBack, bool isEvenPageRotate,
                                int32_t pageID, uint32_t* result) noexcept = 0;

  protected:
    ~IXpsPageWrapper() = default;
};

// Reads XPS files into a list of pages for the job preview.
class IXpsPageParse : public IInspectable
{
  public:
    static constexpr const char* InterfaceName = "Dorrow.IXpsPageParse";

    // Appends the file's pages; *result is 0 or the HRESULT of the first
    // failing step (the pages read before it stay).
    virtual HRESULT ParseFile(const char* filePath, uint32_t* result) noexcept = 0;
    // Page 1 … count; 0 gives no wrapper; past the end E_BOUNDS.
    virtual HRESULT GetPage(uint32_t pageNumber, IXpsPageWrapper** page) noexcept = 0;
    virtual HRESULT GetPageCount(uint32_t* count) noexcept = 0;
    // Page numbers GetStream leaves out, as decimal numbers between commas.
    virtual HRESULT SetSkipPages(const char* pages) noexcept = 0;
    // An OpenXPS package of the pages not skipped, complete when it returns;
    // no stream (null, S_OK) when a page cannot be written.
    virtual HRESULT GetStream(IInputStream** stream) noexcept = 0;

  protected:
    ~IXpsPageParse() = default;
};

// The spooled content of a job, supplied by the app: the package bytes and
// the job's print ticket as it stands when the delivery of pages starts.
class IObjectModelSourceContent : public IInspectable
{
  public:
    static constexpr const char* InterfaceName = "Dorrow.IObjectModelSourceContent";

    virtual uint64_t Size() const noexcept = 0;
    // Exactly `count` bytes at `offset`, or a failure.
    virtual HRESULT ReadAt(uint64_t offset, uint8_t* buffer, uint32_t count) const noexcept = 0;
    // The print ticket's XML; an empty buffer when the job has none.
    virtual HRESULT GetJobTicket(IBuffer** ticket) noexcept = 0;

  protected:
    ~IObjectModelSourceContent() = default;
};

class IXpsSequentialDocument;

// A handler of a document's events. PageAdded carries the page's identifier
// and DocumentClosed the output page count (both 32-bit values);
// XpsGenerationFailed the failure's HRESULT sign-extended to 64 bits (its
// handler reads the failure's message through DorrowGetErrorText). A
// handler that answers RPC_E_DISCONNECTED, RPC_S_SERVER_UNAVAILABLE or
// JSCRIPT_E_CANTEXECUTE is dropped from the event; any other failure is
// ignored.
template <class Payload> class IDocumentEventHandler : public IInspectable
{
  public:
    static constexpr const char* InterfaceName =
        sizeof(Payload) == 8 ? "Dorrow.IDocumentEventHandler64" : "Dorrow.IDocumentEventHandler32";

    virtual HRESULT Invoke(IXpsSequentialDocument* sender, Payload payload) noexcept = 0;

  protected:
    ~IDocumentEventHandler() = default;
};
using IPageEventHandler = IDocumentEventHandler<uint32_t>;
using IFailureEventHandler = IDocumentEventHandler<uint64_t>;

// What an event registration gives back, to remove the handler again.
using EventRegistrationToken = int64_t;

// Receives a job's pages, edits them and streams the edited OpenXPS package.
class IXpsSequentialDocument : public IInspectable
{
  public:
    static constexpr const char* InterfaceName = "Dorrow.IXpsSequentialDocument";

    // Pages are collected unedited, without a stream.
    virtual HRESULT StartXpsOMGeneration() noexcept = 0;
    virtual HRESULT SetInsertBlankPageRequired(bool data) noexcept = 0;
    // The edited package, streamed while the pages arrive.
    virtual HRESULT GetWatermarkedStream(IInputStream** stream) noexcept = 0;
    virtual HRESULT GetSpooledPage(uint32_t pageNumber, IXpsPageWrapper** page) noexcept = 0;
    virtual HRESULT GetPage(uint32_t pageNumber, IXpsPageWrapper** page) noexcept = 0;
    virtual HRESULT SpooledPageCount(uint32_t* count) noexcept = 0;
    virtual HRESULT IsClosed(uint32_t* closed) noexcept = 0;
    // Copied; must come before the pages.
    virtual HRESULT SetXpsEditOption(const Tembrel::XpsEditOption* option) noexcept = 0;
    virtual HRESULT add_PageAdded(IPageEventHandler* handler, EventRegistrationToken* token) noexcept = 0;
    virtual HRESULT remove_PageAdded(EventRegistrationToken token) noexcept = 0;
    virtual HRESULT add_DocumentClosed(IPageEventHandler* handler,
                                       EventRegistrationToken* token) noexcept = 0;
    virtual HRESULT remove_DocumentClosed(EventRegistrationToken token) noexcept = 0;
    virtual HRESULT add_XpsGenerationFailed(IFailureEventHandler* handler,
                                            EventRegistrationToken* token) noexcept = 0;
    virtual HRESULT remove_XpsGenerationFailed(EventRegistrationToken token) noexcept = 0;

  protected:
    ~IXpsSequentialDocument() = default;
};

// The factory of "Dorrow.XpsSequentialDocument" (its ActivateInstance fails
// with E_NOTIMPL: a document needs its source).
class IXpsSequentialDocumentFactory : public IActivationFactory
{
  public:
    static constexpr const char* InterfaceName = "Dorrow.IXpsSequentialDocumentFactory";

    // `source` may be null: the document then never receives pages.
    virtual HRESULT CreateInstance(IObjectModelSourceContent* source,
                                   IXpsSequentialDocument** document) noexcept = 0;

  protected:
    ~IXpsSequentialDocumentFactory() = default;
};

// Reference counting and QueryInterface for an object implementing
// `Interface` (and answering also for the base interfaces `Bases` it derives
// from), for objects of either side. It starts with one reference, held by
// whoever made it, and deletes itself on its last Release.
template <class Interface, class... Bases> class Implements : public Interface
{
  public:
    Implements() = default;
    Implements(const Implements&) = delete;
    Implements& operator=(const Implements&) = delete;

    HRESULT QueryInterface(const char* interfaceName, void** object) noexcept override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (interfaceName == nullptr) {
            return E_NOINTERFACE;
        }
        const std::string_view name(interfaceName);
        if (name == Interface::InterfaceName) {
            *object = static_cast<Interface*>(this);
        } else if (name == IInspectable::InterfaceName) {
            *object = static_cast<IInspectable*>(static_cast<Interface*>(this));
        } else {
            ((*object == nullptr && name == Bases::InterfaceName ? void(*object = static_cast<Bases*>(this))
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
    virtual ~Implements() = default;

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

// The name and type of the one exported function. It gives the factory of
// the class named `className` (compared exactly, letter case included), or
// CLASS_E_CLASSNOTAVAILABLE with a null factory for a name the library does
// not make.
inline constexpr const char* GetActivationFactoryFunctionName = "DorrowGetActivationFactory";
using GetActivationFactoryFunction = HRESULT (*)(const char* className,
                                                 IActivationFactory** factory) noexcept;

// The other two exported functions. DorrowCanUnloadNow: S_FALSE while any
// object of the library lives, else S_OK. DorrowGetErrorText: the message of
// the last failure an operation of the library returned on the calling thread
// (empty when none), valid until the thread's next call into the library;
// inside a handler of XpsGenerationFailed, the message of the failure the event
// reports (what failed and why, with the code after it).
inline constexpr const char* CanUnloadNowFunctionName = "DorrowCanUnloadNow";
using CanUnloadNowFunction = HRESULT (*)() noexcept;
inline constexpr const char* GetErrorTextFunctionName = "DorrowGetErrorText";
using GetErrorTextFunction = const char* (*)() noexcept;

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
extern "C" __attribute__((visibility("default"))) Dorrow::HRESULT DorrowCanUnloadNow() noexcept;
extern "C" __attribute__((visibility("default"))) const char* DorrowGetErrorText() noexcept;
