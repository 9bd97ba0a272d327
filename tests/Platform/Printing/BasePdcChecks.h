/*
 * Compares a generated BasePdc with the IPP attributes of the printer it was built for and reports
 * each mismatch through GoogleTest. CheckInvariants tests the structure, which must hold for any
 * attribute map, while the paper-size and default checks work out from the attributes what the
 * document should contain. The node helpers return a null node or an empty string when something
 * is absent, so a check can treat absence as a result. They match names as prefix plus local name
 * in plain text, which is only meaningful while the root binds the canonical prefixes, and
 * CheckInvariants tests that. An ASSERT leaves only the function or lambda it stands in, so a
 * caller continues after a check that stopped early.
 */
#pragma once

// Checks that every base PDC and PDR must pass, whatever the printer: what the
// app's PDC builder, paper-size and constraint writers and the workflow read,
// patch or expect of them. Shared by the unit and the printer tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Xml/XmlDocument.h"

namespace Lumetra::Testing::BasePdcChecks {

namespace Ns = Platform::Printing::PrintSchemaNamespaces;
using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValueKind;
using Platform::Xml::XmlNode;
using Platform::Xml::XmlNodeType;

// Joins the canonical bindings into one string of xmlns:prefix='uri' pairs separated by spaces,
// the form in which SelectSingleNodeNS is given the prefixes used in a path.
inline std::string Declarations()
{
    std::string declarations;
    for (const auto& binding : Ns::CanonicalPrefixes) {
        declarations += "xmlns:" + std::string(binding.Prefix) + "='" + std::string(binding.Uri) + "' ";
    }
    return declarations;
}

// Direct children only, in document order. Comments and text are dropped, so front() on the result
// is the first real child element even when a comment precedes it.
inline std::vector<XmlNode> Elements(const XmlNode& node)
{
    std::vector<XmlNode> elements;
    for (const auto& child : node.ChildNodes()) {
        if (child.NodeType() == XmlNodeType::Element) {
            elements.push_back(child);
        }
    }
    return elements;
}

// The root child with this qualified name (canonical prefix), or null.
inline XmlNode RootChild(const Platform::Xml::XmlDocument& pdc, const std::string& name)
{
    // The first match wins. That a name occurs only once is tested separately, by the sibling
    // check in CheckInvariants.
    for (const auto& child : Elements(pdc.DocumentElement())) {
        if (child.NodeName() == name) {
            return child;
        }
    }
    return {};
}

// Qualified names of the children typed as Option, in document order. Other children are passed
// over, so an empty result means no options, not necessarily no children.
inline std::vector<std::string> OptionNames(const XmlNode& feature)
{
    std::vector<std::string> names;
    for (const auto& option : Elements(feature)) {
        if (option.GetAttribute("psf2:psftype") == "Option") {
            names.push_back(option.NodeName());
        }
    }
    return names;
}

// The first child marked as default, or null when none is. It does not notice a second default;
// CheckInvariants counts them for that.
inline XmlNode DefaultOption(const XmlNode& feature)
{
    for (const auto& option : Elements(feature)) {
        if (option.GetAttribute("psf2:default") == "true") {
            return option;
        }
    }
    return {};
}

// Text of the first child with this qualified name. A missing child and an empty one both give an
// empty string, so empty() covers both. Callers that turn the text into a number rely on the child
// being there, because std::stoi and std::stoll throw on empty text.
inline std::string ChildText(const XmlNode& element, const std::string& name)
{
    for (const auto& child : Elements(element)) {
        if (child.NodeName() == name) {
            return child.InnerText();
        }
    }
    return {};
}

// An attribute can be in the map and still carry no value: the three kinds excluded here stand for
// an answer without one, so they count the same as an absent attribute.
inline bool Present(const IppAttributeMap& attributes, const std::string& name)
{
    const auto* value = attributes.find(name);
    return value != nullptr && value->Kind() != IppAttributeValueKind::Unsupported &&
           value->Kind() != IppAttributeValueKind::Unknown && value->Kind() != IppAttributeValueKind::NoValue;
}

// The checks that hold for every printer, the empty attribute map included.
inline void CheckInvariants(const Platform::Printing::BasePdc& result, const IppAttributeMap& attributes)
{
    const auto& pdc = result.pdc;
    const std::string text = pdc.GetXml();
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // search the rest of the text.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << "no XML declaration";

    // Round trip: the text parses again (well-formed) and keeps its bytes.
    auto reparsed = Platform::Xml::XmlDocument::Parse(text);
    EXPECT_EQ(reparsed.GetXml(), text);

    const auto root = pdc.DocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.NodeName(), "psf2:PrintDeviceCapabilities");
    // The later lookups compare names such as psk:PageMediaSize as text. They stand for the right
    // namespace only if each prefix is bound to its canonical URI here.
    for (const auto& binding : Ns::CanonicalPrefixes) {
        EXPECT_EQ(root.GetAttribute("xmlns:" + std::string(binding.Prefix)), binding.Uri) << binding.Prefix;
    }

