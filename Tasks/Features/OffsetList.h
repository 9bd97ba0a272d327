#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The jog-offset feature (psk:JobBindAllDocuments).
class OffsetList
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "finishings-supported", "finishings-default" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
