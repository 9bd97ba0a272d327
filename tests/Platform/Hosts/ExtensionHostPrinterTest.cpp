// The whole road of `lumetra extension` against real printers: the host asks
// the printer, the app's extension task builds the final PDC, and the host
// keeps it in the platform's store.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/BasePdcChecks.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Shared/CacheInformation.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

using Lumetra::Testing::TestPrinter;
using Lumetra::Testing::BasePdcChecks::Elements;
using Platform::Hosts::RunExtensionCommand;
using Platform::Xml::XmlNode;
using Platform::Xml::XmlNodeType;

std::shared_ptr<Platform::Hosts::IBackgroundTask> MakeTask()
{
    return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>();
}

// What every final PDC must be: well-formed, each feature once, with options
// and at most one of them the default; the catalogue's features and the
// constraints are there.
void ValidateFinalPdc(const Platform::Xml::XmlDocument& pdc, const Platform::Xml::XmlDocument& pdr)
{
    const std::string text = pdc.GetXml();
    const auto reparsed = Platform::Xml::XmlDocument::Parse(text);
    ASSERT_TRUE(reparsed.DocumentElement());

    EXPECT_EQ(pdr.DocumentElement().NodeName(), "root");
    std::set<std::string> features;
    for (const auto& child : Elements(reparsed.DocumentElement())) {
        const std::string type = child.GetAttribute("psf2:psftype");
        if (type != "Feature" && type != "ParameterDef") {
            continue;
        }
        EXPECT_TRUE(features.insert(child.NodeName()).second) << child.NodeName() << " twice";
        if (type != "Feature") {
            continue;
        }
        int defaults = 0;

        for (const auto& option : Elements(child)) {
            if (option.GetAttribute("psf2:psftype") != "Option") {
                continue;
            }

            if (option.GetAttribute("psf2:default") == "true") {
                ++defaults;
            }
        }
        EXPECT_LE(defaults, 1) << child.NodeName() << ": more than one default option";
    }
    EXPECT_FALSE(reparsed.SelectNodes("/*/*[local-name()='InvalidCombinations']").empty())
        << "no constraints";
    // The catalogue, the constraints and the custom size are there.
    for (const char* name :
         {"psk:PageMediaSize", "psk:PageMediaType", "psk:PageOrientation", "psk:PageMirrorImage",
          "qvpsk:PageReverseImage", "psk:PagePoster", "qvpsk:PageHeaderFooter", "psk:PageWatermark",
          "qvpsk:PageUserDefinedColorTitle", "qvpsk:PageUserDefinedSizeTitle", "qvpsk:JobPrintPreview",
          "qvpsk:PageImportSettings"}) {
        EXPECT_TRUE(features.count(name)) << name << " missing";
    }
}

class ExtensionRoadPrinterTest : public testing::TestWithParam<std::filesystem::path>
{
};

TEST_P(ExtensionRoadPrinterTest, BuildsAndStoresAValidFinalPdc)
{
    const TestPrinter printer(GetParam());
    const std::string name = "road-" + GetParam().stem().string();
    std::ostringstream errors;
    const int status =
        RunExtensionCommand({"--printer", printer.Uri(), "--printer-name", name}, MakeTask, errors);
    ASSERT_EQ(status, 0) << errors.str();

    const auto stored = Platform::Printing::CapabilitiesStore::Load(name);
    ASSERT_TRUE(stored.has_value());
    ASSERT_TRUE(stored->pdr.has_value());
    ValidateFinalPdc(stored->pdc, *stored->pdr);
    // Every block of the builder ran to its end: a failed build records "0.0.0".
    const auto record = Tasks::Shared::CacheInformation::ParseInformationString(Lumetra::Testing::ReadFile(
        Platform::Storage::AppData::LocalFolder() / "data" / (name + "printDeviceInformations.data")));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->AppVersion, Tasks::PrintSupportExtensionBackGroundTask::GetCurrentAppVersion());

    // Our own profiles carry the maker's custom-size attributes; the real sets do not.
    if (GetParam().parent_path() == Lumetra::Testing::FixturesDir() / "printers") {
        EXPECT_TRUE(
            stored->pdc.DocumentElement().SelectSingleNode("*[name()='psk:PageMediaSizeMediaSizeWidth']"))
            << "no custom size";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProfile, ExtensionRoadPrinterTest,
                         testing::ValuesIn(TestPrinter::AllProfiles()), Lumetra::Testing::ProfileTestName);

