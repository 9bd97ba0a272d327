#pragma once

#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"

namespace Tasks {

// Reading an attribute as values of a type its kind does not hold (integers
// from a keyword attribute, strings from a resolution attribute).
class AttributeCastError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one place where the printer's IPP attributes are read, and the node
// operations that every writer of the device capabilities document (PDC) shares.
// Stateless; nothing is logged here: failures go to the caller.
class DevCapsUtil
{
public:
    using IppAttributeMap = Platform::Ipp::IppAttributeMap;

    DevCapsUtil() = delete;

    // True when the map holds the name with a value of a kind other than
    // Unsupported, Unknown and NoValue. A null map holds nothing.
    static bool ContainsAttributes(const IppAttributeMap* attributes, std::string_view name);
    static bool ContainsAttributes(const IppAttributeMap& attributes, std::string_view name)
    {
        return ContainsAttributes(&attributes, name);
    }
    static bool ContainsAttributes(const std::shared_ptr<const IppAttributeMap>& attributes, std::string_view name)
    {
        return ContainsAttributes(attributes.get(), name);
    }

    // The attribute's values as a flat list of T: std::int32_t (Integer, Enum),
    // bool (Boolean), Platform::Ipp::IppResolution, Platform::Ipp::IppIntegerRange,
    // Platform::Ipp::IppAttributeMap (Collection) or std::string (the texts
    // without and with language, Keyword, MimeMediaType). An absent attribute
    // gives an empty list, and so do the kinds OctetString, DateTime, Uri,
    // UriSchema, Charset and NaturalLanguage. Asking for a type the kind does
    // not hold throws AttributeCastError.
    template <typename T>
    static std::vector<T> GetAttributeValue(const IppAttributeMap* attributes, std::string_view name);
    template <typename T>
    static std::vector<T> GetAttributeValue(const IppAttributeMap& attributes, std::string_view name)
    {
        return GetAttributeValue<T>(&attributes, name);
    }
    template <typename T>
    static std::vector<T> GetAttributeValue(const std::shared_ptr<const IppAttributeMap>& attributes,
                                            std::string_view name)
    {
        return GetAttributeValue<T>(attributes.get(), name);
    }

    // The first element, or the fallback when the sequence is empty.
    template <typename Sequence, typename T>
    static T FirstOr(const Sequence& sequence, T fallback)
    {
        auto it = std::begin(sequence);
        return it != std::end(sequence) ? T(*it) : fallback;
    }

    // The first node matching the XPath (prefixes resolved through the
    // declarations), taken to its parent, which is emptied of all its children
    // (its attributes stay) and returned; a null node when nothing matches.
    // With "//psk:Feature//*" that is the feature element, ready to be refilled.
    static Platform::Xml::XmlNode GetFeatureBaseNode(Platform::Xml::XmlDocument& pdc, std::string_view xpath,
                                                     std::string_view namespaces);

    // The PDC's document element ("/*").
    static Platform::Xml::XmlNode GetFeatureParentNode(Platform::Xml::XmlDocument& pdc);

    // Lists the feature keyword (without prefix) under
    // qvpsk:JobAttributesNotSupportFeatures, a child of the document element
    // created on the first call; a keyword already listed is not added again.
    static void AddNotSupportedFeatureOption(Platform::Xml::XmlDocument& pdc, const std::string& featureKeyword);

    // Removes every psf2:InvalidCombination element that has child elements, and
    // of each run of blank-line text nodes the removals leave in their parent
    // keeps only the first.
    static void DeleteDefaultPdcInvalidCombinationNode(Platform::Xml::XmlDocument& pdc);

private:
    [[noreturn]] static void ThrowCast(std::string_view name, Platform::Ipp::IppAttributeValueKind kind,
                                       std::string_view requested);
};

template <typename T>
std::vector<T> DevCapsUtil::GetAttributeValue(const IppAttributeMap* attributes, std::string_view name)
{
    using Platform::Ipp::IppAttributeValueKind;
    using K = IppAttributeValueKind;
    if (attributes == nullptr || attributes->empty() || !ContainsAttributes(attributes, name)) {
        return {};
    }
    const Platform::Ipp::IppAttributeValue& value = attributes->at(name);
    const K kind = value.Kind();
    switch (kind) {
    case K::OctetString:
    case K::DateTime:
    case K::Uri:
    case K::UriSchema:
    case K::Charset:
    case K::NaturalLanguage: return {};
    default: break;
    }

    if constexpr (std::is_same_v<T, std::int32_t>) {
        if (kind == K::Integer) {
            return value.GetIntegerArray();
        }
        if (kind == K::Enum) {
            return value.GetEnumArray();
        }
        ThrowCast(name, kind, "integers");
    } else if constexpr (std::is_same_v<T, bool>) {
        if (kind == K::Boolean) {
            return value.GetBooleanArray();
        }
        ThrowCast(name, kind, "booleans");
    } else if constexpr (std::is_same_v<T, Platform::Ipp::IppResolution>) {
        if (kind == K::Resolution) {
            return value.GetResolutionArray();
        }
        ThrowCast(name, kind, "resolutions");
    } else if constexpr (std::is_same_v<T, Platform::Ipp::IppIntegerRange>) {
        if (kind == K::RangeOfInteger) {
            return value.GetRangeOfIntegerArray();
        }
        ThrowCast(name, kind, "integer ranges");
    } else if constexpr (std::is_same_v<T, Platform::Ipp::IppAttributeMap>) {
        if (kind == K::Collection) {
            return value.GetCollectionArray();
        }
        ThrowCast(name, kind, "collections");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (kind == K::TextWithLanguage || kind == K::NameWithLanguage) {
            const auto& texts =
                kind == K::TextWithLanguage ? value.GetTextWithLanguageArray() : value.GetNameWithLanguageArray();
            std::vector<std::string> result;
            result.reserve(texts.size());
            for (const auto& text : texts) {
                result.push_back(text.Value);
            }
            return result;
        }
        if (kind == K::TextWithoutLanguage || kind == K::NameWithoutLanguage || kind == K::Keyword ||
            kind == K::MimeMediaType) {
            return value.GetStringArray();
        }
        ThrowCast(name, kind, "strings");
    } else {
        static_assert(!sizeof(T), "DevCapsUtil::GetAttributeValue: no IPP kind holds this element type");
    }
}

}  // namespace Tasks
