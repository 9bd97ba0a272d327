/*
 * Offers the public entry points around the generator: fetching attributes from a printer,
 * building the capabilities with their resources, and listing paper sizes. Generate plans the
 * items once and writes both documents from that same list, so they describe the same features.
 * Failed printer requests and XML errors reach the caller as PdcGenError, while values that were
 * merely skipped are reported through notes.
 */
#include "Platform/Printing/BasePdcGenerator.h"

#include <string>
#include <utility>

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/BasePdcBuilder.h"
#include "Platform/Printing/BasePdcTables.h"
#include "Platform/Printing/BasePdcWriter.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Xml/XmlException.h"

namespace Platform::Printing {

namespace Ns = PrintSchemaNamespaces;
using BasePdcDetail::DigestIdentifier;
using BasePdcDetail::Generator;
using BasePdcDetail::WritePdc;
using BasePdcDetail::WritePdr;

BasePdc BasePdcGenerator::Generate(const Ipp::IppAttributeMap& printerAttributes,
                                   const BasePdcOptions& options)
{
    BasePdc result;
    result.resourceLanguage = options.resourceLanguage;
    // The generator keeps references to the attributes and the notes, so both have to outlive it;
    // here it is a temporary that ends with this statement.
    const auto items = Generator(printerAttributes, result.notes).Run();
    try {
        result.pdc = WritePdc(items);
        result.pdr = WritePdr(items);
        // The identifier is the digest of the document with its own text empty,
        // so the same capabilities always give the same identifier.
        auto idNode = result.pdc.DocumentElement().SelectSingleNodeNS(
            "psf2:CapabilitiesChangeID", "xmlns:psf2='" + std::string(Ns::Psf2Uri) + "'");
        if (!idNode) {
            throw PdcGenError("the capabilities change identifier is missing");
        }
        // The digest must be taken before the text is set, or the identifier would depend on
        // itself. It covers the capabilities document only, not the resources.
        result.capabilitiesChangeId = DigestIdentifier(result.pdc.GetXml());
        idNode.SetInnerText(result.capabilitiesChangeId);
    } catch (const Xml::XmlException& error) {
        throw PdcGenError(std::string("cannot build the base device capabilities: ") + error.what());
    }
    return result;
}

std::vector<BasePaperSize> BasePdcGenerator::PaperSizes(const Ipp::IppAttributeMap& printerAttributes,
                                                        std::vector<std::string>& notes)
{
    std::vector<BasePaperSize> sizes;
    // PaperSizes returns its list by value, so the loop may go on using it after the temporary
    // generator is gone.
    for (auto& [keyword, size] : Generator(printerAttributes, notes).PaperSizes()) {
        BasePaperSize paper;
        paper.keyword = keyword;
        paper.optionName = size.Name.Local;
        paper.width = size.Width;
        paper.height = size.Height;
        paper.topMargin = size.Margins[BasePdcDetail::Top];
        paper.bottomMargin = size.Margins[BasePdcDetail::Bottom];
        paper.leftMargin = size.Margins[BasePdcDetail::Left];
        paper.rightMargin = size.Margins[BasePdcDetail::Right];
        paper.borderless = size.Borderless;
        paper.longEdgeFirst = size.LongEdgeFirst;
        sizes.push_back(std::move(paper));
    }
    return sizes;
}

std::string BasePdcGenerator::InputBinOptionName(std::string_view keyword)
{
    // Uses the same table and generic flag as AddInputBin, so the result matches the option key in
    // the generated document. Changing one means changing the other.
    return BasePdcDetail::KeywordKey(keyword, BasePdcTables::InputBins(), true);
}

std::vector<std::string> BasePdcGenerator::RequestedAttributes()
{
    const auto names = BasePdcTables::RequestedAttributes();
    return std::vector<std::string>(names.begin(), names.end());
}

Ipp::IppAttributeMap BasePdcGenerator::FetchPrinterAttributes(const Ipp::IppPrintDevice& device)
{
    try {
        auto attributes = device.GetPrinterAttributes(RequestedAttributes());
        if (!attributes) {
            // The URI may carry a password, so it is masked before it becomes part of an error
            // message.
            throw PdcGenError("no attributes from " + MaskUriPassword(device.PrinterUri()));
        }
        // Moves the map out of the optional, which a plain return of the dereferenced value would
        // copy.
        return std::move(*attributes);
    } catch (const Ipp::IppRequestError& error) {
        throw PdcGenError(error.what());
    }
}

Ipp::IppAttributeMap BasePdcGenerator::FetchPrinterAttributes(const std::string& printerUri,
                                                              std::chrono::milliseconds timeout)
{
    return FetchPrinterAttributes(Ipp::IppPrintDevice(printerUri, {}, timeout));
}

} // namespace Platform::Printing
