#pragma once

// What every fuzz target shares: a quiet, private environment for the code
// under test, the fixtures folder, and the check that turns a broken promise
// into a crash libFuzzer records.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "Platform/Diagnostics/PlatformLog.h"

namespace Lumetra::Fuzz {

inline std::filesystem::path FixturesDir()
{
    return LUMETRA_FUZZ_FIXTURES_DIR;
}

// The fuzzed code logs every value it skips; on standard error that would cost
// more than the parsing itself. Files the code writes (settings, logs) go to a
// folder of this process, removed at exit, never to the user's data.
inline void PrepareEnvironment()
{
    Platform::SetPlatformLogSink([](std::string_view, std::string_view) {});
    static std::string dataHome = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumetra-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("lumetra fuzz: cannot create a data folder");
            std::abort();
        }
        return pattern;
    }();
    ::setenv("LUMETRA_DATA_HOME", dataHome.c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(dataHome, ignored);
    });
}

// A property the code promises does not hold for this input: report it and
// stop, so that libFuzzer saves the input as a crash.
[[noreturn]] inline void Broken(std::string_view what)
{
    std::fprintf(stderr, "lumetra fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    __builtin_trap();
}

inline void Expect(bool holds, std::string_view what)
{
    if (!holds) {
        Broken(what);
    }
}

} // namespace Lumetra::Fuzz
