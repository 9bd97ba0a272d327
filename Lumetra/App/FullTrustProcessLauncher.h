#pragma once

// Starts the Launcher program with one command line, as the platform's full-trust
// launch does. The line is split by the Windows rules (SplitCommandLine) and the
// Launcher is started with that argument vector directly, never through a shell,
// in a session of its own; nothing waits for it to end. Qt-free.

#include <filesystem>
#include <string_view>

namespace Lumetra::App {

enum class FullTrustLaunchResult : int
{
    Success = 0,
    AccessDenied = 1,
    FileNotFound = 2,
    Unknown = 3,
};

class IFullTrustProcessLauncher
{
public:
    virtual ~IFullTrustProcessLauncher() = default;
    virtual FullTrustLaunchResult LaunchWithArguments(std::string_view commandLine) = 0;
};

class FullTrustProcessLauncher final : public IFullTrustProcessLauncher
{
public:
    FullTrustLaunchResult LaunchWithArguments(std::string_view commandLine) override;

    // $LUMETRA_LAUNCHER when set, else "launcher" beside this program, else the
    // installed <prefix>/libexec/lumetra/launcher.
    static std::filesystem::path LauncherPath();
};

}  // namespace Lumetra::App
