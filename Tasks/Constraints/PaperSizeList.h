#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Text/OrderedMap.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xml/XmlNode.h"
#include "Tasks/Constraints/PaperSizeTypes.h"
#include "Tasks/Constraints/RegistedCustomDefinedPaperSize.h"
#include "Tasks/Shared/LogName.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Platform::Printing {
class WorkflowPrintTicket;
}
namespace Tasks::Shared {
class IWorkflowPrintTicket;
}

namespace Tasks {

class MediaCollaboration;

// The printer's paper sizes: one entry per standard size it supports (with
// its option name, portrait size and margins in micrometres, feed direction,
// default and borderless flags), the custom size ranges (general and per
// tray) with their margins, and the overall size range the PDC publishes.
// Built at once from one attribute snapshot and the media rules of the same
// attributes; never refreshed.
//
// Update writes the paper-size features of the PDC; it fills
// CustomPaperSizeList and CustomDefinedUserSizeList, which stay absent until
// then.
class PaperSizeList
{
  public:
    using PaperSizeItemPair = std::pair<std::string, PaperSizeItem>;
    using JobAttributeList = std::vector<std::pair<std::string, Platform::Ipp::IppAttributeValue>>;
    // The printer's saved settings: feature name -> default option text.
    using SettingsMap = Platform::Text::OrderedMap<std::string, std::string>;

    // Builds the catalogue and logs "PaperSizeList:" with the number of entries
    // under logName. Sizes without a media-col-database entry are left out.
    // The printer's data never makes construction fail: what cannot be read
    // (an attribute of the wrong kind, an inverted range) is left out with a
    // log record.
    PaperSizeList(const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes,
                  const MediaCollaboration& mediaCollaboration, Shared::LogName logName);

    // (IPP media name, item) in media-supported order; the stored list itself.
    const std::vector<PaperSizeItemPair>& GetPaperSizeItemList() const { return _paperSizeItemList; }
    // The values of media-supported and media-size-supported.
    const std::vector<std::string>& GetPaperSizeNameList() const { return _paperSizeNameList; }
    const std::vector<Platform::Ipp::IppAttributeMap>& GetPaperSizeSizeList() const
    {
        return _paperSizeSizeList;
    }
    // The smallest and largest width and height over all standard sizes and
    // custom ranges; none without either.
    const std::optional<CustomSizeRange>& GetPaperSizeItemSupportRange() const
    {
        return _paperSizeItemSupportRange;
    }
    // Option names of the user-defined sizes ("CustomDefinedPaperSize" and a
    // number); none until Update has run.
    const std::optional<std::vector<std::string>>& GetCustomPaperSizeList() const
    {
        return CustomPaperSizeList;
    }
    bool IsCustomMediaSizeSupported() const { return _isCustomMediaSizeSupported; }

    // Custom size ranges; none unless custom sizes are supported and the
    // printer reports custom names and ranges.
    const std::optional<std::vector<CustomPaperSizeCaps>>& GetCustomPaperSizeCapsList() const
    {
        return CustomPaperSizeCapsList;
    }
    void SetCustomPaperSizeCapsList(std::optional<std::vector<CustomPaperSizeCaps>> caps)
    {
        CustomPaperSizeCapsList = std::move(caps);
    }
    // The user-defined sizes as Update wrote them into the PDC; none before.
    const std::optional<std::vector<RegistedCustomDefinedPaperSize>>& GetCustomDefinedUserSizeList() const
    {
        return CustomDefinedUserSizeList;
    }
    void SetCustomDefinedUserSizeList(std::optional<std::vector<RegistedCustomDefinedPaperSize>> sizes)
    {
        CustomDefinedUserSizeList = std::move(sizes);
    }

