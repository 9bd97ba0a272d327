/*
 * Finds the companion app through a small settings file, builds the quoted Launcher command lines
 * for it, starts it and watches its start-up. SetupPLR runs the whole path: it launches the app
 * through RunIfInstalledAsync, creates a marker file, waits, picks a mutex name by the app's
 * version, launches the watch and polls until the marker is gone or the deadline passes. The
 * marker's removal is the only sign of the watch's progress that is looked at, so the marker has
 * to exist before the watch is launched. The settings file is read anew at each lookup; nothing is
 * cached here.
 */
#include "Lumetra/Models/PLRInvoker.h"

#include <cctype>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <system_error>

#include "Lumetra/Base/UiLog.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Lumetra::Models {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSetupPLR = "PLRInvoker.SetupPLR";

// The value of "Name=" in the settings file; none without the file or the line.
std::optional<std::string> SettingsValue(std::string_view name)
{
    std::ifstream file(PLRInvoker::SettingsFilePath());
    if (!file) {
        return std::nullopt;
    }
    for (std::string line; std::getline(file, line);) {
        // getline leaves the carriage return of a CRLF file on the line, where it would become
        // part of the path or version.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto equals = line.find('=');
        // A line is a comment only when the hash is its very first character.
        if (equals == std::string::npos || line.starts_with('#')) {
            continue;
        }
        std::string key = line.substr(0, equals);
        // Blanks before the equals sign do not belong to the key, so "Path =/opt/app" still
        // matches Path. The value after the sign is returned as it stands.
        while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) {
            key.pop_back();
        }
        if (key == name) {
            // The first matching line wins; a later line with the same key is never reached.
            return line.substr(equals + 1);
        }
    }
    return std::nullopt;
}

bool IsNullOrEmpty(const std::optional<std::string>& text)
{
    return !text || text->empty();
}

// A value of the companion's own command line: as it is when nothing in it
// splits or quotes, else quoted.
std::string CompanionValue(const std::string& value)
{
    return value.find_first_of(" \t\"\\") == std::string::npos ? value
                                                               : Platform::Process::QuoteArgument(value);
}

// The companion's command line as the text between the quotes of a quoted
// Launcher value: quotes and the backslashes before them are escaped once more.
std::string InsideQuotes(const std::string& companionLine)
{
    const std::string quoted = Platform::Process::QuoteArgument(companionLine);
    // Quoting the whole line escapes its inner quotes, and substr then drops only the outer pair,
    // which StartAppCommand writes itself. For example --currentdevice "M1" is quoted to
    // "--currentdevice \"M1\"" and comes back as --currentdevice \"M1\".
    return quoted.substr(1, quoted.size() - 2);
}

} // namespace

bool PLRInvoker::Version::AtLeast(int major, int minor) const
{
    const int ownMajor = Parts.empty() ? 0 : Parts[0];
    const int ownMinor = Parts.size() < 2 ? 0 : Parts[1];
    // The minor number counts only when the major numbers are equal: against 15.1, both 15.1 and
    // 16.0 pass, while 15.0 and 14.9 do not.
    return ownMajor > major || (ownMajor == major && ownMinor >= minor);
}

fs::path PLRInvoker::SettingsFilePath()
{
    // A variable that is set but empty counts as unset, so the default path below applies.
    if (const char* configured = std::getenv("LUMETRA_COMPANION_CONF");
        configured != nullptr && *configured != '\0') {
        return configured;
    }
    return "/etc/lumetra/companion-app.conf";
}

std::string PLRInvoker::GetPelloraExePath()
{
    const auto path = SettingsValue("Path");
    if (IsNullOrEmpty(path)) {
        return {};
    }
    std::error_code error;
    // The overload with an error code reports a missing or unreadable path as false instead of
    // throwing. A directory at the path also counts as not installed.
    if (!fs::is_regular_file(*path, error)) {
        return {};
    }
    return *path;
}