// The app's task, after a first handler of the event that stops the printer:
// whatever the task asks the printer during the event must already be in the
// host's answer.
class PrinterGoneDuringEventTask : public Platform::Hosts::IBackgroundTask
{
  public:
    explicit PrinterGoneDuringEventTask(TestPrinter& printer) : m_printer(printer) {}

    void Run(Platform::Hosts::BackgroundTaskInstance& instance) override
    {
        auto& session =
            static_cast<Platform::Hosts::PrintSupportExtensionTriggerDetails*>(instance.TriggerDetails())
                ->Session();
        session.PrintDeviceCapabilitiesChanged().Add(
            [this](Platform::Hosts::PrintSupportExtensionSession&,
                   Platform::Hosts::PrintSupportPrintDeviceCapabilitiesChangedEventArgs&) {
                m_printer.Stop();
            });
        m_task->Run(instance);
    }

  private:
    TestPrinter& m_printer;
    std::shared_ptr<Platform::Hosts::IBackgroundTask> m_task = MakeTask();
};

TEST(ExtensionHostOneRequest, TheTaskIsAnsweredFromTheHostsRequest)
{
    TestPrinter printer(TestPrinter::OwnProfile("a4-mono-laser"));
    const std::string name =
        Platform::Ipp::IppPrintDevice::AskDefaultName(printer.Uri(), std::chrono::seconds(5));
    Platform::Hosts::ExtensionHostOptions options;
    options.taskAttributeNames = Tasks::PrintSupportExtensionBackGroundTask::RequestedIppAttributes();
    std::ostringstream errors;
    // No name given: the printer's own name comes from the same answer.
    const int status = RunExtensionCommand(
        {"--printer", printer.Uri()}, [&] { return std::make_shared<PrinterGoneDuringEventTask>(printer); },
        errors, options);
    ASSERT_EQ(status, 0) << errors.str();
    EXPECT_TRUE(Platform::Printing::CapabilitiesStore::Load(name).has_value());

    const auto record = Tasks::Shared::CacheInformation::ParseInformationString(
        Lumetra::Testing::ReadFile(Platform::Storage::AppData::LocalFolder() / "data" /
                                   (Platform::Storage::FileNameSafe(name) + "printDeviceInformations.data")));
    ASSERT_TRUE(record.has_value());
    // A build without the printer's attributes records "0.0.0" and no model.
    EXPECT_EQ(record->AppVersion, Tasks::PrintSupportExtensionBackGroundTask::GetCurrentAppVersion());
    EXPECT_TRUE(record->ModelName.has_value());
    EXPECT_TRUE(record->PrinterDivision.has_value());
}

// The app's task, recording the base PDC each event hands it.
class RecordingTask : public Platform::Hosts::IBackgroundTask
{
  public:
    explicit RecordingTask(std::string& handed) : m_handed(handed) {}

    void Run(Platform::Hosts::BackgroundTaskInstance& instance) override
    {
        auto& session =
            static_cast<Platform::Hosts::PrintSupportExtensionTriggerDetails*>(instance.TriggerDetails())
                ->Session();
        session.PrintDeviceCapabilitiesChanged().Add(
            [this](Platform::Hosts::PrintSupportExtensionSession&,
                   Platform::Hosts::PrintSupportPrintDeviceCapabilitiesChangedEventArgs& args) {
                m_handed = args.GetCurrentPrintDeviceCapabilities().GetXml();
            });
        m_task->Run(instance);
    }

  private:
    std::string& m_handed;
    std::shared_ptr<Platform::Hosts::IBackgroundTask> m_task = MakeTask();
};

