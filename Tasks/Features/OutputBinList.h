#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionNamespace.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <optional>
#include <string>
#include <vector>

namespace Tasks {

// The output-bin feature (psk:JobOutputBin). The face-up and face-down bins are
// offered only by a printer that reports exactly one output bin; a printer
// without output-bin attributes gets the single "auto" option and the
// not-supported marker.
class OutputBinList
{
  public:
    static inline const std::string s_ippOutputBinAuto = "auto";
    static inline const std::string s_ippOutputBinFaceDown = "face-down";
    static inline const std::string s_ippOutputBinFaceUp = "face-up";

    OutputBinList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    // Refills (or creates) psk:JobOutputBin; marks the feature not supported
    // when the printer has no "output-bin-supported".
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    // ("output-bin" keyword, option) in the printer's order.
    const OptionItemList<std::string>& GetOutputBinItemList() const { return _outputBinItemList; }

    // The namespace of the option for an "output-bin" keyword: the maker's for the
    // output-bin table's maker rows, else the IPP keywords namespace (never the
    // Print Schema keywords namespace).
    static OptionNamespace GetOutputBinNamespace(const std::string& keyword);

    // The option name of "output-bin-default"; "auto"'s when there is none or
    // the table lacks it.
    static std::string GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // ("output-bin", keyword of the selected option); none when the ticket has
    // no output-bin feature, or selects nothing the table has (logged).
    static std::optional<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);

    // Whether the bin may be asked for in a job: every bin but face-down and face-up.
    static bool IsInstallTrayOption(const std::string& keyword);

    // Adds "output-bin-supported" and "output-bin-default" where missing.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

    // Whether the printer's output bins no longer match the options of the
    // cached PDC's psk:JobOutputBin (names only).
    static bool IsUpdateCapabilities(const Platform::Ipp::IppAttributeMap& attributes,
                                     const Platform::Xml::XmlDocument& printDeviceCapabilities);

    // Whether the printer reports "output-bin-supported".
    static bool IsJobOutputBinSupported(const Platform::Ipp::IppAttributeMap& attributes);

  private:
    void SetOptionElements(Platform::Xml::XmlNode feature, const SavedSettings* defaultDictionary) const;
    static void AddNotSupportedMarkerToPdc(Platform::Xml::XmlDocument& printDeviceCapabilities);
    // The keywords the feature offers, in the printer's order.
    static std::vector<std::string> OfferedKeywords(const std::vector<std::string>& supported);

    OptionItemList<std::string> _outputBinItemList;
    std::optional<std::vector<std::string>> _outputBinNameList;
    bool _isOutputBinAttributeSupported = false;
};

} // namespace Tasks
