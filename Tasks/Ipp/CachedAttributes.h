#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Tasks/Shared/LogName.h"

namespace Tasks {

// The printer's IPP attributes, asked for once with the app's fixed list of
// names and kept for the owner's lifetime (one device capabilities build, or
// the settings window's process). Nothing is stored on disk.
class CachedAttributes
{
public:
    // Asks the printer (one Get-Printer-Attributes request, blocking) and dumps
    // the answer as "PrintAttribute_UI" when the "PrintAttribute" log switch is
    // on. A failure is logged under logName with the function name
    // "CachedAttributes.GetPrinterAttributes" and the error's full text, and is
    // not passed on: the map then stays null (or, when only the dump failed,
    // holds the answer).
    CachedAttributes(const Platform::Ipp::IppPrintDevice& printer, Shared::LogName logName);

    // The printer's answer; null after a failed request. Read only.
    std::shared_ptr<const Platform::Ipp::IppAttributeMap> GetCachedAttributes() const { return _cachedIppAttributes; }

    // The 72 attribute names the app asks every printer for, a new list on each call.
    static std::vector<std::string> GetRequestedIppAttributes();

    // PRINTATTRIBUTE when that log category is switched on, NOTOUTPUT otherwise.
    static Shared::LogName PrintAttributeLogType();

    // The attribute names that the given features need (see ValidationAttributeLists.h).
    static std::vector<std::string> GetIppAttributesListForValidation(
        const std::vector<std::optional<std::string>>& featureNames);

private:
    std::shared_ptr<const Platform::Ipp::IppAttributeMap> _cachedIppAttributes;
};

}  // namespace Tasks