// A printer that answers as before gets the base pair kept with its
// capabilities instead of a new one; any doubt about that pair makes a new one.
TEST(ExtensionHostBasePair, AnUnchangedAnswerReusesTheKeptBasePairAndAnyDoubtGeneratesIt)
{
    using Platform::Printing::CapabilitiesStore;
    const TestPrinter printer(TestPrinter::OwnProfile("a4-mono-laser"));
    const std::string name = "kept-base";
    std::string handed;
    auto run = [&] {
        handed.clear();
        std::ostringstream errors;
        const int status = RunExtensionCommand(
            {"--printer", printer.Uri(), "--printer-name", name},
            [&] { return std::make_shared<RecordingTask>(handed); }, errors);
        EXPECT_EQ(status, 0) << errors.str();
    };
    run();
    const std::string generated = handed;
    const std::string digest = Platform::Printing::BasePdcGenerator::AnswerDigest(
        Platform::Printing::BasePdcGenerator::FetchPrinterAttributes(printer.Uri(), std::chrono::seconds(5)));
    const auto kept = CapabilitiesStore::LoadBase(name, printer.Uri(), digest);
    ASSERT_TRUE(kept.has_value()) << "no base pair kept";
    EXPECT_EQ(kept->pdcXml, generated);
    EXPECT_FALSE(CapabilitiesStore::LoadBase(name, printer.Uri(), std::string(64, '0')).has_value());

    // A kept base PDC told apart from a generated one by its identifier.
    const std::string id = Platform::Xml::XmlDocument::Parse(generated)
                               .SelectSingleNode("//*[local-name()='CapabilitiesChangeID']")
                               .InnerText();
    ASSERT_FALSE(id.empty());
    std::string marked = generated;
    marked.replace(marked.find(id), id.size(), "{kept-base-pair}");

    struct Case
    {
        const char* what;
        std::string digest;
        std::string uri;
        bool damage;
        bool reused;
    };
    const Case cases[] = {
        {"the same answer", digest, printer.Uri(), false, true},
        {"another answer", std::string(64, '0'), printer.Uri(), false, false},
        {"a damaged record", digest, printer.Uri(), true, false},
        {"a pair made from another URI", digest, "ipp://127.0.0.1:9/ipp/print", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto stored = CapabilitiesStore::Load(name);
        ASSERT_TRUE(stored.has_value() && stored->pdr.has_value());
        CapabilitiesStore::Save(name, stored->pdc, &*stored->pdr, c.uri, {c.digest, marked, kept->pdrXml});
        if (c.damage) {
            const std::filesystem::path file =
                CapabilitiesStore::PrinterFolder(name) / "current" / "base-pair";
            std::string bytes = Lumetra::Testing::ReadFile(file);
            ASSERT_GT(bytes.size(), 10u);
            bytes[bytes.size() - 10] ^= 0x20;
            Lumetra::Testing::WriteFile(file, bytes);
        }
        run();
        EXPECT_EQ(handed, c.reused ? marked : generated);
        // What the next event finds is the pair this one was handed.
        const auto after = CapabilitiesStore::LoadBase(name, printer.Uri(), digest);
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->pdcXml, handed);
    }
}

// Tasks that misbehave: the host never waits past its bound, completes
// nothing twice, stores nothing and says why.
class MisbehavingTask : public Platform::Hosts::IBackgroundTask
{
  public:
    enum class Kind
    {
        Throws,
        ThrowsHoldingTheDeferral,
        NeverCompletes,
        CompletesTwice,
        HandsBackNothing,
        SubscribesNothing,
    };
    explicit MisbehavingTask(Kind kind) : m_kind(kind) {}

    void Run(Platform::Hosts::BackgroundTaskInstance& instance) override
    {
        if (m_kind == Kind::SubscribesNothing) {
            return;
        }
        auto& session =
            static_cast<Platform::Hosts::PrintSupportExtensionTriggerDetails*>(instance.TriggerDetails())
                ->Session();
        session.PrintDeviceCapabilitiesChanged().Add(
            [this](Platform::Hosts::PrintSupportExtensionSession&,
                   Platform::Hosts::PrintSupportPrintDeviceCapabilitiesChangedEventArgs& args) {
                Handle(args);
            });
        session.Start();
    }

  private:
    void Handle(Platform::Hosts::PrintSupportPrintDeviceCapabilitiesChangedEventArgs& args)
    {
        switch (m_kind) {
        case Kind::Throws:
            throw std::runtime_error("the task broke");
        case Kind::ThrowsHoldingTheDeferral:
            args.GetDeferral();
            throw std::runtime_error("the task broke");
        case Kind::NeverCompletes:
            args.GetDeferral();
            return;
        case Kind::CompletesTwice:
            args.UpdatePrintDeviceCapabilities(args.GetCurrentPrintDeviceCapabilities());
            args.GetDeferral()->Complete();
            args.GetDeferral()->Complete();
            return;
        case Kind::HandsBackNothing:
            args.GetDeferral()->Complete();
            return;
        case Kind::SubscribesNothing:
            return;
        }
    }

    Kind m_kind;
};

// The record the app's extension task keeps beside its device files.
Tasks::Shared::Informations DeviceRecord(const std::string& name)
{
    const auto record = Tasks::Shared::CacheInformation::ParseInformationString(
        Lumetra::Testing::ReadFile(Platform::Storage::AppData::LocalFolder() / "data" /
                                   (Platform::Storage::FileNameSafe(name) + "printDeviceInformations.data")));
    return record.value_or(Tasks::Shared::Informations{});
}

