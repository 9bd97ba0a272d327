// Copies and collation: the copies parameter with the printer's maximum, the
// collation options, the blank-page property, and the job attributes.

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Lumetra::Testing::Features;
using Tasks::CopyCollateList;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

IppAttributeMap Printer(const IppAttributeMap& extra)
{
    return A4Printer(extra);
}

// CopyCollateList writes the copies parameter, the collation feature and the blank-page property
// in one update, so both document tests in this file start from this helper.
PatchedPdc Copied(const IppAttributeMap& attributes, bool isLaserModel, const SavedSettings* saved = nullptr)
{
    PatchedPdc documents = BasePdc(attributes);
    CopyCollateList(attributes, isLaserModel, LogName::NOTOUTPUT).Update(documents.pdc, saved);
    return documents;
}

// "name=text" of the copies parameter's properties.
Strings CopiesProperties(const PatchedPdc& documents)
{
    Strings properties;
    for (const XmlNode& property : documents.Select("/*/psk:JobCopiesAllDocuments/*")) {
        // The local name drops the prefix, so the expected strings need none on the left side; the
        // text on the right is kept as written, prefix included, as in psk:Unconditional.
        properties.push_back(property.LocalName() + "=" + property.InnerText());
    }
    return properties;
}

// Builds the full expected list in document order. Just the default and the maximum vary between
// cases; the minimum and the step stay 1.
Strings Copies(const std::string& defaultValue, const std::string& maximum)
{
    return {"DataType=xsd:integer", "DefaultValue=" + defaultValue, "Mandatory=psk:Unconditional",
            "MinValue=1",           "MaxValue=" + maximum,          "Multiple=1",
            "UnitType=copies"};
}

