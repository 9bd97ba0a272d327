// The job's "media-col" on the real printer sets before any extension run:
// the ticket comes from the base PDC, the job attributes are made from it and
// the attributes the job asks the printer for, and the printer takes the job.
// A source is one the printer lists, and only members the printer takes are
// sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Ipp/PrinterJob.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Workflow/PdlProperty.h"
#include "Tasks/Workflow/PrintTicketJobAttributes.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

using namespace Lumetra::Testing;
using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
using Strings = std::vector<std::string>;

struct Expectation
{
    const char* printer;
    // The "media-source" sent: the printer's own name of its default source.
    const char* source;
    // Members of the "media-col" sent, in order.
    Strings members;
    // The "media" sent beside it: the size by name where "media-col" cannot
    // hold it; empty: none.
    const char* media = "";
};

// The printers whose sources are "main" get "main", not "tray-1". Neither
// colour laser lists its sizes in "media-size-supported", so "media-size"
// stays out of "media-col" and the size goes by its name in "media".
const Expectation kExpectations[] = {
    {"inkjet-mfp-photo-tray",
     "main",
     {"media-size", "media-type", "media-source", "media-bottom-margin", "media-left-margin",
      "media-right-margin", "media-top-margin"}},
    {"photo-inkjet-borderless",
     "main",
     {"media-size", "media-type", "media-source", "media-bottom-margin", "media-left-margin",
      "media-right-margin", "media-top-margin"}},
    {"a3-inkjet-mfp",
     "main",
     {"media-size", "media-type", "media-source", "media-bottom-margin", "media-left-margin",
      "media-right-margin", "media-top-margin"}},
    {"colour-laser-mfp-letter",
     "auto",
     {"media-type", "media-source", "media-bottom-margin", "media-left-margin", "media-right-margin",
      "media-top-margin"},
     "na_letter_8.5x11in"},
    {"colour-laser-mfp-simplex-letter",
     "auto",
     {"media-type", "media-source", "media-bottom-margin", "media-left-margin", "media-right-margin",
      "media-top-margin"},
     "na_letter_8.5x11in"},
};

TEST(JobMediaColPrinterTest, TheBasePdcsDefaultTicketGivesAMediaColThePrinterTakes)
{
    for (const Expectation& expected : kExpectations) {
        SCOPED_TRACE(expected.printer);
        ScopedDataHome home;
        TestPrinter printer(RealDataDir() / "printers" / (std::string(expected.printer) + ".conf"));
        const Platform::Ipp::IppPrintDevice device(printer.Uri());
        const auto base = Platform::Printing::BasePdcGenerator::Generate(
            Platform::Printing::BasePdcGenerator::FetchPrinterAttributes(device));
        Tasks::Shared::ExtendWorkflowPrintTicket ticket(Platform::Printing::CreateDefaultTicket(
            Platform::Printing::LoadCapabilities(base.pdc, &base.pdr)));

        // What the job asks the printer for when it has a PDC.
        const std::shared_ptr<const IppAttributeMap> attributes = device.GetPrinterAttributes(
            {"document-format-default", "document-format-supported", "job-pages-per-set-supported",
             "pwg-raster-document-sheet-back", "print-quality-supported", "job-password-encryption-supported",
             "media-source-supported", "media-col-supported", "media-size-supported",
             "job-password-supported", "media-supported"});
        ASSERT_NE(attributes, nullptr);
        // The format the printer's jobs go in (it offers its real formats).
        const std::string format = Tasks::PdlProperty::GetDocumentFormat(attributes);
        IppAttributeMap jobAttributes;
        Tasks::PrintTicketJobAttributes::SetCustomAttribute(
            ticket, attributes, jobAttributes, [] { return std::optional<std::uint32_t>(1); }, std::nullopt,
            format, Tasks::PaperSizeList::GetMarginValues(ticket), "Printer");

        const IppAttributeValue* mediaCol = jobAttributes.find("media-col");
        ASSERT_NE(mediaCol, nullptr);
        const IppAttributeMap& members = mediaCol->GetCollectionArray().front();
        Strings names;
        for (const auto& [name, value] : members) {
            names.push_back(name);
        }
        EXPECT_EQ(names, expected.members);
        ASSERT_NE(members.find("media-source"), nullptr);
        EXPECT_EQ(members.find("media-source")->GetStringArray(), Strings{expected.source});
        const IppAttributeValue* media = jobAttributes.find("media");
        EXPECT_EQ(media == nullptr ? "" : media->GetStringArray().front(), expected.media);

        // The printer creates the job with these attributes.
        // (The printer refuses a job at its Create-Job; the few bytes are only
        // there to have the job created.)
        Platform::Ipp::PrinterJob job(printer.Uri(), "media-col", "tester");
        auto target = job.CreateJobOnPrinterWithAttributes(jobAttributes, format);
        try {
            const std::string syncWord = format == Tasks::PdlProperty::PwgRaster ? "RaS2" : "%PDF-1.7\n";
            target->GetOutputStream()->Write(std::as_bytes(std::span(syncWord)));
            target->CompleteStreamSubmission(Platform::Ipp::SubmittedStatus::Succeeded);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        EXPECT_GT(target->JobId(), 0);
    }
}

} // namespace
