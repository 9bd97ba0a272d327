#include "Platform/Hosts/ExtensionHost.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Hosts/PrinterData.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Storage/FileLock.h"

namespace Platform::Hosts {
namespace {

constexpr const char* kUsage = "usage: lumetra extension --printer URI [--printer-name NAME]";

struct CommandLine
{
    std::string printerUri;
    std::string printerName;
};

// The printer URI and name, or none after a message.
std::optional<CommandLine> ParseArguments(const std::vector<std::string>& arguments, std::ostream& errors)
{
    CommandLine line;
    bool hasUri = false;
    bool hasName = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option != "--printer" && option != "--printer-name") {
            errors << "lumetra extension: unknown argument \"" << option << "\"\n" << kUsage << "\n";
            return std::nullopt;
        }
        bool& seen = option == "--printer" ? hasUri : hasName;
        if (seen) {
            errors << "lumetra extension: " << option << " is given twice\n" << kUsage << "\n";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            errors << "lumetra extension: " << option << " needs a value\n" << kUsage << "\n";
            return std::nullopt;
        }
        seen = true;
        (option == "--printer" ? line.printerUri : line.printerName) = arguments[++i];
    }
    if (!hasUri) {
        errors << "lumetra extension: --printer is missing\n" << kUsage << "\n";
        return std::nullopt;
    }
    return line;
}

// What the thread that raises the event reports back.
struct RaiseState
{
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    std::optional<std::string> failure;
};

// One line on `output` with what the stored PDC offers, and a warning on
// `errors` when it offers no paper size: every job on the printer would fail.
void ReportBuilt(const CommandLine& line, const std::string& printerName, const Xml::XmlDocument& pdc,
                 const Xml::XmlDocument& pdr, std::ostream& output, std::ostream& errors)
{
    std::size_t features = 0;
    std::size_t paperSizes = 0;
    try {
        const auto model = Printing::LoadCapabilities(pdc, &pdr);
        features = model->Features().size();
        if (const auto index = model->FeatureIndex(
                {std::string(Printing::PrintSchemaNamespaces::PskUri), "PageMediaSize"})) {
            paperSizes = model->Features()[*index].Options.size();
        }
    } catch (const std::exception& error) {
        errors << "lumetra extension: the device capabilities stored for \"" << printerName
               << "\" cannot be read back: " << error.what() << "\n";
        return;
    }
    output << "lumetra extension: built the device capabilities of \"" << printerName << "\" ("
           << MaskUriPassword(line.printerUri) << "): " << features
           << (features == 1 ? " feature, " : " features, ") << paperSizes
           << (paperSizes == 1 ? " paper size" : " paper sizes") << "\n";
    if (paperSizes == 0) {
        errors << "lumetra extension: warning: the printer \"" << printerName
               << "\" offers no paper size; print jobs on it will fail\n";
    }
}

// The base record stored for the printer when it was made from this URI and
// an answer with this digest, with its documents read into `base`; none (and
// `base` untouched) when there is no such record or its texts do not read.
std::optional<Printing::CapabilitiesStore::BaseRecord> ReuseBasePair(const std::string& printerName,
                                                                     const std::string& printerUri,
                                                                     const std::string& answerDigest,
                                                                     Printing::BasePdc& base)
{
    auto stored = Printing::CapabilitiesStore::LoadBase(printerName, printerUri, answerDigest);
    if (!stored) {
        return std::nullopt;
    }
    try {
        Printing::BasePdc read;
        read.pdc = Xml::XmlDocument::Parse(stored->pdcXml);
        read.pdr = Xml::XmlDocument::Parse(stored->pdrXml);
        read.resourceLanguage = Printing::BasePdcOptions{}.resourceLanguage;
        if (!read.pdc.DocumentElement() || !read.pdr.DocumentElement()) {
            return std::nullopt;
        }
        base = std::move(read);
    } catch (const std::exception& error) {
        PlatformLog("ExtensionHost", "the stored base pair of \"" + printerName +
                                         "\" does not read, it is generated again: " + error.what());
        return std::nullopt;
    }
    return stored;
}

} // namespace

