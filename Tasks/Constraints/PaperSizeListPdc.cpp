// The paper-size part of the PDC: the media-size options (standard,
// user-defined and the custom size with its parameters), the borderless
// feature, the custom-size unit, the published size range, and the display
// names of the user-defined sizes in the PDR.

#include <cmath>
#include <deque>
#include <stdexcept>

#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/UnitUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Tasks {

namespace {

using Platform::Xml::XmlDocument;
using Platform::Xml::XmlNode;
using Shared::LogName;
using Shared::UserDefinedSizeYamlFile;
using Shared::YamlFileUtil;

constexpr const char* kUserDefinedSizeFile = "UserDefinedSizeYamlFile.yml";
constexpr LogName kLog = LogName::CHANGEPRINTERQUEUE;

const std::string& Psk()
{
    return PrintSchema::PRINT_TICKET_SCHEMA;
}
const std::string& Psf2()
{
    return PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2;
}
const std::string& Xsi()
{
    return PrintSchema::XMLSCHEMA_INSTANCE;
}

// Binds the prefixes psk and psf2 for the namespace-aware node queries below; a query that uses
// either prefix cannot be resolved without these bindings.
std::string Declarations()
{
    return "xmlns:psk='" + Psk() + "' xmlns:psf2='" + Psf2() + "'";
}

// An element with psf2:psftype (and xsi:type when given) and its text.
XmlNode Property(XmlDocument& document, const std::string& ns, const std::string& name,
                 const std::string& psftype, const std::string& xsiType, const std::string& text,
                 bool xsiTypeFirst = false)
{
    XmlNode element = document.CreateElementNS(ns, name);
    // The flag changes only the order in which the two attributes are set. XML gives attribute
    // order no meaning, so it affects the look of the written text and not its content.
    if (xsiTypeFirst) {
        element.SetAttributeNS(Xsi(), "xsi:type", xsiType);
        element.SetAttributeNS(Psf2(), "psf2:psftype", psftype);
    } else {
        element.SetAttributeNS(Psf2(), "psf2:psftype", psftype);
        element.SetAttributeNS(Xsi(), "xsi:type", xsiType);
    }
    element.AppendChild(document.CreateTextNode(text));
    return element;
}

// isDefault has three states: true and false are both written out as psf2:default, while an empty
// optional leaves the attribute off altogether. SetBorderlessOptionElements uses the third state.
XmlNode Option(XmlDocument& document, const std::string& ns, const std::string& name,
               const std::optional<bool>& isDefault)
{
    XmlNode option = document.CreateElementNS(ns, name);
    option.SetAttributeNS(Psf2(), "psf2:psftype", "Option");
    if (isDefault.has_value()) {
        option.SetAttributeNS(Psf2(), "psf2:default", *isDefault ? "true" : "false");
    }
    return option;
}

// Width and height scored properties and the portrait imageable area.
void AppendSize(XmlDocument& document, XmlNode option, std::int64_t width, std::int64_t height,
                const std::string& imageable)
{
    option.AppendChild(Property(document, Psk(), "psk:MediaSizeWidth", "ScoredProperty", "xsd:integer",
                                std::to_string(width), true));
    option.AppendChild(Property(document, Psk(), "psk:MediaSizeHeight", "ScoredProperty", "xsd:integer",
                                std::to_string(height), true));
    option.AppendChild(Property(document, PrintSchema::PRINT_TICKET_SCHEMA_V2, "psk12:PortraitImageableSize",
                                "Property", "psf2:ImageableAreaType", imageable, true));
}

// Takes 64-bit values so that callers can subtract margins from 32-bit sizes without overflow. The
// result has commas and no spaces: 3000, 3000, 204000, 291000 becomes "3000,3000,204000,291000".
std::string Join(std::initializer_list<std::int64_t> values)
{
    std::string text;
    for (const std::int64_t value : values) {
        text += (text.empty() ? "" : ",") + std::to_string(value);
    }
    return text;
}

// The result holds at least one element, because the rest after the last comma is added even when
// it is empty: "" gives one empty part and "a," gives "a" and "". SetOptionElements relies on this
// when it reads parts[0] unchecked.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    // Text of nothing but white space has to be caught here, since substr throws when its start
    // position is npos.
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

// A null map and a missing key both give the empty string, which the callers take as "no default
// set" and then fall back to the printer's or the built-in default.
std::string DefaultText(const PaperSizeList::SettingsMap* defaults, const std::string& key)
{
    if (defaults == nullptr) {
        return "";
    }
    const auto found = defaults->find(key);
    return found == defaults->end() ? "" : found->second;
}

// The update lock and each read and write of the user-defined sizes take their path from here, so
// they refer to the same file.
std::string UserDefinedSizePath()
{
    return YamlFileUtil::GetYamlPath(kUserDefinedSizeFile);
}

} // namespace