    // The change identifier.
    const auto id = RootChild(pdc, "psf2:CapabilitiesChangeID");
    ASSERT_TRUE(id);
    // Braces around upper-case hexadecimal groups of 8, 4, 4, 4 and 12 digits. regex_match must
    // consume the whole text, so lower-case digits or surrounding spaces fail.
    EXPECT_TRUE(std::regex_match(id.InnerText(), std::regex(R"(\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\})")))
        << id.InnerText();
    // The identifier is also handed out as a separate field, and the two must agree.
    EXPECT_EQ(id.InnerText(), result.capabilitiesChangeId);

    // Features the app patches and that must hold at least one option.
    for (const char* name : {"psk:PageMediaSize", "psk:PageMediaType", "psk:PageOrientation", "psk:PageScaling",
                             "psk:JobPageOrder"}) {
        const auto feature = RootChild(pdc, name);
        // A missing feature ends the whole function here, so the features after it in the list are
        // not reported in that run.
        ASSERT_TRUE(feature) << name << " missing";
        EXPECT_FALSE(OptionNames(feature).empty()) << name << " without options";
    }
    const auto pageOrder = OptionNames(RootChild(pdc, "psk:JobPageOrder"));
    // Comparing whole vectors fixes the order and the number of options as well as their names.
    EXPECT_EQ(pageOrder, (std::vector<std::string>{"psk:Standard", "psk:Reverse"}));

    const auto copies = RootChild(pdc, "psk:JobCopiesAllDocuments");
    ASSERT_TRUE(copies);
    // A parameter has no options and is skipped by the feature loop further down, so its
    // properties are checked here one by one.
    EXPECT_EQ(copies.GetAttribute("psf2:psftype"), "ParameterDef");
    for (const char* property : {"psf:DataType", "psf:DefaultValue", "psf:Mandatory", "psf:MinValue", "psf:MaxValue",
                                 "psf:Multiple", "psf:UnitType"}) {
        EXPECT_FALSE(ChildText(copies, property).empty()) << property;
    }
    const int minCopies = std::stoi(ChildText(copies, "psf:MinValue"));
    const int maxCopies = std::stoi(ChildText(copies, "psf:MaxValue"));
    const int defaultCopies = std::stoi(ChildText(copies, "psf:DefaultValue"));
    EXPECT_LE(minCopies, defaultCopies);
    EXPECT_LE(defaultCopies, maxCopies);

    // Exactly one comment mentions scaling, and it comes right before the
    // scaling feature (the app removes both together).
    int scalingComments = 0;
    // The comment seen since the last element, or null. It belongs to the next element only.
    XmlNode lastComment;
    for (const auto& child : root.ChildNodes()) {
        if (child.NodeType() == XmlNodeType::Comment) {
            lastComment = child;
            // The search is case-sensitive and looks at comments directly under the root, wherever
            // they stand, so a second mention beside another feature also raises the count.
            if (child.NodeValue().find("scaling") != std::string::npos) {
                ++scalingComments;
            }
        } else if (child.NodeType() == XmlNodeType::Element) {
            if (child.NodeName() == "psk:PageScaling") {
                ASSERT_TRUE(lastComment);
                EXPECT_NE(lastComment.NodeValue().find("scaling"), std::string::npos);
            }
            // Forgetting the comment after each element is what makes "right before" strict: with
            // the order comment, PageOrientation, PageScaling, the comment is gone by the time
            // PageScaling is reached and the assertion fails.
            lastComment = {};
        }
    }
    EXPECT_EQ(scalingComments, 1);

