#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionNamespace.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tasks {

// One paper tray as the input-bin feature writes it.
class InputBinItem
{
  public:
    // The loaded paper is kept only when given and found in the paper-size list.
    InputBinItem(std::optional<std::string> pdcName, bool isVnd, bool isDefault,
                 std::optional<std::int32_t> pdcNameVersion, std::optional<LoadedPaper> loadedMediaSize)
        : PdcName(std::move(pdcName)), IsVnd(isVnd), IsDefault(isDefault), PdcNameVersion(pdcNameVersion)
    {
        if (loadedMediaSize.has_value() && loadedMediaSize->PdcName.has_value()) {
            LoadedMediaSize = std::move(loadedMediaSize);
        }
    }

    // The option name without prefix.
    std::optional<std::string> PdcName;
    // The option is a keyword of the maker's namespace.
    bool IsVnd;
    // The tray is the printer's default source.
    bool IsDefault;
    // Which of the keywords sharing the option name the printer reported.
    std::optional<std::int32_t> PdcNameVersion;
    // The paper size loaded in the tray, when the printer reports one the
    // paper-size list has.
    std::optional<LoadedPaper> LoadedMediaSize;
};

// The input-bin feature (psk:JobInputBin): the printer's paper trays, each with
// the paper loaded in it when the printer reports a known size.
class InputBinList
{
  public:
    InputBinList(const PaperSizeList& paperSizeList, const Platform::Ipp::IppAttributeMap& attributes,
                 Shared::LogName logType);

    // Refills (or creates) psk:JobInputBin with the printer's trays.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    // ("media-source" keyword, tray) in the order of "media-source-supported".
    const std::vector<std::pair<std::string, InputBinItem>>& GetInputBinItemList() const
    {
        return _inputBinItemList;
    }

    // The namespace of the option for a "media-source" keyword: the Print Schema
    // keywords namespace for "auto", the maker's for the input-bin table's maker
    // rows, else the IPP keywords namespace (also for unknown keywords).
    static OptionNamespace GetInputBinNamespace(const std::string& keyword);

    // The option name of the "media-source" of the first "media-col-default";
    // without one, "tray-1"'s, or "auto"'s on a printer that lists "auto" but
    // not "tray-1"; "tray-1"'s when the table lacks it.
    static std::string GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // ("media-source", keyword of the selected option with that version);
    // "tray-1" when the ticket selects nothing the table has.
    static JobAttribute GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                                              std::int32_t version);

    // The job's "media-source" for a printer that lists its sources in
    // "media-source-supported": the keyword of GetCustomJobAttribute when the
    // printer lists it; else the listed keyword whose option (the table's, or
    // the printer's generic one such as "Main" for "main") bears the selected
    // option's name; none (logged) when no listed source fits, so that the
    // printer takes its own.
    static std::optional<JobAttribute>
    GetSupportedJobAttribute(Shared::IWorkflowPrintTicket& printTicket, std::int32_t version,
                             const Platform::Ipp::IppAttributeMap& attributes);

    // Adds "media-source-supported", "media-col-default", "media-source" and
    // "media-col-ready" where missing.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

    // The version of the first supported keyword whose option has this name; 0
    // when none.
    static std::int32_t GetPdcNameVersion(const Platform::Ipp::IppAttributeMap& attributes,
                                          const std::string& pdcName);

    // Whether the printer's trays no longer match the options of the cached
    // PDC's psk:JobInputBin (names only; order, default and loaded paper do not
    // count). A printer without "media-source-supported" never changed.
    static bool IsUpdateCapabilities(const Platform::Ipp::IppAttributeMap& attributes,
                                     const Platform::Xml::XmlDocument& printDeviceCapabilities);

  private:
    void SetOptionElements(Platform::Xml::XmlNode feature, const SavedSettings* defaultDictionary) const;

    std::vector<std::pair<std::string, InputBinItem>> _inputBinItemList;
};

} // namespace Tasks
