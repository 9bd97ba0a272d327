#include "Tasks/Features/InputBinList.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

OptionNamespace InputBinList::GetInputBinNamespace(const std::string& keyword)
{
    if (keyword == "auto") {
        return PrintSchemaKeywordsNamespace();
    }
    if (IppToPdcDictionaryExtension::IsVendor(IppToPdcDictionary::InputBinDictionary(), keyword)) {
        return MakerKeywordsNamespace();
    }
    return IppKeywordsNamespace();
}

std::vector<std::string>& InputBinList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::MediaSourceSupported, IppAttributeName::MediaColDefault,
                                         IppAttributeName::MediaSource, IppAttributeName::MediaColReady});
}

}  // namespace Tasks
