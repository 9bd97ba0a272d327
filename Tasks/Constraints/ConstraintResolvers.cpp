#include "Tasks/Constraints/ConstraintResolvers.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& ConstraintResolvers::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::JobConstraintsSupported,
                                         IppAttributeName::JobResolversSupported});
}

}  // namespace Tasks
