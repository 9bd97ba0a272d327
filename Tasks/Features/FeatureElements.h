#pragma once

// How every feature class writes the device capabilities (PDC): the maker's
// features and level parameters appended under the document element, and the
// option elements of a feature with the default chosen from the printer's saved
// settings or, failing that, from the printer's own default.

#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xml/XmlNode.h"
#include "Tasks/Features/OptionNamespace.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Shared/CheckConfig.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tasks {

// The printer's saved print settings: feature or parameter keyword without
// prefix -> saved option name or value text.
using SavedSettings = Shared::CheckConfig::SettingsMap;

namespace FeatureElements {

// The saved text of the keyword; empty when there are no saved settings or the
// keyword is not among them.
std::string SavedSetting(const SavedSettings* defaultDictionary, const std::string& keyword);

// Appends the maker's feature "qvpsk:<keyword>" (psf2:psftype "Feature") as the
// last child of parent and returns it. A maker feature or parameter of that
// keyword already under parent is removed first, so that writing the
// capabilities again never leaves the feature twice.
Platform::Xml::XmlNode AppendMakerFeature(Platform::Xml::XmlNode parent, const std::string& keyword);

// A typed child element of an option or a parameter: psf2:psftype, then
// xsi:type, then its text.
struct TypedChild
{
    std::string NamespaceUri;
    std::string QualifiedName;
    std::string PsfType; // "Property", "ScoredProperty"
    std::string XsiType; // "xsd:integer"
    std::string Text;
};

// Appends the typed child to parent.
void AppendTypedChild(Platform::Xml::XmlNode parent, const TypedChild& child);

// One option element to write.
struct OptionDraft
{
    std::string Name; // without prefix
    OptionNamespace Namespace;
    bool IsDefault = false;
    // Written as a qvpsk:Version property when set.
    std::optional<std::int32_t> Version;
    // Written after the version, in order.
    std::vector<TypedChild> Children = {};
};

// The options of an item list: one per distinct option name, in list order
// (items without a name are left out; a name repeated by the printer is
// written once, default when any of its items is). The default is the saved
// option when an item has that name, else each item's IsDefault.
template <class K>
std::vector<OptionDraft> DraftOptions(const OptionItemList<K>& items, const std::string& saved,
                                      const std::function<OptionNamespace(const K&)>& namespaceOf)
{
    bool savedListed = false;
    for (const auto& [key, item] : items) {
        savedListed = savedListed || (!saved.empty() && item.PdcName == saved);
    }
    std::vector<OptionDraft> drafts;
    for (const auto& [key, item] : items) {
        if (!item.PdcName.has_value()) {
            continue;
        }
        const bool isDefault = savedListed ? *item.PdcName == saved : item.IsDefault;
        const std::string& name = *item.PdcName;
        auto same = std::find_if(drafts.begin(), drafts.end(),
                                 [&](const OptionDraft& draft) { return draft.Name == name; });
        if (same != drafts.end()) {
            same->IsDefault = same->IsDefault || isDefault;
            continue;
        }
        drafts.push_back({*item.PdcName, namespaceOf(key), isDefault, item.PdcNameVersion});
    }
    return drafts;
}

// Appends each option (psf2:psftype "Option", psf2:default "true"/"false") to
// the feature element.
void AppendOptions(Platform::Xml::XmlNode feature, const std::vector<OptionDraft>& options);

// Appends one option as AppendOptions does and returns it.
Platform::Xml::XmlNode AppendOption(Platform::Xml::XmlNode feature, const OptionDraft& option);

// Appends the maker's feature with the options of the item list, all in the
// maker's namespace, the saved setting of the feature keyword choosing the
// default when it names one of them.
template <class K>
void AppendMakerOptionFeature(Platform::Xml::XmlNode parent, const std::string& keyword,
                              const OptionItemList<K>& items, const SavedSettings* defaultDictionary)
{
    const Platform::Xml::XmlNode feature = AppendMakerFeature(parent, keyword);
    AppendOptions(feature, DraftOptions<K>(items, SavedSetting(defaultDictionary, keyword),
                                           [](const K&) { return MakerKeywordsNamespace(); }));
}

// The standard feature "psk:<keyword>" of the document emptied of its children
// (its attributes stay) and returned; when the document has none, a new one
// (psf2:psftype "Feature") appended as the document element's last child. A
// feature element left without options is refilled in place: the document
// never ends with the feature twice.
Platform::Xml::XmlNode ReplaceStandardFeature(Platform::Xml::XmlDocument& pdc, const std::string& keyword);

// The system's "psk:<keyword>" emptied of its children, ready to be refilled;
// std::runtime_error naming the caller when the document has none with
// children (the document is then unchanged).
Platform::Xml::XmlNode RefillSystemFeature(Platform::Xml::XmlDocument& pdc, const std::string& keyword,
                                           const std::string& caller);

// Whether the options of the document's "psk:<keyword>" differ from the
// expected option names (bare, compared exactly): another number of distinct
// names, or a name that is not expected. The order does not count. A document
// without the feature or without options differs.
bool OptionNamesDiffer(const Platform::Xml::XmlDocument& pdc, const std::string& keyword,
                       const std::vector<std::string>& expected);

// An integer level parameter of the maker.
struct LevelParameter
{
    std::string Keyword; // without prefix
    std::int32_t MinValue = 0;
    std::int32_t MaxValue = 0;
    // The default text as it will be written.
    std::string DefaultValue;
};

// The value moved into [minimum, maximum].
std::int32_t ClampLevel(std::int32_t value, std::int32_t minimum, std::int32_t maximum);

// The default of a level parameter: the saved text when it is an integer within
// [minimum, maximum], else the fallback moved into that range.
std::string LevelDefault(const SavedSettings* defaultDictionary, const std::string& keyword,
                         std::int32_t minimum, std::int32_t maximum, std::int32_t fallback);

// Appends "qvpsk:<keyword>" (psf2:psftype "ParameterDef") with its integer
// data type, default, mandatory flag, minimum, maximum and step 1 as the last
// child of parent; an earlier one of that keyword is removed first.
void AppendParameterDef(Platform::Xml::XmlNode parent, const LevelParameter& parameter);

// Features and parameters with fixed options and properties, in any of the
// schema namespaces.

// The saved text of the keyword when the saved settings hold it, else the fallback.
std::string SavedOr(const SavedSettings* defaultDictionary, const std::string& keyword,
                    const std::string& fallback);

// The options of a fixed list, all in one namespace, the one named `chosen`
// marked default (none when it names no option). Names in neverDefault are
// written but never marked default.
std::vector<OptionDraft> FixedOptions(const std::vector<std::string>& names, const OptionNamespace& space,
                                      const std::string& chosen,
                                      const std::vector<std::string>& neverDefault = {});

// Appends the feature "<prefix><keyword>" (psf2:psftype "Feature") as the last
// child of parent and returns it; an element of that name already under parent
// is removed first, so that a feature is never written twice.
Platform::Xml::XmlNode AppendFeature(Platform::Xml::XmlNode parent, const OptionNamespace& space,
                                     const std::string& keyword);

// One psf property of a parameter definition: its local name, xsi:type and text.
struct PropertyRow
{
    std::string Name;
    std::string XsiType; // with its "xsd:" prefix
    std::string Text;
};

// Appends the psf properties (psf2:psftype "Property") to the element, in order.
void AppendProperties(Platform::Xml::XmlNode element, const std::vector<PropertyRow>& properties);

// Appends the parameter definition "<prefix><keyword>" (psf2:psftype
// "ParameterDef") with its properties; an earlier one of that name is removed.
Platform::Xml::XmlNode AppendParameterDefinition(Platform::Xml::XmlNode parent, const OptionNamespace& space,
                                                 const std::string& keyword,
                                                 const std::vector<PropertyRow>& properties);

// Appends an integer scored property (psf2:psftype "ScoredProperty") to an option.
void AppendScoredProperty(Platform::Xml::XmlNode option, const OptionNamespace& space,
                          const std::string& name, std::int64_t value);

// The system's element of that name emptied of its children, ready to be
// refilled; none when the PDC has no such element.
Platform::Xml::XmlNode EmptiedElement(Platform::Xml::XmlDocument& pdc, const OptionNamespace& space,
                                      const std::string& keyword);

// Removes every element of that name from the PDC.
void RemoveElements(Platform::Xml::XmlDocument& pdc, const OptionNamespace& space,
                    const std::string& keyword);

} // namespace FeatureElements
} // namespace Tasks
