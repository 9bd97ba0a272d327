#pragma once

#include "Tasks/Features/OptionNamespace.h"

#include <string>
#include <vector>

namespace Tasks {

// The input-bin feature (psk:JobInputBin).
class InputBinList
{
public:
    // The namespace of the option for a "media-source" keyword: the Print Schema
    // keywords namespace for "auto", the maker's for the input-bin table's maker
    // rows, else the IPP keywords namespace (also for unknown keywords).
    static OptionNamespace GetInputBinNamespace(const std::string& keyword);

    // Adds "media-source-supported", "media-col-default", "media-source" and
    // "media-col-ready" where missing.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
