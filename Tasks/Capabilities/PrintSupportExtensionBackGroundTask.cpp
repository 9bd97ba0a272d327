/*
 * Answers the print system's capabilities-changed event with a PDC that is either rebuilt or taken
 * from the cache file. Run registers the handlers and starts the session; the event then goes
 * through HandleEvent, which collects reasons to rebuild in the changePdc and changePdi flags of
 * one EventState. ReadInformationRecord and ReadCachedPdc can raise those flags, HandOverPdc acts
 * on them, and the files are written last. A failed build is recorded with a version that makes
 * the next event start again.
 */
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"

#include <array>
#include <exception>
#include <filesystem>
#include <system_error>

#include "Platform/Storage/AppData.h"
#include "Platform/Storage/FileLock.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Capabilities/DeviceFiles.h"
#include "Tasks/Constraints/OsFormsCheck.h"
#include "Tasks/Features/InputBinList.h"
#include "Tasks/Features/OutputBinList.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "Tasks/Shared/CacheInformation.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/FileReplace.h"
#include "Tasks/Shared/MakeEmptyYamlFile.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Tasks {
namespace {

using Platform::Hosts::ApiInformation;
using Platform::Hosts::PrintSupportPrintDeviceCapabilitiesChangedEventArgs;
using Shared::DebugUtil;
using Shared::LogName;
using Shared::MappedFileNameReturnType;
using Shared::MappedFileUtil;

constexpr const char* kHandlerName =
    "PrintSupportExtensionBackGroundTask.OnSessionPrintDeviceCapabilitiesChanged";
// Recorded instead of the running version after a failure, so that the version check in
// ReadInformationRecord finds the record outdated at the next event.
constexpr const char* kAppVersionOfFailedBuild = "0.0.0";

// The attributes the printer-information record is always made from, the one
// of its model name, and those of its division and custom-size support.
constexpr std::array<const char*, 3> kRecordAttributes = {"printer-firmware-string-version",
                                                          "media-source-supported", "output-bin-supported"};
constexpr const char* kModelNameAttribute = "printer-make-and-model";
constexpr std::array<const char*, 4> kDivisionAttributes = {"print-color-mode-supported",
                                                            "media-top-margin-supported", "media-supported",
                                                            "document-format-supported"};

// Resolves a category to itself when its log file is switched on and to NOTOUTPUT otherwise, so
// later code can test one value, as DumpXml does.
LogName SwitchedOnOr(LogName category)
{
    return DebugUtil::GetInstance().IsOutputLogFile(category) ? category : LogName::NOTOUTPUT;
}

// Writes an XML dump; a dump never changes what the event does.
void DumpXml(LogName category, const std::string& name, const Platform::Xml::XmlDocument& document)
{
    // Leaves before GetXml, so a switched-off dump does not cost the serialization of the whole
    // document.
    if (category == LogName::NOTOUTPUT) {
        return;
    }
    try {
        DebugUtil::GetInstance().WriteXmlLogs(category, name, document.GetXml());
    } catch (const std::exception& error) {
        // The failure goes to the event's text log, not to the category whose dump has just
        // failed.
        DebugUtil::GetInstance().WriteTextLogs(SwitchedOnOr(LogName::CHANGEPRINTERQUEUE), kHandlerName,
                                               std::string("Exception: ") + error.what());
    }
}

} // namespace

// Guards s_printerName, which is static and so shared by the task objects of the process:
// HandleEvent sets it and PrinterName reads it, both under this mutex.
std::mutex PrintSupportExtensionBackGroundTask::s_printerNameMutex;
std::string PrintSupportExtensionBackGroundTask::s_printerName;

// The two log categories are resolved once here, so a log switched on or off later does not affect
// the Log calls of an existing task object.
PrintSupportExtensionBackGroundTask::PrintSupportExtensionBackGroundTask()
    : _sampleYamlList{"AppInformationYamlFile.yml",   "ColorLaserPrintProfiles.yml",
                      "InkjetPrintProfiles.yml",      "MonoLaserPrintProfiles.yml",
                      "UserDefinedColorYamlFile.yml", "WatermarkSampleFileJP.yml",
                      "WatermarkSampleFileOther.yml"},
      _outputLogType(SwitchedOnOr(LogName::CHANGEPRINTERQUEUE)),
      _printDeviceCapabilityLogType(SwitchedOnOr(LogName::PRINTDEVICECAPABILITY))
{}