// The name ippeveprinter goes by: scripts/test-printer.sh names it after its port.
std::string OwnName(const TestPrinter& printer)
{
    const std::string& uri = printer.Uri();
    const auto colon = uri.rfind(':');
    return "lumetra-test-" + uri.substr(colon + 1, uri.find('/', colon) - colon - 1);
}

// Printers named by default keep their data apart (each ippeveprinter's own
// "printer-name" differs where the last segment of their URIs, "print", does
// not); a name given to two printers never lends the first one's
// capabilities to the second: they are built anew from the second printer.
TEST(ExtensionHostTwoPrinters, EachPrinterKeepsItsOwnCapabilities)
{
    using Platform::Printing::CapabilitiesStore;
    const TestPrinter mono(TestPrinter::OwnProfile("a4-mono-laser"));
    const TestPrinter colour(TestPrinter::OwnProfile("letter-colour-laser"));
    auto run = [](const std::vector<std::string>& arguments) {
        std::ostringstream errors;
        const int status = RunExtensionCommand(arguments, MakeTask, errors);
        return status == 0 ? std::string() : errors.str();
    };
    ASSERT_EQ(run({"--printer", mono.Uri()}), "");
    ASSERT_EQ(run({"--printer", colour.Uri()}), "");
    const auto monoPair = CapabilitiesStore::Load(OwnName(mono));
    const auto colourPair = CapabilitiesStore::Load(OwnName(colour));
    ASSERT_TRUE(monoPair.has_value());
    ASSERT_TRUE(colourPair.has_value());
    EXPECT_EQ(monoPair->printerUri, mono.Uri());
    EXPECT_EQ(colourPair->printerUri, colour.Uri());
    EXPECT_FALSE(CapabilitiesStore::Load("print").has_value());
    const auto monoModel = DeviceRecord(OwnName(mono)).ModelName;
    const auto colourModel = DeviceRecord(OwnName(colour)).ModelName;
    ASSERT_TRUE(monoModel.has_value());
    ASSERT_NE(monoModel, colourModel);

    // One name for both: the second run builds from its own printer.
    ASSERT_EQ(run({"--printer", mono.Uri(), "--printer-name", "shared"}), "");
    EXPECT_EQ(DeviceRecord("shared").ModelName, monoModel);
    ASSERT_EQ(run({"--printer", colour.Uri(), "--printer-name", "shared"}), "");
    const auto shared = CapabilitiesStore::Load("shared");
    ASSERT_TRUE(shared.has_value());
    EXPECT_EQ(shared->printerUri, colour.Uri());
    EXPECT_EQ(DeviceRecord("shared").ModelName, colourModel);
}

class ExtensionHostPrinterTest : public Lumetra::Testing::TestPrinterSuite<ExtensionHostPrinterTest>
{
  public:
    static std::filesystem::path ProfilePath() { return TestPrinter::OwnProfile("a4-mono-laser"); }
};

TEST_F(ExtensionHostPrinterTest, AMisbehavingTaskEndsTheRunWithAClearError)
{
    using Kind = MisbehavingTask::Kind;
    struct Case
    {
        Kind kind;
        const char* message;
    };
    const Case cases[] = {
        {Kind::Throws, "the extension task failed: the task broke"},
        {Kind::ThrowsHoldingTheDeferral, "the extension task failed: the task broke"},
        {Kind::NeverCompletes, "did not complete the device-capabilities event of \"bounded\" within 200 ms"},
        {Kind::CompletesTwice, "completed the event's deferral 2 times"},
        {Kind::HandsBackNothing, "handed back no device capabilities"},
        {Kind::SubscribesNothing, "did not start a session that handles the device-capabilities event"},
    };
    Platform::Hosts::ExtensionHostOptions options;
    options.taskTimeout = std::chrono::milliseconds(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::ostringstream errors;
        const auto started = std::chrono::steady_clock::now();
        const int status = RunExtensionCommand(
            {"--printer", Printer().Uri(), "--printer-name", "bounded"},
            [&] { return std::make_shared<MisbehavingTask>(c.kind); }, errors, options);
        EXPECT_EQ(status, Platform::Hosts::ExtensionFailed);
        EXPECT_NE(errors.str().find(c.message), std::string::npos) << errors.str();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_FALSE(Platform::Printing::CapabilitiesStore::Load("bounded").has_value())
            << "a failed run stored";
    }
}

} // namespace
