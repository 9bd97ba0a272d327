#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The printer's invalid combinations and their resolvers.
class ConstraintResolvers
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "job-constraints-supported", "job-resolvers-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
