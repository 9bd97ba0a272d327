#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Dorrow/DorrowAbi.h"

namespace Tasks::Shared {

// A failed operation of Dorrow: its HRESULT, and what failed.
class DorrowError : public std::runtime_error
{
  public:
    DorrowError(const std::string& what, Dorrow::HRESULT code);
    Dorrow::HRESULT Code() const { return m_code; }

  private:
    Dorrow::HRESULT m_code;
};

// Makes Dorrow's classes by class name, the one way the app reaches Dorrow:
// libdorrow.so is loaded (once per process, and kept loaded, since the
// objects it hands out run its code) and its exported factory function asked
// for the class's factory.
class DorrowActivation
{
  public:
    // Where the library is loaded from: $LUMETRA_DORROW_LIBRARY when set and
    // not empty, else libdorrow.so beside the running executable when it is
    // there, else the library of the build.
    static std::filesystem::path LibraryPath();

    // The factory of the class; the library's HRESULT (S_OK, or
    // CLASS_E_CLASSNOTAVAILABLE for a class it does not make). Throws
    // DorrowError when the library cannot be loaded.
    static Dorrow::HRESULT GetActivationFactory(const std::string& className,
                                                Dorrow::Ref<Dorrow::IActivationFactory>& factory);

    // S_FALSE while any object of the library lives, else S_OK.
    static Dorrow::HRESULT CanUnloadNow();
    // The message of the last failure the library returned on this thread.
    static std::string LastErrorText();

    // A new instance of the class, made with its default constructor, as its
    // interface `Interface`. Throws DorrowError naming the class when the
    // library cannot be loaded or any step fails.
    template <class Interface> static Dorrow::Ref<Interface> ActivateInstance(const std::string& className)
    {
        Dorrow::Ref<Dorrow::IActivationFactory> factory;
        Check(GetActivationFactory(className, factory), "activating " + className);
        Dorrow::Ref<Dorrow::IInspectable> instance;
        Check(factory->ActivateInstance(instance.Put()), "making an instance of " + className);
        Dorrow::Ref<Interface> result;
        Check(instance.As(result), std::string("asking ") + className + " for " + Interface::InterfaceName);
        return result;
    }

    // Throws DorrowError("<operation> failed: HRESULT 0x…") when `result` is
    // a failure.
    static void Check(Dorrow::HRESULT result, std::string_view operation);

    // The texts of a list that Dorrow handed out.
    static std::vector<std::string> ToStrings(const Dorrow::IStringVector& list);
};

} // namespace Tasks::Shared