// The parameter's default comes from the saved value if that is a usable number, else from the
// printer, else it is 1.
TEST(FeatureCopiesTest, CopiesWithThePrintersMaximum)
{
    struct Case
    {
        const char* Name;
        // Lower and upper bound of copies-supported; no value leaves the attribute out.
        std::optional<std::pair<int, int>> Supported;
        std::optional<int> Default;
        const char* Saved; // JobCopiesAllDocuments, "" for none
        Strings Properties;
    };
    // Without copies-supported the printer's default of 7 is ignored and the result is 1 with a
    // maximum of 999. A range of 1..1 is also widened to 999. For 5..50 just the upper bound is
    // used. With 1..999 and a default of 2, the saved values 0, 1000 and abc fall back to 2, while
    // 12 is taken.
    const Case cases[] = {
        {"no attribute", std::nullopt, 7, "", Copies("1", "999")},
        {"1..1 takes any number", std::pair{1, 1}, std::nullopt, "", Copies("1", "999")},
        {"1..99", std::pair{1, 99}, 3, "", Copies("3", "99")},
        {"5..50: the minimum stays 1", std::pair{5, 50}, std::nullopt, "", Copies("1", "50")},
        {"saved 0", std::pair{1, 999}, 2, "0", Copies("2", "999")},
        {"saved 1000", std::pair{1, 999}, 2, "1000", Copies("2", "999")},
        {"saved abc", std::pair{1, 999}, 2, "abc", Copies("2", "999")},
        {"saved 12", std::pair{1, 999}, 2, "12", Copies("12", "999")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        IppAttributeMap printer = Printer({});
        if (c.Supported) {
            printer.insert_or_assign("copies-supported", Range(c.Supported->first, c.Supported->second));
        }
        if (c.Default) {
            printer.insert_or_assign("copies-default", V::CreateInteger(*c.Default));
        }
        const SavedSettings saved{{"JobCopiesAllDocuments", c.Saved}};
        // The saved map exists for each case, but it is handed over just when the case has a
        // value, so an empty string is not tested as a saved number.
        const PatchedPdc documents = Copied(printer, true, *c.Saved ? &saved : nullptr);
        EXPECT_EQ(CopiesProperties(documents), c.Properties);
    }
    const XmlNode unit = Copied(Printer({}), true).One("/*/psk:JobCopiesAllDocuments/psf:UnitType");
    EXPECT_EQ(unit.GetAttribute("xsi:type"), "xsd:string");
    EXPECT_EQ(unit.GetAttribute("psf2:psftype"), "Property");

    // Without the system's copies parameter the update fails and changes nothing.
    PatchedPdc documents = BasePdc(Printer({}));
    XmlNode parameter = documents.One("/*/psk:JobCopiesAllDocuments");
    ASSERT_TRUE(parameter);
    parameter.ParentNode().RemoveChild(parameter);
    // The snapshot covers the whole document. As the update also writes collation and the
    // blank-page property, equality after the exception shows that neither was written before the
    // missing parameter was noticed.
    const std::string before = documents.pdc.GetXml();
    EXPECT_THROW(CopyCollateList(Printer({}), true, LogName::NOTOUTPUT).Update(documents.pdc, nullptr),
                 std::runtime_error);
    EXPECT_EQ(documents.pdc.GetXml(), before);
}

// Each case runs the update twice on one document and then checks the collation options, the
// marker for an unsupported feature and the blank-page property.
TEST(FeatureCopiesTest, CollationOptionsAndBlankPageProperty)
{
    struct Case
    {
        const char* Name;
        IppAttributeMap Printer;
        bool IsLaserModel;
        const char* Saved; // DocumentCollate
        Strings Options;
        // True when the document must list collation among the features that the job attributes do
        // not support.
        bool Marker;
        const char* BlankPageRequired;
    };
    // Builds a printer with the given handling keywords. An empty defaultValue leaves the default
    // attribute out instead of setting it to an empty keyword.
    const auto handling = [](Strings supported, const char* defaultValue) {
        IppAttributeMap printer =
            Printer({{"multiple-document-handling-supported", V::CreateKeywordArray(supported)}});
        if (*defaultValue) {
            printer.insert_or_assign("multiple-document-handling-default", V::CreateKeyword(defaultValue));
        }
        return printer;
    };
    // Without the attribute both options are still written, and the model decides the default:
    // Collated for a laser, Uncollated for an inkjet. With the attribute, a missing default means
    // Uncollated even on a laser. The one "false" for the blank page belongs to the inkjet that
    // supports job-pages-per-set; the non-laser row without that attribute has "true".
    const Case cases[] = {
        {"no attribute, laser",
         Printer({}),
         true,
         "",
         {"psk:Collated=true", "psk:Uncollated=false"},
         true,
         "true"},
        {"no attribute, inkjet",
         Printer({{"job-pages-per-set-supported", V::CreateBoolean(true)}}),
         false,
         "",
         {"psk:Collated=false", "psk:Uncollated=true"},
         true,
         "false"},
        {"printer's order and default",
         handling({"single-document", CopyCollateList::s_ippUnCollate, CopyCollateList::s_ippCollate},
                  "separate-documents-collated-copies"),
         false,
         "",
         {"psk:Uncollated=false", "psk:Collated=true"},
         false,
         "true"},
        {"no default: uncollated",
         handling({CopyCollateList::s_ippCollate, CopyCollateList::s_ippUnCollate}, ""),
         true,
         "",
         {"psk:Collated=false", "psk:Uncollated=true"},
         false,
         "true"},
        {"saved option alone default",
         handling({CopyCollateList::s_ippCollate, CopyCollateList::s_ippUnCollate}, ""),
         true,
         "Collated",
         {"psk:Collated=true", "psk:Uncollated=false"},
         false,
         "true"},
        {"saved name of no option",
         handling({CopyCollateList::s_ippCollate, CopyCollateList::s_ippUnCollate}, ""),
         true,
         "Bogus",
         {"psk:Collated=false", "psk:Uncollated=true"},
         false,
         "true"},
        {"only keywords outside the table: an empty feature",
         handling({"single-document"}, ""),
         true,
         "",
         {},
         false,
         "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const SavedSettings saved{{"DocumentCollate", c.Saved}};
        // The first update runs inside Copied, so the document already holds this feature's
        // options, marker and property when the second one starts.
        PatchedPdc documents = Copied(c.Printer, c.IsLaserModel, *c.Saved ? &saved : nullptr);
        // A second rebuild of the same document leaves each element once.
        CopyCollateList(c.Printer, c.IsLaserModel, LogName::NOTOUTPUT)
            .Update(documents.pdc, *c.Saved ? &saved : nullptr);
        EXPECT_EQ(documents.Options("psk:DocumentCollate"), c.Options);
        EXPECT_EQ(documents.Select("/*/psk:DocumentCollate").size(), 1u);
        // The marker depends on whether the attribute is present, not on whether options result:
        // the printer with just single-document has an empty feature and no marker.
        EXPECT_EQ(documents.Select("/*/qvpsk:JobAttributesNotSupportFeatures/qvpsk:DocumentCollate").size(),
                  c.Marker ? 1u : 0u);
        // This must stop the test on failure, because the lines below read the node that the query
        // returns.
        ASSERT_EQ(documents.Select("/*/qvpsk:DocumentInsertBlankPageRequired").size(), 1u);
        const XmlNode blank = documents.One("/*/qvpsk:DocumentInsertBlankPageRequired");
        EXPECT_EQ(blank.InnerText(), c.BlankPageRequired);
        EXPECT_EQ(blank.GetAttribute("xsi:type"), "xsd:string");
        EXPECT_EQ(blank.GetAttribute("psf2:psftype"), "Property");
    }
    // GetDefaultOption has no model flag, so a printer without attributes gives Uncollated here,
    // although the update above writes Collated as the default for a laser.
    EXPECT_EQ(CopyCollateList::GetDefaultOption(Printer({})), "Uncollated");
    // The default keyword is read even when the supported list is empty. A keyword outside the
    // table, such as single-document, gives Uncollated.
    EXPECT_EQ(CopyCollateList::GetDefaultOption(handling({}, "separate-documents-collated-copies")),
              "Collated");
    EXPECT_EQ(CopyCollateList::GetDefaultOption(handling({}, "single-document")), "Uncollated");
    EXPECT_EQ(CopyCollateList::GetCopiesDefaultOption(Printer({})), 1);
    // This printer has no copies-supported, yet 4 is returned; the update, by contrast, ignores
    // the default in that situation.
    EXPECT_EQ(CopyCollateList::GetCopiesDefaultOption(Printer({{"copies-default", V::CreateInteger(4)}})), 4);
    EXPECT_FALSE(CopyCollateList::IsDocumentCollateSupported(Printer({})));
}

// The format, secure printing and stapling can all override what the ticket says about copies and
// collation, and the rows combine them.
TEST(FeatureCopiesTest, CopiesCollationAndPagesPerSetOfAJob)
{
    // In IPP finishings, 3 is none and 4 is staple, so the printer offers the staple option that
    // one of the rows selects.
    const IppAttributeMap printer = Printer({
        {"multiple-document-handling-supported",
         V::CreateKeywordArray({CopyCollateList::s_ippCollate, CopyCollateList::s_ippUnCollate})},
        {"finishings-supported", V::CreateEnumArray({3, 4})},
        {"job-pages-per-set-supported", V::CreateBoolean(true)},
    });
    // The lambda runs once, at this point, so capturing the local printer by reference is valid
    // even though the result is static.
    static const PatchedPdc documents = [&] {
        PatchedPdc patched = BasePdc(printer);
        // The rows use copies, collation and stapling together, so all features are written, and
        // the unknown option is added afterwards to survive the rebuild.
        UpdateAllFeatures(patched, printer, nullptr, true, false);
        XmlNode bogus = patched.pdc.CreateElementNS(Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA, "qvpsk:Bogus");
        bogus.SetAttributeNS(Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, "psf2:psftype", "Option");
        patched.One("/*/psk:DocumentCollate").AppendChild(bogus);
        return patched;
    }();
    const std::string pdf = "application/pdf";
    const std::string raster = "image/pwg-raster";
    const auto copies = [](int count) { return Level("psk:JobCopiesAllDocuments", count); };
    const std::string collated = Select("psk:DocumentCollate", "psk:Collated");
    const std::string uncollated = Select("psk:DocumentCollate", "psk:Uncollated");
    struct Row
    {
        std::string Ticket;
        std::string Format;
        bool IsSecurePrint;
        const char* Copies;
        const char* Handling; // "c" collated, "u" uncollated
        // The expected answer of ShouldSendJobPagesPerSet, which is asked separately and is not
        // among the two job attributes.
        bool PagesPerSet;
    };
    // Raster jobs go out with copies 1 and uncollated whatever the ticket says. Pages per set is
    // true just for raster with 3 collated copies; 1 copy, no copies or uncollated gives false.
    // Secure printing keeps the 3 copies but turns collated into uncollated. Stapling does the
    // reverse: 2 uncollated PDF copies become collated. An unknown option or an empty feature
    // counts as uncollated.
    const Row rows[] = {
        {copies(3) + collated, pdf, false, "copies Integer 3", "c", false},
        {copies(3) + collated, raster, false, "copies Integer 1", "u", true},
        {copies(3) + collated, pdf, true, "copies Integer 3", "u", false},
        {copies(2) + uncollated + Select("psk:JobStapleAllDocuments", "ns0000:Staple"), pdf, false,
         "copies Integer 2", "c", false},
        {copies(1) + collated, pdf, true, "copies Integer 1", "u", false},
        {copies(1) + collated, raster, false, "copies Integer 1", "u", false},
        {copies(3) + uncollated, raster, false, "copies Integer 1", "u", false},
        {copies(3) + uncollated, pdf, false, "copies Integer 3", "u", false},
        {copies(3) + Select("psk:DocumentCollate", "qvpsk:Bogus"), pdf, false, "copies Integer 3", "u",
         false},
        {copies(3) + "<psf:Feature name='psk:DocumentCollate'/>", pdf, false, "copies Integer 3", "u", false},
        {collated, raster, false, "copies Integer 1", "u", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Ticket + " " + row.Format);
        auto ticket = Ticket(documents, row.Ticket);
        const auto attributes = CopyCollateList::GetCustomJobAttribute(ticket, row.Format, row.IsSecurePrint);
        // The order is fixed, copies first and handling second, and the size must hold before the
        // two are indexed.
        ASSERT_EQ(attributes.size(), 2u);
        EXPECT_EQ(Describe(attributes[0]), row.Copies);
        EXPECT_EQ(Describe(attributes[1]), std::string("multiple-document-handling Keyword ") +
                                               (*row.Handling == 'c' ? CopyCollateList::s_ippCollate
                                                                     : CopyCollateList::s_ippUnCollate));
        EXPECT_EQ(CopyCollateList::ShouldSendJobPagesPerSet(printer, ticket, row.Format), row.PagesPerSet);
    }
    // A printer without job-pages-per-set never gets it.
    auto ticket = Ticket(documents, copies(3) + collated);
    // The same ticket and format gave true in the second row, so the printer's missing attribute
    // alone makes the difference.
    EXPECT_FALSE(CopyCollateList::ShouldSendJobPagesPerSet(Printer({}), ticket, raster));
    EXPECT_EQ(CopyCollateList::GetCopiesValue(ticket), 3);
    // Copies are needed for other formats and the ticket has none.
    auto none = Ticket(documents, collated);
    // The last row passed the same ticket as raster, where the count is always 1 and need not be
    // read. For PDF the count has to come from the ticket, so its absence is an error and not a
    // silent 1.
    EXPECT_THROW(CopyCollateList::GetCustomJobAttribute(none, pdf, false), std::runtime_error);
    EXPECT_THROW(CopyCollateList::GetCopiesValue(none), std::runtime_error);
}

} // namespace
