/*
 * Reads single members and paired lists out of a printer's attribute maps, so that an odd answer
 * turns into an absent value instead of an error. HasKind, FirstInteger and FirstRange look a
 * member up by name and test its kind before touching its values. BuildSizeIndex builds on them to
 * pair keywords with dimensions, which stay in hundredths of a millimetre. ToMicrometres is the
 * one step here that throws on a value, so callers convert where they can give up a single entry.
 */
#include "Tasks/Constraints/MediaAttributeReader.h"

#include <limits>
#include <stdexcept>

#include "Tasks/Ipp/IppAttributeName.h"

namespace Tasks::MediaAttributeReader {

using Platform::Ipp::IppAttributeValueKind;

bool HasKind(const Platform::Ipp::IppAttributeMap& map, std::string_view name, IppAttributeValueKind kind)
{
    const Platform::Ipp::IppAttributeValue* value = map.find(name);
    return value != nullptr && value->Kind() == kind;
}

std::optional<std::int32_t> FirstInteger(const Platform::Ipp::IppAttributeMap& map, std::string_view name)
{
    const Platform::Ipp::IppAttributeValue* value = map.find(name);
    // The count is tested as well as the kind, because front() on an empty array is undefined.
    if (value == nullptr || value->Kind() != IppAttributeValueKind::Integer || value->Count() == 0) {
        return std::nullopt;
    }
    return value->GetIntegerArray().front();
}

std::optional<Platform::Ipp::IppIntegerRange> FirstRange(const Platform::Ipp::IppAttributeMap& map,
                                                         std::string_view name)
{
    const Platform::Ipp::IppAttributeValue* value = map.find(name);
    if (value == nullptr || value->Count() == 0) {
        return std::nullopt;
    }
    if (value->Kind() == IppAttributeValueKind::RangeOfInteger) {
        return value->GetRangeOfIntegerArray().front();
    }
    // A fixed length becomes a range of one value, 21000 giving 21000..21000, so callers can treat
    // both kinds alike.
    if (value->Kind() == IppAttributeValueKind::Integer) {
        const std::int32_t n = value->GetIntegerArray().front();
        return Platform::Ipp::IppIntegerRange{n, n};
    }
    return std::nullopt;
}

std::vector<SizeIndexEntry> BuildSizeIndex(const Platform::Ipp::IppAttributeMap* attributes,
                                           Shared::LogName logName, std::string_view function)
{
    const auto names =
        ReadValues<std::string>(attributes, IppAttributeName::MediaSupported, logName, function);
    const auto sizes = ReadCollections(attributes, IppAttributeName::MediaSizeSupported, logName, function);
    std::vector<SizeIndexEntry> index;
    // The two lists are paired by position and the longer one is cut: 5 names with 4 sizes give at
    // most 4 entries.
    for (std::size_t i = 0; i < names.size() && i < sizes.size(); ++i) {
        // A size given as a range has no single width and height to match, so its keyword is left
        // out.
        if (HasKind(sizes[i], kXDimension, IppAttributeValueKind::Integer) &&
            HasKind(sizes[i], kYDimension, IppAttributeValueKind::Integer)) {
            index.push_back({names[i], FirstInteger(sizes[i], kXDimension).value_or(0),
                             FirstInteger(sizes[i], kYDimension).value_or(0)});
        }
    }
    return index;
}

std::int32_t ToMicrometres(std::int32_t hundredthsOfMillimetre, std::string_view what)
{
    // Multiplied in 64 bits so that the overflow can be seen: 214748364 still fits as 2147483640,
    // 214748365 throws.
    const std::int64_t micrometres = static_cast<std::int64_t>(hundredthsOfMillimetre) * 10;
    if (micrometres > std::numeric_limits<std::int32_t>::max() ||
        micrometres < std::numeric_limits<std::int32_t>::min()) {
        throw std::out_of_range(std::string(what) + " " + std::to_string(hundredthsOfMillimetre) +
                                " is too large to be held in micrometres");
    }
    return static_cast<std::int32_t>(micrometres);
}

} // namespace Tasks::MediaAttributeReader
