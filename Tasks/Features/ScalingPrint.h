#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The scaling features (psk:PageScaling, its scale and fit-to-paper size).
class ScalingPrint
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "print-scaling-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
