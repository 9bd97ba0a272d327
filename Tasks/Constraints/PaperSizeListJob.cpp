// What a job and the user-defined sizes ask of the paper-size list: the
// envelope test of a ticket, the margins of the ticket's paper, the media size
// sent with the job, and the lookups of user-defined sizes.

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Text/NumberFormat.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/UnitUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Tasks {

namespace {

using Shared::LogName;

const std::string kUserDefinedSizeFile = "UserDefinedSizeYamlFile.yml";
// Unlike the user-defined sizes file, this is only the tail of a file name:
// GetFitToPaperUserDefinedSize puts the printer's file-name-safe name in front, so the settings
// are kept per printer while the sizes are shared by all printers.
const std::string kOnlyUISettingFile = "OnlyUISettingYamlFile.yml";
// Used in three ways below: as text found anywhere in an option name, as a strict prefix before a
// number, and as the start of the names stored in the sizes file. A change here must fit all of
// them.
const std::string kCustomDefinedPaperSize = "CustomDefinedPaperSize";
const std::string kCustomMediaSize = "CustomMediaSize";
// The two parameters carry the lengths of the custom media size in micrometres.
// SetMediaSizeParameters writes them and GetCustomJobAttribute reads them back, so both sides must
// use the same names and schema.
const std::string kMediaSizeWidthParameter = "PageMediaSizeMediaSizeWidth";
const std::string kMediaSizeHeightParameter = "PageMediaSizeMediaSizeHeight";
// A4 portrait, micrometres: the fit-to-paper target when no user-defined
// size is chosen.
constexpr std::int32_t kA4Width = 210000;
constexpr std::int32_t kA4Height = 297000;

// Callers have to test two levels before using a size: the returned record may be absent, and so
// may the Paper list inside it.
std::optional<Shared::UserDefinedSizeYamlFile> ReadUserDefinedSizes(LogName logName)
{
    return Shared::YamlFileUtil::GetYamlContentFromPath<Shared::UserDefinedSizeYamlFile>(
        logName, Shared::YamlFileUtil::GetYamlPath(kUserDefinedSizeFile));
}

// The child whose first attribute has the value (the print schema's
// name="prefix:keyword"); a null node when there is none.
Platform::Xml::XmlNode GetChildNodeFromAttributeNodeValue(const Platform::Xml::XmlNode& node,
                                                          std::string_view value)
{
    for (const Platform::Xml::XmlNode& child : node.ChildNodes()) {
        // Only direct children are searched, and only their first attribute counts. The empty test
        // comes first because text and comment nodes have no attributes, and front() on an empty
        // list is undefined.
        const Platform::Xml::XmlNodeList attributes = child.Attributes();
        if (!attributes.empty() && attributes.front().NodeValue() == value) {
            return child;
        }
    }
    return {};
}

// Reads one length of the imageable size from the text inside the named child. A missing child and
// a text that does not parse both throw, so GetMarginValues does not compute a margin from a
// made-up zero.
std::int32_t ChildInteger(const Platform::Xml::XmlNode& node, std::string_view name)
{
    const Platform::Xml::XmlNode child = GetChildNodeFromAttributeNodeValue(node, name);
    if (!child) {
        throw std::runtime_error("PaperSizeList.GetMarginValues: the imageable size has no " +
                                 std::string(name));
    }
    const std::string text = child.InnerText();
    const std::optional<std::int32_t> value = Platform::Text::ParseInt32(text);
    if (!value.has_value()) {
        throw std::runtime_error("PaperSizeList.GetMarginValues: " + std::string(name) + " '" + text +
                                 "' is not an integer");
    }
    return *value;
}

// The caller chooses the namespace of the property: a fit-to-paper option holds its size under the
// qvpsk schema, a page media size option under psk. A missing property throws instead of passing
// for a length of 0.
std::int32_t ScoredInteger(const Shared::IPrintTicketOption& option, const std::string& name,
                           const std::string& xmlNamespace)
{
    const auto value = option.GetScoredPropertyValue(name, xmlNamespace);
    if (value == nullptr) {
        throw std::runtime_error("PaperSizeList.GetCustomJobAttribute: the option " + option.Name() +
                                 " has no " + name);
    }
    return value->GetValueAsInteger();
}

std::int32_t ParameterInteger(Shared::IWorkflowPrintTicket& ticket, const std::string& name)
{
    const auto initializer = ticket.GetParameterInitializer(name, PrintSchema::PRINT_TICKET_SCHEMA);
    // A missing initializer and an initializer without a value both end as a null value here, so
    // the one test below covers both.
    const auto value = initializer == nullptr ? nullptr : initializer->Value();
    if (value == nullptr) {
        throw std::runtime_error("PaperSizeList.GetCustomJobAttribute: the ticket has no value of " + name);
    }
    return value->GetValueAsInteger();
}

void SetMediaSizeParameters(Shared::IWorkflowPrintTicket& ticket, std::int32_t width, std::int32_t height)
{
    ticket.SetParameterInitializerAsInteger(kMediaSizeWidthParameter, PrintSchema::PRINT_TICKET_SCHEMA,
                                            width);
    ticket.SetParameterInitializerAsInteger(kMediaSizeHeightParameter, PrintSchema::PRINT_TICKET_SCHEMA,
                                            height);
}

// Fit-to-paper to a user-defined size: the custom media size of the size the
// printer's UI settings choose, A4 when none is chosen.
void SelectFitToUserDefinedSize(LogName logName, Shared::IWorkflowPrintTicket& ticket,
                                Shared::IPrintTicketFeature& mediaSize, const std::string& printerName)
{
    // The custom option has to be the selected one, because GetCustomJobAttribute reads the width
    // and height parameters only when it finds that name selected. A ticket with nothing selected
    // gets it as well; one that already has it keeps its selection.
    const auto selected = mediaSize.GetSelectedOption();
    if (selected == nullptr || selected->Name() != kCustomMediaSize) {
        mediaSize.SetSelectedOption(mediaSize.GetOption(kCustomMediaSize, PrintSchema::PRINT_TICKET_SCHEMA));
    }
    // The sizes file is passed as a function so that it is read only once the settings have chosen
    // an index. The A4 fallback comes back as an ordinary pair and is written into the parameters
    // like any other size.
    const auto [width, height] = PaperSizeList::GetFitToPaperUserDefinedSize(
        printerName, [logName] { return ReadUserDefinedSizes(logName); });
    SetMediaSizeParameters(ticket, width, height);
}

} // namespace

// Finds the size in two steps, the index from the printer's settings and then the entry at that
// index, and leaves with A4 at the first step that fails. With two entries, the second being 100 x
// 150 mm, index 1 gives {100000, 150000} and index 2 gives A4.
std::pair<std::int32_t, std::int32_t> PaperSizeList::GetFitToPaperUserDefinedSize(
    const std::string& printerName,
    const std::function<std::optional<Shared::UserDefinedSizeYamlFile>()>& userSizes)
{
    constexpr std::string_view kFunction = "PaperSizeList.GetFitToPaperUserDefinedSize";
    const std::pair<std::int32_t, std::int32_t> a4{kA4Width, kA4Height};
    std::string path;
    // Only the building of the path is guarded, and only against std::invalid_argument; other
    // exceptions go on to the caller.
    try {
        path = Shared::YamlFileUtil::GetYamlPath(Platform::Storage::FileNameSafe(printerName) +
                                                 kOnlyUISettingFile);
    } catch (const std::invalid_argument&) {
        return a4; // a name that leaves no file of its own
    }
    const auto ui =
        Shared::YamlFileUtil::GetYamlContentFromPath<Shared::OnlyUISettingYamlFile>(LogName::PRINTING, path);
    // An index of -1 stands for no choice. Returning here also keeps userSizes from being called.
    if (!ui.has_value() || ui->FitToPaperSizeSelectedIndex == -1) {
        return a4;
    }
    const std::int32_t index = ui->FitToPaperSizeSelectedIndex;
    const auto sizes = userSizes();
    // A negative index other than -1 chooses no size either.
    if (!sizes.has_value() || !sizes->Paper.has_value() || index < 0 ||
        static_cast<std::size_t>(index) >= sizes->Paper->size()) {
        return a4;
    }
    // The reference points into sizes, which has to stay alive until both lengths are converted.
    const Shared::UserDefinedPaperYamlItem& paper = (*sizes->Paper)[static_cast<std::size_t>(index)];
    const auto width = Shared::UnitUtil::MmToMicrometres(paper.WidthMm);
    const auto height = Shared::UnitUtil::MmToMicrometres(paper.HeightMm);
    // One unusable length discards the other too, so the result is either wholly the user's size
    // or wholly A4, not a mix of both.
    if (!width.has_value() || !height.has_value()) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(LogName::PRINTING, kFunction,
                                                       "user-defined size " + std::to_string(index) +
                                                           " has an unusable width or height; A4 used");
        return a4;
    }
    return {*width, *height};
}

