#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Text/OrderedMap.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Constraints/ConstraintResolvers.h"
#include "Tasks/Constraints/ExclusiveUtil.h"
#include "Tasks/Shared/LogName.h"

namespace Tasks {

class MediaCollaboration;
class PaperSizeList;

// The print device capabilities of a printer, and the print-schema names that
// the whole task component shares: the prefix-to-namespace table and the
// conversions between the forms of an option name.
//
// The job and the settings window do not rebuild the printer's rules and
// defaults; they read them back from the PDC text the extension task cached,
// through the static queries below. Each text query parses the text afresh; a
// text that is not well-formed XML throws Platform::Xml::XmlException.
class DeviceCapabilities
{
  public:
    // ---- The PDC builder of a device-capabilities event -------------------

    // The printer's saved print settings: option key -> option value.
    using SettingsMap = Platform::Text::OrderedMap<std::string, std::string>;

    // The builder over the PDC the platform handed in and its resources (none
    // when the platform offers none). Both documents are patched in place.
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

    // ---- Print-schema names ------------------------------------------------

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

    // ---- Rules and option versions read back from the PDC ----------------

    // A combination with its resolver: all three resolver fields absent when
    // the PDC gives none, else ResolverName "" with the feature and option.
    using RulePair = ConstraintResolvers::RulePair;
    using CustomSizeRangeMap = ConstraintResolvers::CustomSizeRangeMap;

    // Every psf2:InvalidCombination in document order, each paired with the
    // first qvpsk:ResolverCombination (document order) that holds exactly its
    // (feature, option) pairs. Logs "start"/"end". Throws std::runtime_error for
    // a member or resolver without psf2:feature or psf2:option.
    static std::vector<RulePair> GetInvalidCombinationsFromPdc(const std::string& pdcString,
                                                               Shared::LogName logType);
    static std::vector<RulePair> GetInvalidCombinationsFromPdc(const Platform::Xml::XmlDocument& pdc,
                                                               Shared::LogName logType);

    // The custom size range per size group (a tray, "Duplex", "Booklet") of the
    // first qvpsk:PageValidCustomMediaSizeData; none without one (logged
    // "null"). Throws std::runtime_error for a limit that is not a decimal
    // integer and for a size group met twice.
    static std::optional<CustomSizeRangeMap> GetValidCustomMediaSizeDataFromPdc(const std::string& pdcString,
                                                                                Shared::LogName logType);
    static std::optional<CustomSizeRangeMap>
    GetValidCustomMediaSizeDataFromPdc(const Platform::Xml::XmlDocument& pdc, Shared::LogName logType);

    // The integer of the "Version" child of the option (local name) under the
    // first prefix:feature element; 0 when the option or its version is
    // missing. Throws std::runtime_error when the document has no such feature
    // or the version is not a decimal integer.
    static std::int32_t GetPdcOptionVersionFromPdcString(const std::string& pdcString,
                                                         const std::string& feature,
                                                         const std::string& prefix,
                                                         const std::string& xmlNamespace,
                                                         const std::string& option);
    static std::int32_t GetPdcOptionVersion(const Platform::Xml::XmlDocument& pdc, const std::string& feature,
                                            const std::string& prefix, const std::string& xmlNamespace,
                                            const std::string& option);
    // The version of a media-type / input-bin option (bare name): from the PDC
    // when there is one, else from the printer's attributes; 0 for no option.
    static std::int32_t GetMediaTypeOptionVersion(const Platform::Ipp::IppAttributeMap& attributes,
                                                  const std::optional<std::string>& pdcString,
                                                  const std::optional<std::string>& option);
    static std::int32_t GetInputBinOptionVersion(const Platform::Ipp::IppAttributeMap& attributes,
                                                 const std::optional<std::string>& pdcString,
                                                 const std::optional<std::string>& option);
    // The same from a PDC already read.
    static std::int32_t GetMediaTypeOptionVersion(const Platform::Xml::XmlDocument& pdc,
                                                  const std::optional<std::string>& option);
    static std::int32_t GetInputBinOptionVersion(const Platform::Xml::XmlDocument& pdc,
                                                 const std::optional<std::string>& option);

