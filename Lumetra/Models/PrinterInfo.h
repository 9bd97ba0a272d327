#pragma once

// The printer of the settings session, its names, and its information record;
// and the model-name rules of the companion-app pages. Qt-free.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Ipp/IppAttributeMap.h"
#include "Tasks/Shared/Informations.h"

namespace Platform::Ipp {
class IppPrintDevice;
}

namespace Lumetra::Models {

class PrinterInfo
{
  public:
    static PrinterInfo& GetInstance();

    // The session's printer: its name as the queue name and, without the
    // characters file names do not allow, as the valid name. A record already
    // loaded is kept.
    void SetInstance(std::shared_ptr<Platform::Ipp::IppPrintDevice> device);
    const std::shared_ptr<Platform::Ipp::IppPrintDevice>& PrintDevice() const { return m_device; }
    const std::string& PrintQueueName() const { return m_printQueueName; }
    const std::string& ValidPrinterName() const { return m_validPrinterName; }

    // The record: from the information file; when that has no model name, built
    // from the printer's printer-make-and-model, and saved when the file is missing.
    const std::optional<Tasks::Shared::Informations>& Informations();

    std::string GetModelNameForParameter(); // lower case, or the empty text
    std::string GetSerialNumberForParameter() const { return {}; }
    std::string GetUUIDForParameter() const { return "0"; }

    // The model name of a printer-make-and-model text: the text after the maker's
    // word; nothing when the text is missing, empty or has no blank.
    static std::optional<std::string> ModelNameOfMakeAndModel(const std::optional<std::string>& makeAndModel);

    void Reset();

  private:
    void GetPrinterInfo();
    void GetPrinterInfoFromDevice(bool save);

    std::shared_ptr<Platform::Ipp::IppPrintDevice> m_device;
    std::string m_printQueueName;
    std::string m_validPrinterName;
    std::optional<Tasks::Shared::Informations> _informations;
    std::string _informationMappedFileString;
};

class ModelNameUtil
{
  public:
    static ModelNameUtil& GetInstance();

    // The printer of a queue name (Platform::Ipp::FindPrinterByName), found once
    // and kept: later calls return it whatever name they give. Null while none
    // was found.
    std::shared_ptr<Platform::Ipp::IppPrintDevice>
    GetIppPrintDeviceFromPrinterName(const std::string& printerName);
    // The model name of the queue's printer, through the information record of
    // PrinterInfo (which takes the printer). The empty text when the printer
    // cannot be found or the lookup fails, and asked again on the next call;
    // nothing when the printer gives no model name, and not asked again.
    std::optional<std::string> GetModelNameFromQueueName(const std::string& queueName);
    // That model name with the vendor's name in front (WithVendorName); the
    // empty text when there is none.
    std::string GetModelNameWithVendorNameFromQueueName(const std::string& queueName,
                                                        const std::string& vendorName);

    void Reset();

    // The model name itself, then the name with " series" appended or, when it
    // ends with " series" (any letter case), without it; empty for no name.
    static std::vector<std::string> GetModelNamesSuffixSeries(const std::optional<std::string>& modelName);
    // The model name with the vendor's name and a blank in front, unless it starts
    // with them already (any letter case); the empty text for an empty name.
    static std::string WithVendorName(const std::string& modelName, const std::string& vendorName);
    // True when the printer's URI names the loopback host ("//localhost/"): such a
    // printer counts as connected over USB.
    static bool IsUsbConnection(const Platform::Ipp::IppPrintDevice* device);

  private:
    std::shared_ptr<Platform::Ipp::IppPrintDevice> m_device;
    std::optional<std::string> _modelName = std::string();
};

// Typed reads of one IPP attribute.
class AttributeUtil
{
  public:
    AttributeUtil() = delete;
    // The map has the attribute with a value (not unsupported, unknown or no-value).
    static bool ContainsAttributes(const Platform::Ipp::IppAttributeMap* map, const std::string& name);
    // The attribute's texts (text and name kinds, the language dropped; keywords
    // and MIME types); empty when absent or of another kind.
    static std::vector<std::string> GetAttributeTexts(const Platform::Ipp::IppAttributeMap* map,
                                                      const std::string& name);
};

} // namespace Lumetra::Models
