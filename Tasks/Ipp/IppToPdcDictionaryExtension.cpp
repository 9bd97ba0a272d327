/*
 * Passes a key's text, or a finishings value, to its feature's own namespace rule and returns the
 * second part of the answer, which the three-argument ToPdcNameWithPrefix puts before the option
 * name.
 */
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"

#include "Tasks/Features/InputBinList.h"
#include "Tasks/Features/MediaTypeList.h"
#include "Tasks/Features/OutputBinList.h"
#include "Tasks/Features/StapleList.h"

namespace Tasks::IppToPdcDictionaryDetail {

std::string MediaTypeRulePrefix(const std::string& keyword)
{
    return MediaTypeList::GetMediaTypeNamespace(keyword).second;
}

std::string InputBinRulePrefix(const std::string& keyword)
{
    return InputBinList::GetInputBinNamespace(keyword).second;
}

std::string OutputBinRulePrefix(const std::string& keyword)
{
    return OutputBinList::GetOutputBinNamespace(keyword).second;
}

// Only a table keyed by FINISHINGS supplies a value here; 0 stands in for none because no
// FINISHINGS member has that number.
std::string StapleRulePrefix(std::optional<FINISHINGS> value)
{
    if (value.has_value()) {
        return StapleList::GetStapleNamespace(*value).second;
    }
    // Any value of another type takes the staple rule's answer for non-finishings.
    return StapleList::GetStapleNamespace(0).second;
}

}  // namespace Tasks::IppToPdcDictionaryDetail
