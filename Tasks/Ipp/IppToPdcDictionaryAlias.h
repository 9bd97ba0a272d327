#pragma once

#include "Tasks/Ipp/IppValueEnums.h"
#include "Tasks/Ipp/PdcOption.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tasks {

// Key of the resolution table: (width, height) of an IPP resolution as the
// platform's IppResolution gives them; compared member by member.
using ResolutionKey = std::pair<std::int32_t, std::int32_t>;

// The text form of a table key: a keyword is its own text, an enumeration value
// its member name, a boolean "True" or "False", a resolution "(width, height)".
inline std::string KeyText(const std::string& key)
{
    return key;
}

inline std::string KeyText(bool key)
{
    return key ? "True" : "False";
}

inline std::string KeyText(const ResolutionKey& key)
{
    return "(" + std::to_string(key.first) + ", " + std::to_string(key.second) + ")";
}

template <IppValueEnum E>
std::string KeyText(E key)
{
    return EnumText(key);
}

// A translation table from the IPP values of one feature to its PDC options.
//
// Rows keep the order in which they were added, and every walk over the table
// goes in that order (the reverse lookup relies on it). A key occurs once: adding
// a key that is present already is refused. Keys compare with the key type's own
// equality (keywords exactly and case-sensitively). The tables hold a few dozen
// rows at most, so a lookup is a scan of the rows.
//
// Each getter of IppToPdcDictionary builds a new table; it belongs to the caller.
template <class T>
class IppToPdcDictionaryAlias
{
public:
    using key_type = T;
    using value_type = std::pair<T, PdcOption>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    IppToPdcDictionaryAlias() = default;

    // Adds a row; std::invalid_argument when the key is in the table already.
    void Add(T key, PdcOption option)
    {
        if (Find(key) != nullptr) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        KeyText(key));
        }
        m_rows.emplace_back(std::move(key), std::move(option));
    }

    // The option of the row with this key; nullptr when there is none.
    const PdcOption* Find(const T& key) const
    {
        const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                      [&key](const value_type& candidate) { return candidate.first == key; });
        return row == m_rows.end() ? nullptr : &row->second;
    }

    bool ContainsKey(const T& key) const { return Find(key) != nullptr; }

    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    const_iterator begin() const { return m_rows.begin(); }
    const_iterator end() const { return m_rows.end(); }

private:
    std::vector<value_type> m_rows;
};

}  // namespace Tasks
