#include "Tasks/Features/MediaTypeList.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/UseIppAttributes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Tasks {

namespace {

constexpr std::array<std::string_view, 4> kIppKeywordsMediaTypes = {
    "stationery-lightweight",
    "stationery-heavyweight",
    "stationery-colored",
    "stationery-letterhead",
};

}  // namespace

OptionNamespace MediaTypeList::GetMediaTypeNamespace(const std::string& keyword)
{
    if (std::find(kIppKeywordsMediaTypes.begin(), kIppKeywordsMediaTypes.end(), keyword) !=
        kIppKeywordsMediaTypes.end()) {
        return IppKeywordsNamespace();
    }
    if (IppToPdcDictionaryExtension::IsVendor(IppToPdcDictionary::MediaTypeDictionary(), keyword)) {
        return MakerKeywordsNamespace();
    }
    return PrintSchemaKeywordsNamespace();
}

std::vector<std::string>& MediaTypeList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::MediaTypeSupported, IppAttributeName::MediaColDefault});
}

}  // namespace Tasks