// Returns a copy made under the lock, so the caller's string is not affected by a later event. It
// is empty until an event has set the name.
std::string PrintSupportExtensionBackGroundTask::PrinterName()
{
    std::lock_guard lock(s_printerNameMutex);
    return s_printerName;
}

// Joins the names CachedAttributes asks for with the ones ReadInformationRecord may ask for. Both
// places use the same arrays, so a name added to an array appears in both requests. Names are not
// checked for duplicates.
std::vector<std::string> PrintSupportExtensionBackGroundTask::RequestedIppAttributes()
{
    std::vector<std::string> names = CachedAttributes::GetRequestedIppAttributes();
    names.insert(names.end(), kRecordAttributes.begin(), kRecordAttributes.end());
    names.push_back(kModelNameAttribute);
    names.insert(names.end(), kDivisionAttributes.begin(), kDivisionAttributes.end());
    return names;
}

void PrintSupportExtensionBackGroundTask::Log(const std::string& functionName,
                                              const std::string& reason) const
{
    DebugUtil::GetInstance().WriteTextLogs(_outputLogType, functionName, reason);
}

void PrintSupportExtensionBackGroundTask::Log(const std::string& reason) const
{
    Log(kHandlerName, reason);
}

// The deferral is taken first because the work happens in handlers that run after this method may
// have returned. It is left open here and completed in OnTaskInstanceCanceled.
void PrintSupportExtensionBackGroundTask::Run(Platform::Hosts::BackgroundTaskInstance& taskInstance)
{
    Log("PrintSupportExtensionBackGroundTask.Run", "start");
    TaskInstanceDeferral = taskInstance.GetDeferral();
    taskInstance.Canceled().Add(
        [this](Platform::Hosts::BackgroundTaskInstance& sender) { OnTaskInstanceCanceled(sender); });
    // The pointer form of the cast gives null for a different kind of trigger, and then no session
    // is started.
    if (auto* details = dynamic_cast<Platform::Hosts::PrintSupportExtensionTriggerDetails*>(
            taskInstance.TriggerDetails())) {
        Platform::Hosts::PrintSupportExtensionSession& session = details->Session();
        // Registered before session.Start, so an event raised as soon as the session starts finds
        // its handler. The lambda captures this, so the task object must outlive the registration.
        session.PrintDeviceCapabilitiesChanged().Add(
            [this](Platform::Hosts::PrintSupportExtensionSession& sender,
                   PrintSupportPrintDeviceCapabilitiesChangedEventArgs& args) {
                OnSessionPrintDeviceCapabilitiesChanged(sender, args);
            });
        session.Start();
    }
    Log("PrintSupportExtensionBackGroundTask.Run", "end");
}

void PrintSupportExtensionBackGroundTask::OnTaskInstanceCanceled(Platform::Hosts::BackgroundTaskInstance&)
{
    Log("PrintSupportExtensionBackGroundTask.OnTaskInstanceCanceled", "start");
    // Tested because the member is set only in Run.
    if (TaskInstanceDeferral) {
        TaskInstanceDeferral->Complete();
    }
    Log("PrintSupportExtensionBackGroundTask.OnTaskInstanceCanceled", "end");
}

