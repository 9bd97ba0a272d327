#include "Tasks/Features/OutputBinList.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

OptionNamespace OutputBinList::GetOutputBinNamespace(const std::string& keyword)
{
    if (IppToPdcDictionaryExtension::IsVendor(IppToPdcDictionary::OutputBinDictionary(), keyword)) {
        return MakerKeywordsNamespace();
    }
    return IppKeywordsNamespace();
}

std::vector<std::string>& OutputBinList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::OutputBinSupported, IppAttributeName::OutputBinDefault});
}

}  // namespace Tasks
