/*
 * Turns a library and a symbol name into an address with dlopen and dlsym, throwing when either
 * step fails. RTLD_NOW binds every function at load, so an unresolved one fails here and not at
 * its first call. The handles are never closed, which keeps the returned addresses valid.
 */
#include "Platform/Process/Module.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "Platform/Process/Executable.h"

namespace Platform::Process {

void* LoadModuleEntry(const std::filesystem::path& fileName, const std::filesystem::path& fallback,
                      const char* entry)
{
    // The fallback serves only when no regular file lies beside the executable; one that is there
    // but fails to load throws.
    const std::filesystem::path path = BesideExecutable(fileName).value_or(fallback);
    // Local: the module's copies of the app's code never mix with the program's.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        // Read once into a variable, as dlerror clears its message when called.
        const char* reason = ::dlerror();
        throw std::runtime_error("cannot load " + path.string() + ": " +
                                 (reason != nullptr ? reason : "unknown"));
    }
    void* symbol = ::dlsym(module, entry);
    if (symbol == nullptr) {
        throw std::runtime_error(path.string() + " has no " + entry);
    }
    return symbol;
}

void* LoadLibrarySymbol(const char* soname, const char* name)
{
    // A library loaded already is only counted once more.
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = ::dlerror();
        throw std::runtime_error(std::string("cannot load ") + soname + ": " +
                                 (reason != nullptr ? reason : "unknown"));
    }
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr) {
        throw std::runtime_error(std::string(soname) + " has no " + name);
    }
    return symbol;
}

} // namespace Platform::Process
