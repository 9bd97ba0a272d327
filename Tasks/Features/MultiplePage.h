#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tasks {

// N-up and poster: several pages on one sheet (1, 2, 4, 9, 16 or 25), their
// order on the sheet, one page spread over 1, 4, 9, 16 or 25 sheets, the frame
// around N-up pages and the cut marks on poster tiles. The options are fixed;
// only the saved settings choose the defaults. The page-editing values are
// read back from a job's ticket.
class MultiplePage
{
  public:
    // Feature -> (selected option, value text) for the constraint checker.
    using ValidationOptions = std::map<std::shared_ptr<Shared::IPrintTicketFeature>,
                                       std::pair<std::shared_ptr<Shared::IPrintTicketOption>, std::string>>;

    MultiplePage() = default;

    // For a printer with "number-up-supported", removes the system's N-up and
    // page-order features (this class writes its own); otherwise marks them
    // not supported.
    void DeleteNupBaseNode(const Platform::Ipp::IppAttributeMap& attributes,
                           Platform::Xml::XmlDocument& printDeviceCapabilities,
                           Platform::Xml::XmlNode targetFeatureNode) const;

    // Each appends its feature to the node (an earlier one of that name is
    // replaced); a saved text that names no option leaves no default.
    void SetNUpPrint(Platform::Xml::XmlNode targetFeatureNode, const SavedSettings* defaultDictionary) const;
    void SetNUpPresentationDirection(Platform::Xml::XmlNode targetFeatureNode,
                                     const SavedSettings* defaultDictionary) const;
    void SetPosterPrint(Platform::Xml::XmlNode targetFeatureNode,
                        const SavedSettings* defaultDictionary) const;
    void SetBorderLine(Platform::Xml::XmlNode targetFeatureNode,
                       const SavedSettings* defaultDictionary) const;
    void SetPrintCutoutLine(Platform::Xml::XmlNode targetFeatureNode,
                            const SavedSettings* defaultDictionary) const;

    // Pages per sheet (2 ... 25), 0 for one page per sheet.
    std::int32_t GetNUpNum(Shared::IWorkflowPrintTicket& printTicket) const;
    // The poster grid N (2 ... 5), 0 for no poster.
    std::int32_t GetOneInNxNPages(Shared::IWorkflowPrintTicket& printTicket) const;
    // A Tembrel::NUpBorderLine value.
    std::int32_t GetBorderLine(Shared::IWorkflowPrintTicket& printTicket) const;
    // A Tembrel::NUpPageOrder value.
    std::int32_t GetPageOrder(Shared::IWorkflowPrintTicket& printTicket) const;
    bool GetIsCutOutLine(Shared::IWorkflowPrintTicket& printTicket) const;

    // "Normal" for one page per sheet (or no default), else "<n>in1".
    static std::string GetNUpDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);
    static std::string GetNUpPresentationDirectionDefaultOption() { return "RightBottom"; }
    static std::string GetPosterPrintDefaultOption() { return "SheetsPerPage1"; }
    static std::string GetBorderLineDefaultOption() { return "SolidLine"; }
    static std::string GetPrintCutoutLineDefaultOption() { return "Off"; }
    static bool IsNUpAllDocumentsContiguouslySupported(const Platform::Ipp::IppAttributeMap& attributes);
    static bool IsNUpPresentationDirectionSupported(const Platform::Ipp::IppAttributeMap& attributes);

    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "number-up-supported", "presentation-direction-number-up-supported" where missing, in
    // this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

    static void AddNotSupportedMarkersToPdc(const Platform::Ipp::IppAttributeMap& attributes,
                                            Platform::Xml::XmlDocument& printDeviceCapabilities);

    // Enters N-up and poster as one combined value: "Normal", "<n>in1", or the
    // poster option's name. Throws std::invalid_argument when the N-up feature
    // is missing or selects nothing.
    static ValidationOptions&
    GetSelectedOptionForValidation(Shared::IWorkflowPrintTicket& printTicket,
                                   const std::shared_ptr<Shared::IPrintTicketFeature>& jobNupFeature,
                                   ValidationOptions& ret);
};

} // namespace Tasks
