#pragma once

// How the custom functions write their features and parameter definitions:
// each appended as the last child of the PDC's root, in the maker's namespace
// (a feature may be a standard one), every option in the maker's namespace.

#include "Platform/Xml/XmlNode.h"
#include "Tasks/Features/FeatureElements.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tasks::CustomFunctions::CustomElements {

// The feature "<prefix><keyword>" with one option per name ("qvpsk:<name>"),
// the one equal to `chosen` (exactly) marked default, none when no name is;
// each option gets its children of `children` (same index) when given.
Platform::Xml::XmlNode AppendFeature(Platform::Xml::XmlNode root, const OptionNamespace& space,
                                     const std::string& keyword, const std::vector<std::string>& options,
                                     const std::string& chosen,
                                     const std::vector<FeatureElements::TypedChild>& children = {});

// The maker's feature with the saved option of the keyword as default when the
// saved settings hold it, else `fallback`.
Platform::Xml::XmlNode AppendSavedFeature(Platform::Xml::XmlNode root, const std::string& keyword,
                                          const std::vector<std::string>& options,
                                          const SavedSettings* defaults, const std::string& fallback,
                                          const std::vector<FeatureElements::TypedChild>& children = {});

// A scored property of the maker for an option: psf2:psftype "ScoredProperty",
// its xsi:type ("xsd:string") and its text.
FeatureElements::TypedChild MakerScoredProperty(const std::string& name, const std::string& xsiType,
                                                const std::string& text);

// The maker's string parameter: MaxLength, MinLength 0, DataType xsd:string
// and DefaultValue (no text when the default is empty).
Platform::Xml::XmlNode AppendStringParameter(Platform::Xml::XmlNode root, const std::string& keyword,
                                             std::int32_t maxLength, const std::string& defaultValue = {});

// The maker's integer parameter: MaxValue, MinValue, DataType xsd:integer and
// DefaultValue.
Platform::Xml::XmlNode AppendIntegerParameter(Platform::Xml::XmlNode root, const std::string& keyword,
                                              std::int32_t minValue, std::int32_t maxValue,
                                              const std::string& defaultValue);

} // namespace Tasks::CustomFunctions::CustomElements
