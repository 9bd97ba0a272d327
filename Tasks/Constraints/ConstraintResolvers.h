#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Text/OrderedMap.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xml/XmlNode.h"
#include "Tasks/Constraints/CombinationEntry.h"
#include "Tasks/Constraints/PaperSizeTypes.h"
#include "Tasks/Constraints/ResolverItem.h"
#include "Tasks/Shared/LogName.h"

namespace Tasks {

class PaperSizeList;

// The printer's invalid combinations and their resolvers: the fixed rules the
// app adds for the features the printer supports, the printer's own
// "job-constraints-supported" with "job-resolvers-supported", and the custom
// size limits per tray. Feature and option names carry their namespace prefix
// as they stand in a PDC or ticket.
//
// Built, queried and dropped within one operation (a PDC build, a job
// validation, a settings-window check). The printer's data never makes the
// construction fail: a constraint or resolver that cannot be used is left out
// with a log record, and the rest is kept.
class ConstraintResolvers
{
  public:
    using Combination = std::vector<CombinationEntry>;
    // A combination together with the resolver that repairs it.
    using RulePair = std::pair<Combination, ResolverItem>;
    // Resolver name -> its invalid combinations, in insertion order (fixed
    // rules first, then the printer's constraints).
    using CombinationDictionary = Platform::Text::OrderedMap<std::string, std::vector<Combination>>;
    // Bare option name (a tray, "Duplex", "Booklet") -> its custom size range.
    using CustomSizeRangeMap = Platform::Text::OrderedMap<std::string, CustomSizeRange>;

    // Logs ("ConstraintResolvers.Instance", "start"/"end") around InitClass.
    ConstraintResolvers(std::shared_ptr<const Platform::Ipp::IppAttributeMap> attributes,
                        const PaperSizeList& paperSizeList, bool isSupportDuplex, Shared::LogName logType);

    // (Re)builds the dictionary, the resolver list and the custom size limits.
    void InitClass(const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes,
                   const PaperSizeList& paperSizeList, bool isSupportDuplex, Shared::LogName logType);

    // Every combination of the dictionary, key by key in order.
    std::vector<Combination> GetInvalidCombinations() const;
    // Each combination of the dictionary with the first resolver item of its
    // name, then each extra combination with a resolver item of three nones.
    std::vector<RulePair> GetInvalidCombinationsList(const std::vector<Combination>& extra) const;
    // Some combination consists only of paper-size and borderless entries and
    // does not name the custom media size.
    bool SupportConstraintsBorderlessWithPaperSize() const;
    // The custom size range per tray ("Duplex" and "Booklet" for a duplex
    // unit); none without limits. A key met a second time keeps its first range.
    std::optional<CustomSizeRangeMap> GetValidCutomMediaSizeData() const;
    // Resolver item (its option in the ticket's form) -> the combinations of
    // its name. An item met a second time keeps its first entry.
    Platform::Text::OrderedMap<ResolverItem, std::vector<Combination>> GetResolversDic() const;

    // Writes psf2:InvalidCombinations, qvpsk:ResolversCombinations and, with
    // custom sizes, qvpsk:PageValidCustomMediaSizeData under the PDC's
    // document element, after removing the system's own invalid combinations.
    void Update(Platform::Xml::XmlDocument& pdc, const PaperSizeList& paperSizeList) const;

    // Whether the PDC can name every entry of the combination. The options of
    // psk:JobNUpAllDocumentsContiguously carry no name (they are told apart by
    // their psk:PagesPerSheet), so a combination on an N-up choice ("qvpsk:2in1")
    // stands only in the maker's resolver construct, which the app reads, and
    // not among the PDC's invalid combinations, which the print system reads.
    static bool IsNamedInPdc(const Combination& combination);

    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "job-constraints-supported", "job-resolvers-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

    bool IsExistConstraintsAttribute() const { return _isExistConstraintsAttribute; }
    const CombinationDictionary& ConstraintsCombinationDictionary() const
    {
        return _constraintsCombinationDictionary;
    }
    void ConstraintsCombinationDictionary(CombinationDictionary value)
    {
        _constraintsCombinationDictionary = std::move(value);
    }
    const std::optional<std::vector<CustomPaperSizeCaps>>& CustomPaperSizeCapsList() const
    {
        return _customPaperSizeCapsList;
    }
    void CustomPaperSizeCapsList(std::optional<std::vector<CustomPaperSizeCaps>> value)
    {
        _customPaperSizeCapsList = std::move(value);
    }
    const std::vector<ResolverItem>& ResolverItemList() const { return _resolverItemList; }
    void ResolverItemList(std::vector<ResolverItem> value) { _resolverItemList = std::move(value); }

    // The option sets of the fixed rules. Of the multiple-page options the
    // first four are those of the poster feature (psk:PagePoster), the others
    // the N-up choices by pages per sheet.
    const std::vector<std::string> MultiPageOptions{"qvpsk:SheetsPerPage4",
                                                    "qvpsk:SheetsPerPage9",
                                                    "qvpsk:SheetsPerPage16",
                                                    "qvpsk:SheetsPerPage25",
                                                    "qvpsk:2in1",
                                                    "qvpsk:4in1",
                                                    "qvpsk:9in1",
                                                    "qvpsk:16in1",
                                                    "qvpsk:25in1"};
    const std::vector<std::string> ScalingOptions{"psk:CustomSquare", "qvpsk:FitToPaper"};
    const std::vector<std::string> DuplexBookletOptions{"qvpsk:Duplex", "qvpsk:Booklet"};
    const std::string PSKOnOption = "psk:On";
    const std::string PSKOffOption = "psk:Off";
    const std::string PSKNoneOption = "psk:None";
    const std::string PSKAutoOption = "psk:Auto";
    const std::string QVPSKNormalOption = "qvpsk:Normal";
    const std::string PSKBorderlessOption = "psk:Borderless";
    const std::string QVPSKNoneOption = "qvpsk:None";

  private:
    // (rule name, combinations) in rule order, and the rules' resolver items.
    using RuleList = std::vector<std::pair<std::string, std::vector<Combination>>>;

    void GenerateConstraintsResolverPair(const Platform::Ipp::IppAttributeMap& attributes,
                                         const PaperSizeList& paperSizeList, RuleList& rules,
                                         std::vector<ResolverItem>& resolverList) const;
    void AddPrinterConstraints(const Platform::Ipp::IppAttributeMap& attributes,
                               CombinationDictionary& dictionary,
                               std::vector<CustomPaperSizeCaps>& caps) const;
    void AddPrinterResolvers(const Platform::Ipp::IppAttributeMap& attributes,
                             const CombinationDictionary& dictionary,
                             std::vector<ResolverItem>& resolverList) const;
    void AddTrayCustomSizeCaps(const PaperSizeList& paperSizeList,
                               std::vector<CustomPaperSizeCaps>& caps) const;

    void CreateResolversFeature(Platform::Xml::XmlNode container) const;
    void CreateInvalidCustomSizeDataNode(Platform::Xml::XmlNode root) const;
    static Platform::Xml::XmlNode CreateInvaidCustomSizeValueProperty(Platform::Xml::XmlDocument& document,
                                                                      const std::string& name,
                                                                      const CustomSizeRange& range);

    bool _isSupportDuplex;
    bool _isExistConstraintsAttribute = true;
    Shared::LogName _logType;
    CombinationDictionary _constraintsCombinationDictionary;
    std::optional<std::vector<CustomPaperSizeCaps>> _customPaperSizeCapsList;
    std::vector<ResolverItem> _resolverItemList;
};

} // namespace Tasks