// Reduces the ticket's option name to its bare form and looks for exactly that text in the
// envelope list. A missing ticket, feature or selection leaves the name empty, and it then takes
// the same path.
bool PaperSizeList::IsEnvelopePaperSize(
    const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket)
{
    std::string name;
    if (ticket != nullptr) {
        const auto feature = ticket->PageMediaSizeFeature();
        const auto selected = feature == nullptr ? nullptr : feature->GetSelectedOption();
        if (selected != nullptr) {
            name = selected->Name();
        }
    }
    const std::string bare = DeviceCapabilities::GetCanonicalName(DeviceCapabilities::GetPdcOptionName(name));
    // Each call of EnvelopeMediaSizeList builds a new vector, so it is held in a local: begin()
    // and end() must come from the same one.
    const std::vector<std::string> envelopes = EnvelopeMediaSizeList();
    return std::find(envelopes.begin(), envelopes.end(), bare) != envelopes.end();
}

// The borderless option is decided first, since it can settle the answer without asking the ticket
// for its capabilities. Only the option at index 0, or a ticket with no borderless selection, goes
// on to the imageable area.
Margin PaperSizeList::GetMarginValues(Shared::IWorkflowPrintTicket& ticket)
{
    const auto borderless = ticket.GetFeature("PageBorderless", PrintSchema::PRINT_TICKET_SCHEMA);
    const auto selected = borderless == nullptr ? nullptr : borderless->GetSelectedOption();
    if (selected != nullptr) {
        const std::string name = selected->Name();
        if (name == s_borderlessOptionNames[1]) {
            return Margin{0, 0, 0, 0};
        }
        // The four -1 values are a marker and not a measurement, so a caller has to test for them
        // before calculating with the margins.
        if (name != s_borderlessOptionNames[0]) {
            return Margin{-1, -1, -1, -1};
        }
    }

    const auto capabilities = ticket.GetCapabilities();
    if (capabilities == nullptr) {
        throw std::runtime_error("PaperSizeList.GetMarginValues: the ticket has no capabilities");
    }
    const Platform::Xml::XmlDocument document = capabilities->XmlNode();
    Platform::Xml::XmlNode imageable;
    // Element name and attribute value are compared as plain text including their prefixes, and
    // the first match wins. The loop is written out because GetChildNodeFromAttributeNodeValue
    // does not check the element name.
    for (const Platform::Xml::XmlNode& child : document.DocumentElement().ChildNodes()) {
        const Platform::Xml::XmlNodeList attributes = child.Attributes();
        if (child.NodeName() == "psf:Property" && !attributes.empty() &&
            attributes.front().NodeValue() == "psk:PageImageableSize") {
            imageable = child;
            break;
        }
    }
    if (!imageable) {
        throw std::runtime_error("PaperSizeList.GetMarginValues: the ticket's capabilities have no "
                                 "psk:PageImageableSize property");
    }
    // Width and height are those of the whole sheet. They are needed for the far edges, which the
    // area describes only indirectly through its origin and extent.
    const std::int32_t width = ChildInteger(imageable, "psk:ImageableSizeWidth");
    const std::int32_t height = ChildInteger(imageable, "psk:ImageableSizeHeight");
    const Platform::Xml::XmlNode area = GetChildNodeFromAttributeNodeValue(imageable, "psk:ImageableArea");
    if (!area) {
        throw std::runtime_error(
            "PaperSizeList.GetMarginValues: the imageable size has no psk:ImageableArea");
    }
    // The margins are returned as top, bottom, left, right. For a sheet 210000 wide with origin
    // 4230 and extent 201540, left is 4230 / 10 = 423 and right is (210000 - 201540 - 4230) / 10 =
    // 423.
    const std::int32_t originWidth = ChildInteger(area, "psk:OriginWidth");
    const std::int32_t originHeight = ChildInteger(area, "psk:OriginHeight");
    const std::int32_t extentWidth = ChildInteger(area, "psk:ExtentWidth");
    const std::int32_t extentHeight = ChildInteger(area, "psk:ExtentHeight");
    // Micrometres to hundredths of a millimetre, cut toward zero.
    return Margin{originHeight / 10, (height - originHeight - extentHeight) / 10, originWidth / 10,
                  (width - extentWidth - originWidth) / 10};
}

