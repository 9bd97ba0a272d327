#include "Lumetra/App/UiModule/UiModuleLoader.h"

#include <dlfcn.h>

#include <iostream>
#include <system_error>

#include "Lumetra/App/UiModule/UiModuleAbi.h"
#include "Platform/Process/Executable.h"

namespace Lumetra::App {
namespace {

constexpr const char* kModuleFileName = "liblumetra_ui.so";

// One of the module's entry points, or nullptr with the reason on standard
// error. The module is never closed: its code runs until the process ends.
template <class Function> Function LoadEntry(const char* name)
{
    const std::filesystem::path path = UiModulePath();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::cerr << "lumetra: cannot load the user interface " << path.string() << ": " << ::dlerror() << "\n";
        return nullptr;
    }
    void* symbol = ::dlsym(module, name);
    if (symbol == nullptr) {
        std::cerr << "lumetra: the user interface " << path.string() << " has no " << name << "\n";
        return nullptr;
    }
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

std::filesystem::path UiModulePath()
{
    return Platform::Process::BesideExecutable(kModuleFileName).value_or(LUMETRA_UI_BUILD_MODULE);
}

int RunUiModule(int argc, char** argv)
{
    const auto run = LoadEntry<LumetraRunUserInterfaceFunction>(LumetraRunUserInterfaceFunctionName);
    return run == nullptr ? 1 : run(argc, argv);
}

}  // namespace Lumetra::App