    // Rewrites the paper-size part of the PDC: the options of psk:PageMediaSize
    // (standard sizes, the user-defined sizes of "UserDefinedSizeYamlFile.yml"
    // and the custom size with its two parameter definitions), psk:PageBorderless,
    // qvpsk:PageCustomUnitType and ns0000:MediaSizeRangeSupported, and adds the
    // user-defined sizes' titles to the PDR (when given). Names the user-defined
    // sizes in the file, advances its counter and marks every other printer for
    // a rebuild, holding the file's update lock throughout. defaults
    // ("PageMediaSize", "PageBorderless") may be null. Throws
    // std::runtime_error for a PDC without a psk:PageMediaSize option or a PDR
    // without "root".
    void Update(Platform::Xml::XmlDocument& pdc, Platform::Xml::XmlDocument* resources,
                const std::string& printerName, const SettingsMap* defaults);

    // Some entry can be printed borderless.
    bool IsSupportBorderless() const;
    // The first "ISOA4" entry is the default: a millimetre model.
    bool IsMmModel() const;
    // Some entry is "ISOA3", "NorthAmericaTabloid" or "JISB4".
    bool IsA3Model() const;
    // The first entry of exactly this portrait width and height (micrometres,
    // no tolerance, no swapping); (none, none) when either is none or nothing
    // matches.
    std::pair<std::optional<std::string>, std::optional<PaperSizeItem>>
    GetPaperSizeItemFromSize(std::optional<std::int32_t> width, std::optional<std::int32_t> height) const;

    // The tray inside a per-tray custom media name: the shortest text after
    // "custom_min." up to the next "_"; empty when there is none.
    static std::string ExtractTrayName(const std::string& name);

    // PDC name of the printer's default size ("NorthAmericaLetter" when
    // media-default is missing or has no option).
    static std::string
    GetMediaSizeDefaultOption(const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes);
    // "None".
    static std::string GetBorderlessDefaultOption();
    // "UnitMm".
    static std::string GetCustomUnitDefaultOption();
    // media-default (or letter when missing) is A4.
    static bool
    IsMmModelFromAttribute(const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes);

    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "media-supported", "media-size-supported", "media-col-database", "media-default",
    // "media-top-margin-supported", "media-bottom-margin-supported", "media-left-margin-supported",
    // "media-right-margin-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

    // The ticket's paper size is one of EnvelopeMediaSizeList.
    static bool IsEnvelopePaperSize(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket);
    // A new list on every call, in this order: "ISOC5Envelope", "ISODLEnvelope",
    // "NorthAmericaNumber10Envelope", "NorthAmericaMonarchEnvelope",
    // "JapanChou3Envelope", "JapanChou4Envelope", "JapanYou2Envelope",
    // "JapanYou4Envelope", "JapanKaku2Envelope".
    static std::vector<std::string> EnvelopeMediaSizeList();

    // A user-defined size's option name without prefix: "CustomDefinedPaperSize"
    // followed by a 32-bit decimal integer.
    static bool IsRegistedCustomPaperSize(const std::optional<std::string>& name);
    // The user-defined size of that title: {width µm, height µm, unit} with
    // unit 0 inch and 1 millimetre; {0, 0, 2} when there is none.
    static std::vector<std::int32_t> GetMediaSizeInPage(Shared::LogName logName, const std::string& title);

    // The size, {width, height} in micrometres, that fit to paper makes the
    // pages for when it targets the custom size: the user-defined size at the
    // FitToPaperSizeSelectedIndex of the printer's window-only settings (the
    // file "OnlyUISettingYamlFile.yml" after the printer's file-name-safe
    // name) in the Paper list of the record userSizes gives, asked only when
    // the settings choose an index. A4 portrait (210000 x 297000) when the
    // settings do not read or choose none, the index lies outside the list, or
    // a length of that size is unusable (logged).
    static std::pair<std::int32_t, std::int32_t> GetFitToPaperUserDefinedSize(
        const std::string& printerName,
        const std::function<std::optional<Shared::UserDefinedSizeYamlFile>()>& userSizes);

