#include "Tasks/Constraints/MediaCollaboration.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& MediaCollaboration::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::MediaSupported,
                                         IppAttributeName::MediaSizeSupported,
                                         IppAttributeName::MediaColDatabase,
                                         IppAttributeName::MediaTypeSupported,
                                         IppAttributeName::MediaSourceSupported});
}

}  // namespace Tasks