    // The root's children come in one fixed order, and each (the identifier
    // and the PIN parameter aside, which shares the PIN feature's) follows a
    // comment naming where it came from.
    static const std::vector<std::string> kRootOrder = {
        "psf2:CapabilitiesChangeID", "psk:PageMediaSize", "ns0000:MediaSizeRangeSupported", "psk:PageBorderless",
        "psk:PageMediaType", "psk:JobInputBin", "psk:JobOutputBin", "psk:PageOutputColor",
        "psf2:PwgRasterDocumentTypesSupported", "psk:PageOutputQuality", "psk:PageResolution",
        "psk:PageOrientation", "psk:JobDuplexAllDocumentsContiguously", "psk:JobCopiesAllDocuments",
        "psk:DocumentCollate", "psk:JobNUpAllDocumentsContiguously", "ns0000:JobNUpPresentationDirection",
        "psk:PageScaling", "psk:JobPageOrder", "psk:JobStapleAllDocuments", "psk11:JobPasscode",
        "psk11:JobPasscodeString"};
    // Starting at -1 lets the item at index 0 pass the strict comparison below. Being strict, that
    // comparison also rejects an item that appears twice. Items may be absent; only the relative
    // order of those present counts.
    std::ptrdiff_t lastPosition = -1;
    bool afterComment = false;
    for (const auto& child : root.ChildNodes()) {
        if (child.NodeType() == XmlNodeType::Comment) {
            afterComment = true;
            continue;
        }
        // Text between a comment and its element is skipped without touching afterComment, so line
        // breaks and indentation do not separate the two.
        if (child.NodeType() != XmlNodeType::Element) {
            continue;
        }
        const auto name = child.NodeName();
        const auto found = std::find(kRootOrder.begin(), kRootOrder.end(), name);
        EXPECT_NE(found, kRootOrder.end()) << name << " is not a root item";
        // An unknown name gets the position one past the end of the list, 22. It passes the order
        // check itself, but known items after it are then reported as out of order, so the first
        // failure is the one to read.
        const auto position = found - kRootOrder.begin();
        EXPECT_GT(position, lastPosition) << name << " out of order";
        // Keeping the highest position stops a misplaced item from lowering the bar. With
        // positions 4, 9, 6, 7 both 6 and 7 fail, since each is compared with 9; taking the latest
        // position instead would let 7 pass.
        lastPosition = std::max(lastPosition, position);
        const bool commented = name != "psf2:CapabilitiesChangeID" && name != "psk11:JobPasscodeString";
        // The equality works both ways: an ordinary item without a comment fails, and so does a
        // comment directly before the identifier or the PIN parameter.
        EXPECT_EQ(afterComment, commented) << name;
        afterComment = false;
    }

    // Never emitted: constructs the app appends itself or derives itself.
    const std::string declarations = Declarations();
    // The leading // searches at every depth, so these names are ruled out inside features and
    // options too, not just under the root.
    for (const char* path : {"//psf2:InvalidCombinations", "//psf2:InvalidCombination", "//psk:PageScalingScale",
                             "//psk:PagePoster", "//psk:PageMirrorImage", "//psk:PageWatermark",
                             "//psk:CustomMediaSize", "//psk:PageMediaSizeMediaSizeWidth",
                             "//psk:PageMediaSizeMediaSizeHeight"}) {
        EXPECT_FALSE(pdc.SelectSingleNodeNS(path, declarations)) << path;
    }
    EXPECT_TRUE(root.GetAttribute("xmlns:qvpsk").empty());

    // Pages per sheet and its direction only as the printer offers them.
    if (RootChild(pdc, "ns0000:JobNUpPresentationDirection")) {
        // This holds in one direction only: the feature requires both attributes, but the
        // attributes do not require the feature.
        EXPECT_TRUE(Present(attributes, "number-up-supported"));
        EXPECT_TRUE(Present(attributes, "presentation-direction-number-up-supported"));
    }
    if (!Present(attributes, "number-up-supported")) {
        EXPECT_FALSE(RootChild(pdc, "psk:JobNUpAllDocumentsContiguously"));
    }

