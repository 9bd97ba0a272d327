#pragma once

#include "Tasks/Features/OptionNamespace.h"
#include "Tasks/Ipp/IppValueEnums.h"

#include <string>
#include <vector>

namespace Tasks {

// The staple feature (psk:JobStapleAllDocuments).
class StapleList
{
public:
    // The namespace of the option for a finishings value: the Print Schema
    // keywords namespace for NONE and JOGOFFSET; for any other value the maker's
    // when the finishings table marks it so, else the IPP keywords namespace.
    static OptionNamespace GetStapleNamespace(FINISHINGS value);

    // A value that is not a finishings value has its option in the Print Schema
    // keywords namespace.
    template <class V>
    static OptionNamespace GetStapleNamespace(const V&)
    {
        return PrintSchemaKeywordsNamespace();
    }

    // Adds "finishings-supported" and "finishings-default" where missing.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
