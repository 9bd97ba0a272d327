/*
 * Turns feature keywords into one list of printer attribute names by table lookup. Each row pairs
 * a keyword with the static function of the class that knows its attributes, and
 * IppAttributesListForValidation calls these functions one after another on the same list. The
 * order of the result therefore follows the caller's keywords, not the table. A further feature
 * needs only a further row.
 */
#include "Tasks/Ipp/ValidationAttributeLists.h"

#include "Tasks/Constraints/ConstraintResolvers.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Features/CopyCollateList.h"
#include "Tasks/Features/DuplexBooklet.h"
#include "Tasks/Features/InputBinList.h"
#include "Tasks/Features/MediaTypeList.h"
#include "Tasks/Features/MultiplePage.h"
#include "Tasks/Features/OffsetList.h"
#include "Tasks/Features/OrientationList.h"
#include "Tasks/Features/OutputBinList.h"
#include "Tasks/Features/OutputColorList.h"
#include "Tasks/Features/PrintQualityResolutionList.h"
#include "Tasks/Features/ScalingPrint.h"
#include "Tasks/Features/SecurePrintList.h"
#include "Tasks/Features/StapleList.h"
#include "Tasks/Ipp/FeatureName.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Tasks {

namespace {

using UseIppAttributes = std::vector<std::string>& (*)(std::vector<std::string>&);

// One row of the lookup table: a keyword and the function that appends its attribute names to the
// caller's list.
struct FeatureAttributes
{
    // A view, not a copy: the text it points to must live as long as the table, which stays until
    // the process ends.
    std::string_view Keyword;
    // nullptr: a keyword that is known but reads no printer attribute.
    UseIppAttributes Add;
};

const std::array<FeatureAttributes, 20>& FeatureAttributeTable()
{
    // The size must match the rows: one row too many does not compile, while a size too large
    // leaves rows at the end with an empty keyword and a null Add.
    static const std::array<FeatureAttributes, 20> table = {{
        {FeatureName::JOBINPUTBIN, &InputBinList::GetUseIppAttributes},
        {FeatureName::JOBOUTPUTBIN, &OutputBinList::GetUseIppAttributes},
        {FeatureName::JOBPASSCODE, &SecurePrintList::GetUseIppAttributes},
        {FeatureName::PAGESCALING, &ScalingPrint::GetUseIppAttributes},
        {FeatureName::PAGEMEDIASIZE, &PaperSizeList::GetUseIppAttributes},
        {FeatureName::PAGEMEDIATYPE, &MediaTypeList::GetUseIppAttributes},
        {FeatureName::PAGERESOLUTION, &PrintQualityResolutionList::GetUseIppAttributes},
        {FeatureName::PAGEOUTPUTQUALITY, &PrintQualityResolutionList::GetUseIppAttributes},
        {FeatureName::DOCUMENTCOLLATE, &CopyCollateList::GetUseIppAttributes},
        {FeatureName::JOBCOPIESALLDOCUMENTS, &CopyCollateList::GetUseIppAttributes},
        {FeatureName::PAGEORIENTATION, &OrientationList::GetUseIppAttributes},
        {FeatureName::PAGEOUTPUTCOLOR, &OutputColorList::GetUseIppAttributes},
        {"MediaCollaboration", &MediaCollaboration::GetUseIppAttributes},
        {"ConstraintResolvers", &ConstraintResolvers::GetUseIppAttributes},
        {FeatureName::JOBBINDALLDOCUMENTS, &OffsetList::GetUseIppAttributes},
        {FeatureName::JOBSTAPLEALLDOCUMENTS, &StapleList::GetUseIppAttributes},
        {FeatureName::JOBNUPPRESENTATIONDIRECTION, &MultiplePage::GetUseIppAttributes},
        {FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY, &MultiplePage::GetUseIppAttributes},
        {FeatureName::JOBDUPLEXALLDOCUMENT, &DuplexBooklet::GetUseIppAttributes},
        {FeatureName::JOBPAGEORDER, nullptr},
    }};
    return table;
}

}  // namespace

std::vector<std::string> IppAttributesListForValidation(const std::vector<std::optional<std::string>>& featureNames)
{
    std::vector<std::string> list;
    const auto& table = FeatureAttributeTable();
    for (const std::optional<std::string>& keyword : featureNames) {
        // An absent entry must be skipped before the search, because the comparison below
        // dereferences the optional.
        if (!keyword.has_value()) {
            continue;
        }
        const auto entry = std::find_if(table.begin(), table.end(),
                                        [&keyword](const FeatureAttributes& e) { return e.Keyword == *keyword; });
        // The null test matters for JOBPAGEORDER, which is found but has no function to call. Two
        // keywords may share one function, as PAGERESOLUTION and PAGEOUTPUTQUALITY do; it then
        // runs twice on the same list and relies on AppendUseIppAttributes to add nothing the
        // second time.
        if (entry != table.end() && entry->Add != nullptr) {
            entry->Add(list);
        }
    }
    return list;
}

}  // namespace Tasks
