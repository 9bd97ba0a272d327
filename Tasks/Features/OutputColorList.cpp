#include "Tasks/Features/OutputColorList.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& OutputColorList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::PrintColorModeSupported,
                                         IppAttributeName::PrintColorModeDefault});
}

}  // namespace Tasks