// Requires a list that is present and not empty, as it is dereferenced unchecked; the callers test
// this first. The first range flagged IsPdcItem wins, and without a flagged one the first range in
// the list is used.
const CustomPaperSizeCaps& PaperSizeList::PdcCustomPaperSizeCaps() const
{
    for (const CustomPaperSizeCaps& caps : *CustomPaperSizeCapsList) {
        if (caps.IsPdcItem) {
            return caps;
        }
    }
    return CustomPaperSizeCapsList->front();
}

// Rewrites the PDC in place, in three steps: media sizes with the parts that depend on them, then
// the borderless feature, then the range text. The lock is held to the end of the method, because
// SetOptionElements and the methods it calls load, change and save the user-defined size file more
// than once and depend on finding their own last state there.
void PaperSizeList::Update(XmlDocument& pdc, XmlDocument* resources, const std::string& printerName,
                           const SettingsMap* defaults)
{
    // The user-defined size file is read and written several times below; the
    // settings window must not write it in between, or its change is lost.
    const YamlFileUtil::UpdateLock lock(kLog, UserDefinedSizePath());

    // This check comes before anything is written, so a PDC without a usable media-size feature
    // ends the update with the user-defined size file and its counter unchanged.
    const XmlNode feature = DevCapsUtil::GetFeatureBaseNode(pdc, "//psk:PageMediaSize//*", Declarations());
    if (!feature) {
        throw std::runtime_error(
            "PaperSizeList.Update: the PDC has no psk:PageMediaSize with an option to replace");
    }
    SetOptionElements(feature, resources, printerName, defaults);

    const XmlNode borderlessNode = pdc.SelectSingleNodeNS("//psk:PageBorderless", Declarations());
    // Support in the printer and presence in the PDC are independent, which gives four cases: both
    // refills the existing feature, only the PDC removes it, only the printer creates it under the
    // feature parent, and neither leaves the PDC alone.
    const bool anyBorderless = IsSupportBorderless();
    if (anyBorderless && borderlessNode) {
        const XmlNode node = DevCapsUtil::GetFeatureBaseNode(pdc, "//psk:PageBorderless//*", Declarations());
        if (!node) {
            throw std::runtime_error(
                "PaperSizeList.Update: the PDC's psk:PageBorderless has no option to replace");
        }
        SetBorderlessOptionElements(node, true, defaults);
    } else if (borderlessNode) {
        XmlNode root = pdc.DocumentElement();
        for (XmlNode child = root.FirstChild(); child; child = child.NextSibling()) {
            if (child.NodeName() == "psk:PageBorderless") {
                root.RemoveChild(child);
                // The loop has to stop here: the removed child is no longer linked to its
                // siblings, so it cannot lead to the next one.
                break;
            }
        }
    } else if (anyBorderless) {
        SetBorderlessOptionElements(DevCapsUtil::GetFeatureParentNode(pdc), false, defaults);
    }
    SetSupportRangeNodeElements(pdc);
}

