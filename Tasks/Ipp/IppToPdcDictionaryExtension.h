#pragma once

#include "Tasks/Ipp/IppToPdcDictionaryAlias.h"
#include "Tasks/Ipp/IppValueEnums.h"
#include "Tasks/Ipp/PdcOption.h"
#include "Tasks/Ipp/SchemaPrefix.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace Tasks {

namespace IppToPdcDictionaryDetail {

// A keyword key may be absent (a printer attribute without value, a ticket
// without selection); it then has no row. Other key types are always present.
template <class T>
struct KeyArgument
{
    using type = T;
};

template <>
struct KeyArgument<std::string>
{
    using type = std::optional<std::string>;
};

// What the reverse lookup gives: a keyword or none for keyword tables, the
// key itself for the other tables.
template <class T>
using IppValue = std::conditional_t<std::is_same_v<T, std::string>, std::optional<std::string>, T>;

// The prefixes of the namespace rules of the media-type, input-bin, output-bin
// and staple features (kept out of this header so that the feature classes may
// include it).
std::string MediaTypeRulePrefix(const std::string& keyword);
std::string InputBinRulePrefix(const std::string& keyword);
std::string OutputBinRulePrefix(const std::string& keyword);
// none: a value that is not a finishings value.
std::string StapleRulePrefix(std::optional<FINISHINGS> value);

template <class T>
const PdcOption* FindRow(const IppToPdcDictionaryAlias<T>& table, const typename KeyArgument<T>::type& key)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return key.has_value() ? table.Find(*key) : nullptr;
    } else {
        return table.Find(key);
    }
}

template <class T>
const T& PresentKey(const typename KeyArgument<T>::type& key)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return *key;
    } else {
        return key;
    }
}

}  // namespace IppToPdcDictionaryDetail

// Lookups over a translation table. None of them fails: a value without a row
// gives no option, no name and a false vendor flag, and a reverse lookup without
// a match gives the key type's default (none for keywords, false, (0, 0), or the
// number 0 for an enumeration, which is a member only of REDUCESMUDGE and
// DENSITYADJUSTMENT).
class IppToPdcDictionaryExtension
{
public:
    IppToPdcDictionaryExtension() = delete;

    template <class T>
    using KeyArg = typename IppToPdcDictionaryDetail::KeyArgument<T>::type;

    // The option of the key's row; none when there is no row.
    template <class T>
    static std::optional<PdcOption> ToPdcOption(const IppToPdcDictionaryAlias<T>& table, const KeyArg<T>& key)
    {
        const PdcOption* option = IppToPdcDictionaryDetail::FindRow(table, key);
        return option == nullptr ? std::nullopt : std::optional<PdcOption>(*option);
    }

    // The option name (without prefix) of the key's row; none when there is no row.
    template <class T>
    static std::optional<std::string> ToPdcName(const IppToPdcDictionaryAlias<T>& table, const KeyArg<T>& key)
    {
        const PdcOption* option = IppToPdcDictionaryDetail::FindRow(table, key);
        return option == nullptr ? std::nullopt : std::optional<std::string>(option->Name);
    }

    // Whether the key's row is in the maker's namespace; false when there is no row.
    template <class T>
    static bool IsVendor(const IppToPdcDictionaryAlias<T>& table, const KeyArg<T>& key)
    {
        const PdcOption* option = IppToPdcDictionaryDetail::FindRow(table, key);
        return option != nullptr && option->IsVendor;
    }

    template <class T>
    static bool ContainsKey(const IppToPdcDictionaryAlias<T>& table, const std::type_identity_t<T>& key)
    {
        return table.ContainsKey(key);
    }

    // "qvpsk:" or "psk:" by the row's vendor flag, followed by the option name;
    // none when there is no row (never a bare prefix).
    template <class T>
    static std::optional<std::string> ToPdcNameWithPrefix(const IppToPdcDictionaryAlias<T>& table,
                                                          const KeyArg<T>& key)
    {
        const PdcOption* option = IppToPdcDictionaryDetail::FindRow(table, key);
        if (option == nullptr) {
            return std::nullopt;
        }
        return (option->IsVendor ? SchemaPrefix::QVPSK : SchemaPrefix::PSK) + option->Name;
    }

    // As above, except that the tables named "MediaTypeDictionary",
    // "InputBinDictionary", "OutputBinDictionary" and "StapleDictionary" (exact
    // names) take the prefix from that feature's own namespace rule, which may
    // also give "ns0000:". Any other name, or none, takes the two-argument rule.
    template <class T>
    static std::optional<std::string> ToPdcNameWithPrefix(const IppToPdcDictionaryAlias<T>& table,
                                                          const KeyArg<T>& key,
                                                          const std::optional<std::string>& dictionaryName)
    {
        const PdcOption* option = IppToPdcDictionaryDetail::FindRow(table, key);
        if (option == nullptr) {
            return std::nullopt;
        }
        if (dictionaryName.has_value()) {
            const T& present = IppToPdcDictionaryDetail::PresentKey<T>(key);
            const std::string& name = *dictionaryName;
            if (name == "MediaTypeDictionary") {
                return IppToPdcDictionaryDetail::MediaTypeRulePrefix(KeyText(present)) + option->Name;
            }
            if (name == "InputBinDictionary") {
                return IppToPdcDictionaryDetail::InputBinRulePrefix(KeyText(present)) + option->Name;
            }
            if (name == "OutputBinDictionary") {
                return IppToPdcDictionaryDetail::OutputBinRulePrefix(KeyText(present)) + option->Name;
            }
            if (name == "StapleDictionary") {
                if constexpr (std::is_same_v<T, FINISHINGS>) {
                    return IppToPdcDictionaryDetail::StapleRulePrefix(present) + option->Name;
                } else {
                    return IppToPdcDictionaryDetail::StapleRulePrefix(std::nullopt) + option->Name;
                }
            }
        }
        return ToPdcNameWithPrefix(table, key);
    }

    // The key of the first row, in table order, whose option has exactly this
    // name (bare, case-sensitive) and version; the key type's default otherwise.
    template <class T>
    static IppToPdcDictionaryDetail::IppValue<T> ToIppValue(const IppToPdcDictionaryAlias<T>& table,
                                                            const std::optional<std::string>& pdc,
                                                            std::int32_t version)
    {
        if (pdc.has_value()) {
            for (const auto& [key, option] : table) {
                if (option.Name == *pdc && option.Version == version) {
                    return key;
                }
            }
        }
        return IppToPdcDictionaryDetail::IppValue<T>{};
    }
};

}  // namespace Tasks
