#pragma once

#include "Tasks/Features/OptionNamespace.h"

#include <string>
#include <vector>

namespace Tasks {

// The output-bin feature (psk:JobOutputBin).
class OutputBinList
{
public:
    // The namespace of the option for an "output-bin" keyword: the maker's for the
    // output-bin table's maker rows, else the IPP keywords namespace (never the
    // Print Schema keywords namespace).
    static OptionNamespace GetOutputBinNamespace(const std::string& keyword);

    // Adds "output-bin-supported" and "output-bin-default" where missing.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
