#pragma once

// Internal to the base PDC generator: reading printer attributes. A value of an
// unexpected kind is skipped with a note; an absent attribute (missing, or of an
// out-of-band kind) reads as empty.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"

namespace Platform::Printing::BasePdcDetail {

using Ipp::IppAttributeMap;
using Ipp::IppAttributeValue;
using Ipp::IppAttributeValueKind;
using Ipp::IppIntegerRange;
using Ipp::IppResolution;

class AttributeReader
{
  public:
    explicit AttributeReader(std::vector<std::string>& notes) : m_notes(notes) {}

    // Records a skipped or repaired value once, however often it is read.
    void Note(std::string text);

    static const IppAttributeValue* Present(const IppAttributeMap& map, std::string_view name);

    std::vector<std::string> Strings(const IppAttributeMap& map, std::string_view name,
                                     std::string_view path = {});

    std::vector<std::int32_t> Integers(const IppAttributeMap& map, std::string_view name,
                                       std::string_view path = {});

    std::vector<IppIntegerRange> Ranges(const IppAttributeMap& map, std::string_view name);

    std::vector<IppResolution> Resolutions(const IppAttributeMap& map, std::string_view name);

    // The collections as the map holds them (no copy); empty when absent or of another kind.
    const std::vector<IppAttributeMap>& Collections(const IppAttributeMap& map, std::string_view name,
                                                    std::string_view path = {});

    // A member holding exactly one integer, read without notes (the callers
    // decide what a member of another kind means).
    static std::optional<std::int32_t> SingleInteger(const IppAttributeMap& map, std::string_view name);

  private:
    void Unexpected(const IppAttributeValue& value, std::string_view name, std::string_view path,
                    std::string_view expected);

    std::vector<std::string>& m_notes;
};

template <typename T> std::optional<T> First(const std::vector<T>& values)
{
    if (values.empty()) {
        return std::nullopt;
    }
    return values.front();
}

} // namespace Platform::Printing::BasePdcDetail
