#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"
#include "Tembrel/XpsEditOption.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tasks {

// Two-sided printing and the maker's booklet. Refills
// psk:JobDuplexAllDocumentsContiguously from the printer's "sides" values and,
// for a printer that prints on both sides, adds the maker's duplex/booklet
// choice, binding edge, booklet method, sheets per booklet set and binding
// offset (control, unit and length). For a job it gives "sides", whether an
// odd page count needs a blank page, and the page-editing values.
class DuplexBooklet
{
  public:
    static inline const std::string IppDuplexOneSided = "one-sided";

    DuplexBooklet(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, bool isMmModel,
                const SavedSettings* defaultDictionary);

    // The printer offers more than one side setting.
    bool IsSupportDuplex() const { return _duplexItemList.size() > 1; }

    const OptionItemList<std::string>& GetItemList() const { return _duplexItemList; }

    // Lists JobDuplexAllDocumentsContiguously as not supported, so that no
    // "sides" is sent.
    static void AddNotSupportedMarkerToPdc(Platform::Xml::XmlDocument& printDeviceCapabilities);

    // The option of the first "sides-default" keyword; none when it has no value
    // or no row.
    static std::optional<std::string> GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);
    // "None" for a one-sided default, else "Duplex".
    static std::string GetDuplexBookletDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);
    static std::string GetDuplexBookletBindTypeDefaultOption() { return "BindLeft"; }
    static std::string GetBookletPrintingMethodDefaultOption() { return "AllPagesAtOnce"; }
    static std::int32_t GetDivideIntoSetsNumberOption() { return 5; }
    static std::string GetDuplexBookletOffsetDefaultOption() { return "Off"; }
    static std::int32_t GetDuplexBookletOffsetNumberDefaultOption() { return 0; }
    // "UnitMm" for a metric model, else "UnitInch".
    static std::string
    GetDuplexBookletOffsetUnitDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);
    static bool IsSidesAttributeSupported(const Platform::Ipp::IppAttributeMap& attributes);

    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "sides-supported", "sides-default", "pwg-raster-document-sheet-back",
    // "job-pages-per-set-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

    // ("sides", keyword) of the selected option; none, logged, when the ticket
    // has no such feature, selects nothing or an option no table row names.
    static std::optional<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);

    // A raster job with an odd page count printed on both sides needs one more
    // (blank) page.
    static bool IsInsertBlankPage(Shared::IWorkflowPrintTicket& printTicket,
                                  const std::string& documentFormat, std::int32_t spooledPageCount);

    static Tembrel::TwoSidedBookletOption
    GetDuplexBookletOptionType(Shared::IWorkflowPrintTicket& printTicket);
    static Tembrel::TwoSidedType GetTwoSidedType(Shared::IWorkflowPrintTicket& printTicket,
                                                 Tembrel::TwoSidedBookletOption twoSidedBookletOption,
                                                 const std::string& orientationOption, std::int32_t nUpNum);
    // The binding offset in micrometres; 0 when the offset is switched off.
    // These getters throw std::runtime_error naming the feature or parameter
    // that the ticket lacks.
    static std::int32_t GetOffset(Shared::IWorkflowPrintTicket& printTicket);
    // Sheets per booklet set; 0 for all pages at once.
    static std::int32_t GetDvideCount(Shared::IWorkflowPrintTicket& printTicket);

  private:
    void SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode, bool isDefaultNodeExist, bool isMmModel,
                           const SavedSettings* defaultDictionary) const;
    void SetDuplexBooklet(Platform::Xml::XmlNode targetFeatureNode,
                          const SavedSettings* defaultDictionary) const;
    static void SetDuplexBookletBindType(Platform::Xml::XmlNode targetFeatureNode,
                                         const SavedSettings* defaultDictionary);
    static void SetBookletPrintingMethod(Platform::Xml::XmlNode targetFeatureNode,
                                         const SavedSettings* defaultDictionary);
    static void SetDivideIntoSetsNumber(Platform::Xml::XmlNode targetFeatureNode,
                                        const SavedSettings* defaultDictionary);
    static void SetDuplexBookletOffset(Platform::Xml::XmlNode targetFeatureNode,
                                       const SavedSettings* defaultDictionary);
    static void SetDuplexBookletOffsetUnit(Platform::Xml::XmlNode targetFeatureNode,
                                           const SavedSettings* defaultDictionary, bool isMmModel);
    static void SetDuplexBookletOffsetNumber(Platform::Xml::XmlNode targetFeatureNode,
                                             const SavedSettings* defaultDictionary);

    OptionItemList<std::string> _duplexItemList;
    bool _isSidesAttributeSupported;
};

} // namespace Tasks
