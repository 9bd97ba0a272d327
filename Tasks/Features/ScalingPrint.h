#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/YamlRecords.h"
#include "Tembrel/XpsEditOption.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Tasks {

class PaperSizeList;

// The scaling features: psk:PageScaling (None, qvpsk:FitToPaper, CustomSquare),
// the percentage psk:PageScalingScale (25 to 400) and the paper to fit the page
// to, qvpsk:PageFitMediaSize (the printer's sizes, its custom size and the
// user-defined sizes). Pages are scaled by the page editing, never by the
// printer; the ticket's choice is read back for it here.
class ScalingPrint
{
  public:
    static inline const std::string s_userDefinedSizeYamlFileName = "UserDefinedSizeYamlFile.yml";

    // The user-defined sizes read once for the getters of one job, keyed by
    // file name (a file that does not read is kept as none).
    using YamlContents = std::map<std::string, std::optional<Shared::UserDefinedSizeYamlFile>>;

    ScalingPrint() = default;

    // Each appends its element to the node (an earlier one of that name is
    // replaced).
    void SetScalingPrint(Platform::Xml::XmlNode targetFeatureNode,
                         const SavedSettings* defaultDictionary) const;
    void SetScalingScale(Platform::Xml::XmlNode targetFeatureNode,
                         const SavedSettings* defaultDictionary) const;
    // Throws std::runtime_error when the printer names custom sizes and ranges
    // but no custom range describes the PDC's custom size.
    void SetFitToPaperSize(Platform::Xml::XmlNode targetFeatureNode, const PaperSizeList& paperSizeList,
                           const SavedSettings* defaultDictionary) const;
    // Marks PageScaling not supported for a printer without "print-scaling-supported".
    void AddNotSupportedMarkerToPdc(Platform::Xml::XmlDocument& printDeviceCapabilities,
                                    const Platform::Ipp::IppAttributeMap& attributes) const;

    Tembrel::ScalingOptionType GetScalingOptionType(Shared::IWorkflowPrintTicket& printTicket) const;
    // The ticket's percentage, moved into 25 ... 400. Throws std::runtime_error
    // when the ticket has none.
    std::int32_t GetScalingRate(Shared::IWorkflowPrintTicket& printTicket) const;
    // The size to fit to, micrometres: the option's own size, or for the
    // printer's custom size the user-defined size chosen in the settings of
    // the printer (A4 when there is none). The user-defined sizes are read
    // into yamlContents once.
    std::int32_t GetFitToPageWidth(const Shared::IPrintTicketOption& pageFitMediaSizeOption,
                                   YamlContents& yamlContents, const std::string& printName) const;
    std::int32_t GetFitToPageHeight(const Shared::IPrintTicketOption& pageFitMediaSizeOption,
                                    YamlContents& yamlContents, const std::string& printName) const;

    static std::string GetScalingPrintDefaultOption() { return "None"; }
    static std::int32_t GetScalingScaleDefaultOption() { return 100; }
    // The option of the first "media-default" keyword (letter when it has no
    // value); none when the keyword has no row.
    static std::optional<std::string>
    GetFitToPaperSizeDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);
    static bool IsPageScalingSupported(const Platform::Ipp::IppAttributeMap& attributes);

    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "print-scaling-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

} // namespace Tasks
