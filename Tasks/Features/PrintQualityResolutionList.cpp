#include "Tasks/Features/PrintQualityResolutionList.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& PrintQualityResolutionList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::PrintQualitySupported,
                                         IppAttributeName::PrintQualityDefault,
                                         IppAttributeName::PwgRasterDocumentResolutionSupported,
                                         IppAttributeName::PrinterResolutionSupported,
                                         IppAttributeName::PrinterResolutionDefault});
}

}  // namespace Tasks
