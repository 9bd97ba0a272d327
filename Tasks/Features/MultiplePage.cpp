#include "Tasks/Features/MultiplePage.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& MultiplePage::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::NumberUpSupported,
                                         IppAttributeName::PresentationDirectionNumberUpSupported});
}

}  // namespace Tasks