// Appends the options to psk:PageMediaSize in a fixed order: standard sizes, user-defined sizes,
// then the custom size. The parameter definitions and the unit feature go beside it under the
// root. A null resources pointer skips only the display names.
void PaperSizeList::SetOptionElements(XmlNode feature, XmlDocument* resources, const std::string& printerName,
                                      const SettingsMap* defaults)
{
    XmlDocument document = feature.OwnerDocument();
    XmlNode ms = document.SelectSingleNodeNS("//psk:PageMediaSize", Declarations());
    const std::string defaultText = DefaultText(defaults, "PageMediaSize");
    const std::vector<std::string> parts = Split(defaultText);
    // The setting may hold one or two comma-separated parts. With two, the second is the option
    // name; with one, that part serves as both. "ISOA4" therefore gives the name ISOA4, and so
    // does "X,ISOA4", where X is what the registered-size test sees.
    const std::string defaultName = parts.size() >= 2 ? parts[1] : parts[0];
    // Stays -1 when there is no setting, when its first part is a registered custom size, or when
    // no standard size has the name. Below, -1 means that the printer's own default applies.
    int defaultIndex = -1;
    if (!IsRegistedCustomPaperSize(parts[0]) && !defaultText.empty()) {
        for (std::size_t i = 0; i < _paperSizeItemList.size(); ++i) {
            if (_paperSizeItemList[i].second.PdcName == defaultName) {
                defaultIndex = static_cast<int>(i);
                break;
            }
        }
    }
    bool userDefault = false;
    // Built before the standard options although it is appended after them: whether a user-defined
    // size is the default must be known before the standard sizes are marked.
    auto userQueue = CreateCustomDefinedPaperSizeNodeCollection(ms, printerName, defaultName, userDefault);

    for (const auto& [ippName, item] : _paperSizeItemList) {
        // Without a PDC name there is nothing to call the option, so the size stays in the list
        // but is not published.
        if (item.PdcName.empty()) {
            continue;
        }
        // Without a matching standard size from the settings, the printer's media-default is
        // marked, unless a user-defined size has already taken the default. With a match, the name
        // alone decides and the printer's IsDefault is ignored.
        const bool isDefault =
            defaultIndex == -1 ? item.IsDefault && !userDefault : item.PdcName == defaultName;
        // The namespace depends on where the name comes from. IsOwnName is tested first and
        // therefore outranks IsVnd; the prefix and the namespace URI must be chosen together.
        XmlNode option =
            item.IsOwnName
                ? Option(document, PrintSchema::PRINT_TICKET_SCHEMA_IPP, "ns0000:" + item.PdcName, isDefault)
                : Option(document, item.IsVnd ? PrintSchema::QVPRINT_TICKET_SCHEMA : Psk(),
                         (item.IsVnd ? "qvpsk:" : "psk:") + item.PdcName, isDefault);
        // The area is given as left origin, top origin, width and height, not as four margins. A
        // sheet of 210000 by 297000 with margins of 3000 on all sides gives
        // "3000,3000,204000,291000".
        const Tasks::Margin& m = item.Margin;
        AppendSize(document, option, item.Width, item.Height,
                   Join({m.Left, m.Top, static_cast<std::int64_t>(item.Width) - m.Right - m.Left,
                         static_cast<std::int64_t>(item.Height) - m.Bottom - m.Top}));
        // Here the extent is the full sheet, with no margins taken off; only the origin comes from
        // s_borderlessValue.
        if (item.SupportBorderless) {
            option.AppendChild(Property(document, PrintSchema::PRINT_TICKET_SCHEMA_V2,
                                        "psk12:BorderlessImageableSize", "Property", "psf2:ImageableAreaType",
                                        Join({s_borderlessValue, s_borderlessValue, item.Width, item.Height}),
                                        true));
        }
        // Only feeding by the long edge is written as an override; a size fed by the short edge
        // gets no element.
        if (item.FeedDirection == FEEDDIRECTION::LongEdgeFirst) {
            option.AppendChild(Property(document, Psf2(), "psf2:feedDirectionOverride", "Property",
                                        "xsd:QName", "psk:LongEdgeFirst", true));
        }
        ms.AppendChild(option);
    }

    // A printer without custom sizes is finished here: it gets no custom option, parameters or
    // unit feature, and the counter in the user-defined size file does not move. The calls below
    // dereference the list and need this test.
    if (!CustomPaperSizeCapsList.has_value() || CustomPaperSizeCapsList->empty()) {
        return;
    }
    if (userQueue.has_value()) {
        SetCustomDefinedPaperSizeNode(ms, *userQueue);
    }
    SetCustomMediaSizeNode(ms);
    // Parameter definitions and the unit feature are siblings of psk:PageMediaSize, so they are
    // appended to its parent.
    XmlNode root = ms.ParentNode();
    SetCustomMediaSizeParameterNode(root);
    SetCustomMediaSizeUiUnit(root);
    // Must run before the counter is advanced below. It numbers the titles from the stored
    // counter, just as the options were numbered; after the change the titles would belong to
    // other option names.
    if (resources != nullptr) {
        SetPrintDeviceResources(*resources);
    }
    const std::string path = UserDefinedSizePath();
    if (auto record = YamlFileUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(kLog, path)) {
        // Moves the counter past the numbers used in this run, including those of sizes left out.
        // With a counter of 5 and three sizes, the options were 5, 6 and 7 and the next run starts
        // at 8. A sum above 100 starts again at 1, so 98 plus 3 gives 1 while 97 plus 3 stays 100.
        const auto count = static_cast<std::int64_t>(record->CustomDefinedPaperSizeCount) +
                           static_cast<std::int64_t>(record->Paper ? record->Paper->size() : 0);
        record->CustomDefinedPaperSizeCount = count > 100 ? 1 : static_cast<std::int32_t>(count);
        YamlFileUtil::SaveYamlContentFromPath(kLog, path, *record);
    }
}

