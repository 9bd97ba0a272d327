#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Text/OrderedMap.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Shared/LogName.h"

namespace Tasks {

class MediaCollaboration;
class PaperSizeList;

// The print device capabilities of a printer, and the print-schema names that
// the whole task component shares: the prefix-to-namespace table and the
// conversions between the forms of an option name.
class DeviceCapabilities
{
public:
    // The printer's saved print settings: option key -> option value.
    using SettingsMap = Platform::Text::OrderedMap<std::string, std::string>;

    // The builder of one device-capabilities event, over the PDC the platform
    // handed in and its resources (none when the platform offers none). Both
    // documents are patched in place.
    DeviceCapabilities(Platform::Xml::XmlDocument printDeviceCapabilities,
                       std::optional<Platform::Xml::XmlDocument> printDeviceResources);

    // Patches the PDC with every feature, paper size, constraint and custom
    // node of the printer, in the app's fixed order, in two blocks: a failure
    // is logged ("error: " + message under "DeviceCapabilities.SetCapabilities")
    // and skips the rest of its block only. Then deletes a folder "Import" left
    // by an accepted settings import. True when both blocks ran to their end.
    bool UpdateCapabilities(const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes,
                            const std::string& printerName);

    // The patched documents; throw std::logic_error "DeviceCapabilities is not
    // initialized" before UpdateCapabilities has run.
    Platform::Xml::XmlDocument GetCapabilities() const;
    std::optional<Platform::Xml::XmlDocument> GetResources() const;

    // Takes the printer's saved print settings as the defaults of the PDC when
    // its "PrintSettingYamlFile.yml" exists and reads; leaves them otherwise.
    void IsExistPrintSettingYamlFile(const std::string& printerName);

    const std::optional<SettingsMap>& DefaultDictionary() const { return _defaultDictionary; }
    bool IsMmModel() const { return _isMmModel; }
    Shared::LogName OutputLogType() const { return _outputLogType; }

    // Prefix (with its colon) to namespace URI, in this fixed order: "psk:",
    // "psk11:", "psk12:", "ns0000:", "qvpsk:", "psf:", "psf2:", "xsi:", "xsd:".
    // Filled on first use; prefixes are resolved through it in this order.
    static const std::vector<std::pair<std::string, std::string>>& s_schemaDictionary();

    // The name without a leading "psk:", "qvpsk:" (any number of "qv"), "psf:" or
    // "ns0000:" to "ns0003:" prefix; "psk11:" and "psf2:" stay. An absent name
    // gives the empty text.
    static std::string GetCanonicalName(const std::optional<std::string>& name);

    // The capabilities' name of a ticket option: "JISB6" for "_128x182mm" and
    // "MPTray" for "ByPassTray" (behind any removable prefix, returned without
    // one); any other name unchanged, prefix included; none for none.
    static std::optional<std::string> GetPdcOptionName(const std::optional<std::string>& name);

    // The ticket's name of a capabilities option: "ns0001:_128x182mm" for "JISB6"
    // and "ns0001:ByPassTray" for "MPTray" (behind any removable prefix); any
    // other name unchanged; none for none.
    static std::optional<std::string> GetPrintTicketOptionName(const std::optional<std::string>& name);

private:
    // The paper sizes, features and constraints read from the printer's
    // attributes; fills the media rules and the paper-size list as it goes.
    void UpdateAttributeFeatures(const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes,
                                 const std::string& printerName, std::optional<MediaCollaboration>& media,
                                 std::optional<PaperSizeList>& paperSizes);
    // The page-editing and custom features, which the printer does not name.
    void UpdateCustomFeatures(const Platform::Ipp::IppAttributeMap& attributes,
                              const std::optional<PaperSizeList>& paperSizes);
    void DeleteImportFolder() const;
    void Log(const std::string& reason) const;

    Platform::Xml::XmlDocument _cachedPdc;
    std::optional<Platform::Xml::XmlDocument> _cachedPdr;
    bool _isInit = false;
    std::optional<SettingsMap> _defaultDictionary;
    bool _isMmModel = false;
    Shared::LogName _outputLogType;
};

}  // namespace Tasks
