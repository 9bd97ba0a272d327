#pragma once

// The maker's companion print-and-scan app: where it is installed, its version,
// its arguments for one printer, and its start and start-up watch through the
// Launcher. Qt-free.
//
// The app has no registry here: a small settings file stands in for the
// installer's entry and the program's version resource. It is
// $LUMETRA_COMPANION_CONF when set, else /etc/lumetra/companion-app.conf, with
// the lines
//
//   Path=<the companion app's program>
//   FileVersion=<its version, as the version resource gives it>
//
// Without the file (the usual case on Linux) the app counts as not installed.
//
// Every value put into a Launcher command line is quoted so that the Launcher's
// splitter gives it back whole: a blank, quote or backslash in a path or model
// name can neither split it nor add an option.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/App/FullTrustProcessLauncher.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Task.h"

namespace Lumetra::Models {

class PLRInvoker
{
  public:
    PLRInvoker() = delete;

    static constexpr const char* MUTEX_PLR_TOP_VIEW_LOADED = "pLRTopViewLoadedMutex";
    static constexpr const char* MUTEX_PLR_MAIN = "Quorvel Pellora";
    // The lowest version whose top-view mutex is waited for.
    static constexpr int PLR_TOP_VIEW_MUTEX_SUPPORTED_MAJOR = 15;
    static constexpr int PLR_TOP_VIEW_MUTEX_SUPPORTED_MINOR = 1;

    static constexpr std::chrono::milliseconds StartUpDelay{6000};
    static constexpr std::chrono::milliseconds PollInterval{200};
    static constexpr std::chrono::seconds WatchTimeout{54};

    enum class ConnectionTypes : int
    {
        USB = 0,
        Network = 1,
    };

    // The printer the companion app is started for.
    struct DeviceInfo
    {
        std::optional<std::string> ModelNameWithoutVendorName;
        ConnectionTypes ConnectionType = ConnectionTypes::USB;
        std::optional<std::string> IpAddress;
        std::optional<std::string> NodeName;
    };

    // A version of two to four numbers; missing parts are 0.
    struct Version
    {
        std::vector<int> Parts;
        bool AtLeast(int major, int minor) const;
    };

    // What the start and the watch use of the platform.
    struct Services
    {
        App::IFullTrustProcessLauncher* Launcher = nullptr;
        Base::IScheduler* Scheduler = nullptr;
        // The time the watch's deadline is measured in.
        std::function<std::chrono::steady_clock::time_point()> Now = [] {
            return std::chrono::steady_clock::now();
        };
    };

    // The settings file that stands in for the installer's entry.
    static std::filesystem::path SettingsFilePath();

    // The companion app's program, or the empty text when it is not installed
    // (no settings file, no path in it, or no file at the path).
    static std::string GetPelloraExePath();
    static bool IsPLRInstalled() { return !GetPelloraExePath().empty(); }

    // The companion app's arguments for the printer, ready to stand between the
    // quotes of the Launcher's /AppParameters= value: "--currentdevice \"model\""
    // and the interface options. The empty text when the record names no usable
    // printer (no model name; a network printer without address and node name).
    static std::string GetRunArgument(const DeviceInfo& device);

    // The version of the program at the path; none when it cannot be read or
    // does not parse.
    static std::optional<Version> GetAppVersion(const std::string& path);
    // The text up to the first blank as two to four dot-separated numbers.
    static std::optional<Version> ParseVersion(const std::string& text);

    // The Launcher command lines.
    static std::string StartAppCommand(const std::string& exePath, const std::string& runArgument);
    static std::string WatchAppCommand(const std::string& mutexName);
    static std::string InstallerCommand();

    // The marker the watch removes, and the Launcher's log file.
    static std::filesystem::path MarkerFile();
    static std::filesystem::path LauncherLogFile();
    // The installer in the package (a Windows program; it cannot exist here).
    static std::filesystem::path InstallerPath();

    // Starts the companion app through the Launcher (without arguments when no
    // device is given). FileNotFound without any launch when it is not
    // installed; AccessDenied when the launch throws.
    static Base::Task<App::FullTrustLaunchResult> RunIfInstalledAsync(const std::optional<DeviceInfo>& device,
                                                                      Services services);

    // Starts the companion app and waits until it shows its first view: the
    // Launcher's WatchApp removes the marker when the app's mutex is there (or
    // gives up after 54 s); this waits for that, at most 54 s after the watch's
    // launch, and then removes the marker itself.
    static Base::Task<> SetupPLR(DeviceInfo device, Services services);
};

} // namespace Lumetra::Models
