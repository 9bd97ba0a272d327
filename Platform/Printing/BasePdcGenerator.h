#pragma once

// The base print device capabilities (PDC) and resources (PDR) of a printer,
// generated from its IPP attributes. They stand in for the documents that the
// print system hands to the app's device-capabilities handler, which patches them
// with the maker's features.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"

namespace Platform::Ipp {
class IppPrintDevice;
}

namespace Platform::Printing {

// A failure to produce the base documents: the printer could not be queried, or
// the XML layer failed while building a document. Attribute content never
// raises it.
class PdcGenError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct BasePdcOptions
{
    // The language of the PDR's texts, reported to the app as the resource
    // language. The texts themselves are English.
    std::string resourceLanguage = "en-US";
};

struct BasePdc
{
    Xml::XmlDocument pdc;               // root psf2:PrintDeviceCapabilities
    Xml::XmlDocument pdr;               // root "root", data[@name]/value entries
    std::string resourceLanguage;       // from the options
    std::string capabilitiesChangeId;   // text of psf2:CapabilitiesChangeID
    std::vector<std::string> notes;     // skipped or repaired values, one line each
};

// One paper size of the base PDC's psk:PageMediaSize, with the "media-supported"
// keyword it was made from. Lengths in micrometres.
struct BasePaperSize
{
    std::string keyword;
    // The option's local name: the table's ("ISOA4"), else the keyword as an
    // NCName of the IPP-derived namespace ("om_small-label_29x90mm").
    std::string optionName;
    long long width = 0;
    long long height = 0;
    long long topMargin = 0;
    long long bottomMargin = 0;
    long long leftMargin = 0;
    long long rightMargin = 0;
    bool borderless = false;     // a psk12:BorderlessImageableSize is offered
    bool longEdgeFirst = false;  // fed long edge first
};

class BasePdcGenerator
{
public:
    // The base PDC and PDR of a printer with these attributes. Pure: the same
    // attributes give the same bytes; reads no clock, locale or environment.
    // Every value of an unexpected kind, or that cannot be represented, is
    // skipped, recorded in `notes` and reported through Platform::PlatformLog;
    // a missing attribute gets its fallback, so the documents always hold the
    // features every caller relies on. Throws PdcGenError only when the XML
    // layer fails.
    static BasePdc Generate(const Ipp::IppAttributeMap& printerAttributes,
                            const BasePdcOptions& options = {});

    // The paper sizes Generate offers from "media-supported", in its order: the
    // same dimensions, margins, borderless and feed flags (the fallback size of
    // a printer without a usable size is not among them). Skipped values go to
    // `notes`.
    static std::vector<BasePaperSize> PaperSizes(const Ipp::IppAttributeMap& printerAttributes,
                                                 std::vector<std::string>& notes);

    // The psk:JobInputBin option name ("psk:AutoSelect", "ns0000:Main") that
    // Generate gives a "media-source-supported" keyword; empty when none.
    static std::string InputBinOptionName(std::string_view keyword);

    // The SHA-256 digest (64 lower-case hexadecimal digits) of what Generate
    // reads from these attributes, with the options and the app's version:
    // equal digests give the same documents.
    static std::string AnswerDigest(const Ipp::IppAttributeMap& printerAttributes,
                                    const BasePdcOptions& options = {});

    // Every printer attribute Generate reads.
    static std::vector<std::string> RequestedAttributes();

    // One Get-Printer-Attributes request for RequestedAttributes(). Throws
    // PdcGenError with the IPP layer's text when the printer cannot be queried.
    static Ipp::IppAttributeMap FetchPrinterAttributes(const Ipp::IppPrintDevice& device);
    static Ipp::IppAttributeMap FetchPrinterAttributes(const std::string& printerUri,
                                                       std::chrono::milliseconds timeout);
};

}  // namespace Platform::Printing
