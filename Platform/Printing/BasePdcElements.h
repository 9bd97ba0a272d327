#pragma once

// Internal to the base PDC generator: the document as the generator plans it,
// before it becomes XML, and the feature under construction.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Printing::BasePdcDetail {

struct QName
{
    std::string Prefix; // canonical prefix
    std::string Local;

    std::string Text() const { return Prefix + ":" + Local; }
    friend bool operator==(const QName&, const QName&) = default;
};

struct Element
{
    QName Name;
    std::vector<std::pair<QName, std::string>> Attributes;
    std::string Text;
    std::vector<Element> Children;
    // The PDR text of a named feature, option or parameter; absent for
    // everything the PDR does not describe.
    std::optional<std::string> Display;
};

struct RootItem
{
    std::string Comment; // empty: no comment before the element
    Element Node;
};

QName Psf2(std::string local);
Element Leaf(QName name, std::string_view psftype, std::string_view xsiType, std::string text);
Element ScoredInteger(QName name, long long value);
Element Property(std::string_view prefix, std::string_view local, std::string_view xsiType, std::string text);

// One option of a feature while it is being collected. Key identifies the
// option for de-duplication and default marking: the QName text for a named
// option, the value for an unnamed one.
struct OptionDraft
{
    std::string Key;
    bool Named = true;
    QName Name;
    std::string Display;
    std::vector<Element> Children;
};

class FeatureDraft
{
  public:
    // False (and nothing changes) when an option with the same key is there.
    bool Add(OptionDraft option)
    {
        for (const auto& existing : m_options) {
            if (existing.Key == option.Key) {
                return false;
            }
        }
        m_options.push_back(std::move(option));
        return true;
    }

    bool Contains(const std::string& key) const
    {
        return std::any_of(m_options.begin(), m_options.end(),
                           [&](const OptionDraft& option) { return option.Key == key; });
    }

    bool Empty() const { return m_options.empty(); }
    const std::vector<OptionDraft>& Options() const { return m_options; }

    // The feature element; the option with the first of the candidate keys that
    // names an option is the default, else the first option.
    Element Build(QName name, std::string display, const std::vector<std::string>& defaultKeys) const;

  private:
    std::vector<OptionDraft> m_options;
};

} // namespace Platform::Printing::BasePdcDetail
