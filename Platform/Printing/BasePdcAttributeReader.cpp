/*
 * Reads a printer's IPP attributes by name and expected kind, so that callers get plain lists
 * whatever the printer sent. The typed getters go through Present: a missing attribute gives an
 * empty result quietly, while a value of another kind gives an empty result and, except in
 * SingleInteger, a note through Unexpected. The notes gather in m_notes across calls.
 */
#include "Platform/Printing/BasePdcAttributeReader.h"

#include <algorithm>
#include <utility>

#include "Platform/Diagnostics/PlatformLog.h"

namespace Platform::Printing::BasePdcDetail {

namespace {

constexpr std::string_view kLogFunction = "BasePdcGenerator::Generate";

} // namespace

// Logs and keeps a text the first time it comes, so an oddity met in many collections is reported
// once. The log call has to precede the move, which may leave `text` empty.
void AttributeReader::Note(std::string text)
{
    if (std::find(m_notes.begin(), m_notes.end(), text) != m_notes.end()) {
        return;
    }
    PlatformLog(kLogFunction, text);
    m_notes.push_back(std::move(text));
}

// Kinds that say there is no value count as absence, so the getters need one null test and raise
// no note for them.
const IppAttributeValue* AttributeReader::Present(const IppAttributeMap& map, std::string_view name)
{
    const auto* value = map.find(name);
    if (value == nullptr) {
        return nullptr;
    }
    switch (value->Kind()) {
    case IppAttributeValueKind::Unsupported:
    case IppAttributeValueKind::Unknown:
    case IppAttributeValueKind::NoValue:
        return nullptr;
    default:
        return value;
    }
}

std::vector<std::string> AttributeReader::Strings(const IppAttributeMap& map, std::string_view name,
                                                  std::string_view path)
{
    const auto* value = Present(map, name);
    if (value == nullptr) {
        return {};
    }
    switch (value->Kind()) {
    case IppAttributeValueKind::Keyword:
    case IppAttributeValueKind::NameWithoutLanguage:
    case IppAttributeValueKind::TextWithoutLanguage:
    case IppAttributeValueKind::MimeMediaType:
        return value->GetStringArray();
    // The language is dropped and the order kept, so callers see the same plain strings as for the
    // kinds without a language.
    case IppAttributeValueKind::NameWithLanguage:
    case IppAttributeValueKind::TextWithLanguage: {
        const auto& texts = value->Kind() == IppAttributeValueKind::NameWithLanguage
                                ? value->GetNameWithLanguageArray()
                                : value->GetTextWithLanguageArray();
        std::vector<std::string> strings;
        for (const auto& text : texts) {
            strings.push_back(text.Value);
        }
        return strings;
    }
    default:
        Unexpected(*value, name, path, "keywords");
        return {};
    }
}

std::vector<std::int32_t> AttributeReader::Integers(const IppAttributeMap& map, std::string_view name,
                                                    std::string_view path)
{
    const auto* value = Present(map, name);
    if (value == nullptr) {
        return {};
    }
    switch (value->Kind()) {
    case IppAttributeValueKind::Integer:
        return value->GetIntegerArray();
    // Enum values come back as plain numbers; a caller cannot tell them from integers.
    case IppAttributeValueKind::Enum:
        return value->GetEnumArray();
    default:
        Unexpected(*value, name, path, "integers");
        return {};
    }
}

std::vector<IppIntegerRange> AttributeReader::Ranges(const IppAttributeMap& map, std::string_view name)
{
    const auto* value = Present(map, name);
    if (value == nullptr) {
        return {};
    }
    // A lone integer is not widened: 5 does not become the range 5 to 5, but is noted and skipped.
    if (value->Kind() != IppAttributeValueKind::RangeOfInteger) {
        Unexpected(*value, name, {}, "ranges");
        return {};
    }
    return value->GetRangeOfIntegerArray();
}

std::vector<IppResolution> AttributeReader::Resolutions(const IppAttributeMap& map, std::string_view name)
{
    const auto* value = Present(map, name);
    if (value == nullptr) {
        return {};
    }
    if (value->Kind() != IppAttributeValueKind::Resolution) {
        Unexpected(*value, name, {}, "resolutions");
        return {};
    }
    return value->GetResolutionArray();
}

const std::vector<IppAttributeMap>& AttributeReader::Collections(const IppAttributeMap& map, std::string_view name,
                                                                 std::string_view path)
{
    // The result is a reference, so the empty list has to outlive the call; a local one would
    // dangle.
    static const std::vector<IppAttributeMap> none;
    const auto* value = Present(map, name);
    if (value == nullptr) {
        return none;
    }
    if (value->Kind() != IppAttributeValueKind::Collection) {
        Unexpected(*value, name, path, "collections");
        return none;
    }
    return value->GetCollectionArray();
}

std::optional<std::int32_t> AttributeReader::SingleInteger(const IppAttributeMap& map, std::string_view name)
{
    const auto* value = Present(map, name);
    // The count is tested before front(), which needs a value. Two integers, or one value of kind
    // Enum, give nothing, and no note tells of it.
    if (value != nullptr && value->Kind() == IppAttributeValueKind::Integer && value->Count() == 1) {
        return value->GetIntegerArray().front();
    }
    return std::nullopt;
}

void AttributeReader::Unexpected(const IppAttributeValue& value, std::string_view name, std::string_view path,
                                 std::string_view expected)
{
    // The path tells members of the same name apart: "media-col" and "media-size" give
    // "media-col/media-size"; without a path the name stands alone.
    std::string where = path.empty() ? std::string(name) : std::string(path) + "/" + std::string(name);
    Note("\"" + where + "\" has values of kind " + std::string(Ipp::ToString(value.Kind())) + " where " +
         std::string(expected) + " were expected; skipped");
}

} // namespace Platform::Printing::BasePdcDetail