// Builds the options without attaching them and hands them back in file order. On the way it
// refills the two lists of user-defined sizes, sets userDefault and saves the option names to the
// file. The result is empty when the printer has no custom sizes, the file gives no record or it
// holds no sizes; it is a queue without entries when all sizes were left out.
std::optional<std::deque<XmlNode>>
PaperSizeList::CreateCustomDefinedPaperSizeNodeCollection(XmlNode ms, const std::string& printerName,
                                                          const std::string& defaultName, bool& userDefault)
{
    userDefault = false;
    if (!CustomPaperSizeCapsList.has_value() || CustomPaperSizeCapsList->empty()) {
        return std::nullopt;
    }
    const Tasks::Margin margin = PdcCustomPaperSizeCaps().Margin;
    // Cleared before the file is read, so option names from an earlier update do not remain when
    // no record can be loaded.
    CustomPaperSizeList = std::vector<std::string>{};
    const std::string path = UserDefinedSizePath();
    auto record = YamlFileUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(kLog, path);
    if (!record) {
        return std::nullopt;
    }
    CustomDefinedUserSizeList = std::vector<RegistedCustomDefinedPaperSize>{};
    std::optional<std::deque<XmlNode>> queue;
    XmlDocument document = ms.OwnerDocument();
    if (record->Paper && !record->Paper->empty()) {
        queue.emplace();
        std::int64_t n = record->CustomDefinedPaperSizeCount;
        for (Shared::UserDefinedPaperYamlItem& paper : *record->Paper) {
            const std::string optionName = "CustomDefinedPaperSize" + std::to_string(n);
            const std::string name = "qvpsk:" + optionName;
            const std::string title = paper.Title.value_or("");
            const std::optional<std::int32_t> width = Shared::UnitUtil::MmToMicrometres(paper.WidthMm);
            const std::optional<std::int32_t> height = Shared::UnitUtil::MmToMicrometres(paper.HeightMm);
            if (!width.has_value() || !height.has_value()) {
                // An imported file may hold any number: such a size has no paper.
                Shared::DebugUtil::GetInstance().WriteTextLogs(
                    kLog, "PaperSizeList.CreateCustomDefinedPaperSizeNodeCollection",
                    "user-defined size '" + title + "' left out: its width or height is no usable length");
                // A size that is left out still uses up its number. SetPrintDeviceResources counts
                // the same way, and skipping the step here would shift all later titles by one.
                ++n;
                continue;
            }
            // User-defined sizes are matched by title, not by option name, since the number in the
            // name changes between updates. The has_value test keeps a size without a title from
            // matching an empty default name.
            const bool isDefault = paper.Title.has_value() && title == defaultName;
            userDefault = userDefault || isDefault;
            XmlNode option = Option(document, PrintSchema::QVPRINT_TICKET_SCHEMA, name, isDefault);
            // The printable area is calculated from the millimetres and cut to whole micrometres:
            // a width of 100 mm with side margins of 3000 each gives 100000 - 6000 = 94000.
            AppendSize(document, option, *width, *height,
                       Join({margin.Left, margin.Top,
                             static_cast<std::int64_t>(
                                 std::trunc(paper.WidthMm * 1000 - (margin.Right + margin.Left))),
                             static_cast<std::int64_t>(
                                 std::trunc(paper.HeightMm * 1000 - (margin.Bottom + margin.Top)))}));
            // paper is a reference into the record, so these two changes reach the file with the
            // save at the end of the method.
            paper.IsChange = 0;
            paper.OptionName = optionName;
            CustomPaperSizeList->push_back(optionName);
            // This list keeps the name with its qvpsk prefix and the lengths in millimetres, while
            // CustomPaperSizeList above holds the bare option name.
            CustomDefinedUserSizeList->emplace_back(name, paper.WidthMm, paper.HeightMm, title);
            queue->push_back(option);
            ++n;
        }
    }
    if (!record->UpdatePrint) {
        record->UpdatePrint.emplace();
    }
    // The loop has to come before the assignment that follows it, which would otherwise be
    // overwritten. Afterwards this printer has the mark 0 and all others have 1; a printer not yet
    // in the map is added.
    for (auto& [printer, mark] : *record->UpdatePrint) {
        mark = 1;
    }
    (*record->UpdatePrint)[printerName] = 0;
    // Saved even when there are no sizes, because the printer marks have changed.
    // SetPrintDeviceResources and the end of SetOptionElements load the file again and build on
    // this state.
    YamlFileUtil::SaveYamlContentFromPath(kLog, path, *record);
    return queue;
}

