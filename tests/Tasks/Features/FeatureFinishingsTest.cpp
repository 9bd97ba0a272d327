// Staple and jog offset: written from the printer's finishings only when they
// offer a choice, and whether a ticket asks for stapling.

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Lumetra::Testing::Features;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

// Builds a printer with one paper size, one media type and the given finishings. An empty optional
// leaves its attribute out of the map altogether, which is not the same as reporting an odd list
// or default.
IppAttributeMap Printer(const std::optional<std::vector<int>>& supported, std::optional<int> defaultValue)
{
    IppAttributeMap attributes{
        {"media-supported", V::CreateKeywordArray({"iso_a4_210x297mm"})},
        {"media-type-supported", V::CreateKeywordArray({"stationery"})},
    };
    if (supported) {
        attributes.insert_or_assign("finishings-supported", V::CreateEnumArray(*supported));
    }
    if (defaultValue) {
        attributes.insert_or_assign("finishings-default", V::CreateEnum(*defaultValue));
    }
    return attributes;
}

// A base PDC with both features holding a leftover option of the system.
PatchedPdc WithSystemFeatures(const IppAttributeMap& attributes)
{
    PatchedPdc documents = BasePdc(attributes);
    for (const char* keyword : {"JobStapleAllDocuments", "JobBindAllDocuments"}) {
        // BasePdc may or may not bring the feature, so it is looked up first and created only when
        // missing; a second element would break the count of one checked later.
        XmlNode feature = documents.One(std::string("/*/psk:") + keyword);
        if (!feature) {
            feature = documents.pdc.DocumentElement().AppendChild(documents.pdc.CreateElementNS(
                Tasks::PrintSchema::PRINT_TICKET_SCHEMA, std::string("psk:") + keyword));
        }
        // No expected list contains psk:Bind, so a row whose feature survives also shows that the
        // old option was taken out, not just added to.
        XmlNode option = documents.pdc.CreateElementNS(Tasks::PrintSchema::PRINT_TICKET_SCHEMA, "psk:Bind");
        option.SetAttributeNS(Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, "psf2:psftype", "Option");
        feature.AppendChild(option);
    }
    return documents;
}

TEST(FeatureFinishingsTest, FeaturesOnlyWithAChoice)
{
    struct Case
    {
        const char* Name;
        std::optional<std::vector<int>> Supported;
        std::optional<int> Default;
        const char* Saved; // JobStapleAllDocuments, "" for none
        Strings Staple;    // empty: no feature
        Strings Offset;
    };
    // A feature needs both none (3) and its own finishing in the list. For {3, 4, 14} with default
    // 4, Staple is marked true; with default 14 neither staple option is. The default 99, which is
    // not in its list, falls back to psk:None=true. JogOffset is marked true in every row that has
    // its feature, even with default 3 or 4.
    const Case cases[] = {
        {"none, staple, jog offset",
         std::vector<int>{3, 4, 14},
         4,
         "",
         {"psk:None=false", "ns0000:Staple=true"},
         {"psk:None=false", "psk:JogOffset=true"}},
        {"jog offset default: no staple default",
         std::vector<int>{3, 4, 14},
         14,
         "",
         {"psk:None=false", "ns0000:Staple=false"},
         {"psk:None=false", "psk:JogOffset=true"}},
        {"saved staple option",
         std::vector<int>{3, 4, 14},
         3,
         "Staple",
         {"psk:None=false", "ns0000:Staple=true"},
         {"psk:None=false", "psk:JogOffset=true"}},
        {"punch and fold ignored; no jog offset",
         std::vector<int>{3, 4, 5, 20, 28},
         99,
         "",
         {"psk:None=true", "ns0000:Staple=false"},
         {}},
        {"staple only: both removed", std::vector<int>{4}, 4, "", {}, {}},
        {"a value repeated is no choice",
         std::vector<int>{3, 3, 14},
         3,
         "",
         {},
         {"psk:None=false", "psk:JogOffset=true"}},
        {"no attribute: both removed", std::nullopt, std::nullopt, "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const IppAttributeMap printer = Printer(c.Supported, c.Default);
        PatchedPdc documents = WithSystemFeatures(printer);
        const SavedSettings saved{{"JobStapleAllDocuments", c.Saved}};
        // An empty Saved string passes a null pointer, so those rows run without saved settings.
        // In the saved row the default is 3, yet Staple comes out true: the saved choice wins over
        // the printer's default.
        UpdateAllFeatures(documents, printer, *c.Saved ? &saved : nullptr, true, false);
        EXPECT_EQ(documents.Options("psk:JobStapleAllDocuments"), c.Staple);
        EXPECT_EQ(documents.Options("psk:JobBindAllDocuments"), c.Offset);
        // An empty option list alone does not show that the element is gone, so the nodes are
        // counted too: 0 when the feature must be removed, 1 when it must stay without a
        // duplicate.
        EXPECT_EQ(documents.Select("/*/psk:JobStapleAllDocuments").size(), c.Staple.empty() ? 0u : 1u);
        EXPECT_EQ(documents.Select("/*/psk:JobBindAllDocuments").size(), c.Offset.empty() ? 0u : 1u);
    }
    // A PDC without the features gets them created as loadable features.
    const IppAttributeMap printer = Printer(std::vector<int>{3, 4, 14}, 3);
    PatchedPdc documents = BasePdc(printer);
    // Both features are dropped from the base PDC, if it has them, so that the update below has to
    // create the elements instead of refilling existing ones.
    for (XmlNode feature : documents.Select("/*/psk:JobStapleAllDocuments | /*/psk:JobBindAllDocuments")) {
        feature.ParentNode().RemoveChild(feature);
    }
    UpdateAllFeatures(documents, printer, nullptr, true, false);
    EXPECT_EQ(documents.One("/*/psk:JobBindAllDocuments").GetAttribute("psf2:psftype"), "Feature");
    auto ticket = Ticket(documents, Select("psk:JobStapleAllDocuments", "ns0000:Staple"));
    EXPECT_TRUE(Tasks::StapleList::IsStaple(ticket));
}

TEST(FeatureFinishingsTest, StapleQueries)
{
    const IppAttributeMap printer = Printer(std::vector<int>{3, 4, 14}, 4);
    const PatchedPdc documents = [&] {
        PatchedPdc patched = BasePdc(printer);
        UpdateAllFeatures(patched, printer, nullptr, true, false);
        return patched;
    }();
    // The printer's default is staple (4), yet a ticket without the feature, or with the feature
    // but no option in it, gives false: only an explicit Staple choice counts.
    const std::pair<std::string, bool> rows[] = {
        {"", false},
        {Select("psk:JobStapleAllDocuments", "ns0000:Staple"), true},
        {Select("psk:JobStapleAllDocuments", "psk:None"), false},
        {"<psf:Feature name='psk:JobStapleAllDocuments'/>", false},
    };
    for (const auto& [content, staple] : rows) {
        SCOPED_TRACE(content);
        auto ticket = Ticket(documents, content);
        EXPECT_EQ(Tasks::StapleList::IsStaple(ticket), staple);
    }
    EXPECT_EQ(Tasks::StapleList::GetDefaultOption(printer), "Staple");
    // With no finishings-default, or with 20, which is not staple, the answer falls back to None.
    EXPECT_EQ(Tasks::StapleList::GetDefaultOption(Printer(std::nullopt, std::nullopt)), "None");
    EXPECT_EQ(Tasks::StapleList::GetDefaultOption(Printer(std::nullopt, 20)), "None");
    EXPECT_EQ(Tasks::OffsetList::GetDefaultOption(), "JogOffset");
}

} // namespace
