#include "Tasks/Features/DuplexBooklet.h"

#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/UseIppAttributes.h"

namespace Tasks {

std::vector<std::string>& DuplexBooklet::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::SidesSupported,
                                         IppAttributeName::SidesDefault,
                                         IppAttributeName::PwgRasterDocumentSheetBack,
                                         IppAttributeName::JobPagesPerSetSupported});
}

}  // namespace Tasks
