// The library's entry points: the activation factory of a class, found by the
// class name in a table; whether the library may be unloaded; the text of the
// calling thread's last failure.

#include <string>
#include <string_view>

#include "Dorrow/PrinterAccessor.h"
#include "Dorrow/RuntimeObject.h"
#include "Dorrow/XpsPageParse.h"
#include "Dorrow/XpsSequentialDocument.h"

namespace Dorrow {

namespace {

// One row per class: its name and the maker of its factory.
struct ActivatableClass
{
    const char* className;
    IActivationFactory* (*makeFactory)();
};

// The factory of a class made with its default constructor.
template <class Class> class DefaultFactory final : public RuntimeObject<IActivationFactory>
{
  public:
    HRESULT ActivateInstance(IInspectable** instance) noexcept override
    {
        if (instance == nullptr) {
            return E_POINTER;
        }
        *instance = nullptr;
        return Guarded([&] {
            *instance = new Class();
            return S_OK;
        });
    }
    const char* GetRuntimeClassName() const noexcept override { return Class::RuntimeClassName; }
};

// A document needs its job's source: it has no default constructor.
class XpsSequentialDocumentFactory final
    : public RuntimeObject<IXpsSequentialDocumentFactory, IActivationFactory>
{
  public:
    HRESULT ActivateInstance(IInspectable** instance) noexcept override
    {
        if (instance != nullptr) {
            *instance = nullptr;
        }
        SetErrorText("Dorrow.XpsSequentialDocument is made with CreateInstance from the job's source");
        return E_NOTIMPL;
    }
    HRESULT CreateInstance(IObjectModelSourceContent* source,
                           IXpsSequentialDocument** document) noexcept override
    {
        if (document == nullptr) {
            return E_POINTER;
        }
        *document = nullptr;
        return Guarded([&] {
            *document = new XpsSequentialDocument(source);
            return S_OK;
        });
    }
    const char* GetRuntimeClassName() const noexcept override
    {
        return XpsSequentialDocument::RuntimeClassName;
    }
};

template <class Class> IActivationFactory* MakeDefaultFactory()
{
    return new DefaultFactory<Class>();
}

IActivationFactory* MakeDocumentFactory()
{
    return static_cast<IXpsSequentialDocumentFactory*>(new XpsSequentialDocumentFactory());
}

// The classes the app makes by name. Any other name, among them the classes
// handed out only by other objects, is not available.
constexpr ActivatableClass ActivatableClasses[] = {
    {XpsPageParse::RuntimeClassName, &MakeDefaultFactory<XpsPageParse>},
    {PrinterAccessor::RuntimeClassName, &MakeDefaultFactory<PrinterAccessor>},
    {XpsSequentialDocument::RuntimeClassName, &MakeDocumentFactory},
};

} // namespace

} // namespace Dorrow

extern "C" Dorrow::HRESULT DorrowGetActivationFactory(const char* className,
                                                      Dorrow::IActivationFactory** factory) noexcept
{
    using namespace Dorrow;
    if (factory == nullptr) {
        return E_POINTER;
    }
    *factory = nullptr;
    ClearErrorText();
    const std::string_view name(className == nullptr ? "" : className);
    for (const ActivatableClass& activatable : ActivatableClasses) {
        if (name == activatable.className) {
            return Guarded([&] {
                *factory = activatable.makeFactory();
                return S_OK;
            });
        }
    }
    SetErrorText(std::string(name).c_str());
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" Dorrow::HRESULT DorrowCanUnloadNow() noexcept
{
    return Dorrow::LiveObjectCount() == 0 ? Dorrow::S_OK : Dorrow::S_FALSE;
}

extern "C" const char* DorrowGetErrorText() noexcept
{
    return Dorrow::ErrorText();
}