    // ---- Default options -------------------------------------------------

    // A default: none, an option name (bare) or a text, or an integer.
    using DefaultOption = std::variant<std::monostate, std::string, std::int32_t>;
    // Bare feature name -> its default, in the order the features were asked.
    using DefaultOptionMap = Platform::Text::OrderedMap<std::string, DefaultOption>;
    // (feature name, default); both absent when the PDC marks no default.
    using DefaultOptionPair = std::pair<std::optional<std::string>, DefaultOption>;

    // (featureName, the default of the printer's attributes, or none).
    // Throws std::invalid_argument for an absent name.
    static DefaultOptionPair GetDefaultOptionWithKeyValue(const Platform::Ipp::IppAttributeMap& attributes,
                                                          const std::optional<std::string>& featureName);
    // One entry per feature of the ticket that the default table lists; logs
    // "start"/"end" under PRINTING.
    static DefaultOptionMap
    GetDefaultOptionsWithPrinting(const Platform::Ipp::IppAttributeMap& attributes,
                                  const ExclusiveUtil::CurrentParameters& currentParameters);
    // The option the PDC marks psf2:default="true" (its pages per sheet for
    // N-up: "Normal", "2in1" ...); (none, none) when there is none, and always
    // for "PageResolution".
    static DefaultOptionPair GetDefaultOptionFromPdcString(const std::string& pdcString,
                                                           const std::string& featureName);
    // One entry per feature of the ticket for which the PDC marks a default;
    // the text is parsed once. Logs "start"/"end" under PRINTING.
    static DefaultOptionMap
    GetDefaultOptionsFromPdcWithPrinting(const std::string& pdcString,
                                         const ExclusiveUtil::CurrentParameters& currentParameters);
    static DefaultOptionMap
    GetDefaultOptionsFromPdcWithPrinting(const Platform::Xml::XmlDocument& pdc,
                                         const ExclusiveUtil::CurrentParameters& currentParameters);
    // The psf:DefaultValue of a parameter definition: an integer for
    // "xsd:integer", the text for "xsd:string", else none. Throws
    // std::runtime_error for an integer default that is no such number.
    static DefaultOption GetDefaultParamFromPdcString(const std::string& pdcString,
                                                      const std::string& paramName);

  private:
    // The default table's entry for the feature (empty for none and for a
    // feature the table does not list).
    static DefaultOptionMap GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes,
                                             const std::optional<std::string>& featureName);
    static DefaultOptionPair GetDefaultOptionFromPdc(const Platform::Xml::XmlDocument& pdc,
                                                     const std::string& featureName);
    static DefaultOption GetDefaultParamFromPdc(const Platform::Xml::XmlDocument& pdc,
                                                const std::string& paramName);

    // The paper sizes, features and constraints read from the printer's
    // attributes; fills the media rules and the paper-size list as it goes.
    // Each writer runs even when another failed; false when any failed.
    bool UpdateAttributeFeatures(const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes,
                                 const std::string& printerName, std::optional<MediaCollaboration>& media,
                                 std::optional<PaperSizeList>& paperSizes);
    // The page-editing and custom features, which the printer does not name;
    // each writer on its own in the same way.
    bool UpdateCustomFeatures(const Platform::Ipp::IppAttributeMap& attributes,
                              const std::optional<PaperSizeList>& paperSizes);
    // Runs one writer; a failure is logged "error: <writer>: <reason>" and
    // gives false.
    bool BuildStep(const char* writer, const std::function<void()>& write) const;
    void DeleteImportFolder() const;
    void LogBuild(const std::string& reason) const;

    Platform::Xml::XmlDocument _cachedPdc;
    std::optional<Platform::Xml::XmlDocument> _cachedPdr;
    bool _isInit = false;
    std::optional<SettingsMap> _defaultDictionary;
    bool _isMmModel = false;
    Shared::LogName _outputLogType;
};

} // namespace Tasks
