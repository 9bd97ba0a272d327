#include "Tasks/Features/OrientationList.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& OrientationList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::OrientationRequestedSupported,
                                         IppAttributeName::OrientationRequestedDefault});
}

}  // namespace Tasks