// Takes from the front to keep the order of the file, and leaves the caller's queue empty.
void PaperSizeList::SetCustomDefinedPaperSizeNode(XmlNode ms, std::deque<XmlNode>& queue)
{
    while (!queue.empty()) {
        ms.AppendChild(queue.front());
        queue.pop_front();
    }
}

void PaperSizeList::SetCustomMediaSizeNode(XmlNode ms) const
{
    XmlDocument document = ms.OwnerDocument();
    const Tasks::Margin& margin = PdcCustomPaperSizeCaps().Margin;
    // Passes false rather than an empty optional, so the custom size is explicitly marked as not
    // being the default.
    XmlNode option = Option(document, Psk(), "psk:CustomMediaSize", false);
    // The sheet size is not known until the user enters it, so the option carries the four margins
    // instead of a finished printable rectangle.
    const std::pair<const char*, std::int32_t> margins[] = {{"psk12:LeftImageableMargin", margin.Left},
                                                            {"psk12:RightImageableMargin", margin.Right},
                                                            {"psk12:TopImageableMargin", margin.Top},
                                                            {"psk12:BottomImageableMargin", margin.Bottom}};
    for (const auto& [name, value] : margins) {
        option.AppendChild(Property(document, PrintSchema::PRINT_TICKET_SCHEMA_V2, name, "Property",
                                    "xsd:integer", std::to_string(value)));
    }
    // Height and width are references rather than numbers. The names must match the definitions
    // that SetCustomMediaSizeParameterNode adds, or the references point to nothing.
    option.AppendChild(Property(document, Psk(), "psk:MediaSizeHeight", "ScoredProperty", "psf:ParameterRef",
                                "psk:PageMediaSizeMediaSizeHeight"));
    option.AppendChild(Property(document, Psk(), "psk:MediaSizeWidth", "ScoredProperty", "psf:ParameterRef",
                                "psk:PageMediaSizeMediaSizeWidth"));
    ms.AppendChild(option);
}

