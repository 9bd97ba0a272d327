#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Tasks {

// One option of the print device capabilities, the value of one row of a
// translation table.
class PdcOption
{
public:
    PdcOption(std::string name, bool isVendor, std::int32_t version)
        : Name(std::move(name)), IsVendor(isVendor), Version(version)
    {
    }

    // The option's local name in the capabilities and the print ticket, without a
    // namespace prefix ("TwoSidedLongEdge", "TonerSaveMode").
    std::string Name;
    // true: a keyword of the maker's private namespace ("qvpsk:"); false: a keyword
    // of the standard print-schema keywords namespace ("psk:").
    bool IsVendor;
    // Tells apart the IPP keywords that name one option: 0 for the first of them in
    // table order, then 1, 2, ... With the name it leads back to the very keyword
    // the printer reported.
    std::int32_t Version;

    friend bool operator==(const PdcOption&, const PdcOption&) = default;
};

}  // namespace Tasks