    // Every feature: at least one option, exactly one default; no two siblings
    // anywhere share a name (the raster types are a list, not options); leaves
    // hold their text only.
    for (const auto& child : Elements(root)) {
        if (child.GetAttribute("psf2:psftype") == "Feature") {
            // Takes every child element rather than only those typed Option, so that a child of
            // another type is caught by the type check in the loop.
            const auto options = Elements(child);
            EXPECT_FALSE(options.empty()) << child.NodeName();
            int defaults = 0;
            for (const auto& option : options) {
                EXPECT_EQ(option.GetAttribute("psf2:psftype"), "Option") << child.NodeName();
                defaults += option.GetAttribute("psf2:default") == "true" ? 1 : 0;
            }
            EXPECT_EQ(defaults, 1) << child.NodeName();
        }
    }
    // Walks every element of the document with an explicit stack. The visiting order does not
    // matter, because each node is judged only by its own children.
    std::vector<XmlNode> pending{root};
    while (!pending.empty()) {
        const auto node = pending.back();
        pending.pop_back();
        const auto children = Elements(node);
        // A fresh set for each parent: the same name may occur under different parents, as
        // MediaSizeWidth does in each paper size.
        std::set<std::string> names;
        for (const auto& child : children) {
            // These two names may repeat: psf:Option is used for options without a name of their
            // own, and the other is an entry of the raster type list. They are still pushed, so
            // their children are checked as well.
            if (child.NodeName() != "psf:Option" && child.NodeName() != "psf2:PwgRasterDocumentType") {
                EXPECT_TRUE(names.insert(child.NodeName()).second)
                    << child.NodeName() << " twice in " << node.NodeName();
            }
            pending.push_back(child);
        }
        // Only elements without child elements are tested, since the inner text of a parent can
        // include the layout between its children. Whitespace inside the value fails just like
        // whitespace around it.
        if (children.empty() && node != root) {
            EXPECT_EQ(node.InnerText().find_first_of(" \t\r\n"), std::string::npos)
                << node.NodeName() << " holds whitespace";
        }
    }
    // Unnamed options (pages per sheet) differ by their page count.
    if (const auto nup = RootChild(pdc, "psk:JobNUpAllDocumentsContiguously")) {
        std::set<std::string> counts;
        for (const auto& option : Elements(nup)) {
            // An option lacking the count contributes an empty string, so two such options collide
            // just as two equal counts do.
            EXPECT_TRUE(counts.insert(ChildText(option, "psk:PagesPerSheet")).second);
        }
    }

    // The borderless feature is there exactly when some paper size has a
    // borderless area, and that area is the whole sheet.
    bool anyBorderless = false;
    for (const auto& option : Elements(RootChild(pdc, "psk:PageMediaSize"))) {
        const auto area = ChildText(option, "psk12:BorderlessImageableSize");
        if (!area.empty()) {
            anyBorderless = true;
            // Offsets first, then the extent: a sheet of 210000 by 297000 must read
            // "0,0,210000,297000".
            EXPECT_EQ(area, "0,0," + ChildText(option, "psk:MediaSizeWidth") + "," +
                                ChildText(option, "psk:MediaSizeHeight"))
                << option.NodeName();
        }
    }
    // Compares presence with presence, so it fails for a feature without borderless sizes and for
    // borderless sizes without the feature.
    EXPECT_EQ(static_cast<bool>(RootChild(pdc, "psk:PageBorderless")), anyBorderless);

