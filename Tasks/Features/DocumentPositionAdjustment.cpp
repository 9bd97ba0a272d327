/*
 * Lets the user shift the printed page horizontally and vertically by offsets counted in 1/300
 * inch. The constructor reads the two ranges and the printer's default offsets once, and Update
 * then writes the unit feature followed by a parameter for each range that is not 0 to 0. A saved
 * offset is text in the user's unit, so it is converted and checked against the range before it
 * replaces the printer's default. The static methods read attributes or a print ticket directly
 * and do not touch the stored ranges.
 */
#include "Tasks/Features/DocumentPositionAdjustment.h"

#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Shared/DebugUtil.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

namespace Tasks {

using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppIntegerRange;

namespace {

// Also the prefix of the log entry that the constructor writes.
constexpr std::string_view kClassName = "DocumentPositionAdjustment";
// These two names are both the options written to the capabilities and the values compared with
// the saved unit, so a changed spelling would no longer match settings saved earlier.
const std::string kUnitMm = "UnitMm";
const std::string kUnitInch = "UnitInch";
// Offsets are in 1/300 inch.
constexpr double kPerInch = 300.0;
constexpr double kMmPerInch = 25.4;

// The first collection of the attribute; none when absent.
std::optional<IppAttributeMap> FirstCollection(const IppAttributeMap& attributes, const std::string& name)
{
    const auto collections = DevCapsUtil::GetAttributeValue<IppAttributeMap>(attributes, name);
    return collections.empty() ? std::nullopt : std::optional(collections.front());
}

// Reads one member of the default collection. A missing collection and a missing member both give
// 0, which means no shift.
std::int32_t DefaultMember(const IppAttributeMap& attributes, const std::string& member)
{
    const auto collection = FirstCollection(attributes, IppAttributeName::DocumentPositionAdjustmentDefault);
    return collection
               ? DevCapsUtil::FirstOr(DevCapsUtil::GetAttributeValue<std::int32_t>(*collection, member), 0)
               : 0;
}

// A range of 0 to 0 leaves nothing to adjust and counts as an offset that is not offered. A range
// such as 0 to 10 is not empty, because both ends must be 0.
bool IsEmpty(const IppIntegerRange& range)
{
    return range.Start == 0 && range.End == 0;
}

// A saved offset in the user's unit as 1/300 inch: inches truncated, millimetres
// rounded half to even. A text that is no number counts as 0; none when the
// result does not fit an integer.
std::optional<std::int32_t> SavedOffset(const std::string& text, const std::string& unit)
{
    double value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars skips no leading white space and accepts no plus sign, so both are stepped
    // over here; otherwise " +5" would fail to parse and count as 0.
    while (first != last && (*first == ' ' || *first == '\t')) {
        ++first;
    }
    if (first != last && *first == '+') {
        ++first;
    }
    // The parse does not depend on the locale, so the decimal separator is a point, and it stops
    // at the first character that does not fit: "12.5 mm" gives 12.5. The texts "inf" and "nan"
    // parse without an error, which is why the result must also be finite.
    const auto parsed = std::from_chars(first, last, value);
    if (parsed.ec != std::errc() || !std::isfinite(value)) {
        value = 0;
    }
    double offset = 0;
    if (unit == kUnitInch) {
        // Truncation goes towards zero for both signs: 0.5 inch gives 150, 0.999 inch gives 299
        // from 299.7, and -0.999 inch gives -299.
        offset = std::trunc(value * kPerInch);
    } else {
        // std::nearbyint follows the thread's current rounding mode, so the mode is set for this
        // one call and then put back for the caller. For example, 10 mm is 10 * 300 / 25.4 =
        // 118.11 and gives 118.
        const int mode = std::fegetround();
        std::fesetround(FE_TONEAREST);
        offset = std::nearbyint(value * kPerInch / kMmPerInch);
        std::fesetround(mode);
    }
    // The test is made on the double, before the cast, because converting a value outside the
    // integer's range is undefined behaviour.
    if (offset < std::numeric_limits<std::int32_t>::min() ||
        offset > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(offset);
}

} // namespace

DocumentPositionAdjustment::DocumentPositionAdjustment(const IppAttributeMap& attributes,
                                                       Shared::LogName logType)
{
    // Without the supported collection the ranges keep their initial values and nothing is logged.
    // If the collection lacks one member, only that offset falls back to an empty range.
    if (const auto supported =
            FirstCollection(attributes, IppAttributeName::DocumentPositionAdjustmentSupported)) {
        const auto range = [&](const std::string& member) {
            return DevCapsUtil::FirstOr(DevCapsUtil::GetAttributeValue<IppIntegerRange>(*supported, member),
                                        IppIntegerRange{});
        };
        _documentPositionAdjustmentXRange = range(IppAttributeName::DocumentPositionAdjustmentXOffset);
        _documentPositionAdjustmentYRange = range(IppAttributeName::DocumentPositionAdjustmentYOffset);
        Shared::DebugUtil::GetInstance().WriteTextLogs(logType, std::string(kClassName) + ".Instance",
                                                       std::string(kClassName));
    }
    // The defaults come from a different attribute than the ranges, so they are read even when the
    // supported collection is absent. The first of the pair is horizontal, the second vertical.
    _documentPositionAdjustmentDefault = {GetDocumentPositionAdjustmentXDefaultOption(attributes),
                                          GetDocumentPositionAdjustmentYDefaultOption(attributes)};
}

void DocumentPositionAdjustment::Update(Platform::Xml::XmlDocument& printDeviceCapabilities, bool isMmModel,
                                        const SavedSettings* defaultDictionary)
{
    const Platform::Xml::XmlNode root = DevCapsUtil::GetFeatureParentNode(printDeviceCapabilities);
    const bool hasX = !IsEmpty(_documentPositionAdjustmentXRange);
    const bool hasY = !IsEmpty(_documentPositionAdjustmentYRange);
    // A job sends the offsets only with the unit, so a printer with the vertical
    // offset alone needs the unit too.
    if (hasX || hasY) {
        SetUnitElements(root, isMmModel, defaultDictionary);
    }
    if (hasX) {
        SetDocumentPositionAdjustment(root, true, defaultDictionary);
    }
    if (hasY) {
        SetDocumentPositionAdjustment(root, false, defaultDictionary);
    }
}

void DocumentPositionAdjustment::SetUnitElements(Platform::Xml::XmlNode defaultFeatureNode, bool isMmModel,
                                                 const SavedSettings* defaultDictionary)
{
    const Platform::Xml::XmlNode feature = FeatureElements::AppendMakerFeature(
        defaultFeatureNode, FeatureName::PAGEDOCUMENTPOSITIONADJUSTMENTUNIT);
    const std::string saved =
        FeatureElements::SavedSetting(defaultDictionary, FeatureName::PAGEDOCUMENTPOSITIONADJUSTMENTUNIT);
    // A saved unit wins over the model's; the model decides only when nothing is saved. The two
    // flags below are opposites, so exactly one option carries the default.
    const bool mm = saved.empty() ? isMmModel : saved == kUnitMm;
    FeatureElements::AppendOptions(feature, {{kUnitMm, MakerKeywordsNamespace(), mm, std::nullopt},
                                             {kUnitInch, MakerKeywordsNamespace(), !mm, std::nullopt}});
}

void DocumentPositionAdjustment::SetDocumentPositionAdjustment(Platform::Xml::XmlNode defaultFeatureNode,
                                                               bool isXNode,
                                                               const SavedSettings* defaultDictionary) const
{
    // Keyword, range and default are picked by the same flag and must stay in step, or one axis
    // would be written with the limits of the other.
    const std::string& keyword = isXNode ? FeatureName::PAGEDOCUMENTPOSITIONADJUSTMENTWIDTH
                                         : FeatureName::PAGEDOCUMENTPOSITIONADJUSTMENTHEIGHT;
    const IppIntegerRange& range =
        isXNode ? _documentPositionAdjustmentXRange : _documentPositionAdjustmentYRange;
    const std::int32_t printerDefault =
        isXNode ? _documentPositionAdjustmentDefault.first : _documentPositionAdjustmentDefault.second;

    // The printer's default is the starting value, and it stays when the saved offset is missing,
    // does not fit an integer or lies outside the range.
    std::int32_t offset = FeatureElements::ClampLevel(printerDefault, range.Start, range.End);
    // The key is looked up first because SavedOffset turns an empty text into 0; without this test
    // a setting that was never saved could replace the printer's default with 0.
    if (defaultDictionary != nullptr && defaultDictionary->find(keyword) != defaultDictionary->end()) {
        const auto saved =
            SavedOffset(FeatureElements::SavedSetting(defaultDictionary, keyword),
                        FeatureElements::SavedSetting(defaultDictionary,
                                                      FeatureName::PAGEDOCUMENTPOSITIONADJUSTMENTUNIT));
        // Both ends are allowed. With a range of -300 to 300, a saved 0.5 inch becomes 150 and is
        // taken, while 2 inches become 600 and are dropped, not cut to 300.
        if (saved.has_value() && range.Start <= *saved && *saved <= range.End) {
            offset = *saved;
        }
    }
    FeatureElements::AppendParameterDef(defaultFeatureNode,
                                        {keyword, range.Start, range.End, std::to_string(offset)});
}

std::int32_t
DocumentPositionAdjustment::GetDocumentPositionAdjustmentXDefaultOption(const IppAttributeMap& attributes)
{
    return DefaultMember(attributes, IppAttributeName::DocumentPositionAdjustmentXOffset);
}

std::int32_t
DocumentPositionAdjustment::GetDocumentPositionAdjustmentYDefaultOption(const IppAttributeMap& attributes)
{
    return DefaultMember(attributes, IppAttributeName::DocumentPositionAdjustmentYOffset);
}

// The pointer shares ownership with an empty owner, so releasing it deletes nothing. It is valid
// only as long as the caller's map and must not be kept after the call.
std::string
DocumentPositionAdjustment::GetDocumentPositionAdjustmentUnitDefaultOption(const IppAttributeMap& attributes)
{
    // The attributes are only read during the call: a non-owning pointer to them.
    const std::shared_ptr<const IppAttributeMap> borrowed(std::shared_ptr<void>(), &attributes);
    return PaperSizeList::IsMmModelFromAttribute(borrowed) ? kUnitMm : kUnitInch;
}

// The horizontal offset is the Width parameter in the ticket and the x-offset in the job.
// SetDocumentPositionAdjustment writes the same pairing, so a change of keyword has to be made in
// both places.
std::optional<JobAttribute> DocumentPositionAdjustment::GetDocumentPositionAdjustmentXJobAttribute(
    Shared::IWorkflowPrintTicket& printTicket)
{
    return FeatureTicket::MakerParameterJobAttribute(
        printTicket, FeatureName::PAGEDOCUMENTPOSITIONADJUSTMENTWIDTH,
        IppAttributeName::DocumentPositionAdjustmentXOffset, kClassName);
}

// The vertical counterpart pairs the Height parameter with the y-offset.
std::optional<JobAttribute> DocumentPositionAdjustment::GetDocumentPositionAdjustmentYJobAttribute(
    Shared::IWorkflowPrintTicket& printTicket)
{
    return FeatureTicket::MakerParameterJobAttribute(
        printTicket, FeatureName::PAGEDOCUMENTPOSITIONADJUSTMENTHEIGHT,
        IppAttributeName::DocumentPositionAdjustmentYOffset, kClassName);
}

} // namespace Tasks
