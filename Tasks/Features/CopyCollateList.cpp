#include "Tasks/Features/CopyCollateList.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& CopyCollateList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::JobPagesPerSetSupported,
                                         IppAttributeName::CopiesSupported,
                                         IppAttributeName::MultipleDocumentHandlingSupported});
}

}  // namespace Tasks