// Wraps HandleEvent so that its exceptions end here and the event's deferral is completed on the
// failure paths as well. The work that need not hold up the event comes after that.
void PrintSupportExtensionBackGroundTask::OnSessionPrintDeviceCapabilitiesChanged(
    Platform::Hosts::PrintSupportExtensionSession& sender,
    PrintSupportPrintDeviceCapabilitiesChangedEventArgs& args)
{
    Log("PrinterName: " + sender.Printer().PrinterName() + " start");
    const std::shared_ptr<Platform::Hosts::Deferral> deferral = args.GetDeferral();
    // Declared outside the try block so that the catch clause and the forms check can use whatever
    // HandleEvent had filled in before it stopped.
    EventState state;
    try {
        HandleEvent(sender, args, state);
    } catch (const std::exception& error) {
        // A failure outside the guarded steps: whatever was built is not
        // trusted, and the record asks the next event to rebuild.
        Log(std::string("Exception: ") + error.what());
        // The name is still empty if the failure came before HandleEvent derived it; there is then
        // no record file to address.
        if (!state.validPrinterName.empty()) {
            state.latestInformations.AppVersion = kAppVersionOfFailedBuild;
            WritePrintDeviceInformationsFile(state.validPrinterName, state.latestInformations);
        }
    } catch (...) {
        // Only logged: unlike the clause above, this one leaves the record as it is.
        Log("Exception: an exception that is not a std::exception");
    }
    Log("end");
    // Completed before the forms check, so the print system does not wait for that check.
    deferral->Complete();

    Log("CheckOsFormsUpdate start");
    CheckOsFormsUpdate(state.validPrinterName);
    Log("CheckOsFormsUpdate end");
}

