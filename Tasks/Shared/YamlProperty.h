#pragma once

#include <string_view>
#include <tuple>

namespace Tasks::Shared {

// One property of a settings record as the YAML files carry it: the key
// (the property's own PascalCase name) and the member that holds the value.
// A record lists its properties in declaration order from a static
// YamlProperties() and names itself in YamlTypeName; the YAML store
// (YamlSerialization.h) writes and reads every record through that list.
template <typename Record, typename Value>
struct YamlProperty
{
    using RecordType = Record;
    using ValueType = Value;

    std::string_view Key;
    Value Record::*Member;
};

template <typename Record, typename Value>
constexpr YamlProperty<Record, Value> MakeYamlProperty(std::string_view key, Value Record::*member)
{
    return {key, member};
}

}  // namespace Tasks::Shared
