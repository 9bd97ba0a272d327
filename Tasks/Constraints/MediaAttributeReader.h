#pragma once

// Reading the media attributes of a printer for the paper-size list and the
// media rules. A printer's answer is outside input: an attribute or member of a
// kind other than the one expected reads as absent (with a log record) rather
// than failing the whole list.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/LogName.h"

namespace Tasks::MediaAttributeReader {

// The members of a "media-size" collection.
inline constexpr std::string_view kXDimension = "x-dimension";
inline constexpr std::string_view kYDimension = "y-dimension";

// The values of the attribute (DevCapsUtil::GetAttributeValue); empty when it
// is absent, and also when its kind does not hold T, which is logged under
// logName with the function name given.
template <typename T>
std::vector<T> ReadValues(const Platform::Ipp::IppAttributeMap* attributes, std::string_view name,
                          Shared::LogName logName, std::string_view function)
{
    try {
        return DevCapsUtil::GetAttributeValue<T>(attributes, name);
    } catch (const AttributeCastError& e) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(logName, function,
                                                       std::string(name) + " ignored: " + e.what());
        return {};
    }
}

// The collections of the attribute as ReadValues<IppAttributeMap> gives them,
// without copying them: the span points into `attributes`, which must outlive it.
inline std::span<const Platform::Ipp::IppAttributeMap> ReadCollections(const Platform::Ipp::IppAttributeMap* attributes,
                                                                      std::string_view name, Shared::LogName logName,
                                                                      std::string_view function)
{
    if (attributes != nullptr) {
        const Platform::Ipp::IppAttributeValue* value = attributes->find(name);
        if (value != nullptr && value->Kind() == Platform::Ipp::IppAttributeValueKind::Collection) {
            return value->GetCollectionArray();
        }
    }
    // Empty; an attribute of another kind is logged there.
    static_cast<void>(ReadValues<Platform::Ipp::IppAttributeMap>(attributes, name, logName, function));
    return {};
}

// True when the member is there with a value of that kind.
bool HasKind(const Platform::Ipp::IppAttributeMap& map, std::string_view name,
             Platform::Ipp::IppAttributeValueKind kind);

// The first integer of an integer member; none when the member is missing, of
// another kind or without values.
std::optional<std::int32_t> FirstInteger(const Platform::Ipp::IppAttributeMap& map, std::string_view name);

// The first range of a member: a range as it is, an integer n as n..n; none
// when the member is missing, of another kind or without values.
std::optional<Platform::Ipp::IppIntegerRange> FirstRange(const Platform::Ipp::IppAttributeMap& map,
                                                         std::string_view name);

// A media-supported keyword with the fixed dimensions (hundredths of a
// millimetre) of the same position of media-size-supported.
struct SizeIndexEntry
{
    std::string Keyword;
    std::int32_t X;
    std::int32_t Y;
};

// The media-supported keywords that have fixed dimensions, in their order;
// an attribute of the wrong kind reads as empty (logged under function).
std::vector<SizeIndexEntry> BuildSizeIndex(const Platform::Ipp::IppAttributeMap* attributes,
                                           Shared::LogName logName, std::string_view function);

// Hundredths of a millimetre (IPP) to micrometres. A value whose micrometres
// do not fit in 32 bits throws std::out_of_range naming `what`.
std::int32_t ToMicrometres(std::int32_t hundredthsOfMillimetre, std::string_view what);

} // namespace Tasks::MediaAttributeReader
