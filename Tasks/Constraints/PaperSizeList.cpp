#include "Tasks/Constraints/PaperSizeList.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& PaperSizeList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::MediaSupported,
                                         IppAttributeName::MediaSizeSupported,
                                         IppAttributeName::MediaColDatabase,
                                         IppAttributeName::MediaDefault,
                                         IppAttributeName::MediaTopMarginSupported,
                                         IppAttributeName::MediaBottomMarginSupported,
                                         IppAttributeName::MediaLeftMarginSupported,
                                         IppAttributeName::MediaRightMarginSupported});
}

}  // namespace Tasks