// Works in two stages: fit-to-paper first changes the ticket's media size, then the size is read
// back from the ticket. The caller's ticket therefore keeps the changed selection or parameters
// after the call.
PaperSizeList::JobAttributeList PaperSizeList::GetCustomJobAttribute(Shared::LogName logName,
                                                                     Shared::IWorkflowPrintTicket& ticket,
                                                                     const std::string& printerName)
{
    const std::string& psk = PrintSchema::PRINT_TICKET_SCHEMA;
    const std::string& qvpsk = PrintSchema::QVPRINT_TICKET_SCHEMA;
    const auto mediaSize = ticket.GetFeature("PageMediaSize", psk);
    const auto scaling = ticket.GetFeature("PageScaling", psk);
    const auto scalingOption = scaling == nullptr ? nullptr : scaling->GetSelectedOption();

    if (mediaSize != nullptr && scalingOption != nullptr && scalingOption->Name() == "FitToPaper") {
        const auto fitFeature = ticket.GetFeature("PageFitMediaSize", qvpsk);
        const auto fit = fitFeature == nullptr ? nullptr : fitFeature->GetSelectedOption();
        // Without a fit target the paper stays as the ticket has it.
        if (fit != nullptr) {
            std::shared_ptr<Shared::IPrintTicketOption> found;
            for (const auto& option : *mediaSize->Options()) {
                // Name and namespace must both agree, as the same name under another schema is a
                // different option.
                if (option->Name() == fit->Name() && option->XmlNamespace() == fit->XmlNamespace()) {
                    found = option;
                    break;
                }
            }
            // This test has to come before the one for found: the custom option may itself be
            // among the media size options, and merely selecting it would leave its width and
            // height parameters unset.
            if (fit->Name() == kCustomMediaSize) {
                SelectFitToUserDefinedSize(logName, ticket, *mediaSize, printerName);
            } else if (found != nullptr) {
                // Selects the media size feature's own option, not fit, which belongs to the
                // PageFitMediaSize feature.
                mediaSize->SetSelectedOption(found);
            } else {
                SetMediaSizeParameters(ticket, ScoredInteger(*fit, "MediaSizeWidth", qvpsk),
                                       ScoredInteger(*fit, "MediaSizeHeight", qvpsk));
            }
        }
    }

    std::int32_t width = 0;
    std::int32_t height = 0;
    // The selection is fetched only now, so that it reflects what fit-to-paper chose above.
    // Without a feature or selection both lengths stay 0 and are returned as such.
    const auto selected = mediaSize == nullptr ? nullptr : mediaSize->GetSelectedOption();
    if (selected != nullptr) {
        const std::string name = selected->Name();
        // Tells whether a special source has supplied the size: the ticket's parameters for the
        // custom size, the sizes file for a user-defined one. If not, the option's own scored
        // properties are used.
        bool known = false;
        if (name == kCustomMediaSize) {
            width = ParameterInteger(ticket, kMediaSizeWidthParameter);
            height = ParameterInteger(ticket, kMediaSizeHeightParameter);
            known = true;
        } else if (name.find(kCustomDefinedPaperSize) != std::string::npos) {
            const auto sizes = ReadUserDefinedSizes(logName);
            if (sizes.has_value() && sizes->Paper.has_value()) {
                const auto& papers = *sizes->Paper;
                // The whole option name must be equal here, whereas the branch is entered for any
                // name that merely contains the text.
                const auto paper = std::find_if(papers.begin(), papers.end(), [&](const auto& candidate) {
                    return candidate.OptionName == name;
                });
                // A size whose lengths are unusable counts as not found.
                const auto paperWidth =
                    paper == papers.end() ? std::nullopt : Shared::UnitUtil::MmToMicrometres(paper->WidthMm);
                const auto paperHeight =
                    paper == papers.end() ? std::nullopt : Shared::UnitUtil::MmToMicrometres(paper->HeightMm);
                if (paperWidth.has_value() && paperHeight.has_value()) {
                    width = *paperWidth;
                    height = *paperHeight;
                    known = true;
                }
            }
        }
        // Also catches a user-defined size that is no longer in the file: the ticket's option then
        // has to carry the size itself, or ScoredInteger throws.
        if (!known) {
            width = ScoredInteger(*selected, "MediaSizeWidth", psk);
            height = ScoredInteger(*selected, "MediaSizeHeight", psk);
        }
    }
    // Micrometres become hundredths of a millimetre by integer division: A4 gives 21000 and 29700,
    // and a width of 98425 is cut to 9842.
    return {{"x-dimension", Platform::Ipp::IppAttributeValue::CreateInteger(width / 10)},
            {"y-dimension", Platform::Ipp::IppAttributeValue::CreateInteger(height / 10)}};
}