    // The PDR: "root" with one entry per named feature, option and parameter.
    const auto pdrRoot = result.pdr.DocumentElement();
    ASSERT_TRUE(pdrRoot);
    EXPECT_EQ(pdrRoot.NodeName(), "root");
    EXPECT_EQ(result.pdr.GetXml().rfind("<?xml", 0), 0u);
    std::set<std::string> keys;
    for (const auto& data : Elements(pdrRoot)) {
        EXPECT_EQ(data.NodeName(), "data");
        // insert reports false for a name already in the set, which exposes duplicates while the
        // keys are gathered for the lookups below.
        EXPECT_TRUE(keys.insert(data.GetAttribute("name")).second) << data.GetAttribute("name") << " twice";
        EXPECT_FALSE(ChildText(data, "value").empty()) << data.GetAttribute("name");
    }
    auto keyOf = [](const XmlNode& element) {
        std::string uri = element.NamespaceUri();
        return uri.substr(uri.find("://") + 3) + "/" + element.LocalName();
    };
    // Checks that nothing named lacks a text. An entry in the PDR that no element uses is not
    // reported.
    for (const auto& child : Elements(root)) {
        const auto type = child.GetAttribute("psf2:psftype");
        if (type == "Feature" || type == "ParameterDef") {
            EXPECT_TRUE(keys.count(keyOf(child))) << keyOf(child) << " has no text";
        }
        if (type == "Feature") {
            for (const auto& option : Elements(child)) {
                // Unnamed options share one element name, so no key could tell them apart and none
                // is expected.
                if (option.NodeName() != "psf:Option") {
                    EXPECT_TRUE(keys.count(keyOf(option))) << keyOf(option) << " has no text";
                }
            }
        }
    }
}

// Whole micrometres of a length in hundredths of a millimetre.
inline long long Micrometres(int hundredths) { return 10LL * hundredths; }

// The sizes a printer reports (media-size-supported and media-col-database
// fixed entries, and the self-describing sizes of its media keywords), in µm.
inline std::vector<std::pair<long long, long long>> ReportedSizes(const IppAttributeMap& attributes)
{
    // The three sources may report the same size more than once. Duplicates are kept, as the list
    // is only searched for a match.
    std::vector<std::pair<long long, long long>> sizes;
    // Adds the sizes of one collection attribute. With nested false each entry holds the
    // dimensions itself; with nested true they sit one level deeper, in its media-size member.
    auto addCollections = [&](const IppAttributeMap& map, const char* name, bool nested) {
        const auto* value = map.find(name);
        if (value == nullptr || value->Kind() != IppAttributeValueKind::Collection) {
            return;
        }
        for (const auto& entry : value->GetCollectionArray()) {
            const IppAttributeMap* size = &entry;
            if (nested) {
                const auto* member = entry.find("media-size");
                // The count is tested before front() is called below, and an entry without a
                // usable size is skipped while the others still count.
                if (member == nullptr || member->Kind() != IppAttributeValueKind::Collection || member->Count() == 0) {
                    continue;
                }
                size = &member->GetCollectionArray().front();
            }
            const auto* x = size->find("x-dimension");
            const auto* y = size->find("y-dimension");
            // Custom sizes give their dimensions as ranges instead of integers. They name no
            // single size, so they are left out.
            if (x && y && x->Kind() == IppAttributeValueKind::Integer && y->Kind() == IppAttributeValueKind::Integer) {
                sizes.emplace_back(Micrometres(x->GetIntegerArray().front()),
                                   Micrometres(y->GetIntegerArray().front()));
            }
        }
    };
    addCollections(attributes, "media-size-supported", false);
    addCollections(attributes, "media-col-database", true);
    if (const auto* media = attributes.find("media-supported");
        media != nullptr && media->Kind() == IppAttributeValueKind::Keyword) {
        // The greedy start runs up to the last underscore that still leaves a size behind it:
        // iso_a4_210x297mm yields 210, 297 and mm. Keywords without such an ending do not match
        // and add nothing.
        static const std::regex selfDescribing(R"(.*_([0-9.]+)x([0-9.]+)(mm|in)$)");
        for (const auto& keyword : media->GetStringArray()) {
            std::smatch match;
            if (std::regex_match(keyword, match, selfDescribing)) {
                // Micrometres in one millimetre or one inch. For na_letter_8.5x11in this gives 8.5
                // * 25400 = 215900 and 11 * 25400 = 279400.
                const double scale = match[3] == "mm" ? 1000.0 : 25400.0;
                sizes.emplace_back(std::llround(std::stod(match[1]) * scale),
                                   std::llround(std::stod(match[2]) * scale));
            }
        }
    }
    return sizes;
}