std::string PLRInvoker::GetRunArgument(const DeviceInfo& device)
{
    if (IsNullOrEmpty(device.ModelNameWithoutVendorName)) {
        return {};
    }
    std::string line =
        "--currentdevice " + Platform::Process::QuoteArgument(*device.ModelNameWithoutVendorName);
    // A USB printer needs no address, so any IP address or node name in the record is left out.
    if (device.ConnectionType == ConnectionTypes::USB) {
        line += " --interface usb";
        return InsideQuotes(line);
    }
    // One of the two is enough for a network printer; when both are known, both are passed.
    if (IsNullOrEmpty(device.IpAddress) && IsNullOrEmpty(device.NodeName)) {
        return {};
    }
    line += " --interface net";
    if (!IsNullOrEmpty(device.IpAddress)) {
        line += " --ipaddress " + CompanionValue(*device.IpAddress);
    }
    if (!IsNullOrEmpty(device.NodeName)) {
        line += " --nodename " + CompanionValue(*device.NodeName);
    }
    return InsideQuotes(line);
}

std::optional<PLRInvoker::Version> PLRInvoker::ParseVersion(const std::string& text)
{
    // Without a blank, find gives npos and substr keeps the whole text; "15.1.2 beta" is cut to
    // "15.1.2".
    const std::string word = text.substr(0, text.find(' '));
    Version version;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = word.find('.', start);
        const std::string part =
            word.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The limit of nine digits keeps stoi within int, since 999999999 still fits. An empty
        // part rejects texts such as "15..1", "15." and the empty text.
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        version.Parts.push_back(std::stoi(part));
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    // A lone "15" is rejected here, and so is a text of five parts.
    if (version.Parts.size() < 2 || version.Parts.size() > 4) {
        return std::nullopt;
    }
    return version;
}

std::optional<PLRInvoker::Version> PLRInvoker::GetAppVersion(const std::string& path)
{
    try {
        // The version belongs to the program the settings name.
        if (path.empty() || SettingsValue("Path").value_or("") != path) {
            return std::nullopt;
        }
        const auto text = SettingsValue("FileVersion");
        if (!text || text->find_first_not_of(" \t") == std::string::npos) {
            return std::nullopt;
        }
        return ParseVersion(*text);
    } catch (const std::exception& error) {
        Base::LogUi("PLRInvoker.GetAppVersion", error.what());
        return std::nullopt;
    }
}

fs::path PLRInvoker::MarkerFile()
{
    return Platform::Storage::AppData::LocalFolder() / "SetupPLR.tmp";
}

fs::path PLRInvoker::LauncherLogFile()
{
    return Platform::Storage::AppData::LocalFolder() / "Logs" / "Helmrick.txt";
}

fs::path PLRInvoker::InstallerPath()
{
    return Platform::Storage::AppData::PackageFolder() / "ExternalApps" / "PelloraInstallTool" /
           "PelloraInstallTool.exe";
}

std::string PLRInvoker::StartAppCommand(const std::string& exePath, const std::string& runArgument)
{
    using Platform::Process::QuoteArgument;
    const std::string log =
        Tasks::Shared::DebugUtil::GetInstance().GetLogFilePath(Tasks::Shared::LogName::HELMRICK);
    // The arguments are already escaped for the inside of the quotes.
    return "StartApp  /TargetApp=" + QuoteArgument(exePath) + " /AppParameters=\"" + runArgument +
           "\" /LogFile=" + QuoteArgument(log);
}

std::string PLRInvoker::WatchAppCommand(const std::string& mutexName)
{
    using Platform::Process::QuoteArgument;
    return "WatchApp /MutexName=" + QuoteArgument(mutexName) +
           " /LogFile=" + QuoteArgument(LauncherLogFile().string()) +
           " /CheckFile=" + QuoteArgument(MarkerFile().string());
}

std::string PLRInvoker::InstallerCommand()
{
    using Platform::Process::QuoteArgument;
    const std::string log =
        Tasks::Shared::DebugUtil::GetInstance().GetLogFilePath(Tasks::Shared::LogName::HELMRICK);
    return "StartApp /TargetApp=" + QuoteArgument(InstallerPath().string()) +
           " /LogFile=" + QuoteArgument(log);
}