// The order matters. The printer name comes before the steps that build file names from it; the
// checks that can demand a rebuild come before the cached PDC is read; the hand-over comes before
// the files are written, because a failed hand-over changes what the record must say.
void PrintSupportExtensionBackGroundTask::HandleEvent(
    Platform::Hosts::PrintSupportExtensionSession& session,
    PrintSupportPrintDeviceCapabilitiesChangedEventArgs& args, EventState& state)
{
    // The property is tested for at run time because a platform version may lack it; reading it
    // there would fail.
    if (ApiInformation::IsPropertyPresent(PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TypeName,
                                          "MxdcImageQualityConfiguration")) {
        SetImageQualityForPrint(args.MxdcImageQualityConfiguration());
    }
    // What a run killed while it wrote a settings file left behind.
    for (const auto& removed :
         Shared::RemoveAbandonedTemporaries(Platform::Storage::AppData::LocalFolder() / "yaml")) {
        Log("removed the temporary file " + removed.filename().string() + " of an interrupted write");
    }
    CopySampleYamlFileToLocalFolder();

    // The file-safe form of the name is the key to this printer's files. From here on the handler
    // can also record a failure, since it needs this name.
    state.validPrinterName = Platform::Storage::FileNameSafe(session.Printer().PrinterName());
    {
        // The inner block releases the mutex before the file work that follows.
        std::lock_guard lock(s_printerNameMutex);
        s_printerName = state.validPrinterName;
    }
    Shared::MakeEmptyYamlFile::MakeEmptyUserDefinedSizeYamlFile(_outputLogType, state.validPrinterName);

    state.latestInformations = Shared::Informations{};
    const CachedAttributes cachedAttributes(session.Printer(), _outputLogType);
    state.latestInformations.AppVersion = GetCurrentAppVersion();
    // Starts with the attributes that are needed in each case; ReadInformationRecord appends
    // others depending on what the record already holds.
    std::vector<std::string> attributeNames(kRecordAttributes.begin(), kRecordAttributes.end());
    // Kept in the state so that HandOverPdc can build from the same attributes without asking
    // again.
    state.cachedAttributes = cachedAttributes.GetCachedAttributes();
    ReadInformationRecord(session.Printer(), state.cachedAttributes, attributeNames, state);
    if (Shared::MakeEmptyYamlFile::IsUpdatePrint(state.validPrinterName)) {
        state.changePdc = true;
    }

    TakeOverImportedSettings(state);
    // An import forces a rebuild by itself, so the settings file is opened only without one, to
    // see whether IsFirstSetting asks for it.
    if (state.importFlag) {
        state.changePdc = true;
    } else {
        const std::string path =
            Shared::YamlFileUtil::GetYamlPath(state.validPrinterName + "PrintSettingYamlFile.yml");
        std::error_code ec;
        // The error_code form does not throw; a path that cannot be examined counts as missing and
        // the settings are skipped.
        if (std::filesystem::exists(path, ec)) {
            const auto setting = Shared::YamlFileUtil::GetYamlContentFromPath<Shared::PrintSettingYamlFile>(
                _outputLogType, path);
            if (setting.has_value() && setting->IsFirstSetting) {
                state.changePdc = true;
            }
        }
    }

    const std::string capabilitiesPath =
        MappedFileUtil::GetMappedFileName(state.validPrinterName, MappedFileNameReturnType::FullPath);
    std::error_code ec;
    // Without a capabilities file there is nothing to reuse. A failure to create the empty file is
    // only logged, because changePdc is already set and the rebuilt PDC is written further down.
    if (!std::filesystem::exists(capabilitiesPath, ec)) {
        Log("PrintDeviceCapabilities DOESN'T exists");
        state.changePdc = true;
        try {
            CreateDeviceFile(capabilitiesPath);
        } catch (const std::exception& error) {
            Log("Failed to generate the PrintDeviceCapabilities file");
            Log(std::string("Exception: ") + error.what());
        }
    }

    // Needed on both paths: ReadCachedPdc passes it to ChangePdcID, and HandOverPdc builds the new
    // PDC from it.
    state.currentOsPdc = args.GetCurrentPrintDeviceCapabilities();
    DumpXml(_printDeviceCapabilityLogType, "PrintDeviceCapability_Raw", *state.currentOsPdc);

    if (!state.changePdc) {
        ReadCachedPdc(state);
    }
    // The flag is tested again because ReadCachedPdc sets it when the cache cannot be used. The
    // bins are compared only if the printer's attributes were read; without them the cached PDC is
    // kept.
    if (!state.changePdc && state.attributes && state.mappedFilePdc) {
        if (InputBinList::IsUpdateCapabilities(*state.attributes, *state.mappedFilePdc)) {
            Log("Input bin has been changed.");
            state.changePdc = true;
        } else if (OutputBinList::IsUpdateCapabilities(*state.attributes, *state.mappedFilePdc)) {
            Log("Output bin has been changed.");
            state.changePdc = true;
        }
    }

    // Must come before the write decision: it fills state.pdc and, when the hand-over fails, sets
    // changePdi and the failure version.
    HandOverPdc(session, args, state);

    // With both flags set, the two files go through one WriteDeviceFiles call. With changePdc
    // alone only the capabilities file is written, with changePdi alone only the record. A PDC
    // taken from the cache is not written back, because changePdc is then false.
    const bool writePdc = state.changePdc && state.pdc;
    if (writePdc && state.changePdi) {
        Log("Write PrintDeviceCapabilities file");
        Log("Write PrintDeviceInformations file");
        WriteDeviceFiles(state.validPrinterName, *state.pdc, state.latestInformations);
    } else if (writePdc) {
        Log("Write PrintDeviceCapabilities file");
        WritePrintDeviceCapabilitiesFile(state.validPrinterName, *state.pdc);
    }
    if (state.pdc) {
        DumpXml(_printDeviceCapabilityLogType, "PrintDeviceCapability_Merged", *state.pdc);
    }
    if (state.changePdi && !writePdc) {
        Log("Write PrintDeviceInformations file");
        WritePrintDeviceInformationsFile(state.validPrinterName, state.latestInformations);
    }
}

