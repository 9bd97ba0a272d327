#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xml/XmlNode.h"
#include "Tasks/Constraints/CombinationEntry.h"
#include "Tasks/Constraints/MediaCollaborationItem.h"
#include "Tasks/Shared/LogName.h"

namespace Tasks {

// The media rules between paper sizes, media types and trays: the printer's
// "media-col-database" read into two tables (fixed sizes and custom-size
// ranges), queries on them, and the combinations of size, type, tray and
// borderless printing that the printer cannot print, written into the PDC as
// psf2:InvalidCombination elements.
//
// Made anew wherever the rules are needed; the tables never change after
// construction and every derivation reads the stored attributes again. Names
// are compared exactly and case-sensitively.
class MediaCollaboration
{
  public:
    using Combination = std::vector<CombinationEntry>;

    // Reads the database of the attributes (a null map reads as empty) and logs
    // "MediaCollaboration:" with the number of fixed-size entries under
    // logName. An entry that cannot be used (no media-size dimensions, a value
    // of the wrong kind, a length beyond 32 bits in micrometres) is left out
    // with a log record; construction itself does not fail on the printer's data.
    MediaCollaboration(std::shared_ptr<const Platform::Ipp::IppAttributeMap> attributes,
                       Shared::LogName logName);

    // The stored tables themselves, in database order.
    const std::vector<MediaCollaborationItem>& GetMediaCollaboration() const { return _mediaColDatabase; }
    const std::vector<MediaCollaborationCustomItem>& GetMediaCollaborationCustomSize() const
    {
        return _mediaColCustomDatabase;
    }

    // Distinct values of the fixed-size entries that match, in first-occurrence
    // order; a none matches a none, and entries without a type or bin give one
    // none element.
    std::vector<std::string>
    GetValidPaperSizeListWithInputBin(const std::optional<std::string>& inputBin) const;
    std::vector<std::optional<std::string>>
    GetValidMediaTypeListWithInputBin(const std::optional<std::string>& inputBin) const;
    std::vector<std::optional<std::string>>
    GetValidMediaTypeListWithPaperSize(const std::optional<std::string>& paperSize) const;
    std::vector<std::optional<std::string>>
    GetValidInputBinListWithPaperSize(const std::optional<std::string>& paperSize) const;
    std::vector<std::string>
    GetValidPaperSizeListWithMediaType(const std::optional<std::string>& mediaType) const;
    std::vector<std::optional<std::string>>
    GetValidInputBinListWithMediaType(const std::optional<std::string>& mediaType) const;

    // Some fixed-size entry has all four margins 0.
    bool IsSupportBorderless() const;
    // Some entry of the size (compared without a leading "psk:" on either side)
    // has all four margins 0; false for none.
    bool IsSupportBorderlessPaperSize(const std::optional<std::string>& paperSize) const;
    // The entries' sizes that cannot be printed borderless, distinct, in order.
    std::vector<std::string> GetInValidPaperSizeListWithBorderless() const;

    // The media rules. isConstraintsBorderless: the printer's own constraints
    // already cover borderless printing by paper size; isConstraintsAttributeExist:
    // the printer sent "job-constraints-supported" and "job-resolvers-supported".
    std::vector<Combination> GetInvalidCollaborationList(bool isConstraintsBorderless,
                                                         bool isConstraintsAttributeExist) const;
    // The media rules without the two-entry rules whose first and last entries
    // both stand in one of the constraint combinations.
    std::vector<Combination>
    GetInvalidCollaborationExceptConstraint(const std::vector<Combination>& constraints,
                                            bool isConstraintsBorderless,
                                            bool isConstraintsAttributeExist) const;
    // Appends those rules under the PDC's first psf2:InvalidCombinations
    // element; throws std::runtime_error when the PDC has none.
    void Update(Platform::Xml::XmlDocument& pdc, const std::vector<Combination>& constraints,
                bool isConstraintsBorderless, bool isConstraintsAttributeExist) const;

    // Appends one psf2:InvalidCombination with a psf2:InvalidCombinationEntry
    // (psf2:feature, psf2:option) per entry, in order, as the node's last child.
    static void CreateInvalidCombinationEntry(Platform::Xml::XmlNode node, const Combination& combination);

    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "media-supported", "media-size-supported", "media-col-database", "media-type-supported",
    // "media-source-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

  private:
    // The stand-in for a margin that an entry does not give (stored times 10).
    static constexpr std::int32_t _notBorderlessValue = -1;

    void ReadDatabase(Shared::LogName logName);

    std::shared_ptr<const Platform::Ipp::IppAttributeMap> _attributes;
    // Where a derivation logs an attribute it cannot read.
    Shared::LogName _logName;
    std::vector<MediaCollaborationItem> _mediaColDatabase;
    std::vector<MediaCollaborationCustomItem> _mediaColCustomDatabase;
    // Some database entry has a hagaki (Japanese postcard) media type.
    bool _isMediaColHagakiMediaTypeExist = false;
};

} // namespace Tasks
