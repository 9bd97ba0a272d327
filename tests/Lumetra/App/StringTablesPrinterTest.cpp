// Every feature and option the printer's capabilities offer reads as a text of
// the English table in the settings window, on the project's printers and on
// the real ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/SettingsSession.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Resources/ResourceContext.h"
#include "Platform/Resources/StringResources.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/LocalizedPrintTicketOption.h"
#include "common/TestPrinter.h"

namespace Lumetra::App {
namespace {

using Lumetra::Testing::TestPrinter;

// The parameter is the path of one printer profile, so each profile runs and fails as a test of
// its own.
class StringTablesPrinterTest : public ::testing::TestWithParam<std::filesystem::path>
{
};

TEST_P(StringTablesPrinterTest, EveryFeatureAndOptionOfThePrinterHasAnEnglishText)
{
    // The window's language is English unless the user chose another.
    ::setenv("LUMETRA_LANGUAGE", "en-US", 0);
    TestPrinter printer(GetParam());
    // The profile's file name without its extension becomes part of the printer name, which keeps
    // the profiles apart in whatever is stored by name.
    const std::string name = "Strings " + GetParam().stem().string();
    std::ostringstream errors;
    // The extension command runs before the session is started, with the same address and printer
    // name, and must end with status 0. Its error text is printed if it does not.
    ASSERT_EQ(Platform::Hosts::RunExtensionCommand(
                  {"--printer", printer.Uri(), "--printer-name", name},
                  [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors),
              0)
        << errors.str();
    auto& ticket = Models::PrintTicket::GetInstance();
    // Both singletons live as long as the test process. They are emptied before the session as
    // well as at the end, because a failed ASSERT returns early and skips the last lines.
    ticket.Reset();
    Models::PrinterInfo::GetInstance().Reset();
    ASSERT_EQ(Models::StartSettingsSession(printer.Uri(), name, std::nullopt), std::nullopt);

    // This table is built for en-US explicitly, so lookups through it do not depend on the
    // language variable set above.
    const Tasks::Shared::Localization english(
        Platform::Resources::ResourceContext({{"Language", "en-US"}, {"homeregion", "US"}}),
        std::make_shared<Platform::Resources::StringResources>(
            Platform::Resources::StringResources::PackageStringsFolder()));
    const bool ink = ticket.IsInkModel();
    std::set<std::string> missing;
    // The capabilities document lists each feature as psf:Feature name="prefix:Name".
    const auto root = ticket.Ticket()->GetCapabilities()->XmlNode().DocumentElement();
    // Maps each prefix declared on the root to its URI: xmlns:psk="U" is stored as
    // namespaces["psk"] = "U".
    std::map<std::string, std::string> namespaces;
    for (const auto& attribute : root.Attributes()) {
        if (attribute.Prefix() == "xmlns") {
            namespaces[attribute.LocalName()] = attribute.NodeValue();
        }
    }
    std::set<std::string> checked;
    for (const auto& element : root.ChildNodes()) {
        if (element.NodeType() != Platform::Xml::XmlNodeType::Element || element.LocalName() != "Feature") {
            continue;
        }
        // For "psk:PageMediaSize" the colon is at 3, the prefix is "psk" and the feature name
        // "PageMediaSize". Without a colon the whole text is looked up as a prefix, and the
        // assertion stops the test before colon + 1 is used.
        const std::string qualified = element.GetAttribute("name");
        const auto colon = qualified.find(':');
        const auto uri = namespaces.find(qualified.substr(0, colon));
        ASSERT_TRUE(colon != std::string::npos && uri != namespaces.end()) << qualified;
        // The feature is looked up by URI, since a prefix has a meaning only within its own
        // document.
        const auto feature = ticket.GetFeature(qualified.substr(colon + 1), uri->second);
        ASSERT_TRUE(feature) << qualified;
        const std::string featureName = feature->Name();
        checked.insert(featureName);
        // A feature's own text is looked up with its name in both places, so a gap is listed as
        // "PageMediaSize/PageMediaSize"; a gap for an option is listed as feature/option.
        if (english.LoadStringWithModelType(featureName, featureName, ink) ==
            Tasks::Shared::Localization::UndefinedText) {
            missing.insert(featureName + "/" + featureName);
        }
        for (const auto& option : feature->Options()) {
            Tasks::Shared::LocalizedPrintTicketOption shown(feature, option, ink);
            if (shown.DisplayName() == Tasks::Shared::Localization::UndefinedText) {
                // The capabilities name of the option is reported where there is one, otherwise
                // the option's own name.
                missing.insert(
                    featureName + "/" +
                    Tasks::DeviceCapabilities::GetPdcOptionName(option->Name()).value_or(option->Name()));
            }
        }
    }
    // The basic features of every printer are among those checked.
    for (const char* basic : {"PageMediaSize", "PageMediaType", "JobInputBin", "PageOrientation"}) {
        // Keeps the test from passing on nothing: a document without features would leave the set
        // of missing texts empty too.
        EXPECT_TRUE(checked.count(basic)) << basic;
    }
    // All gaps are gathered before the check, so one run reports the full list, sorted and without
    // duplicates by the set.
    std::string list;
    for (const auto& id : missing) {
        list += "  " + id + "\n";
    }
    EXPECT_TRUE(missing.empty()) << (ink ? "ink" : "laser") << " texts missing from en-US.yml:\n" << list;
    ticket.Reset();
    Models::PrinterInfo::GetInstance().Reset();
}

INSTANTIATE_TEST_SUITE_P(Printers, StringTablesPrinterTest, ::testing::ValuesIn(TestPrinter::AllProfiles()),
                         Lumetra::Testing::ProfileTestName);

} // namespace
} // namespace Lumetra::App