// Fills latestInformations, which is what a later write stores, and decides what to ask the
// printer. A missing file asks for everything, an unreadable or empty record asks for nothing and
// forces a rebuild, and a readable record asks only for the fields it lacks.
void PrintSupportExtensionBackGroundTask::ReadInformationRecord(
    const Platform::Ipp::IppPrintDevice& printer,
    const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& cachedAttributes,
    std::vector<std::string>& attributeNames, EventState& state)
{
    Shared::Informations& latest = state.latestInformations;
    if (MappedFileUtil::IsNotExistInformationFile(state.validPrinterName)) {
        Log("PrintDeviceInformations DOESN'T exists");
        state.changePdi = true;
        state.changePdc = true;
        try {
            CreateDeviceFile(MappedFileUtil::GetInformationMappedFileName(
                state.validPrinterName, MappedFileNameReturnType::FullPath));
        } catch (const std::exception& error) {
            Log("Failed to generate the PrintDeviceInformations file");
            Log(std::string("Exception: ") + error.what());
        }
        latest.UpdatePDC = 0;
        // There is no record to take values from, so the model name and division attributes are
        // requested along with the three fixed ones.
        attributeNames.push_back(kModelNameAttribute);
        attributeNames.insert(attributeNames.end(), kDivisionAttributes.begin(), kDivisionAttributes.end());
        // If the request fails, the fields stay unset and the event goes on; both flags are
        // already set.
        try {
            state.attributes = printer.GetPrinterAttributes(attributeNames);
            SetModelName(*state.attributes, latest);
            SetFwVersion(*state.attributes, latest);
            SetPrinterDivision(*state.attributes, latest);
            SetIsCustomSupported(*state.attributes, cachedAttributes.get(), latest);
        } catch (const std::exception& error) {
            Log("PrinterAttributes couldn't be retrieved.");
            Log(std::string("Exception: ") + error.what());
        }
        return;
    }

    Log("PrintDeviceInformations exists");
    std::string text;
    try {
        text = MappedFileUtil::GetInformationString(state.validPrinterName);
    } catch (const std::exception&) {
        // A read error is treated like an empty file and ends in the branch below that forces a
        // rebuild.
        text.clear();
    }
    std::optional<Shared::Informations> recorded;
    if (!text.empty()) {
        // A record that does not read counts as none: the files are rebuilt.
        try {
            recorded = Shared::CacheInformation::ParseInformationString(text);
        } catch (const std::exception& error) {
            Log(std::string("Exception: ") + error.what());
        }
    }
    // Returns before the printer is asked, so state.attributes stays unset. The bin comparison
    // does not miss it, since changePdc rules that comparison out.
    if (!recorded.has_value()) {
        Log("PrintDeviceInformations is empty");
        state.changePdi = true;
        state.changePdc = true;
        return;
    }

    if (Shared::Informations::IsAppVersionUpdate(GetCurrentAppVersion(), *recorded)) {
        Log("AppVersion is outdated");
        state.changePdi = true;
        state.changePdc = true;
    }
    // Only 0 and 1 are accepted. A 1 asks for a rebuild and is carried over; a value such as 2 is
    // replaced by 0 and the record rewritten, but that alone does not rebuild the PDC.
    if (recorded->UpdatePDC == 0 || recorded->UpdatePDC == 1) {
        latest.UpdatePDC = recorded->UpdatePDC;
        if (recorded->UpdatePDC == 1) {
            Log("UpdatePDC is 1");
            state.changePdc = true;
        }
    } else {
        Log("UpdatePDC has an invalid value");
        state.changePdi = true;
        latest.UpdatePDC = 0;
    }
    // Known values are copied into latest, since a rewrite for another reason, such as new
    // firmware, stores latest as a whole and would otherwise lose them.
    const bool hasModelName = recorded->ModelName.has_value();
    if (hasModelName) {
        latest.ModelName = recorded->ModelName;
    } else {
        attributeNames.push_back(kModelNameAttribute);
    }
    // Division and custom-size support go together: both are copied when the division is recorded,
    // and both are worked out again when it is not.
    const bool hasDivision = recorded->PrinterDivision.has_value();
    if (hasDivision) {
        latest.PrinterDivision = recorded->PrinterDivision;
        latest.IsCustomSupported = recorded->IsCustomSupported;
    } else {
        attributeNames.insert(attributeNames.end(), kDivisionAttributes.begin(), kDivisionAttributes.end());
    }
    try {
        state.attributes = printer.GetPrinterAttributes(attributeNames);
        if (!hasModelName) {
            Log("ModelName in PrintDeviceInformations is empty");
            state.changePdi = true;
            SetModelName(*state.attributes, latest);
        }
        SetFwVersion(*state.attributes, latest);
        // Firmware is asked for at each event, even with a complete record, because a change in it
        // makes both files outdated.
        if (Shared::Informations::IsFWVersionUpdate(latest.FWVersion, *recorded)) {
            Log("FirmVersion is outdated");
            state.changePdi = true;
            state.changePdc = true;
        }
        if (!hasDivision) {
            SetPrinterDivision(*state.attributes, latest);
            SetIsCustomSupported(*state.attributes, cachedAttributes.get(), latest);
        }
    } catch (const std::exception& error) {
        Log("PrinterAttributes couldn't be retrieved.");
        Log(std::string("Exception: ") + error.what());
    }
}

