#pragma once

// Turns settings records into YAML text and back with the app's one
// convention: a record is a mapping whose keys are its property names in
// declaration order; lists are sequences, maps nested mappings. Reading is
// strict: a key the record does not have or a value that does not convert to
// the property's type fails the whole read. Properties missing from the text
// keep the values the record was made with.
//
// Anchors and aliases are refused (settings files are imported from outside,
// and an alias can make a small text stand for a huge document): the text is
// scanned for them before a document is built.
//
// Supported property types: int32_t, double, bool, std::optional<std::string>
// (absent is a YAML null), OrderedMap<std::string, V> (a null value of a
// string map reads as the empty string) and
// std::optional<OrderedMap<std::string, V>>, std::optional<std::vector<R>> of
// records, and nested records.

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Platform/Text/OrderedMap.h"
#include "Tasks/Shared/YamlProperty.h"

namespace Tasks::Shared {

template <typename T>
concept YamlRecord = requires {
    T::YamlProperties();
    { T::YamlTypeName } -> std::convertible_to<std::string_view>;
};

namespace YamlDetail {

template <typename T>
struct IsOrderedMap : std::false_type {};
template <typename V>
struct IsOrderedMap<Platform::Text::OrderedMap<std::string, V>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename V>
struct IsVector<std::vector<V>> : std::true_type {};

// Throws YAML::ParserException at the first anchor or alias of the text's
// first document, or at a syntax error met before it.
void RefuseAnchorsAndAliases(const std::string& text);

// A text read from a file as the store can write it again: well-formed UTF-8
// (the escapes "\N" and "\_" come out of the parser as single bytes and are
// mended to U+0085 and U+00A0; other stray bytes become U+FFFD), and every
// noncharacter (U+FDD0..U+FDEF and the last two code points of each plane)
// becomes U+FFFD, as a YAML writer would make it in a quoted text.
std::string WritableText(std::string text);

// The text of a document built by Encode, for SerializeYaml.
std::string EmitDocument(const YAML::Node& root, std::string_view typeName);

[[noreturn]] inline void Fail(const YAML::Node& node, const std::string& message)
{
    throw YAML::Exception(node.Mark(), message);
}

inline std::string KindName(const YAML::Node& node)
{
    switch (node.Type()) {
    case YAML::NodeType::Null: return "null";
    case YAML::NodeType::Scalar: return "scalar";
    case YAML::NodeType::Sequence: return "sequence";
    case YAML::NodeType::Map: return "mapping";
    default: return "undefined";
    }
}

inline std::string DoubleText(double value)
{
    if (std::isnan(value)) {
        return ".nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? ".inf" : "-.inf";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <typename T>
YAML::Node Encode(const T& value);

template <typename T>
void Decode(const YAML::Node& node, T& value, std::string_view what);

template <YamlRecord R>
YAML::Node EncodeRecord(const R& record)
{
    YAML::Node node(YAML::NodeType::Map);
    std::apply([&](const auto&... property) { ((node[std::string(property.Key)] = Encode(record.*(property.Member))), ...); },
               R::YamlProperties());
    return node;
}

template <YamlRecord R>
void DecodeRecord(const YAML::Node& node, R& record)
{
    if (!node.IsMap()) {
        Fail(node, "expected a mapping for " + std::string(R::YamlTypeName) + ", found a " + KindName(node));
    }
    for (const auto& entry : node) {
        const std::string key = WritableText(entry.first.Scalar());
        bool known = false;
        std::apply(
            [&](const auto&... property) {
                ((!known && property.Key == key
                      ? (Decode(entry.second, record.*(property.Member), property.Key), known = true)
                      : false),
                 ...);
            },
            R::YamlProperties());
        if (!known) {
            Fail(entry.first, "Property '" + key + "' not found on type '" + std::string(R::YamlTypeName) + "'.");
        }
    }
}

template <typename T>
YAML::Node Encode(const T& value)
{
    if constexpr (YamlRecord<T>) {
        return EncodeRecord(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return YAML::Node(value);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return YAML::Node(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return YAML::Node(DoubleText(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return YAML::Node(value);
    } else if constexpr (IsOrderedMap<T>::value) {
        YAML::Node node(YAML::NodeType::Map);
        for (const auto& [key, item] : value) {
            node[key] = Encode(item);
        }
        return node;
    } else if constexpr (IsVector<T>::value) {
        YAML::Node node(YAML::NodeType::Sequence);
        for (const auto& item : value) {
            node.push_back(Encode(item));
        }
        return node;
    } else {
        // std::optional<...>: absent is a YAML null.
        if (!value.has_value()) {
            return YAML::Node(YAML::NodeType::Null);
        }
        return Encode(*value);
    }
}

template <typename T>
void Decode(const YAML::Node& node, T& value, std::string_view what)
{
    const auto wrongType = [&](const char* expected) {
        Fail(node, "'" + std::string(what) + "': expected " + expected + ", found a " + KindName(node));
    };
    if constexpr (YamlRecord<T>) {
        DecodeRecord(node, value);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, double>) {
        if (!node.IsScalar()) {
            wrongType(std::is_same_v<T, bool> ? "a boolean" : "a number");
        }
        T parsed{};
        if (!YAML::convert<T>::decode(node, parsed)) {
            Fail(node, "'" + std::string(what) + "': '" + node.Scalar() + "' is not a valid " +
                           (std::is_same_v<T, bool> ? "boolean" : std::is_same_v<T, int32_t> ? "Int32" : "Double"));
        }
        value = parsed;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Only map values are plain strings (record texts are optional); a map
        // entry without a value names no option, like an empty one.
        if (node.IsNull()) {
            value.clear();
            return;
        }
        if (!node.IsScalar()) {
            wrongType("a text");
        }
        value = WritableText(node.Scalar());
    } else if constexpr (IsOrderedMap<T>::value) {
        value.clear();
        if (node.IsNull()) {
            return;
        }
        if (!node.IsMap()) {
            wrongType("a mapping");
        }
        for (const auto& entry : node) {
            typename T::mapped_type item{};
            Decode(entry.second, item, what);
            value.insert_or_assign(WritableText(entry.first.Scalar()), std::move(item));
        }
    } else if constexpr (IsVector<T>::value) {
        if (!node.IsSequence()) {
            wrongType("a sequence");
        }
        value.clear();
        for (const auto& entry : node) {
            typename T::value_type item{};
            Decode(entry, item, what);
            value.push_back(std::move(item));
        }
    } else {
        // std::optional<...>
        if (node.IsNull()) {
            value.reset();
            return;
        }
        typename T::value_type inner{};
        Decode(node, inner, what);
        value = std::move(inner);
    }
}

}  // namespace YamlDetail

// The YAML text of a record (UTF-8, ends with a line break); it reads back
// as an equal record. Every text must be UTF-8: a key or value that is not
// throws std::invalid_argument naming the record type and where it is.
template <YamlRecord R>
std::string SerializeYaml(const R& record)
{
    return YamlDetail::EmitDocument(YamlDetail::EncodeRecord(record), R::YamlTypeName);
}

// The record a YAML text holds; nothing when the text holds no document (only
// white space or comments, or a bare null). Throws YAML::Exception (a
// std::runtime_error) for a syntax error, an anchor or alias, an unknown key or
// a wrong type.
template <YamlRecord R>
std::optional<R> DeserializeYaml(std::string_view text)
{
    const std::string content(text);
    YamlDetail::RefuseAnchorsAndAliases(content);
    const YAML::Node root = YAML::Load(content);
    if (!root.IsDefined() || root.IsNull()) {
        return std::nullopt;
    }
    R record{};
    YamlDetail::DecodeRecord(root, record);
    return record;
}

}  // namespace Tasks::Shared