Base::Task<App::FullTrustLaunchResult>
PLRInvoker::RunIfInstalledAsync(const std::optional<DeviceInfo>& device, Services services)
{
    const std::string path = GetPelloraExePath();
    std::error_code error;
    // The null check on the launcher shares the result for a missing app, so nothing below runs
    // without a launcher.
    if (path.empty() || !fs::exists(path, error) || services.Launcher == nullptr) {
        co_return App::FullTrustLaunchResult::FileNotFound;
    }
    const std::string arguments = device ? GetRunArgument(*device) : std::string();
    try {
        co_return services.Launcher->LaunchWithArguments(StartAppCommand(path, arguments));
    } catch (const std::exception& failure) {
        Base::LogUi("PLRInvoker.RunIfInstalledAsync", failure.what());
        // A failed launch becomes a result value, so SetupPLR can stop on it like on any other
        // result but Success.
        co_return App::FullTrustLaunchResult::AccessDenied;
    }
}

Base::Task<> PLRInvoker::SetupPLR(DeviceInfo device, Services services)
{
    auto run = RunIfInstalledAsync(device, services);
    const auto result = co_await std::move(run);
    // Without a started app there is nothing to watch, so no marker is created and no delay is
    // spent.
    if (result != App::FullTrustLaunchResult::Success) {
        co_return;
    }
    Base::IScheduler& scheduler = *services.Scheduler;
    const fs::path marker = MarkerFile();
    bool created = false;
    try {
        fs::create_directories(marker.parent_path());
        // An old marker is replaced, not reused.
        std::ofstream file(marker, std::ios::binary | std::ios::trunc);
        if (!file) {
            throw std::runtime_error("cannot create " + marker.string());
        }
        created = true;
    } catch (const std::exception& error) {
        Base::LogUi(kSetupPLR, std::string("CreateFileAsync.CreateFileAsync Exception: ") + error.what());
    }
    // The delay also runs when the marker could not be created; only the watch after it is
    // skipped.
    co_await Base::Delay(scheduler, StartUpDelay);
    if (!created) {
        co_return;
    }

    const std::string path = GetPelloraExePath();
    const auto version = path.empty() ? std::nullopt : GetAppVersion(path);
    // A version that is missing or does not parse leaves topView false, so the watch falls back to
    // MUTEX_PLR_MAIN.
    const bool topView =
        version && version->AtLeast(PLR_TOP_VIEW_MUTEX_SUPPORTED_MAJOR, PLR_TOP_VIEW_MUTEX_SUPPORTED_MINOR);
    const std::string mutexName = topView ? MUTEX_PLR_TOP_VIEW_LOADED : MUTEX_PLR_MAIN;

    bool watching = true;
    try {
        // The launch's result is not looked at: the deadline below ends the wait.
        services.Launcher->LaunchWithArguments(WatchAppCommand(mutexName));
    } catch (const std::exception& error) {
        Base::LogUi(kSetupPLR, error.what());
        // Without a watch nothing is expected to remove the marker, so polling would only use up
        // the whole timeout.
        watching = false;
    }
    if (watching) {
        // The deadline starts after the watch's launch and does not include StartUpDelay. With 54
        // seconds and a 200 ms interval the loop makes about 270 polls at most.
        const auto deadline = services.Now() + WatchTimeout;
        std::error_code error;
        // If the check itself fails, exists returns false and the wait ends early instead of
        // throwing.
        while (services.Now() < deadline && fs::exists(marker, error)) {
            co_await Base::Delay(scheduler, PollInterval);
        }
    }
    std::error_code error;
    // A marker that is already gone is not an error for remove, so the log below is written only
    // when a real deletion fails.
    fs::remove(marker, error);
    if (error) {
        Base::LogUi(kSetupPLR, "File.Delete Exception: " + error.message());
    }
}

} // namespace Lumetra::Models