// The device files have no named mapping on this platform: another process
// that holds the file open is one that holds its lock (a writer replacing
// it). Either way the file itself is read, whole.
void PrintSupportExtensionBackGroundTask::ReadCachedPdc(EventState& state)
{
    // On return either mappedFilePdc is set or changePdc is true. HandOverPdc relies on this when
    // it dereferences the cached PDC without a test.
    Log("Get the PDC from the PDC cache");
    const std::filesystem::path path =
        MappedFileUtil::GetMappedFileName(state.validPrinterName, MappedFileNameReturnType::FullPath);
    bool existed = false;
    try {
        // If the lock cannot be examined, existed stays false and the second branch tries the file
        // anyway.
        existed = Platform::Storage::FileLock::IsHeld(path.string() + ".lock");
    } catch (const std::exception& error) {
        Log(std::string("Exception:") + error.what());
    }
    if (existed) {
        Log("MemoryMappedFile existed");
        try {
            state.mappedFilePdc =
                ChangePdcID(*state.currentOsPdc, GetXmlDocumentFromMappedFile(ReadDeviceFile(path)));
        } catch (const std::exception& error) {
            Log(std::string("Exception: ") + error.what());
            // A cached text that cannot be read, decoded or adapted is dropped, and the event
            // falls back to a rebuild instead of failing.
            state.mappedFilePdc.reset();
            state.changePdc = true;
        }
        return;
    }
    Log("MemoryMappedFile DOESN'T existed");
    try {
        const std::string mapped = ReadDeviceFile(path);
        Log("Created the MemoryMappedFile");
        state.mappedFilePdc = ChangePdcID(*state.currentOsPdc, GetXmlDocumentFromMappedFile(mapped));
    } catch (const std::exception& error) {
        Log("Failed to create the MemoryMappedFile");
        Log(std::string("Exception: ") + error.what());
        state.mappedFilePdc.reset();
        state.changePdc = true;
    }
}

// Without changePdc the cached document is handed over as it is; otherwise a new one is built from
// the system's current PDC. In both cases state.pdc holds the document that was offered, and an
// error is turned into a record that calls for a rebuild.
void PrintSupportExtensionBackGroundTask::HandOverPdc(
    Platform::Hosts::PrintSupportExtensionSession& session,
    PrintSupportPrintDeviceCapabilitiesChangedEventArgs& args, EventState& state)
{
    Log(std::string("UpdatePrintDeviceCapabilities changePdc:") + (state.changePdc ? "True" : "False"));
    if (!state.changePdc) {
        try {
            args.UpdatePrintDeviceCapabilities(*state.mappedFilePdc);
        } catch (const std::exception& error) {
            Log("Failed to UpdatePrintDeviceCapabilities");
            Log(std::string("Exception: ") + error.what());
            // The record then carries 0.0.0 although the cache file itself is not touched.
            state.latestInformations.AppVersion = kAppVersionOfFailedBuild;
            state.changePdi = true;
        }
        state.pdc = state.mappedFilePdc;
        return;
    }

    // The printer's attributes read at the start of the event; asked for
    // once more only when they could not be read then.
    std::shared_ptr<const Platform::Ipp::IppAttributeMap> attributes = state.cachedAttributes;
    if (!attributes) {
        attributes = CachedAttributes(session.Printer(), _outputLogType).GetCachedAttributes();
    }
    // One test covers reading and updating the resources, so neither method is called on a
    // platform that lacks the first.
    const bool supportsResources = IsSupportPrintDeviceResources();
    std::optional<Platform::Xml::XmlDocument> resources;
    if (supportsResources) {
        resources = args.GetCurrentPrintDeviceResources();
    }
    DeviceCapabilities deviceCapabilities(*state.currentOsPdc, std::move(resources));
    // A false result does not stop the hand-over: whatever GetCapabilities returns is still
    // offered, and the failure is dealt with at the end together with one from the update calls.
    bool ok = deviceCapabilities.UpdateCapabilities(attributes, PrinterName());
    state.pdc = deviceCapabilities.GetCapabilities();
    const auto updatedResources = deviceCapabilities.GetResources();
    try {
        args.UpdatePrintDeviceCapabilities(*state.pdc);
        if (supportsResources && updatedResources) {
            args.UpdatePrintDeviceResources(*updatedResources);
        }
    } catch (const std::exception& error) {
        Log("Failed to UpdatePrintDeviceCapabilities");
        Log(std::string("Exception: ") + error.what());
        ok = false;
    }
    if (!ok) {
        Log("Failed to create PrintDeviceCapabilities");
        state.latestInformations.AppVersion = kAppVersionOfFailedBuild;
        state.changePdi = true;
    }
}

