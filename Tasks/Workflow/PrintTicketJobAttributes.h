#pragma once

// The IPP job attributes of a job, built from its validated print ticket, the
// printer's attributes and its device capabilities, in the one order the
// printer receives them. The app lays out the pages itself, so a job always
// says one page per sheet and no scaling.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Tasks/Constraints/PaperSizeTypes.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"

namespace Platform::Xml {
class XmlDocument;
}

namespace Tasks {

class PrintTicketJobAttributes
{
  public:
    using Attributes = std::shared_ptr<const Platform::Ipp::IppAttributeMap>;
    // The number of sheet sides the job's pages were composed into, once the
    // document is complete; none while it is not (asked until the bound).
    using ComposedPageCount = std::function<std::optional<std::uint32_t>()>;

    // The bound on waiting for the composed document before
    // "job-pages-per-set" is decided, and the polling step.
    static constexpr std::chrono::milliseconds PageCountWait{3000};
    static constexpr std::chrono::milliseconds PageCountPoll{10};

    PrintTicketJobAttributes() = delete;

    // What the job tells its user on the way: a choice of the ticket that
    // the printer cannot be asked for, and why (also logged).
    using Notice = std::function<void(const std::string& line)>;

    // Adds the job's attributes to `jobAttributes`, which holds the stored
    // custom attributes. A stored attribute whose name a computed one takes is
    // replaced by the computed one (logged). Failures of the feature readers
    // pass to the caller.
    static void SetCustomAttribute(Shared::IWorkflowPrintTicket& ticket, const Attributes& attributes,
                                   Platform::Ipp::IppAttributeMap& jobAttributes,
                                   const ComposedPageCount& composedPageCount,
                                   const std::optional<std::string>& pdcString,
                                   const std::string& documentFormat, const Margin& margin,
                                   const std::string& printerName, const Notice& notice = {});

    // True when the printer takes no job attribute for the ticket feature:
    // from the PDC's qvpsk:JobAttributesNotSupportFeatures when there is PDC
    // text, else from the printer's lack of the feature's attribute.
    static bool IsNotSupportedJobAttribute(const Attributes& attributes,
                                           const std::optional<std::string>& pdcString,
                                           const std::string& feature);
    // Every feature for which the printer takes no job attribute, by the same rule.
    static std::set<std::string> NotSupportedJobAttributes(const Attributes& attributes,
                                                           const std::optional<std::string>& pdcString);
    // The same from a PDC already read.
    static std::set<std::string> NotSupportedJobAttributes(const Platform::Xml::XmlDocument& pdc);

    // Adds the attribute; a stored one of that name gives way (logged).
    static void AddJobAttribute(Platform::Ipp::IppAttributeMap& jobAttributes, JobAttribute attribute);

  private:
    static void SetCustomMediaColAttribute(Shared::IWorkflowPrintTicket& ticket, const Attributes& attributes,
                                           Platform::Ipp::IppAttributeMap& jobAttributes,
                                           const Margin& margin, std::int32_t mediaTypeVersion,
                                           std::int32_t inputBinVersion, const std::string& printerName);
    // The members of "media-col" that the printer lists in "media-col-supported"
    // (a member it does not know makes it refuse the job), "media-size" only
    // when "media-size-supported" lists that size; all of them when the
    // printer does not report "media-col-supported".
    static Platform::Ipp::IppAttributeMap
    SupportedMediaColMembers(const Attributes& attributes, const Platform::Ipp::IppAttributeMap& mediaCol);
    // The "media-size" value is one of "media-size-supported": a fixed size of
    // equal dimensions, or a range that holds them.
    static bool IsListedMediaSize(const Platform::Ipp::IppAttributeMap& attributes,
                                  const Platform::Ipp::IppAttributeValue& mediaSize);
    // The keyword of "media-supported" whose size (the PWG name's own
    // dimensions, to the millimetre) is the "media-size" value's; none when
    // the printer lists no such name.
    static std::optional<std::string> MediaKeyword(const Platform::Ipp::IppAttributeMap& attributes,
                                                   const Platform::Ipp::IppAttributeValue& mediaSize);
    static void SetPrintQualityAndResolutionAttribute(const Attributes& attributes,
                                                      Shared::IWorkflowPrintTicket& ticket,
                                                      Platform::Ipp::IppAttributeMap& jobAttributes);
    // "finishings" (or "finishings-col") of the ticket's stapling and jog
    // offset; a finishing chosen that cannot go to the printer is told.
    static void SetFinishingsAttribute(Shared::IWorkflowPrintTicket& ticket, const Attributes& attributes,
                                       Platform::Ipp::IppAttributeMap& jobAttributes, const Notice& notice);
    static void SetNupNumberTo1(Shared::IWorkflowPrintTicket& ticket,
                                Platform::Ipp::IppAttributeMap& jobAttributes, bool supported);
    static void SetDocumentTypeAttribute(Shared::IWorkflowPrintTicket& ticket,
                                         Platform::Ipp::IppAttributeMap& jobAttributes);
    static std::optional<std::uint32_t> WaitForComposedPageCount(const ComposedPageCount& composedPageCount);
};

} // namespace Tasks