bool PaperSizeList::IsRegistedCustomPaperSize(const std::optional<std::string>& name)
{
    // The prefix test also protects the substr below, which would throw for a name shorter than
    // the prefix. "CustomDefinedPaperSize12" passes; a name with a schema prefix in front does
    // not.
    if (!name.has_value() || !name->starts_with(kCustomDefinedPaperSize)) {
        return false;
    }
    return Platform::Text::ParseInt32(std::string_view(*name).substr(kCustomDefinedPaperSize.size()))
        .has_value();
}

std::vector<std::int32_t> PaperSizeList::GetMediaSizeInPage(Shared::LogName logName, const std::string& title)
{
    // An empty title is answered without reading the file, so it cannot match an entry that has an
    // empty title.
    if (title.empty()) {
        return {0, 0, 2};
    }
    const auto sizes = ReadUserDefinedSizes(logName);
    if (!sizes.has_value() || !sizes->Paper.has_value()) {
        return {0, 0, 2};
    }
    // The first entry with the title wins if several share it.
    for (const auto& paper : *sizes->Paper) {
        if (paper.Title == title) {
            // An unusable length becomes 0 while the unit remains 0 or 1, so a caller should
            // recognise a missing size by unit 2 and not by zero lengths. The unit does not affect
            // the lengths: 101.6 x 152.4 mm with "UnitInch" gives {101600, 152400, 0}. Any other
            // unit text counts as millimetres.
            return {Shared::UnitUtil::MmToMicrometres(paper.WidthMm).value_or(0),
                    Shared::UnitUtil::MmToMicrometres(paper.HeightMm).value_or(0),
                    paper.Unit == "UnitInch" ? 0 : 1};
        }
    }
    return {0, 0, 2};
}

} // namespace Tasks
