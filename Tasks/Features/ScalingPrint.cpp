#include "Tasks/Features/ScalingPrint.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& ScalingPrint::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::PrintScalingSupported});
}

}  // namespace Tasks
