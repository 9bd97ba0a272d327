#include "Tasks/Features/StapleList.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

OptionNamespace StapleList::GetStapleNamespace(FINISHINGS value)
{
    if (value == FINISHINGS::NONE || value == FINISHINGS::JOGOFFSET) {
        return PrintSchemaKeywordsNamespace();
    }
    if (IppToPdcDictionaryExtension::IsVendor(IppToPdcDictionary::FinishingsDictionary(), value)) {
        return MakerKeywordsNamespace();
    }
    return IppKeywordsNamespace();
}

std::vector<std::string>& StapleList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::FinishingsSupported, IppAttributeName::FinishingsDefault});
}

}  // namespace Tasks
