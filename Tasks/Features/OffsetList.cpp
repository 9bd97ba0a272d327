#include "Tasks/Features/OffsetList.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& OffsetList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::FinishingsSupported,
                                         IppAttributeName::FinishingsDefault});
}

}  // namespace Tasks