// Each paper size option has the width and height of a size the printer
// reports (to 10 µm: inch sizes are rounded to hundredths of a millimetre).
inline void CheckPaperSizes(const Platform::Printing::BasePdc& result, const IppAttributeMap& attributes)
{
    const auto sizes = ReportedSizes(attributes);
    const auto feature = RootChild(result.pdc, "psk:PageMediaSize");
    ASSERT_TRUE(feature);
    if (sizes.empty()) {
        // A printer without sizes gets A4 so that the feature is never empty.
        EXPECT_EQ(OptionNames(feature), std::vector<std::string>{"psk:ISOA4"});
        EXPECT_EQ(ChildText(DefaultOption(feature), "psk:MediaSizeWidth"), "210000");
        EXPECT_EQ(ChildText(DefaultOption(feature), "psk:MediaSizeHeight"), "297000");
        return;
    }
    // Goes from the options to the printer's sizes only; a reported size that has no option is not
    // a failure.
    for (const auto& option : Elements(feature)) {
        const long long width = std::stoll(ChildText(option, "psk:MediaSizeWidth"));
        const long long height = std::stoll(ChildText(option, "psk:MediaSizeHeight"));
        const bool reported = std::any_of(sizes.begin(), sizes.end(), [&](const auto& size) {
            // Width and height must both match the same reported size, unrotated. For example,
            // 3.625 inches is 92075 µm, but 92080 once rounded to hundredths of a millimetre, a
            // difference of 5 that the tolerance absorbs.
            return std::llabs(size.first - width) <= 10 && std::llabs(size.second - height) <= 10;
        });
        EXPECT_TRUE(reported) << option.NodeName() << " " << width << " x " << height << " is not a printer size";
    }
}

// Every paper size prints inside the same normal margin on each side, and
// either every size or none also offers a borderless area.
inline void CheckPaperAreas(const Platform::Printing::BasePdc& result, long long margin, bool borderless)
{
    const auto feature = RootChild(result.pdc, "psk:PageMediaSize");
    ASSERT_TRUE(feature);
    for (const auto& option : Elements(feature)) {
        SCOPED_TRACE(option.NodeName());
        const long long width = std::stoll(ChildText(option, "psk:MediaSizeWidth"));
        const long long height = std::stoll(ChildText(option, "psk:MediaSizeHeight"));
        // Left and top margin, then the printable extent, which loses the margin on both sides.
        // For 210000 by 297000 with a margin of 3000 the text is "3000,3000,204000,291000".
        EXPECT_EQ(ChildText(option, "psk12:PortraitImageableSize"),
                  std::to_string(margin) + "," + std::to_string(margin) + "," + std::to_string(width - 2 * margin) +
                      "," + std::to_string(height - 2 * margin));
        // When borderless is false the expected text is empty, which ChildText also returns for a
        // missing element.
        EXPECT_EQ(ChildText(option, "psk12:BorderlessImageableSize"),
                  borderless ? "0,0," + std::to_string(width) + "," + std::to_string(height) : "");
    }
    EXPECT_EQ(static_cast<bool>(RootChild(result.pdc, "psk:PageBorderless")), borderless);
}

