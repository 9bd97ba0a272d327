#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Tasks {

// Document position adjustment: the unit feature
// qvpsk:PageDocumentPositionAdjustmentUnit ("UnitMm", "UnitInch") and the
// offsets qvpsk:PageDocumentPositionAdjustmentWidth / ...Height in 1/300 inch
// over the "x-offset" / "y-offset" ranges of the collection
// "smi7316-document-position-adjustment-supported". A job sends the offsets
// as the members of the collection "smi7316-document-position-adjustment".
class DocumentPositionAdjustment
{
  public:
    DocumentPositionAdjustment(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    // Appends the unit feature when the printer offers any offset, then each
    // offset parameter whose range the printer reports. isMmModel chooses the
    // unit when the saved settings name none.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, bool isMmModel,
                const SavedSettings* defaultDictionary);

    static void SetUnitElements(Platform::Xml::XmlNode defaultFeatureNode, bool isMmModel,
                                const SavedSettings* defaultDictionary);

    // The printer's default offsets, 0 when it reports none.
    static std::int32_t
    GetDocumentPositionAdjustmentXDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);
    static std::int32_t
    GetDocumentPositionAdjustmentYDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);
    // "UnitMm" for a printer whose default paper is A4, else "UnitInch".
    static std::string
    GetDocumentPositionAdjustmentUnitDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // ("x-offset" / "y-offset", the ticket's offset); none when the ticket lacks it.
    static std::optional<JobAttribute>
    GetDocumentPositionAdjustmentXJobAttribute(Shared::IWorkflowPrintTicket& printTicket);
    static std::optional<JobAttribute>
    GetDocumentPositionAdjustmentYJobAttribute(Shared::IWorkflowPrintTicket& printTicket);

  private:
    void SetDocumentPositionAdjustment(Platform::Xml::XmlNode defaultFeatureNode, bool isXNode,
                                       const SavedSettings* defaultDictionary) const;

    Platform::Ipp::IppIntegerRange _documentPositionAdjustmentXRange;
    Platform::Ipp::IppIntegerRange _documentPositionAdjustmentYRange;
    std::pair<std::int32_t, std::int32_t> _documentPositionAdjustmentDefault{0, 0};
};

} // namespace Tasks
