#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The secure-print feature (psk11:JobPasscode and its passcode).
class SecurePrintList
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "job-password-supported", "job-password-encryption-supported",
    // "job-password-repertoire-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