// PascalCase of an IPP keyword ("two-sided-long-edge" -> "TwoSidedLongEdge").
inline std::string Pascal(const std::string& keyword)
{
    std::string name;
    // True at the start and after a separator, so the next character kept is upper-cased. Several
    // separators in a row act as one.
    bool start = true;
    for (char c : keyword) {
        if (c == '-' || c == '_' || c == '.') {
            start = true;
            continue;
        }
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values, which a plain char can hold. Digits pass unchanged, so "tray-1" becomes "Tray1".
        name.push_back(start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
        start = false;
    }
    return name;
}

// The table holds the exceptions and PascalCase covers the rest: with the media type table,
// "labels" gives "Label" while "photographic-glossy" gives "PhotographicGlossy".
inline std::string Mapped(const std::map<std::string, std::string>& table, const std::string& keyword)
{
    const auto found = table.find(keyword);
    return found != table.end() ? found->second : Pascal(keyword);
}

// The first value of a string attribute. A missing attribute, another kind and an empty list all
// give nullopt, so callers need one fallback for the three cases.
inline std::optional<std::string> FirstString(const IppAttributeMap& map, const std::string& name)
{
    const auto* value = map.find(name);
    if (value == nullptr || !Platform::Ipp::IppAttributeValue::IsStringKind(value->Kind()) || value->Count() == 0) {
        return std::nullopt;
    }
    return value->GetStringArray().front();
}

// Reads integers and enums alike, because the callers ask for both: number-up is an integer, while
// print quality and orientation are enums.
inline std::optional<int> FirstInteger(const IppAttributeMap& map, const std::string& name)
{
    const auto* value = map.find(name);
    if (value == nullptr || value->Count() == 0) {
        return std::nullopt;
    }
    if (value->Kind() == IppAttributeValueKind::Integer) {
        return value->GetIntegerArray().front();
    }
    if (value->Kind() == IppAttributeValueKind::Enum) {
        return value->GetEnumArray().front();
    }
    return std::nullopt;
}

// Looks only at the first collection of media-col-default. A member that is absent or is not a
// string gives nullopt, and the caller supplies its own default.
inline std::optional<std::string> MediaColDefault(const IppAttributeMap& attributes, const std::string& member)
{
    const auto* value = attributes.find("media-col-default");
    if (value == nullptr || value->Kind() != IppAttributeValueKind::Collection || value->Count() == 0) {
        return std::nullopt;
    }
    return FirstString(value->GetCollectionArray().front(), member);
}

// The option marked default is the one the printer's "-default" attribute
// names; when that value has no option, the first option.
inline void CheckDefaults(const Platform::Printing::BasePdc& result, const IppAttributeMap& attributes)
{
    // Checks one feature. A feature the document does not have is passed over, since its presence
    // is not the subject here, and nullopt means the first option is expected.
    auto expectDefault = [&](const std::string& feature, const std::optional<std::string>& expectedLocal) {
        SCOPED_TRACE(feature);
        const auto node = RootChild(result.pdc, feature);
        if (!node) {
            return;
        }
        const auto options = Elements(node);
        ASSERT_FALSE(options.empty());
        XmlNode expected = options.front();
        if (expectedLocal) {
            for (const auto& option : options) {
                // The local name is compared, so an option matches whichever namespace its prefix
                // stands for.
                if (option.LocalName() == *expectedLocal) {
                    expected = option;
                    break;
                }
            }
        }
        EXPECT_EQ(DefaultOption(node), expected) << "default " << DefaultOption(node).NodeName() << ", expected "
                                                 << expected.NodeName();
    };
    // Keywords whose option name is not simply their PascalCase form; without its entry
    // "stationery" would be looked up as "Stationery" instead of "Plain".
    static const std::map<std::string, std::string> mediaTypes = {
        {"stationery", "Plain"}, {"stationery-lightweight", "Thin"}, {"stationery-heavyweight", "Thick"},
        {"labels", "Label"}, {"envelope", "EnvelopePlain"}, {"auto", "AutoSelect"}};
    static const std::map<std::string, std::string> sources = {{"auto", "AutoSelect"}};
    static const std::map<std::string, std::string> handling = {
        {"separate-documents-collated-copies", "Collated"}, {"separate-documents-uncollated-copies", "Uncollated"}};
    static const std::map<std::string, std::string> directions = {
        {"toright-tobottom", "RightBottom"}, {"tobottom-toright", "BottomRight"}};
    static const std::map<int, std::string> qualities = {{3, "Draft"}, {4, "Normal"}, {5, "High"}};
    // The IPP enum does not follow the rotation: 5 is reverse landscape and 6 is reverse portrait.
    // A value outside the table, such as 7 for none, leads to the first option.
    static const std::map<int, std::string> orientations = {
        {3, "Portrait"}, {4, "Landscape"}, {5, "ReverseLandscape"}, {6, "ReversePortrait"}};
    // A missing value and one the table does not hold both end up at table.end(), and so at
    // nullopt.
    auto fromEnum = [](const std::map<int, std::string>& table, std::optional<int> value) {
        const auto found = value ? table.find(*value) : table.end();
        return found != table.end() ? std::optional<std::string>(found->second) : std::nullopt;
    };
    // Unlike the lookups that use value_or, this one has no assumed keyword: without the attribute
    // the first option is expected.
    auto keyword = [&](const std::string& name, const std::map<std::string, std::string>& table) {
        const auto value = FirstString(attributes, name);
        return value ? std::optional<std::string>(Mapped(table, *value)) : std::nullopt;
    };

    expectDefault("psk:PageMediaType",
                  Mapped(mediaTypes, MediaColDefault(attributes, "media-type").value_or("stationery")));
    expectDefault("psk:JobInputBin", Mapped(sources, MediaColDefault(attributes, "media-source").value_or("auto")));
    expectDefault("psk:JobOutputBin", keyword("output-bin-default", {}));
    expectDefault("psk:PageOutputColor", keyword("print-color-mode-default", {}));
    // A printer that reports no default quality is taken to mean 4, so Normal is expected if there
    // is such an option.
    expectDefault("psk:PageOutputQuality",
                  fromEnum(qualities, FirstInteger(attributes, "print-quality-default").value_or(4)));
    expectDefault("psk:PageOrientation",
                  fromEnum(orientations, FirstInteger(attributes, "orientation-requested-default").value_or(3)));
    // Without the attribute "one-sided" is assumed, which becomes OneSided.
    expectDefault("psk:JobDuplexAllDocumentsContiguously",
                  Pascal(FirstString(attributes, "sides-default").value_or("one-sided")));
    expectDefault("psk:DocumentCollate", keyword("multiple-document-handling-default", handling));
    expectDefault("psk:PageScaling", keyword("print-scaling-default", {{"none", "None"}}));
    expectDefault("ns0000:JobNUpPresentationDirection", keyword("presentation-direction-number-up-default", directions));
    if (const auto* resolution = attributes.find("printer-resolution-default");
        resolution != nullptr && resolution->Kind() == IppAttributeValueKind::Resolution && resolution->Count() > 0) {
        const auto& value = resolution->GetResolutionArray().front();
        // Option names are in dots per inch. A value of 118 per centimetre gives 118 * 2.54 =
        // 299.72, which rounds to 300 and so to DPI300x300.
        const double scale = value.Unit == Platform::Ipp::IppResolutionUnit::DotsPerCentimeter ? 2.54 : 1.0;
        expectDefault("psk:PageResolution", "DPI" + std::to_string(std::llround(value.Width * scale)) + "x" +
                                                std::to_string(std::llround(value.Height * scale)));
    }

    // Pages per sheet: the option holding the default count.
    if (const auto nup = RootChild(result.pdc, "psk:JobNUpAllDocumentsContiguously")) {
        // These options have no names to match, so expectDefault cannot be used. The counts are
        // compared as text, with 1 assumed when the attribute is missing.
        const auto count = std::to_string(FirstInteger(attributes, "number-up-default").value_or(1));
        const auto options = Elements(nup);
        // Falls back to the first option, as for the other features. This relies on the feature
        // having at least one, which CheckInvariants tests.
        XmlNode expected = options.front();
        for (const auto& option : options) {
            if (ChildText(option, "psk:PagesPerSheet") == count) {
                expected = option;
                break;
            }
        }
        EXPECT_EQ(DefaultOption(nup), expected) << "pages per sheet";
    }

    // Paper size: the option with the size of "media-default".
    if (const auto media = FirstString(attributes, "media-default")) {
        std::smatch match;
        static const std::regex selfDescribing(R"(.*_([0-9.]+)x([0-9.]+)(mm|in)$)");
        const auto feature = RootChild(result.pdc, "psk:PageMediaSize");
        // A custom_ name is skipped even when it ends in a size, and so is a keyword without
        // dimensions; in those cases nothing is expected of the default size.
        if (media->rfind("custom_", 0) != 0 && std::regex_match(*media, match, selfDescribing)) {
            const double scale = match[3] == "mm" ? 1000.0 : 25400.0;
            const long long width = std::llround(std::stod(match[1]) * scale);
            const long long height = std::llround(std::stod(match[2]) * scale);
            const auto chosen = DefaultOption(feature);
            ASSERT_TRUE(chosen);
            // The same 10 µm tolerance as in CheckPaperSizes, since the option may carry a size
            // rounded to hundredths of a millimetre.
            EXPECT_LE(std::llabs(std::stoll(ChildText(chosen, "psk:MediaSizeWidth")) - width), 10) << *media;
            EXPECT_LE(std::llabs(std::stoll(ChildText(chosen, "psk:MediaSizeHeight")) - height), 10) << *media;
        }
    }
}

}  // namespace Lumetra::Testing::BasePdcChecks
