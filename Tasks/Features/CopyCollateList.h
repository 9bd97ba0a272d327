#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The copies and collation features.
class CopyCollateList
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "job-pages-per-set-supported", "copies-supported",
    // "multiple-document-handling-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
