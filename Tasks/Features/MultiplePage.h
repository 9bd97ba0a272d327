#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The N-up and poster features.
class MultiplePage
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "number-up-supported", "presentation-direction-number-up-supported" where missing, in
    // this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
