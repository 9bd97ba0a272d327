#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The orientation feature (psk:PageOrientation).
class OrientationList
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "orientation-requested-supported", "orientation-requested-default" where missing, in
    // this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
