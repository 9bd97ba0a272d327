#pragma once

// The PDL converter: the edited XPS job converted to PDF, PWG raster or PCLm,
// with the host-based operations (page rotation, page ordering, copies, blank
// pages) applied as a page plan (PagePlan.h).
//
//   Pdl::Converter converter(Pdl::ConversionType::XpsToPwgr,
//                            std::make_shared<Pdl::PrinterOutputCaps>(Pdl::ReadOutputCaps(attributes, pdc)));
//   converter.ConvertPdl(ticket, input, output, Pdl::PageOrdering | Pdl::Copies | Pdl::BlankPageInsertion);

#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/Pdl/PdlTypes.h"
#include "Platform/Xps/XpsIo.h"

namespace Platform::Printing {
class WorkflowPrintTicket;
}
namespace Platform::Raster {
class MemFile;
}

namespace Platform::Pdl {

class Converter
{
public:
    // The most the converter spools of its input (the whole job).
    static constexpr std::uint64_t kMaxInputBytes = 2ull << 30;
    // The converter spools its input to a file in the app's temporary folder
    // (Storage::AppData::TemporaryFolder), named after this stem
    // (Raster::MemFile::InFolder), and removes it when the conversion ends.
    static constexpr const char* kSpoolStem = "print-job";

    Converter(ConversionType type, std::shared_ptr<const PrinterOutputCaps> caps);

    // Reads the whole input (an XPS or OpenXPS package) into the spool file,
    // then writes the output page by page; returns when all of it is written
    // (or the conversion failed), the spool file removed. Without
    // operations (the three-argument call) no host operation is done. Before
    // the first write, an output that is HostOperationsAware learns the
    // operations done. Throws XpsError: the package reader's code for input
    // that is not a package and E_INVALIDARG for a package without pages
    // (nothing is then written), E_OUTOFMEMORY for input
    // above kMaxInputBytes or when the disk is full, E_FAIL for a spool file
    // that cannot be made and for a failure of libgxps, cairo or libcups;
    // the output's own error when it refuses a write.
    void ConvertPdl(Printing::WorkflowPrintTicket& ticket, Xps::InputStream& xps, Xps::SequentialSink& out,
                    std::optional<std::uint32_t> hostOperations = std::nullopt);
    void ConvertPdl(const JobSettings& settings, Xps::InputStream& xps, Xps::SequentialSink& out,
                    std::optional<std::uint32_t> hostOperations = std::nullopt);

    // The same from input already spooled (SpoolInput), so that a caller can
    // let go of what produced the input before the pages are converted. The
    // spool file goes when the last reference to it does.
    void ConvertPdl(Printing::WorkflowPrintTicket& ticket, std::shared_ptr<Raster::MemFile> spooled,
                    Xps::SequentialSink& out, std::optional<std::uint32_t> hostOperations = std::nullopt);
    void ConvertPdl(const JobSettings& settings, std::shared_ptr<Raster::MemFile> spooled, Xps::SequentialSink& out,
                    std::optional<std::uint32_t> hostOperations = std::nullopt);

    // Reads the whole input into a new spool file in the app's temporary
    // folder, at most kMaxInputBytes (E_OUTOFMEMORY beyond, the file removed).
    static std::shared_ptr<Raster::MemFile> SpoolInput(Xps::InputStream& xps);

    ConversionType Type() const { return m_type; }

private:
    ConversionType m_type;
    std::shared_ptr<const PrinterOutputCaps> m_caps;
};

}  // namespace Platform::Pdl
