#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tasks {

// The copies parameter (psk:JobCopiesAllDocuments) with the printer's maximum,
// the collation feature (psk:DocumentCollate), and the maker's property
// qvpsk:DocumentInsertBlankPageRequired that tells whether the printer takes
// "job-pages-per-set". For a job: "copies", "multiple-document-handling" and
// whether "job-pages-per-set" is sent.
class CopyCollateList
{
  public:
    static inline const std::string s_ippUnCollate = "separate-documents-uncollated-copies";
    static inline const std::string s_ippCollate = "separate-documents-collated-copies";

    // isLaserModel chooses the default collation of a printer that does not
    // list "multiple-document-handling-supported": collated on laser printers.
    CopyCollateList(const Platform::Ipp::IppAttributeMap& attributes, bool isLaserModel,
                    Shared::LogName logType);

    // Refills the system's copies parameter; std::runtime_error when the
    // document has none with children (the document is unchanged). Refills (or
    // creates) psk:DocumentCollate and writes the blank-page property.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    // (maximum copies, default copies).
    std::pair<std::int32_t, std::int32_t> CopiesValue;

    const OptionItemList<std::string>& GetCollateItemList() const { return _collateItemList; }

    // The ticket's "JobCopiesAllDocuments"; std::runtime_error without it.
    static std::int32_t GetCopiesValue(Shared::IWorkflowPrintTicket& printTicket);

    // The first "copies-default"; 1 when there is none.
    static std::int32_t GetCopiesDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // The option name of "multiple-document-handling-default"; uncollated's
    // when there is none or the table lacks it.
    static std::string GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // Adds "job-pages-per-set-supported", "copies-supported",
    // "multiple-document-handling-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

    // Whether the printer reports "multiple-document-handling-supported".
    static bool IsDocumentCollateSupported(const Platform::Ipp::IppAttributeMap& attributes);

    // [("copies", integer), ("multiple-document-handling", keyword)]. PWG raster
    // jobs carry their copies in the pages: 1 copy. Secure print of several
    // copies is uncollated, stapling collated, one copy or a ticket without
    // collation uncollated, else the ticket's choice. std::runtime_error when
    // the copies are needed and the ticket has none.
    static std::vector<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                                                           const std::string& documentFormat,
                                                           bool isSecurePrint);

    // Whether "job-pages-per-set" is sent: collated copies of more than one in a
    // PWG raster job (whose copies are in the pages) for a printer that takes it.
    static bool ShouldSendJobPagesPerSet(const Platform::Ipp::IppAttributeMap& attributes,
                                         Shared::IWorkflowPrintTicket& printTicket,
                                         const std::string& documentFormat);

  private:
    void SetCopiesOptionElements(Platform::Xml::XmlNode node, const SavedSettings* defaultDictionary) const;
    void SetCollateOptionElements(Platform::Xml::XmlNode feature,
                                  const SavedSettings* defaultDictionary) const;
    void SetInsertBlankPageRequiredNode(Platform::Xml::XmlNode node) const;
    static void AddNotSupportedMarkerToPdc(Platform::Xml::XmlDocument& printDeviceCapabilities);

    bool _supportJobPagesPerSet = false;
    OptionItemList<std::string> _collateItemList;
    bool _isMultipleDocumentHandlingAttributeSupported = false;
};

} // namespace Tasks
