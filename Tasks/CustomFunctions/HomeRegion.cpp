/*
 * Answers the home region from the resource context's qualifiers and its language by table lookup,
 * each with a fixed fallback. The two font functions consult no font list: one hands back the name
 * it is given, the other answers Arial.
 */
#include "Tasks/CustomFunctions/HomeRegion.h"

#include "Platform/Resources/ResourceContext.h"
#include "Tasks/Shared/RegionToLanguage.h"

namespace Tasks::CustomFunctions {

std::string HomeRegion()
{
    const Platform::Resources::ResourceContext context =
        Platform::Resources::ResourceContext::GetForCurrentView();
    // values is bound by reference, so context stays a named local until the lookup is done.
    const auto& values = context.QualifierValues();
    const auto region = values.find(Platform::Resources::ResourceContext::HomeRegionQualifier);
    return region == values.end() ? "US" : region->second;
}

std::string RegionLanguage(const std::string& region)
{
    const auto& table = Shared::RegionToLanguage().GetRegionToLanguage();
    const auto found = table.find(region);
    return found == table.end() ? "en-US" : found->second;
}

std::string EnglishFontFamilyName(const std::string& shownName)
{
    // Without the system font list every name is taken as the English one.
    return shownName;
}

std::string RegionDefaultFontFamilyName()
{
    return "Arial";
}

} // namespace Tasks::CustomFunctions