// Copies only the samples that are not yet in the local folder, so files a user has changed are
// kept. The try block is inside the loop, so one failing file does not keep the others from being
// copied.
void PrintSupportExtensionBackGroundTask::CopySampleYamlFileToLocalFolder() const
{
    const std::filesystem::path packageFolder =
        Platform::Storage::AppData::PackageFolder() / "Assets" / "Yaml";
    for (const std::string& name : _sampleYamlList) {
        try {
            const std::filesystem::path target = Shared::YamlFileUtil::GetYamlPath(name);
            std::error_code ec;
            if (std::filesystem::exists(target, ec)) {
                continue;
            }
            // Reached when the target was not found or could not be examined; overwriting lets the
            // copy succeed if a file is there after all.
            std::filesystem::copy_file(packageFolder / name, target,
                                       std::filesystem::copy_options::overwrite_existing);
        } catch (const std::exception& error) {
            Log("PrintSupportExtensionBackGroundTask.CopySampleYamlFileToLocalFolder",
                "Exception: " + name + ": " + error.what());
        }
    }
}

// Sets the same lossless format for the five quality levels, so the level chosen for a job does
// not change how its images are stored.
void PrintSupportExtensionBackGroundTask::SetImageQualityForPrint(
    Platform::Hosts::PrintSupportMxdcImageQualityConfiguration& configuration)
{
    using Platform::Hosts::XpsImageQuality;
    configuration.DraftOutputQuality = XpsImageQuality::Png;
    configuration.FaxOutputQuality = XpsImageQuality::Png;
    configuration.HighQualityOutputQuality = XpsImageQuality::Png;
    configuration.NormalOutputQuality = XpsImageQuality::Png;
    configuration.PhotographicOutputQuality = XpsImageQuality::Png;
}

bool PrintSupportExtensionBackGroundTask::IsSupportPrintDeviceResources()
{
    return ApiInformation::IsMethodPresent(PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TypeName,
                                           "GetCurrentPrintDeviceResources");
}

// Runs after the event's deferral is complete, so an error here can only be logged. An empty name
// means that the event failed before the printer was known.
void PrintSupportExtensionBackGroundTask::CheckOsFormsUpdate(const std::string& validPrinterName) const
{
    if (validPrinterName.empty()) {
        return;
    }
    try {
        // The qualification is needed: inside the class the bare name would find this member
        // function and call it again without end.
        Tasks::CheckOsFormsUpdate(validPrinterName);
    } catch (const std::exception& error) {
        Log("PrintSupportExtensionBackGroundTask.CheckOsFormsUpdate",
            std::string("Exception: ") + error.what());
    }
}

} // namespace Tasks
