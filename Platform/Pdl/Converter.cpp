/*
 * Converts a spooled XPS job to PDF, PCLm or PWG raster. The overloads funnel into the last one:
 * those given a ticket first read it into JobSettings, and those given a stream first spool it.
 * That last one opens the document, lays out a page plan from the settings and host operations,
 * tells the output about those operations, and hands document and plan to the writer for the type.
 */
#include "Platform/Pdl/Converter.h"

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Pdl/JobInputs.h"
#include "Platform/Pdl/Outputs.h"
#include "Platform/Pdl/PagePlan.h"
#include "Platform/Raster/GxpsDocument.h"
#include "Platform/Raster/MemFile.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Xps/XpsError.h"

namespace Platform::Pdl {

namespace {

const char* TypeName(ConversionType type)
{
    switch (type) {
    case ConversionType::XpsToPdf:
        return "PDF";
    case ConversionType::XpsToPclm:
        return "PCLm";
    default:
        return "PWG raster";
    }
}

}  // namespace

// Null caps are replaced by default ones, so m_caps can be dereferenced without a check later.
Converter::Converter(ConversionType type, std::shared_ptr<const PrinterOutputCaps> caps)
    : m_type(type)
    , m_caps(caps ? std::move(caps) : std::make_shared<const PrinterOutputCaps>())
{
}

void Converter::ConvertPdl(Printing::WorkflowPrintTicket& ticket, Xps::InputStream& xps, Xps::SequentialSink& out,
                           std::optional<std::uint32_t> hostOperations)
{
    ConvertPdl(ReadJobSettings(ticket), xps, out, hostOperations);
}

void Converter::ConvertPdl(const JobSettings& settings, Xps::InputStream& xps, Xps::SequentialSink& out,
                           std::optional<std::uint32_t> hostOperations)
{
    ConvertPdl(settings, SpoolInput(xps), out, hostOperations);
}

void Converter::ConvertPdl(Printing::WorkflowPrintTicket& ticket, std::shared_ptr<Raster::MemFile> spooled,
                           Xps::SequentialSink& out, std::optional<std::uint32_t> hostOperations)
{
    ConvertPdl(ReadJobSettings(ticket), std::move(spooled), out, hostOperations);
}

std::shared_ptr<Raster::MemFile> Converter::SpoolInput(Xps::InputStream& xps)
{
    // The whole job waits on disk in the app's temporary folder, not in memory.
    return Raster::MemFile::Spool(xps, kMaxInputBytes, Storage::AppData::TemporaryFolder(), kSpoolStem);
}

void Converter::ConvertPdl(const JobSettings& settings, std::shared_ptr<Raster::MemFile> spooled,
                           Xps::SequentialSink& out, std::optional<std::uint32_t> hostOperations)
{
    // An absent value and HostOperations::None mean the same from here on.
    const std::uint32_t operations = hostOperations.value_or(HostOperations::None);
    if (!spooled) {
        Xps::Fail(Xps::Codes::E_POINTER_, "no spooled job to convert");
    }
    // A PDF keeps smooth gradients; raster for the printer draws them in steps.
    const auto document = Raster::GxpsDocument::Open(std::move(spooled), m_type == ConversionType::XpsToPdf
                                                                              ? Raster::GxpsTarget::Page
                                                                              : Raster::GxpsTarget::Printer);
    // A job without pages would reach the printer as an empty document.
    if (document.PageCount() == 0) {
        // Thrown before the output is touched, so a job created at its first write is not created
        // for an empty document.
        throw Xps::XpsError(Xps::Codes::E_INVALIDARG_, "the document has no pages: there is nothing to print");
    }
    // The plan's length can differ from the document's page count, which is why the log line gives
    // both.
    const auto plan = PlanPages(
        document.PageCount(), [&](std::size_t i) { return document.PageSize(i); }, settings, operations);
    PlatformLog("Pdl::Converter::ConvertPdl", std::string("converting ") + std::to_string(document.PageCount()) +
                                                  " pages to " + std::to_string(plan.size()) + " " +
                                                  TypeName(m_type) + " pages, host operations " +
                                                  std::to_string(operations));
    // Must come before the writers: an output that creates its printer job at the first write
    // needs to know by then whether the copies are already made. A plain sink fails the cast and
    // is skipped.
    if (auto* aware = dynamic_cast<HostOperationsAware*>(&out)) {
        aware->SetHostOperations(operations);
    }
    switch (m_type) {
    case ConversionType::XpsToPdf:
        Detail::WritePdf(document, plan, out);
        break;
    case ConversionType::XpsToPclm:
        Detail::WritePclm(document, plan, settings, *m_caps, out);
        break;
    default:
        Detail::WritePwgRaster(document, plan, settings, *m_caps, out);
        break;
    }
    // Reached only when the writer returned normally; when it throws, the output is left unclosed
    // and the caller has to end it.
    out.Close();
}

}  // namespace Platform::Pdl
