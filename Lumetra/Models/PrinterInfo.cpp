/*
 * Finds out which printer the settings session uses and what model it is. A lookup by queue name
 * starts in ModelNameUtil, which finds the device, hands it to the PrinterInfo singleton and reads
 * the information record back from there. That record is read from the information file or, when
 * that yields no model name, built from the device's own attributes, and is then kept. SetInstance
 * has to run before the record is first asked for, because both sources depend on the queue name
 * and device it stores. AttributeUtil turns raw IPP values into plain strings for the device
 * query.
 */
#include "Lumetra/Models/PrinterInfo.h"

#include <algorithm>
#include <cctype>

#include "Lumetra/Base/UiLog.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Ipp/PrinterLookup.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "Tasks/Shared/YamlSerialization.h"

namespace Lumetra::Models {

namespace {

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a byte above 127 can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix)
{
    // The size test comes first: without it the subtraction would wrap around for a text shorter
    // than the suffix, and substr would throw.
    return text.size() >= suffix.size() && Lower(text.substr(text.size() - suffix.size())) == Lower(suffix);
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    // For " AB " first is 1 and the last non-blank is 2, so the length is 2 - 1 + 1 = 2 and "AB"
    // remains.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

PrinterInfo& PrinterInfo::GetInstance()
{
    static PrinterInfo instance;
    return instance;
}

void PrinterInfo::Reset()
{
    *this = PrinterInfo();
}

void PrinterInfo::SetInstance(std::shared_ptr<Platform::Ipp::IppPrintDevice> device)
{
    m_device = std::move(device);
    // Read from m_device, since the parameter has just been moved from. A null device clears both
    // names.
    m_printQueueName = m_device ? m_device->PrinterName() : std::string();
    m_validPrinterName = Platform::Storage::FileNameSafe(m_printQueueName);
}

const std::optional<Tasks::Shared::Informations>& PrinterInfo::Informations()
{
    // Loaded on first use. While no record could be made, for example without a device, each call
    // tries again.
    if (!_informations) {
        GetPrinterInfo();
    }
    return _informations;
}

void PrinterInfo::GetPrinterInfo()
{
    Base::LogUi("PrinterInfo.ReadInformationMappedFile", "start");
    // A failed read is only logged, so that the device query below can still supply the record.
    try {
        if (!Tasks::Shared::MappedFileUtil::IsNotExistInformationFile(m_printQueueName)) {
            _informationMappedFileString =
                Tasks::Shared::MappedFileUtil::GetInformationString(m_printQueueName);
        }
    } catch (const std::exception& error) {
        Base::LogUi("PrinterInfo.ReadInformationMappedFile", std::string("exception:") + error.what());
    }
    Base::LogUi("PrinterInfo.ReadInformationMappedFile", "end");
    if (!_informationMappedFileString.empty()) {
        // Text that is not the record's YAML fails the load; the caller sees it.
        _informations =
            Tasks::Shared::DeserializeYaml<Tasks::Shared::Informations>(_informationMappedFileString);
    }
    if (!_informations || !_informations->ModelName) {
        // Save is true only when the file is missing: an existing file without a model name is
        // left as it is, and the device's answer stays in memory.
        GetPrinterInfoFromDevice(Tasks::Shared::MappedFileUtil::IsNotExistInformationFile(m_printQueueName));
    }
}

std::optional<std::string>
PrinterInfo::ModelNameOfMakeAndModel(const std::optional<std::string>& makeAndModel)
{
    if (!makeAndModel) {
        return std::nullopt;
    }
    const auto blank = makeAndModel->find(' ');
    if (blank == std::string::npos) {
        return std::nullopt;
    }
    // Only the first blank splits: "Maker AB-100 series" gives "AB-100 series". A text whose only
    // blank is its last character gives an empty name, not a missing one.
    return makeAndModel->substr(blank + 1);
}

void PrinterInfo::GetPrinterInfoFromDevice(bool save)
{
    if (!m_device) {
        return;
    }
    const auto attributes = m_device->GetPrinterAttributes({"printer-make-and-model"});
    std::optional<std::string> makeAndModel;
    if (AttributeUtil::ContainsAttributes(attributes.get(), "printer-make-and-model")) {
        const auto texts = AttributeUtil::GetAttributeTexts(attributes.get(), "printer-make-and-model");
        if (!texts.empty()) {
            makeAndModel = texts.front();
        }
    }
    Tasks::Shared::Informations record;
    record.UpdatePDC = -1;
    record.ModelName = ModelNameOfMakeAndModel(makeAndModel);
    // Stored even when the model name is missing, so Informations() does not query the device
    // again. It is also set before the save, so a failed write loses only the file.
    _informations = record;
    if (save) {
        try {
            const std::string text = Tasks::Shared::SerializeYaml(record);
            Base::LogUi("PrinterInfo.SaveMappedFile", "outString:" + text);
            Tasks::Shared::MappedFileUtil::WriteInformationString(m_printQueueName, text);
        } catch (const std::exception& error) {
            Base::LogUi("PrinterInfo.SaveMappedFile", std::string("exception : ") + error.what());
        }
    }
}

std::string PrinterInfo::GetModelNameForParameter()
{
    const auto& record = Informations();
    if (!record || !record->ModelName) {
        return {};
    }
    return Lower(*record->ModelName);
}

ModelNameUtil& ModelNameUtil::GetInstance()
{
    static ModelNameUtil instance;
    return instance;
}

void ModelNameUtil::Reset()
{
    *this = ModelNameUtil();
}

std::shared_ptr<Platform::Ipp::IppPrintDevice>
ModelNameUtil::GetIppPrintDeviceFromPrinterName(const std::string& printerName)
{
    if (!m_device) {
        try {
            m_device = Platform::Ipp::FindPrinterByName(printerName);
        } catch (const std::exception& error) {
            Base::LogUi("ModelNameUtil.GetIppPrintDeviceFromPrinterName",
                        std::string("exception:") + error.what());
        }
    }
    return m_device;
}

std::optional<std::string> ModelNameUtil::GetModelNameFromQueueName(const std::string& queueName)
{
    // _modelName has three states: the empty text means not known yet, no value means the printer
    // gave no name, and other text is the answer. Only the first state leads to a lookup.
    if (_modelName && _modelName->empty()) {
        try {
            const auto device = GetIppPrintDeviceFromPrinterName(queueName);
            if (device) {
                auto& info = PrinterInfo::GetInstance();
                // Must precede Informations(), which reads the file of this queue and may query
                // this device.
                info.SetInstance(device);
                const auto& record = info.Informations();
                _modelName = record ? record->ModelName : std::nullopt;
            }
        } catch (const std::exception& error) {
            Base::LogUi("ModelNameUtil.GetModelNameFromQueueName",
                        std::string("Failed to get printer model name : ") + error.what());
            _modelName = std::string();
        }
    }
    return _modelName;
}

std::string ModelNameUtil::GetModelNameWithVendorNameFromQueueName(const std::string& queueName,
                                                                   const std::string& vendorName)
{
    return WithVendorName(GetModelNameFromQueueName(queueName).value_or(std::string()), vendorName);
}

std::vector<std::string> ModelNameUtil::GetModelNamesSuffixSeries(const std::optional<std::string>& modelName)
{
    if (!modelName || modelName->empty()) {
        return {};
    }
    const std::string suffix = " series";
    if (EndsWithIgnoringCase(*modelName, suffix)) {
        // "AB-100 Series" gives "AB-100 Series" and "AB-100"; Trim removes further blanks left
        // before the suffix.
        return {*modelName, Trim(modelName->substr(0, modelName->size() - suffix.size()))};
    }
    return {*modelName, *modelName + suffix};
}

std::string ModelNameUtil::WithVendorName(const std::string& modelName, const std::string& vendorName)
{
    if (modelName.empty()) {
        return {};
    }
    const std::string prefix = vendorName + " ";
    // The blank belongs to the comparison, so with vendor "Acme" the name "Acmex 5" still gets the
    // prefix while "ACME 5" is returned unchanged. substr stops at the end of a shorter name.
    if (Lower(modelName.substr(0, prefix.size())) == Lower(prefix)) {
        return modelName;
    }
    return prefix + modelName;
}

bool ModelNameUtil::IsUsbConnection(const Platform::Ipp::IppPrintDevice* device)
{
    return device != nullptr && device->PrinterUri().find("//localhost/") != std::string::npos;
}

bool AttributeUtil::ContainsAttributes(const Platform::Ipp::IppAttributeMap* map, const std::string& name)
{
    if (map == nullptr) {
        return false;
    }
    const auto* found = map->find(name);
    if (found == nullptr) {
        return false;
    }
    const auto kind = found->Kind();
    return kind != Platform::Ipp::IppAttributeValueKind::Unsupported &&
           kind != Platform::Ipp::IppAttributeValueKind::Unknown &&
           kind != Platform::Ipp::IppAttributeValueKind::NoValue;
}

std::vector<std::string> AttributeUtil::GetAttributeTexts(const Platform::Ipp::IppAttributeMap* map,
                                                          const std::string& name)
{
    using Kind = Platform::Ipp::IppAttributeValueKind;
    // This guard also covers the at() below: past it the map is not null and holds the name.
    if (!ContainsAttributes(map, name)) {
        return {};
    }
    const auto& value = map->at(name);
    std::vector<std::string> texts;
    // The two kinds with a language hold pairs, so their text is copied out one by one; the other
    // listed kinds already give plain strings.
    switch (value.Kind()) {
    case Kind::TextWithLanguage:
        for (const auto& text : value.GetTextWithLanguageArray()) {
            texts.push_back(text.Value);
        }
        return texts;
    case Kind::NameWithLanguage:
        for (const auto& text : value.GetNameWithLanguageArray()) {
            texts.push_back(text.Value);
        }
        return texts;
    case Kind::TextWithoutLanguage:
        return value.GetTextWithoutLanguageArray();
    case Kind::NameWithoutLanguage:
        return value.GetNameWithoutLanguageArray();
    case Kind::Keyword:
        return value.GetKeywordArray();
    case Kind::MimeMediaType:
        return value.GetMimeMediaTypeArray();
    default:
        return {};
    }
}

} // namespace Lumetra::Models