// Publishes the limits for the two values that the custom size refers to. A range flagged for the
// PDC is used alone; otherwise the limits span all ranges, so widths of 90000 to 216000 and 76000
// to 297000 give 76000 to 297000.
void PaperSizeList::SetCustomMediaSizeParameterNode(XmlNode root) const
{
    CustomSizeRange range;
    const auto pdcCaps = std::find_if(CustomPaperSizeCapsList->begin(), CustomPaperSizeCapsList->end(),
                                      [](const CustomPaperSizeCaps& caps) { return caps.IsPdcItem; });
    if (pdcCaps != CustomPaperSizeCapsList->end()) {
        range = pdcCaps->Size;
    } else {
        // Starts from a real range and not from the zero-initialised one, because std::min against
        // 0 would pull both lower limits down to 0.
        range = CustomPaperSizeCapsList->front().Size;
        for (const CustomPaperSizeCaps& caps : *CustomPaperSizeCapsList) {
            range.WidthMin = std::min(range.WidthMin, caps.Size.WidthMin);
            range.WidthMax = std::max(range.WidthMax, caps.Size.WidthMax);
            range.HeightMin = std::min(range.HeightMin, caps.Size.HeightMin);
            range.HeightMax = std::max(range.HeightMax, caps.Size.HeightMax);
        }
    }
    XmlDocument document = root.OwnerDocument();
    const std::string& psf = PrintSchema::PRINT_TICKET_FLAMEWORK;
    // The maximum comes before the minimum. Both are plain integers, so the compiler does not
    // notice when a call swaps them.
    const auto parameter = [&](const char* name, std::int32_t max, std::int32_t min) {
        XmlNode definition = document.CreateElementNS(Psk(), name);
        definition.SetAttributeNS(Psf2(), "psf2:psftype", "ParameterDef");
        // The limits are already in micrometres and need no conversion for the unit "microns". The
        // minimum doubles as the default value, which keeps the default inside the range.
        const std::pair<const char*, std::pair<const char*, std::string>> rows[] = {
            {"psf:MaxValue", {"xsd:integer", std::to_string(max)}},
            {"psf:MinValue", {"xsd:integer", std::to_string(min)}},
            {"psf:DataType", {"xsd:QName", "xsd:integer"}},
            {"psf:UnitType", {"xsd:string", "microns"}},
            {"psf:Multiple", {"xsd:integer", "1"}},
            {"psf:DefaultValue", {"xsd:integer", std::to_string(min)}},
            {"psf:Mandatory", {"xsd:QName", "psk:Unconditional"}}};
        for (const auto& [child, typed] : rows) {
            definition.AppendChild(Property(document, psf, child, "Property", typed.first, typed.second));
        }
        root.AppendChild(definition);
    };
    parameter("psk:PageMediaSizeMediaSizeHeight", range.HeightMax, range.HeightMin);
    parameter("psk:PageMediaSizeMediaSizeWidth", range.WidthMax, range.WidthMin);
}

void PaperSizeList::SetCustomMediaSizeUiUnit(XmlNode root) const
{
    XmlDocument document = root.OwnerDocument();
    const std::string& qvpsk = PrintSchema::QVPRINT_TICKET_SCHEMA;
    XmlNode unit = document.CreateElementNS(qvpsk, "qvpsk:PageCustomUnitType");
    unit.SetAttributeNS(Psf2(), "psf2:psftype", "Feature");
    // One flag drives both options, so exactly one of the two units is marked as default.
    const bool mm = IsMmModel();
    unit.AppendChild(Option(document, qvpsk, "qvpsk:UnitMm", mm));
    unit.AppendChild(Option(document, qvpsk, "qvpsk:UnitInch", !mm));
    root.AppendChild(unit);
}

// Gives each published user-defined size its title as display text. The file is loaded again here
// and still has the counter from which the options were numbered, so counting up from it in the
// same order leads to the same names.
void PaperSizeList::SetPrintDeviceResources(XmlDocument& resources) const
{
    const auto record =
        YamlFileUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(kLog, UserDefinedSizePath());
    if (!record || !record->Paper || record->Paper->empty()) {
        return;
    }
    std::int64_t n = record->CustomDefinedPaperSizeCount;
    for (const Shared::UserDefinedPaperYamlItem& paper : *record->Paper) {
        // A size left out of the paper sizes has no option to title.
        if (Shared::UnitUtil::MmToMicrometres(paper.WidthMm).has_value() &&
            Shared::UnitUtil::MmToMicrometres(paper.HeightMm).has_value()) {
            AddStringResource(resources, "qvpsk:CustomDefinedPaperSize" + std::to_string(n),
                              paper.Title.value_or(""));
        }
        ++n;
    }
}

