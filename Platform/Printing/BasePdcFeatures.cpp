/*
 * Turns printer attributes into the ordered list of root items from which the capabilities
 * documents are written. Run calls one Add method per feature or parameter; each reads its
 * attributes through m_read, collects options in a FeatureDraft and appends to the shared item
 * list, or appends nothing when the printer offers no usable value and no fallback applies.
 * Defaults travel as option keys, so a default must be turned into a key with the same table and
 * generic flag as the options, or it would not match. A default that matches no option leaves the
 * first option marked.
 */
#include "Platform/Printing/BasePdcBuilder.h"

#include <algorithm>
#include <cmath>

namespace Platform::Printing::BasePdcDetail {

std::vector<RootItem> Generator::Run()
{
    // Has to come before the paper size steps, which look sizes up in the media database.
    ReadMediaDatabase();
    std::vector<RootItem> items;
    // Added with empty text on purpose: Generate computes the digest over the document in this
    // state, then fills the identifier in. It throws if the element is not there.
    items.push_back({{}, Property("psf2", "CapabilitiesChangeID", "xsd:string", {})});
    AddMediaSize(items);
    AddMediaSizeRange(items);
    AddBorderless(items);
    AddMediaType(items);
    AddInputBin(items);
    AddOutputBin(items);
    AddColor(items);
    AddRasterTypes(items);
    AddQuality(items);
    AddResolution(items);
    AddOrientation(items);
    AddDuplex(items);
    AddCopies(items);
    AddCollate(items);
    AddNUp(items);
    AddPresentationDirection(items);
    AddScaling(items);
    AddPageOrder(items);
    AddStaple(items);
    AddPasscode(items);
    return items;
}

// First copies the map out of the collection list, so the result does not depend on the attribute
// map staying alive. Empty when the attribute is absent or holds no collection.
std::optional<IppAttributeMap> Generator::FirstCollection(std::string_view name)
{
    return First(m_read.Collections(m_attributes, name));
}

Element Generator::Feature(FeatureDraft& draft, std::string_view prefix, std::string_view local,
                           const std::vector<std::string>& defaultKeys)
{
    return draft.Build(QName{std::string(prefix), std::string(local)}, FixedText(prefix, local), defaultKeys);
}

// Collects options in the printer's order, which also decides the fallback default. With generic
// set, a keyword without a table entry may still get a derived name, and one that yields none is
// noted. Without it the table is the complete list of what is offered, and other keywords are
// dropped silently.
FeatureDraft Generator::KeywordFeature(std::string_view attribute,
                                       std::span<const Tables::KeywordEntry> table, bool generic)
{
    FeatureDraft draft;
    for (const auto& keyword : Strings(attribute)) {
        if (auto option = KeywordOption(keyword, table, generic)) {
            // Add refuses a key that is already there, so when two keywords lead to the same
            // option name the first one is kept.
            draft.Add(std::move(*option));
        } else if (generic) {
            m_read.Note("\"" + std::string(attribute) + "\" value \"" + keyword +
                        "\" gives no option name; skipped");
        }
    }
    return draft;
}

// Values for which the table gives no option are left out without a note, so callers such as
// AddStaple can pick their few values from a longer list.
FeatureDraft Generator::EnumFeature(std::string_view attribute, std::span<const Tables::EnumEntry> table)
{
    FeatureDraft draft;
    for (auto value : Integers(attribute)) {
        if (auto option = EnumOption(value, table)) {
            draft.Add(std::move(*option));
        }
    }
    return draft;
}

// Reads one string member of the first media-col-default collection. The collection name is passed
// as the path, so that a note about an unexpected value can tell where the member came from.
std::optional<std::string> Generator::MediaColDefaultMember(std::string_view member)
{
    if (auto colDefault = FirstCollection("media-col-default")) {
        return First(m_read.Strings(*colDefault, member, "media-col-default"));
    }
    return std::nullopt;
}

void Generator::AddMediaType(std::vector<RootItem>& items)
{
    FeatureDraft draft = KeywordFeature("media-type-supported", Tables::MediaTypes(), true);
    if (draft.Empty()) {
        // A media type feature is emitted even when the printer lists no usable type. The
        // dereference relies on "stationery" giving an option, so that keyword must stay
        // resolvable through the table or the generic name.
        draft.Add(*KeywordOption("stationery", Tables::MediaTypes(), true));
    }
    const auto type = MediaColDefaultMember("media-type").value_or("stationery");
    items.push_back({"media-type-supported, media-col-default",
                     Feature(draft, "psk", "PageMediaType", {KeywordKey(type, Tables::MediaTypes(), true)})});
}

void Generator::AddInputBin(std::vector<RootItem>& items)
{
    FeatureDraft draft = KeywordFeature("media-source-supported", Tables::InputBins(), true);
    if (draft.Empty()) {
        return;
    }
    // When the printer names no default source, "auto" is tried. If it is not among the offered
    // bins, Build marks the first bin.
    const auto source = MediaColDefaultMember("media-source").value_or("auto");
    items.push_back({"media-source-supported, media-col-default",
                     Feature(draft, "psk", "JobInputBin", {KeywordKey(source, Tables::InputBins(), true)})});
}

void Generator::AddOutputBin(std::vector<RootItem>& items)
{
    // The empty table sends every bin keyword through the generic naming; the default below does
    // the same so that the keys agree.
    FeatureDraft draft = KeywordFeature("output-bin-supported", {}, true);
    if (draft.Empty()) {
        return;
    }
    // Stays empty when the printer reports no default, in which case Build marks the first bin in
    // the printer's order.
    std::vector<std::string> defaults;
    if (auto bin = FirstString("output-bin-default")) {
        defaults.push_back(KeywordKey(*bin, {}, true));
    }
    items.push_back(
        {"output-bin-supported, output-bin-default", Feature(draft, "psk", "JobOutputBin", defaults)});
}

void Generator::AddColor(std::vector<RootItem>& items)
{
    FeatureDraft draft;
    for (const auto& mode : Strings("print-color-mode-supported")) {
        auto option = KeywordOption(mode, Tables::ColorModes(), true);
        if (!option) {
            m_read.Note("\"print-color-mode-supported\" value \"" + mode +
                        "\" gives no option name; skipped");
            continue;
        }
        // The bit depths are looked up by the original keyword, not by the option name, so they
        // must be attached here while the mode is still at hand.
        const auto bits = Tables::BitsPerPixelOfColorMode(mode);
        option->Children.push_back(ScoredInteger(QName{"psk", "DeviceBitsPerPixel"}, bits.Device));
        option->Children.push_back(ScoredInteger(QName{"psk", "DriverBitsPerPixel"}, bits.Driver));
        draft.Add(std::move(*option));
    }
    if (draft.Empty()) {
        return;
    }
    std::vector<std::string> defaults;
    if (auto mode = FirstString("print-color-mode-default")) {
        defaults.push_back(KeywordKey(*mode, Tables::ColorModes(), true));
    }
    items.push_back({"print-color-mode-supported, print-color-mode-default",
                     Feature(draft, "psk", "PageOutputColor", defaults)});
}

void Generator::AddRasterTypes(std::vector<RootItem>& items)
{
    const auto formats = Strings("document-format-supported");
    // The raster types only mean something if the printer takes PWG raster, so without that format
    // the property is left out even when types are listed.
    if (std::find(formats.begin(), formats.end(), "image/pwg-raster") == formats.end()) {
        return;
    }
    Element property;
    property.Name = Psf2("PwgRasterDocumentTypesSupported");
    property.Attributes.push_back({Psf2("psftype"), "Property"});
    for (const auto& type : Strings("pwg-raster-document-type-supported")) {
        // An empty string has no first character, and the call to front below would be undefined.
        if (type.empty()) {
            continue;
        }
        std::string text = type;
        // Only the first letter changes: "srgb_8" is written as "Srgb_8", and "sgray_8" as
        // "Sgray_8".
        text.front() = AsciiUpper(text.front());
        Element entry = Property("psf2", "PwgRasterDocumentType", "xsd:string", text);
        // The prefix alone decides the colour link, tested on the unchanged keyword. "black_1" and
        // "sgray_8" count as grayscale; anything else, such as "srgb_8" or "adobe-rgb_16", counts
        // as colour.
        const bool gray = type.rfind("black_", 0) == 0 || type.rfind("sgray_", 0) == 0;
        entry.Attributes.push_back({Psf2("PageOutputColor"), gray ? "psk:Grayscale" : "psk:Color"});
        property.Children.push_back(std::move(entry));
    }
    if (property.Children.empty()) {
        return;
    }
    items.push_back({"pwg-raster-document-type-supported, document-format-supported", std::move(property)});
}

void Generator::AddQuality(std::vector<RootItem>& items)
{
    FeatureDraft draft = EnumFeature("print-quality-supported", Tables::Qualities());
    if (draft.Empty()) {
        return;
    }
    // 4 is assumed when the printer gives no default. If that quality is not offered, the first
    // option is marked instead.
    const auto quality = FirstInteger("print-quality-default").value_or(4);
    items.push_back({"print-quality-supported, print-quality-default",
                     Feature(draft, "psk", "PageOutputQuality", {EnumKey(quality, Tables::Qualities())})});
}

long long Generator::ToDpi(std::int32_t value, Ipp::IppResolutionUnit unit)
{
    if (unit == Ipp::IppResolutionUnit::DotsPerCentimeter) {
        // An inch is 2.54 cm, and rounding to the nearest integer absorbs the loss from whole dots
        // per centimetre: 118 gives 299.72 and so 300 dpi, where truncation would give 299.
        return std::llround(static_cast<double>(value) * 2.54);
    }
    return value;
}

std::string Generator::ResolutionLocal(long long x, long long y)
{
    return "DPI" + std::to_string(x) + "x" + std::to_string(y);
}

void Generator::AddResolution(std::vector<RootItem>& items)
{
    std::string_view source = "printer-resolution-supported";
    // Kept in a variable because the notes and the item comment name the attribute that was
    // actually used. The raster resolutions are read only when the general list yields nothing.
    auto resolutions = m_read.Resolutions(m_attributes, source);
    if (resolutions.empty()) {
        source = "pwg-raster-document-resolution-supported";
        resolutions = m_read.Resolutions(m_attributes, source);
    }
    FeatureDraft draft;
    for (const auto& resolution : resolutions) {
        const long long x = ToDpi(resolution.Width, resolution.Unit);
        const long long y = ToDpi(resolution.Height, resolution.Unit);
        // Checked after conversion, so a value that is zero or negative in either direction never
        // becomes an option name.
        if (x <= 0 || y <= 0) {
            m_read.Note("\"" + std::string(source) + "\" holds a resolution that is not positive; skipped");
            continue;
        }
        OptionDraft option;
        option.Name = QName{"ns0000", ResolutionLocal(x, y)};
        // Resolutions given in different units can end up with the same key: 300 dots per inch and
        // 118 per centimetre both become ns0000:DPI300x300, and only the first is kept.
        option.Key = option.Name.Text();
        option.Display = std::to_string(x) + " x " + std::to_string(y) + " dpi";
        option.Children.push_back(ScoredInteger(QName{"psk", "ResolutionX"}, x));
        option.Children.push_back(ScoredInteger(QName{"psk", "ResolutionY"}, y));
        draft.Add(std::move(option));
    }
    if (draft.Empty()) {
        return;
    }
    std::vector<std::string> defaults;
    if (auto resolution = First(m_read.Resolutions(m_attributes, "printer-resolution-default"))) {
        // Must be spelled exactly like the option key above, prefix included, and converted in the
        // same way, since Build compares plain strings.
        defaults.push_back("ns0000:" + ResolutionLocal(ToDpi(resolution->Width, resolution->Unit),
                                                       ToDpi(resolution->Height, resolution->Unit)));
    }
    items.push_back({std::string(source) + ", printer-resolution-default",
                     Feature(draft, "psk", "PageResolution", defaults)});
}

void Generator::AddOrientation(std::vector<RootItem>& items)
{
    FeatureDraft draft = EnumFeature("orientation-requested-supported", Tables::Orientations());
    if (draft.Empty()) {
        // As with the media type, this feature is always present. The value 3 must therefore stay
        // in the orientation table, because the result is dereferenced unchecked.
        draft.Add(*EnumOption(3, Tables::Orientations()));
    }
    const auto orientation = FirstInteger("orientation-requested-default").value_or(3);
    items.push_back(
        {"orientation-requested-supported, orientation-requested-default",
         Feature(draft, "psk", "PageOrientation", {EnumKey(orientation, Tables::Orientations())})});
}

void Generator::AddDuplex(std::vector<RootItem>& items)
{
    // Not generic: only the keywords in the table have a meaning for this feature, so an unknown
    // one must not turn into an option.
    FeatureDraft draft = KeywordFeature("sides-supported", Tables::Sides(), false);
    if (draft.Empty()) {
        return;
    }
    const auto sides = FirstString("sides-default").value_or("one-sided");
    items.push_back(
        {"sides-supported, sides-default", Feature(draft, "psk", "JobDuplexAllDocumentsContiguously",
                                                   {KeywordKey(sides, Tables::Sides(), false)})});
}

void Generator::AddCopies(std::vector<RootItem>& items)
{
    IppIntegerRange range{1, 1};
    if (auto supported = First(m_read.Ranges(m_attributes, "copies-supported"))) {
        // An inverted range such as 5-2 is rejected here, which also protects std::clamp below:
        // its behaviour is undefined when the lower bound exceeds the upper.
        if (supported->Start <= supported->End) {
            range = *supported;
        } else {
            m_read.Note("\"copies-supported\" range " + std::to_string(supported->Start) + "-" +
                        std::to_string(supported->End) + " is empty; 1-1 is offered");
        }
    }
    // Keeps the default inside the range that is advertised with it. With copies 1-99, a default
    // of 150 becomes 99 and a missing one becomes 1.
    const auto copies = std::clamp(FirstInteger("copies-default").value_or(1), range.Start, range.End);

    Element parameter;
    parameter.Name = QName{"psk", "JobCopiesAllDocuments"};
    parameter.Attributes.push_back({Psf2("psftype"), "ParameterDef"});
    parameter.Display = FixedText("psk", "JobCopiesAllDocuments");
    parameter.Children = {
        Property("psf", "DataType", "xsd:QName", "xsd:integer"),
        Property("psf", "DefaultValue", "xsd:integer", std::to_string(copies)),
        Property("psf", "Mandatory", "xsd:QName", "psk:Unconditional"),
        Property("psf", "MinValue", "xsd:integer", std::to_string(range.Start)),
        Property("psf", "MaxValue", "xsd:integer", std::to_string(range.End)),
        Property("psf", "Multiple", "xsd:integer", "1"),
        Property("psf", "UnitType", "xsd:string", "copies"),
    };
    items.push_back({"copies-supported, copies-default", std::move(parameter)});
}

void Generator::AddCollate(std::vector<RootItem>& items)
{
    FeatureDraft draft =
        KeywordFeature("multiple-document-handling-supported", Tables::DocumentHandlings(), false);
    if (draft.Empty()) {
        return;
    }
    std::vector<std::string> defaults;
    if (auto handling = FirstString("multiple-document-handling-default")) {
        defaults.push_back(KeywordKey(*handling, Tables::DocumentHandlings(), false));
    }
    items.push_back({"multiple-document-handling-supported, multiple-document-handling-default",
                     Feature(draft, "psk", "DocumentCollate", defaults)});
}

void Generator::AddNUp(std::vector<RootItem>& items)
{
    // Looks at the raw value first, because the attribute may hold either ranges or single
    // integers and the two are read differently.
    const auto* supported = AttributeReader::Present(m_attributes, "number-up-supported");
    if (supported == nullptr) {
        return;
    }
    std::vector<std::int32_t> counts;
    if (supported->Kind() == IppAttributeValueKind::RangeOfInteger) {
        for (const auto& range : supported->GetRangeOfIntegerArray()) {
            // A range is not expanded number by number. Only the choices from the table that lie
            // within it are offered, bounds included.
            for (auto choice : Tables::NumberUpChoices()) {
                if (choice >= range.Start && choice <= range.End) {
                    counts.push_back(choice);
                }
            }
        }
    } else {
        for (auto count : Integers("number-up-supported")) {
            if (count >= 1) {
                counts.push_back(count);
            } else {
                m_read.Note("\"number-up-supported\" value " + std::to_string(count) +
                            " is below 1; skipped");
            }
        }
    }
    FeatureDraft draft;
    for (auto count : counts) {
        OptionDraft option;
        // These options have no name of their own, so the count serves as the key. Overlapping
        // ranges or repeated integers give equal keys, and Add drops the repeats.
        option.Named = false;
        option.Key = std::to_string(count);
        option.Children.push_back(ScoredInteger(QName{"psk", "PagesPerSheet"}, count));
        draft.Add(std::move(option));
    }
    if (draft.Empty()) {
        return;
    }
    const auto count = FirstInteger("number-up-default").value_or(1);
    items.push_back({"number-up-supported, number-up-default",
                     Feature(draft, "psk", "JobNUpAllDocumentsContiguously", {std::to_string(count)})});
}

void Generator::AddPresentationDirection(std::vector<RootItem>& items)
{
    // A direction makes sense only along with pages per sheet, so it is tied to the attribute that
    // AddNUp starts from.
    if (!Present("number-up-supported")) {
        return;
    }
    FeatureDraft draft =
        KeywordFeature("presentation-direction-number-up-supported", Tables::PresentationDirections(), false);
    if (draft.Empty()) {
        return;
    }
    std::vector<std::string> defaults;
    if (auto direction = FirstString("presentation-direction-number-up-default")) {
        defaults.push_back(KeywordKey(*direction, Tables::PresentationDirections(), false));
    }
    items.push_back({"presentation-direction-number-up-supported, presentation-direction-number-up-default",
                     Feature(draft, "ns0000", "JobNUpPresentationDirection", defaults)});
}

void Generator::AddScaling(std::vector<RootItem>& items)
{
    FeatureDraft draft = KeywordFeature("print-scaling-supported", Tables::ScalingModes(), true);
    if (draft.Empty()) {
        // Keeps the feature in the document when the printer lists no usable mode; "none" must go
        // on giving an option, as the result is dereferenced unchecked.
        draft.Add(*KeywordOption("none", Tables::ScalingModes(), true));
    }
    std::vector<std::string> defaults;
    if (auto scaling = FirstString("print-scaling-default")) {
        defaults.push_back(KeywordKey(*scaling, Tables::ScalingModes(), true));
    }
    // The app finds and removes this feature through the one comment whose
    // text contains "scaling"; no other comment may contain that word.
    items.push_back({"print-scaling-supported", Feature(draft, "psk", "PageScaling", defaults)});
}

void Generator::AddPageOrder(std::vector<RootItem>& items)
{
    // No attribute is read here, so each printer gets the same two options.
    FeatureDraft draft = FixedOptions({"Standard", "Reverse"});
    items.push_back(
        {"page order, no IPP attribute", Feature(draft, "psk", "JobPageOrder", {"psk:Standard"})});
}

void Generator::AddStaple(std::vector<RootItem>& items)
{
    // Collected in a draft of its own so that the emptiness check sees real staple options only.
    // Once None is added, the draft could no longer be empty.
    FeatureDraft staples = EnumFeature("finishings-supported", Tables::Staples());
    if (staples.Empty()) {
        return;
    }
    FeatureDraft draft = FixedOptions({"None"});
    for (const auto& option : staples.Options()) {
        draft.Add(option);
    }
    std::vector<std::string> defaults;
    // finishings-default can hold several values, not all about stapling. The first that gives a
    // staple key is taken and the others are passed over.
    for (auto finishing : Integers("finishings-default")) {
        auto key = EnumKey(finishing, Tables::Staples());
        if (!key.empty()) {
            defaults.push_back(std::move(key));
            break;
        }
    }
    // Comes last as the fallback: it applies when no default is a staple value, or when that
    // staple option is not among the supported ones.
    defaults.push_back("psk:None");
    items.push_back({"finishings-supported, finishings-default",
                     Feature(draft, "psk", "JobStapleAllDocuments", defaults)});
}

void Generator::AddPasscode(std::vector<RootItem>& items)
{
    // A maximum length of 0 says that the printer takes no job password.
    if (!Present("job-password-supported") || FirstInteger("job-password-supported") == 0) {
        return;
    }
    FeatureDraft draft = FixedOptions({"Off", "On"});
    items.push_back({"job-password-supported, job-password-repertoire-supported",
                     Feature(draft, "psk11", "JobPasscode", {"psk:Off"})});

    // Reached with no value when the attribute is present but holds no integer, since an empty
    // optional does not equal 0 in the check above. The length is then 4.
    const auto maxLength = FirstInteger("job-password-supported").value_or(4);
    const auto repertoire = FirstString("job-password-repertoire-supported");
    // Without a stated repertoire the PIN is treated as digits only; any keyword other than the
    // digits one makes the unit "characters".
    const bool digits = !repertoire || *repertoire == "iana_us-ascii_digits";

    Element parameter;
    parameter.Name = QName{"psk11", "JobPasscodeString"};
    parameter.Attributes.push_back({Psf2("psftype"), "ParameterDef"});
    parameter.Display = FixedText("psk11", "JobPasscodeString");
    parameter.Children = {
        Property("psf", "DataType", "xsd:QName", "xsd:string"),
        Property("psf", "DefaultValue", "xsd:string", ""),
        Property("psf", "Mandatory", "xsd:QName", "psk:Conditional"),
        Property("psf", "MinLength", "xsd:integer", "0"),
        Property("psf", "MaxLength", "xsd:integer", std::to_string(maxLength)),
        Property("psf", "UnitType", "xsd:string", digits ? "numeric" : "characters"),
    };
    // No comment of its own: the one on the feature just before covers both items, so the two
    // should stay next to each other.
    items.push_back({{}, std::move(parameter)});
}

} // namespace Platform::Printing::BasePdcDetail