    // The margins of the ticket's paper size, hundredths of a millimetre: 0
    // when the ticket prints borderless, -1 for an unknown borderless option,
    // else from the ticket's imageable area. A ticket whose capabilities lack
    // the imageable area, or hold a value that is not an integer, throws.
    static Margin GetMarginValues(Shared::IWorkflowPrintTicket& ticket);
    // ("x-dimension", width) and ("y-dimension", height) of the job's paper in
    // hundredths of a millimetre, for the media-size of media-col; fit-to-paper
    // first selects its target size in the ticket. printerName is the
    // file-name-safe name that prefixes the printer's UI settings file.
    static JobAttributeList GetCustomJobAttribute(Shared::LogName logName,
                                                  Shared::IWorkflowPrintTicket& ticket,
                                                  const std::string& printerName);

  private:
    static constexpr std::int32_t s_borderlessValue = 0;
    static const std::vector<std::string> s_borderlessOptionNames;

    void AddStandardSizes(const MediaCollaboration& mediaCollaboration, const std::string& mediaDefault,
                          bool& isA6);
    // The sizes of a printer that reports no "media-col-database": those the
    // base PDC offers, with its margins and borderless flags. A printer none
    // of whose sizes the table holds (a label printer) gets them by its own
    // names.
    void AddBaseSizes(const Platform::Ipp::IppAttributeMap& attributes, const std::string& mediaDefault,
                      bool& isA6, Shared::LogName logName);
    void ReadCustomSizeCaps(const Platform::Ipp::IppAttributeMap* attributes,
                            const MediaCollaboration& mediaCollaboration, bool isA6, bool anyBorderless,
                            Shared::LogName logName);
    void UpdatePaperSizeItemSupportRange(const CustomSizeRange& size);

    // The steps of Update.
    void SetOptionElements(Platform::Xml::XmlNode feature, Platform::Xml::XmlDocument* resources,
                           const std::string& printerName, const SettingsMap* defaults);
    std::optional<std::deque<Platform::Xml::XmlNode>>
    CreateCustomDefinedPaperSizeNodeCollection(Platform::Xml::XmlNode ms, const std::string& printerName,
                                               const std::string& defaultName, bool& userDefault);
    static void SetCustomDefinedPaperSizeNode(Platform::Xml::XmlNode ms,
                                              std::deque<Platform::Xml::XmlNode>& queue);
    void SetCustomMediaSizeNode(Platform::Xml::XmlNode ms) const;
    void SetCustomMediaSizeParameterNode(Platform::Xml::XmlNode root) const;
    void SetCustomMediaSizeUiUnit(Platform::Xml::XmlNode root) const;
    void SetPrintDeviceResources(Platform::Xml::XmlDocument& resources) const;
    static void AddStringResource(Platform::Xml::XmlDocument& resources, const std::string& name,
                                  const std::string& text);
    void SetBorderlessOptionElements(Platform::Xml::XmlNode node, bool exists,
                                     const SettingsMap* defaults) const;
    void SetSupportRangeNodeElements(Platform::Xml::XmlDocument& pdc) const;
    // The custom range the PDC's custom size describes: the first marked one,
    // else the first.
    const CustomPaperSizeCaps& PdcCustomPaperSizeCaps() const;

    std::optional<std::vector<CustomPaperSizeCaps>> CustomPaperSizeCapsList;
    std::vector<PaperSizeItemPair> _paperSizeItemList;
    std::vector<std::string> _paperSizeNameList;
    std::vector<Platform::Ipp::IppAttributeMap> _paperSizeSizeList;
    std::optional<CustomSizeRange> _paperSizeItemSupportRange;
    std::optional<std::vector<std::string>> CustomPaperSizeList;
    bool _isCustomMediaSizeSupported = false;
    // The sizes are the printer's own names: none is the table's.
    bool _isOwnNamedSizes = false;
    std::optional<std::vector<RegistedCustomDefinedPaperSize>> CustomDefinedUserSizeList;
};

// The paper loaded in a tray, looked up by its size in the paper-size list.
struct LoadedPaper
{
    LoadedPaper(std::int32_t width, std::int32_t height, const PaperSizeList& paperSizeList);

    // None when the list has no size of these dimensions.
    std::optional<std::string> PdcName;
    FEEDDIRECTION FeedDirection = FEEDDIRECTION::ShortEdgeFirst;
    bool IsVnd = false;
};

} // namespace Tasks