// Sets one string under the root element, replacing an entry with the same key. Empty text returns
// at once: nothing is added, and an entry that already exists stays as it is.
void PaperSizeList::AddStringResource(XmlDocument& resources, const std::string& name,
                                      const std::string& text)
{
    if (text.empty()) {
        return;
    }
    XmlNode root = resources.SelectSingleNode("//root");
    if (!root) {
        throw std::runtime_error(
            "PaperSizeList.AddStringResource: the PDR has no element root for the string of " + name);
    }
    const std::string& uri = PrintSchema::QVPRINT_TICKET_SCHEMA;
    const auto scheme = uri.find("://");
    const std::string key = (scheme == std::string::npos ? uri : uri.substr(scheme + 3)) + "/" +
                            name.substr(name.find(':') == std::string::npos ? 0 : name.find(':') + 1);
    // Compared by the attribute rather than through an XPath literal, which a
    // quote in the configured namespace would break.
    for (XmlNode data = root.FirstChild(); data; data = data.NextSibling()) {
        if (data.NodeName() == "data" && data.GetAttribute("name") == key) {
            data.ParentNode().RemoveChild(data);
            // At most one entry is removed, and the walk ends because the removed node no longer
            // leads to its siblings.
            break;
        }
    }
    XmlNode data = resources.CreateElement("data");
    data.SetAttribute("name", key);
    XmlNode value = resources.CreateElement("value");
    // Adding the title as a text node keeps characters such as < or & in it as content instead of
    // markup.
    value.AppendChild(resources.CreateTextNode(Trim(text)));
    data.AppendChild(value);
    root.AppendChild(data);
}

// The role of node depends on exists. When true, node serves only to reach the document and the
// options go into the feature already there; when false, node is the parent to which a new feature
// is added once it is filled.
void PaperSizeList::SetBorderlessOptionElements(XmlNode node, bool exists, const SettingsMap* defaults) const
{
    XmlDocument document = node.OwnerDocument();
    XmlNode feature = exists ? document.SelectSingleNodeNS("//psk:PageBorderless", Declarations())
                             : document.CreateElementNS(Psk(), "psk:PageBorderless");
    const std::string defaultText = DefaultText(defaults, "PageBorderless");
    for (const std::string& name : s_borderlessOptionNames) {
        // With a setting, each option is marked true or false by comparing names. Without one,
        // only "None" is marked true and the others carry no default attribute.
        std::optional<bool> isDefault;
        if (!defaultText.empty()) {
            isDefault = name == defaultText;
        } else if (name == "None") {
            isDefault = true;
        }
        feature.AppendChild(Option(document, Psk(), "psk:" + name, isDefault));
    }
    if (!exists) {
        node.AppendChild(feature);
    }
}

// Changes the text of an existing range element and does not create one. The minimum pair comes
// before the maximum pair, each as width x height: widths 76000 to 216000 and heights 127000 to
// 356000 give "76000x127000-216000x356000".
void PaperSizeList::SetSupportRangeNodeElements(XmlDocument& pdc) const
{
    XmlNode range = pdc.SelectSingleNodeNS("//ns0000:MediaSizeRangeSupported",
                                           "xmlns:ns0000='" + PrintSchema::PRINT_TICKET_SCHEMA_IPP + "'");
    if (!range) {
        return;
    }
    if (!_paperSizeItemSupportRange.has_value()) {
        // Without a supported range the element is kept but set to zeros, so the limits that were
        // in the PDC before do not remain.
        range.SetInnerText("0x0-0x0");
        return;
    }
    const CustomSizeRange& r = *_paperSizeItemSupportRange;
    range.SetInnerText(std::to_string(r.WidthMin) + "x" + std::to_string(r.HeightMin) + "-" +
                       std::to_string(r.WidthMax) + "x" + std::to_string(r.HeightMax));
}

} // namespace Tasks
