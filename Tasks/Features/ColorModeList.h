#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Ipp/IppValueEnums.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace Tasks {

// The maker's colour mode ("smi7316-color-mode", qvpsk:JobColorMode: "None",
// "Normal", "Vivid", "Auto" in that order) and, with it, the document type
// qvpsk:JobDocumentType, a preset that decides the colour mode of a job (and
// the black-enhancement and grey-improvement values) unless it is "Custom".
class ColorModeList
{
  public:
    static inline const std::array<std::string, 4> s_documentTypeOptionNames = {"Document", "Photo",
                                                                                "DocumentPhoto", "Custom"};
    static inline const std::string s_documentTypeDefaultOption = "DocumentPhoto";

    // Whether to send a colour mode, and which.
    using SendDecision = std::pair<bool, COLORMODE>;

    ColorModeList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    // Appends the document type and then the colour mode to the PDC's document
    // element; neither for a printer without colour modes.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    const OptionItemList<COLORMODE>& GetItemList() const { return _colorModeItemList; }

    // Orders colour modes for display: None, Normal, Vivid, Auto (values outside
    // the enum first). Negative, zero or positive.
    static int CompareColorMode(COLORMODE x, COLORMODE y);

    // The colour-mode option of "smi7316-color-mode-default" ("Auto" when missing
    // or not a member).
    static std::optional<std::string> GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);
    static std::string GetDocumentTypeDefaultOption() { return s_documentTypeDefaultOption; }

    // "Document" sends Normal, "Photo" Vivid, "Custom" (or no document type) the
    // selected colour mode, any other document type Auto. Nothing is sent when
    // the colour mode that decides is missing or not in the table.
    static SendDecision GetSendColorModeJobAttribute(Shared::IWorkflowPrintTicket& printTicket);

    // ("smi7316-color-mode", enum) when the decision is to send.
    static std::optional<JobAttribute> GetCustomJobAttribute(const SendDecision& colorMode);

  private:
    void SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode,
                           const SavedSettings* defaultDictionary) const;
    void SetDocumentTypeElements(Platform::Xml::XmlNode defaultFeatureNode,
                                 const SavedSettings* defaultDictionary) const;

    OptionItemList<COLORMODE> _colorModeItemList;
};

} // namespace Tasks
