#include "Tasks/Features/SecurePrintList.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& SecurePrintList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::JobPasswordSupported,
                                         IppAttributeName::JobPasswordEncryptionSupported,
                                         IppAttributeName::JobPasswordRepartoireSupported});
}

}  // namespace Tasks
