#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <optional>
#include <string>
#include <vector>

namespace Tasks {

// The output-colour feature (psk:PageOutputColor) with the bits per pixel of
// each option. An inkjet printer offers its monochrome mode as Grayscale, any
// other printer as Monochrome; both stand for the IPP keyword "monochrome".
class OutputColorList
{
  public:
    OutputColorList(const Platform::Ipp::IppAttributeMap& attributes, bool isInkjet, Shared::LogName logType);

    // Refills (or creates) psk:PageOutputColor, marks the monochrome entries of
    // the PWG raster document types of a PWG raster printer as 8-bit grey, and
    // marks the feature not supported when the printer has no
    // "print-color-mode-supported".
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    // ("print-color-mode" keyword, option) in the printer's order.
    const OptionItemList<std::string>& GetOutputColorItemList() const { return _outputColorItemList; }

    // The option name of "print-color-mode-default" ("monochrome"'s when there
    // is none or the table lacks it; "color"'s for "auto" on a printer that
    // lists "color"), never adjusted for inkjet printers.
    static std::string GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // ("print-color-mode", keyword of the selected option); "monochrome" when
    // the ticket selects nothing.
    static JobAttribute GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket, bool isInkjet);

    // Adds "print-color-mode-supported" and "print-color-mode-default" where missing.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

    // Whether the printer reports "print-color-mode-supported".
    static bool IsPageOutputColorSupported(const Platform::Ipp::IppAttributeMap& attributes);

  private:
    void SetOptionElements(Platform::Xml::XmlNode feature, const SavedSettings* defaultDictionary) const;
    void
    SetOptionElements_PwgRasterDocumentTypesSupported(const std::vector<Platform::Xml::XmlNode>& nodes) const;
    static void AddNotSupportedMarkerToPdc(Platform::Xml::XmlDocument& printDeviceCapabilities);
    static std::optional<std::string> ToPdcName(const std::string& keyword, bool isInkjet);
    static std::optional<std::string> ToIppValue(const std::string& pdcName, bool isInkjet);

    OptionItemList<std::string> _outputColorItemList;
    std::vector<std::string> _ouputColorNameList;
    std::vector<std::string> _documentFormatSupportedList;
    bool _isInkjet = false;
    bool _isPrintColorModeAttributeSupported = false;
};

} // namespace Tasks
