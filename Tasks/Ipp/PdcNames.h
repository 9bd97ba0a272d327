#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The paper-size option names the settings window knows: its paper-size models
// test a selection against them, and a user-defined size may not take one of
// them as its title.
class PdcNames final
{
public:
    PdcNames() = default;

    // A new list on every call: the distinct paper-size option names in table
    // order, without "Qv3x5".
    static std::vector<std::string> GetPaperSizePdcNames();
};

}  // namespace Tasks
