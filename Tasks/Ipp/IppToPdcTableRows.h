#pragma once

// Rows of the translation tables as constant data, and the one builder that
// turns them into a table. Used by the files that hold the tables.

#include "Tasks/Ipp/IppToPdcDictionaryAlias.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tasks::IppToPdcTableRows {

// A keyword table's rows hold their keys as string_view so that the rows can be
// constant data; every other key type is held as itself.
template <class T>
using RowKey = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

template <class T>
struct Row
{
    RowKey<T> Key;
    std::string_view Name;
    bool IsVendor;
    std::int32_t Version = 0;
};

// A new table with one new option per row, added in row order.
template <class T>
IppToPdcDictionaryAlias<T> Build(std::span<const Row<T>> rows)
{
    IppToPdcDictionaryAlias<T> table;
    for (const Row<T>& row : rows) {
        table.Add(T(row.Key), PdcOption(std::string(row.Name), row.IsVendor, row.Version));
    }
    return table;
}

}  // namespace Tasks::IppToPdcTableRows
