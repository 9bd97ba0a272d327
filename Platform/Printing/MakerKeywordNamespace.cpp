/*
 * Resolves the namespace at run time into a fresh string, so later changes to the environment
 * leave earlier results untouched.
 */
#include "Platform/Printing/MakerKeywordNamespace.h"

#include <cstdlib>

namespace Platform::Printing {

std::string MakerKeywordNamespace()
{
    const char* configured = std::getenv(MakerKeywordNamespaceVariable);
    if (configured != nullptr && *configured != '\0') {
        return configured;
    }
    return std::string(DefaultMakerKeywordNamespace);
}

}  // namespace Platform::Printing
