// The attribute dump lives apart from the other dumps so that only the code
// that writes attribute dumps links the attribute serializer.
#include "Tasks/Shared/DebugUtil.h"

#include "Platform/Ipp/IppAttributeMap.h"
#include "Tasks/Ipp/IppAttributeSerializer.h"

namespace Tasks::Shared {

void DebugUtil::WriteXmlLogs(LogName category, const std::string& name, const Platform::Ipp::IppAttributeMap* attributes)
{
    if (!IsOutputLogFile(category)) {
        return;
    }
    const std::string path = CreatFilePath(category, name, "xml");
    if (attributes == nullptr) {
        WriteTextLogs(category, "DebugUtil.WriteXmlLogs", "jobAttributes is null.");
        return;
    }
    Tasks::IppAttributeSerializer::XmlSerialize(path, *attributes);
}

}  // namespace Tasks::Shared
