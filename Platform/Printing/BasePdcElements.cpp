/*
 * Builds the element tree that the generator plans and that is later written out as XML.
 * ScoredInteger and Property go through Leaf, which gives an element its psf2:psftype attribute,
 * while Build turns the options collected in a draft into a complete feature. Options keep the
 * order in which they were added, which matters because the first one is the fallback default.
 */
#include "Platform/Printing/BasePdcElements.h"

#include <cstddef>

namespace Platform::Printing::BasePdcDetail {

QName Psf2(std::string local)
{
    return {"psf2", std::move(local)};
}

Element Leaf(QName name, std::string_view psftype, std::string_view xsiType, std::string text)
{
    Element element;
    element.Name = std::move(name);
    element.Attributes.push_back({Psf2("psftype"), std::string(psftype)});
    // An empty xsiType leaves the attribute out altogether instead of writing an empty one.
    if (!xsiType.empty()) {
        element.Attributes.push_back({QName{"xsi", "type"}, std::string(xsiType)});
    }
    element.Text = std::move(text);
    return element;
}

Element ScoredInteger(QName name, long long value)
{
    return Leaf(std::move(name), "ScoredProperty", "xsd:integer", std::to_string(value));
}

Element Property(std::string_view prefix, std::string_view local, std::string_view xsiType, std::string text)
{
    return Leaf(QName{std::string(prefix), std::string(local)}, "Property", xsiType, std::move(text));
}

Element FeatureDraft::Build(QName name, std::string display,
                            const std::vector<std::string>& defaultKeys) const
{
    std::size_t defaultIndex = 0;
    bool found = false;
    for (const auto& key : defaultKeys) {
        // The found flag stops this scan at the first match, and the check below stops the outer
        // loop, so an earlier key wins. With options psk:A, psk:B and keys psk:X, psk:B, the first
        // key matches nothing and index 1 becomes the default.
        for (std::size_t i = 0; i < m_options.size() && !found; ++i) {
            if (m_options[i].Key == key) {
                defaultIndex = i;
                found = true;
            }
        }
        if (found) {
            break;
        }
    }

    Element feature;
    feature.Name = std::move(name);
    feature.Attributes.push_back({Psf2("psftype"), "Feature"});
    feature.Display = std::move(display);
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        const auto& draft = m_options[i];
        Element option;
        option.Name = draft.Named ? draft.Name : QName{"psf", "Option"};
        option.Attributes.push_back({Psf2("psftype"), "Option"});
        option.Attributes.push_back({Psf2("default"), i == defaultIndex ? "true" : "false"});
        // Copied, not moved: Build is const and leaves the draft intact.
        option.Children = draft.Children;
        if (draft.Named) {
            option.Display = draft.Display;
        }
        feature.Children.push_back(std::move(option));
    }
    return feature;
}

} // namespace Platform::Printing::BasePdcDetail
