/*
 * Loads the Dorrow library on demand, calls its exported functions and turns failed results into
 * exceptions. Each wrapper resolves its function through LoadFunction, which calls LoadLibrary, so
 * whichever wrapper runs first triggers the load. Check builds its message with LastErrorText, so
 * it must run on the thread that failed, before another failure there replaces the text.
 */
#include "Tasks/Shared/DorrowActivation.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "Platform/Process/Executable.h"
#include "Platform/Xps/XpsError.h"

namespace Tasks::Shared {
namespace {

constexpr const char* LibraryFileName = "libdorrow.so";

// The library, loaded on first use. A failed load is not kept: the next
// activation tries again. Never closed: the objects it hands out run its code.
void* LoadLibrary()
{
    // Held across both the test and the load, so that two threads arriving first cannot both call
    // dlopen.
    static std::mutex mutex;
    static void* library = nullptr;
    std::lock_guard lock(mutex);
    if (library != nullptr) {
        return library;
    }
    const std::filesystem::path path = DorrowActivation::LibraryPath();
    // RTLD_NOW resolves the undefined symbols here, so a missing one fails this call rather than a
    // later one; RTLD_LOCAL keeps the library's symbols out of the lookup for libraries loaded
    // afterwards.
    library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        throw DorrowError("cannot load " + path.string() + ": " + ::dlerror(), Dorrow::E_FAIL);
    }
    return library;
}

// One of the library's exported functions.
template <class Function> Function LoadFunction(const char* name)
{
    void* symbol = ::dlsym(LoadLibrary(), name);
    if (symbol == nullptr) {
        throw DorrowError(DorrowActivation::LibraryPath().string() + " has no " + name, Dorrow::E_FAIL);
    }
    return reinterpret_cast<Function>(symbol);
}

} // namespace

DorrowError::DorrowError(const std::string& what, Dorrow::HRESULT code)
    : std::runtime_error(what), m_code(code)
{}

std::filesystem::path DorrowActivation::LibraryPath()
{
    if (const char* configured = std::getenv("LUMETRA_DORROW_LIBRARY");
        configured != nullptr && *configured != '\0') {
        return configured;
    }
    return Platform::Process::BesideExecutable(LibraryFileName).value_or(LUMETRA_DORROW_BUILD_LIBRARY);
}

Dorrow::HRESULT DorrowActivation::GetActivationFactory(const std::string& className,
                                                       Dorrow::Ref<Dorrow::IActivationFactory>& factory)
{
    // When LoadFunction throws, the static stays uninitialised and the next call tries again.
    // After a success the pointer is kept for the life of the process.
    static const auto function =
        LoadFunction<Dorrow::GetActivationFactoryFunction>(Dorrow::GetActivationFactoryFunctionName);
    return function(className.c_str(), factory.Put());
}

Dorrow::HRESULT DorrowActivation::CanUnloadNow()
{
    static const auto function = LoadFunction<Dorrow::CanUnloadNowFunction>(Dorrow::CanUnloadNowFunctionName);
    return function();
}

std::string DorrowActivation::LastErrorText()
{
    static const auto function = LoadFunction<Dorrow::GetErrorTextFunction>(Dorrow::GetErrorTextFunctionName);
    const char* text = function();
    // Null becomes an empty text, because a std::string must not be built from a null pointer.
    return text == nullptr ? std::string() : std::string(text);
}

void DorrowActivation::Check(Dorrow::HRESULT result, std::string_view operation)
{
    if (Dorrow::Failed(result)) {
        // The code in words, then the library's own message (what failed, the
        // part), then the code.
        std::string why = LastErrorText();
        const std::string code = " (" + Platform::Xps::HResultText(result) + ")";
        // The library's text may already end with the code, which the message below appends
        // itself. If code is " (X)", "bad part (X)" is cut to "bad part" and X appears once; a
        // text of nothing but the code becomes empty and its ": " is dropped.
        if (why.ends_with(code)) {
            why.resize(why.size() - code.size());
        }
        throw DorrowError(std::string(operation) + " failed: " + Platform::Xps::HResultReason(result) +
                              (why.empty() ? "" : ": " + why) + code,
                          result);
    }
}

std::vector<std::string> DorrowActivation::ToStrings(const Dorrow::IStringVector& list)
{
    std::vector<std::string> texts;
    const uint32_t size = list.Size();
    texts.reserve(size);
    for (uint32_t index = 0; index < size; ++index) {
        const char* text = nullptr;
        // One failed element throws and discards the texts collected so far, so a caller never
        // gets a partial list.
        Check(list.GetAt(index, &text), "reading a text of a list");
        texts.emplace_back(text);
    }
    return texts;
}

} // namespace Tasks::Shared
