// The attribute dump lives apart from the other dumps so that only the code
// that writes attribute dumps links the attribute serializer.
#include "Tasks/Shared/DebugUtil.h"

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Ipp/IppAttributeMap.h"
#include "Tasks/Ipp/IppAttributeSerializer.h"

namespace Tasks::Shared {
namespace {

// The map as the dump may show it: each value of a secret attribute (a job
// password) replaced by the mask, or by "" when it is empty.
Platform::Ipp::IppAttributeMap Masked(const Platform::Ipp::IppAttributeMap& attributes)
{
    Platform::Ipp::IppAttributeMap masked = attributes;
    for (const auto& [name, value] : attributes) {
        if (!Platform::IsSecretName(name)) {
            continue;
        }
        auto texts = Tasks::IppAttributeSerializer::ValueTexts(value);
        if (!texts) {
            continue;  // no value to hide
        }
        for (std::string& text : *texts) {
            text = Platform::MaskSecret(text);
        }
        masked.insert_or_assign(name,
                                Platform::Ipp::IppAttributeValue::CreateTextWithoutLanguageArray(*texts));
    }
    return masked;
}

}  // namespace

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
    Tasks::IppAttributeSerializer::XmlSerialize(path, Masked(*attributes));
}

}  // namespace Tasks::Shared
