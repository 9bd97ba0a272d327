#pragma once

#include <string>

namespace Tasks {

// One feature and option of an invalid combination, both with their namespace
// prefix as they stand in a PDC or ticket ("psk:PageMediaSize",
// "psk:CustomMediaSize"). A combination is an ordered list of entries; a ticket
// breaks it when every listed option is selected.
struct CombinationEntry
{
    std::string Feature;
    std::string Option;

    friend bool operator==(const CombinationEntry&, const CombinationEntry&) = default;
};

}  // namespace Tasks
