#pragma once

// Which XML namespace each print-schema keyword and each paper-size option lives
// in, and reads of a feature's selected option or a parameter's value in the
// session's ticket by keyword alone. Qt-free.

#include <optional>
#include <string>

#include "Platform/Text/OrderedMap.h"

namespace Lumetra::Models {

class FeatureNameAndNamespaces
{
  public:
    FeatureNameAndNamespaces() = delete;

    static const Platform::Text::OrderedMap<std::string, std::string>& featureNameAndXmlNamespaces();
    static const Platform::Text::OrderedMap<std::string, std::string>& PaperSizeNameSpace();

    // The keyword's namespace URI; the empty text for a keyword not in the table.
    static std::string GetXmlNamespaces(const std::string& keyword);
    // The name (display name) of the feature's selected option in the session's
    // ticket; nothing when the ticket has no such feature or no selection.
    static std::optional<std::string> GetInstanceName(const std::string& keyword);
    static std::optional<std::string> GetInstanceDisplayName(const std::string& keyword);
    // The parameter's integer value in decimal, or nothing.
    static std::optional<std::string> GetInstanceValue(const std::string& keyword);
};

} // namespace Lumetra::Models
