#pragma once

// The app's shared modules, loaded on demand: code with heavy libraries is
// built as a module installed beside the executable, so that a program loads
// those libraries only when it calls that code.

#include <filesystem>

namespace Platform::Process {

// Loads the module `fileName` from beside the running executable, else from
// `fallback` (the module of the build), and returns its exported symbol
// `entry`. The module stays loaded until the process ends. Throws
// std::runtime_error naming the module and the reason when it cannot be
// loaded or does not export the symbol.
void* LoadModuleEntry(const std::filesystem::path& fileName, const std::filesystem::path& fallback,
                      const char* entry);

// Loads the system library `soname` (e.g. "libsqlite3.so.0") on the first
// call for it and returns its exported symbol `name`; the library stays loaded
// until the process ends. For a program that calls a heavy library only on
// some of its roads: it defines the functions it calls in it itself, each
// going on to the library's own. Throws std::runtime_error naming the library
// and the reason when it cannot be loaded or does not export the symbol.
void* LoadLibrarySymbol(const char* soname, const char* name);

} // namespace Platform::Process
