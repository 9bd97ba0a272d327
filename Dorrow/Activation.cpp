// The library's one entry point: the activation factory of a class, found by
// the class name in a table.

#include <string_view>

#include "Dorrow/PrinterAccessor.h"
#include "Dorrow/RuntimeObject.h"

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

template <class Class> IActivationFactory* MakeDefaultFactory()
{
    return new DefaultFactory<Class>();
}

// The classes the app makes by name. Any other name, among them the classes
// that are not built yet, is not available.
constexpr ActivatableClass ActivatableClasses[] = {
    {PrinterAccessor::RuntimeClassName, &MakeDefaultFactory<PrinterAccessor>},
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
    if (className == nullptr) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    const std::string_view name(className);
    for (const ActivatableClass& activatable : ActivatableClasses) {
        if (name == activatable.className) {
            return Guarded([&] {
                *factory = activatable.makeFactory();
                return S_OK;
            });
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}