std::string ExtensionLockFilePath(const std::string& printerName)
{
    return (Printing::CapabilitiesStore::PrinterFolder(printerName) / "extension.lock").string();
}

int RunExtensionCommand(const std::vector<std::string>& arguments, const BackgroundTaskFactory& createTask,
                        std::ostream& errors, const ExtensionHostOptions& options)
{
    std::ostream discarded(nullptr);
    return RunExtensionCommand(arguments, createTask, discarded, errors, options);
}

int RunExtensionCommand(const std::vector<std::string>& arguments, const BackgroundTaskFactory& createTask,
                        std::ostream& output, std::ostream& errors, const ExtensionHostOptions& options)
{
    const auto line = ParseArguments(arguments, errors);
    if (!line) {
        return ExtensionUsageError;
    }
    // A URI that names no printer, or a printer that does not answer, is
    // refused before anything is kept. The one request asks for what the
    // base PDC, the printer's default name and the task need.
    std::vector<std::string> names = Printing::BasePdcGenerator::RequestedAttributes();
    if (line->printerName.empty()) {
        names.emplace_back("printer-name");
    }
    for (const auto& name : options.taskAttributeNames) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    std::shared_ptr<const Ipp::IppAttributeMap> answer;
    std::string givenName = line->printerName;
    try {
        Ipp::IppPrintDevice::CheckUri(line->printerUri);
        answer = Ipp::IppPrintDevice(line->printerUri, givenName, options.printerTimeout)
                     .GetPrinterAttributes(names);
        if (givenName.empty()) {
            givenName = Ipp::IppPrintDevice::DefaultName(line->printerUri, *answer);
        }
    } catch (const std::exception& error) {
        errors << "lumetra extension: the printer " << MaskUriPassword(line->printerUri)
               << " cannot be queried: " << error.what() << "\n";
        return ExtensionFailed;
    }
    Ipp::IppPrintDevice printer(line->printerUri, givenName, options.printerTimeout);
    printer.KeepAnswer(names, answer);
    const std::string& printerName = printer.PrinterName();

    std::optional<Storage::FileLock> printerLock;
    try {
        const std::filesystem::path lockPath = ExtensionLockFilePath(printerName);
        std::filesystem::create_directories(lockPath.parent_path());
        printerLock.emplace(lockPath, Storage::FileLock::Kind::Exclusive);
    } catch (const std::exception& error) {
        errors << "lumetra extension: cannot lock the printer \"" << printerName << "\": " << error.what()
               << "\n";
        return ExtensionFailed;
    }

    // What is kept under the name for another printer is built anew.
    ForgetDataOfOtherPrinter(printerName, line->printerUri);

    Printing::BasePdc base;
    Printing::CapabilitiesStore::BaseRecord baseRecord;
    try {
        // A printer that answers as it did for the stored pair gets the base
        // pair kept with it: the generator would make the same documents.
        baseRecord.answerDigest = Printing::BasePdcGenerator::AnswerDigest(*answer);
        if (auto stored = ReuseBasePair(printerName, line->printerUri, baseRecord.answerDigest, base)) {
            baseRecord = std::move(*stored);
        } else {
            // The generator reads its attributes by name: the answer is given
            // as it is, with the task's attributes in it.
            base = Printing::BasePdcGenerator::Generate(*answer);
            baseRecord.pdcXml = base.pdc.GetXml();
            baseRecord.pdrXml = base.pdr.GetXml();
        }
    } catch (const std::exception& error) {
        errors << "lumetra extension: the printer " << MaskUriPassword(line->printerUri)
               << " cannot be queried: " << error.what() << "\n";
        return ExtensionFailed;
    }

    const auto session = std::make_shared<PrintSupportExtensionSession>(printer);
    const auto instance = std::make_shared<BackgroundTaskInstance>(
        std::make_shared<PrintSupportExtensionTriggerDetails>(session));
    std::shared_ptr<IBackgroundTask> task;
    try {
        task = createTask();
        if (!task) {
            errors << "lumetra extension: no extension task to activate\n";
            return ExtensionFailed;
        }
        task->Run(*instance);
    } catch (const std::exception& error) {
        errors << "lumetra extension: the extension task failed to start: " << error.what() << "\n";
        return ExtensionFailed;
    }
    if (!session->IsStarted() || !session->PrintDeviceCapabilitiesChanged().HasHandlers()) {
        errors << "lumetra extension: the extension task did not start a session that handles the "
                  "device-capabilities event\n";
        return ExtensionFailed;
    }

    const auto eventArgs = std::make_shared<PrintSupportPrintDeviceCapabilitiesChangedEventArgs>(
        std::move(base.pdc), base.pdr.Clone());
    const auto state = std::make_shared<RaiseState>();
    // The handler runs on a thread of its own, so that a handler that never
    // returns cannot hold the host past its bound. The thread keeps what it uses
    // alive; when the host gives up, it is left to end with the process.
    std::thread raiser([session, eventArgs, state, task, instance] {
        std::optional<std::string> failure;
        try {
            session->PrintDeviceCapabilitiesChanged().Raise(*session, *eventArgs);
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (...) {
            failure = "an exception that is not a std::exception";
        }
        {
            std::lock_guard lock(state->mutex);
            state->returned = true;
            state->failure = std::move(failure);
        }
        state->changed.notify_all();
    });

    const auto deadline = std::chrono::steady_clock::now() + options.taskTimeout;
    bool done = false;
    {
        std::unique_lock lock(state->mutex);
        done = state->changed.wait_until(lock, deadline, [&] { return state->returned; });
    }
    // A handler that returned with the deferral held finishes its work later.
    if (done && eventArgs->IsDeferralTaken() && !state->failure) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        done = eventArgs->GetDeferral()->WaitForCompletion(std::max(left, std::chrono::milliseconds(0)));
    }
    if (!done) {
        raiser.detach();
        instance->Cancel();
        errors << "lumetra extension: the extension task did not complete the device-capabilities event of \""
               << printerName << "\" within " << options.taskTimeout.count() << " ms\n";
        return ExtensionFailed;
    }
    raiser.join();

    if (state->failure) {
        errors << "lumetra extension: the extension task failed: " << *state->failure << "\n";
        return ExtensionFailed;
    }
    if (eventArgs->IsDeferralTaken() && eventArgs->GetDeferral()->CompletionCount() > 1) {
        errors << "lumetra extension: the extension task completed the event's deferral "
               << eventArgs->GetDeferral()->CompletionCount() << " times\n";
        return ExtensionFailed;
    }
    const auto pdc = eventArgs->TakeUpdatedPrintDeviceCapabilities();
    if (!pdc) {
        errors << "lumetra extension: the extension task handed back no device capabilities for \""
               << printerName << "\"\n";
        return ExtensionFailed;
    }
    // A task that hands back no PDR hands back the PDC it built before (its
    // cache): the PDR stored with that PDC stays with it.
    const auto pdr = eventArgs->TakeUpdatedPrintDeviceResources();
    try {
        Printing::CapabilitiesStore::Save(printerName, *pdc, pdr ? &*pdr : nullptr, line->printerUri,
                                          baseRecord);
    } catch (const std::exception& error) {
        errors << "lumetra extension: cannot store the device capabilities of \"" << printerName
               << "\": " << error.what() << "\n";
        return ExtensionFailed;
    }
    ReportBuilt(*line, printerName, *pdc, pdr ? *pdr : base.pdr, output, errors);
    return ExtensionSucceeded;
}

} // namespace Platform::Hosts
