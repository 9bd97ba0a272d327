/*
 * Turns the choices of a print ticket into the IPP job attributes sent with the job, adding them
 * to a map the caller passes in, which may already hold custom attributes. SetCustomAttribute
 * drives the work: it first settles which features take no attribute, from the PDC text or else
 * from the printer's attributes, then calls the feature helpers in turn. The paper, quality,
 * number-up and colour helpers follow the same pattern and write into the same map. Values go in
 * through AddJobAttribute, so a later value replaces an earlier one of the same name. What the
 * printer does not list is left out or sent in another form.
 */
#include "Tasks/Workflow/PrintTicketJobAttributes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <thread>

#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Features/BiDirectionalList.h"
#include "Tasks/Features/BrightnessContrast.h"
#include "Tasks/Features/ColorModeList.h"
#include "Tasks/Features/CopyCollateList.h"
#include "Tasks/Features/DensityAdjustmentList.h"
#include "Tasks/Features/DocumentPositionAdjustment.h"
#include "Tasks/Features/DuplexBooklet.h"
#include "Tasks/Features/InputBinList.h"
#include "Tasks/Features/MakerOptionLists.h"
#include "Tasks/Features/MediaTypeList.h"
#include "Tasks/Features/OutputBinList.h"
#include "Tasks/Features/OutputColorList.h"
#include "Tasks/Features/PrintQualityResolutionList.h"
#include "Tasks/Features/ReduceSmudgeList.h"
#include "Tasks/Features/ReduceUnevenLinesList.h"
#include "Tasks/Features/ScalingList.h"
#include "Tasks/Features/SecurePrintList.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Workflow/TicketReading.h"
#include "Tasks/Workflow/WorkflowLog.h"

namespace Tasks {

namespace {

using TicketReading::SelectedName;

using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
const std::string& Psk = PrintSchema::PRINT_TICKET_SCHEMA;
const std::string& Qvpsk = PrintSchema::QVPRINT_TICKET_SCHEMA;

// An unset attribute leaves the map untouched, so a custom attribute already there under that name
// stays in force. A set one replaces it through AddJobAttribute.
void AddWhenSet(IppAttributeMap& jobAttributes, std::optional<JobAttribute> attribute)
{
    if (attribute) {
        PrintTicketJobAttributes::AddJobAttribute(jobAttributes, std::move(*attribute));
    }
}

// The printer attribute whose absence means that a feature takes no job
// attribute (without PDC text).
struct NotSupportedRow
{
    // The feature's local name without a prefix, the same form that the PDC reading below
    // collects, so both sources can be asked with the same strings.
    const char* feature;
    const char* attribute;
};
// Used when there is no PDC text. For example, a printer without "sides-supported" puts
// "JobDuplexAllDocumentsContiguously" in the set, and SetCustomAttribute then skips the duplex
// attribute.
constexpr NotSupportedRow kNotSupportedRows[] = {
    {"JobOutputBin", "output-bin-supported"},
    {"DocumentCollate", "multiple-document-handling-supported"},
    {"PageOutputColor", "print-color-mode-supported"},
    {"PageScaling", "print-scaling-supported"},
    {"JobNUpPresentationDirection", "presentation-direction-number-up-supported"},
    {"JobNUpAllDocumentsContiguously", "number-up-supported"},
    {"JobDuplexAllDocumentsContiguously", "sides-supported"},
};

} // namespace

// The job's own value wins over one already in the map, whether that came from the caller or from
// an earlier step. The order of calls therefore decides which value is sent.
void PrintTicketJobAttributes::AddJobAttribute(IppAttributeMap& jobAttributes, JobAttribute attribute)
{
    if (jobAttributes.contains(attribute.first)) {
        WorkflowLog::Write("PrintTicket.SetCustomAttribute",
                           "custom attribute " + attribute.first + " replaced by the job's own value");
        // The old entry has to go first, because emplace does not overwrite. The name is still
        // needed here and in the log, so it is moved out only in the last statement.
        jobAttributes.erase(attribute.first);
    }
    jobAttributes.emplace(std::move(attribute.first), std::move(attribute.second));
}

// Answers with the features that take no job attribute. The two sources work in opposite ways: PDC
// text names the unsupported features outright, while without it a feature is unsupported because
// a printer attribute is absent.
std::set<std::string>
PrintTicketJobAttributes::NotSupportedJobAttributes(const Attributes& attributes,
                                                    const std::optional<std::string>& pdcString)
{
    // Text that is there but empty counts as no text. With real text the printer's attributes are
    // not consulted at all, even where they would say otherwise.
    if (pdcString && !pdcString->empty()) {
        return NotSupportedJobAttributes(Platform::Xml::XmlDocument::Parse(*pdcString));
    }
    std::set<std::string> features;
    for (const auto& row : kNotSupportedRows) {
        // Null attributes put the feature of each row in the set, so a printer that gave no answer
        // gets none of these job attributes.
        if (!attributes || !attributes->contains(row.attribute)) {
            features.insert(row.feature);
        }
    }
    return features;
}

// Takes a document that is already parsed, so SetCustomAttribute can reuse its own. A document
// without the list element gives an empty set, meaning that nothing is held back.
std::set<std::string>
PrintTicketJobAttributes::NotSupportedJobAttributes(const Platform::Xml::XmlDocument& pdc)
{
    std::set<std::string> features;
    // The leading "//" finds the element at any depth. The prefix used in the path is bound by the
    // second argument, so the prefix the document itself uses does not matter.
    const auto list = pdc.DocumentElement().SelectSingleNodeNS("//qvpsk:JobAttributesNotSupportFeatures",
                                                               "xmlns:qvpsk='" + Qvpsk + "'");
    if (list) {
        for (const auto& child : list.ChildNodes()) {
            // Text and comments between the elements are passed over. LocalName drops the prefix,
            // so an element written psk:PageScaling gives "PageScaling".
            if (child.NodeType() == Platform::Xml::XmlNodeType::Element) {
                features.insert(child.LocalName());
            }
        }
    }
    return features;
}

// Builds the whole set for one question, parsing the PDC text each time. Code with several
// questions does better to keep the set, as SetCustomAttribute does.
bool PrintTicketJobAttributes::IsNotSupportedJobAttribute(const Attributes& attributes,
                                                          const std::optional<std::string>& pdcString,
                                                          const std::string& feature)
{
    return NotSupportedJobAttributes(attributes, pdcString).contains(feature);
}

// Blocks the calling thread, asking again at intervals of PageCountPoll until a count comes or
// PageCountWait has passed. An empty result means that the time ran out, which the caller must not
// read as zero pages.
std::optional<std::uint32_t>
PrintTicketJobAttributes::WaitForComposedPageCount(const ComposedPageCount& composedPageCount)
{
    // The steady clock does not jump when the system time is changed, so the bound holds.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (auto count = composedPageCount()) {
            return count;
        }
        // The time is checked after the question, so the count is asked for at least once, and a
        // count that arrives during the last sleep is still taken. The wait can run past the bound
        // by about one poll.
        if (std::chrono::steady_clock::now() - start >= PageCountWait) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(PageCountPoll);
    }
}

// Needs a ticket with its selections made, and may block while it waits for the page count.
// Attributes may be null and the PDC text may be unset or empty; each case has its own fallback
// below.
void PrintTicketJobAttributes::SetCustomAttribute(
    Shared::IWorkflowPrintTicket& ticket, const Attributes& attributes, IppAttributeMap& jobAttributes,
    const ComposedPageCount& composedPageCount, const std::optional<std::string>& pdcString,
    const std::string& documentFormat, const Margin& margin, const std::string& printerName,
    const Notice& notice)
{
    WorkflowLog::Write("PrintTicket.SetCustomAttribute", "start");
    // Stands in for null attributes in the helpers that take a map by reference. The helpers that
    // must tell a silent printer from one that answered get the original pointer instead. It is
    // static so that the reference stays valid and nothing is built per call.
    static const IppAttributeMap kNoAttributes;
    const IppAttributeMap& printer = attributes ? *attributes : kNoAttributes;
    // The device capabilities are parsed once for every question asked of them.
    std::optional<Platform::Xml::XmlDocument> pdc;
    if (pdcString && !pdcString->empty()) {
        pdc = Platform::Xml::XmlDocument::Parse(*pdcString);
    }
    // Passing the parsed document avoids a second parse. In the other branch the text is known to
    // be unset or empty, so that call falls through to the table of printer attributes.
    const std::set<std::string> notSupported =
        pdc ? NotSupportedJobAttributes(*pdc) : NotSupportedJobAttributes(attributes, pdcString);
    const auto supported = [&](const std::string& feature) { return !notSupported.contains(feature); };

    // Both names may be unset when the ticket selects nothing. They go as they are to the version
    // lookups, whose results SetCustomMediaColAttribute needs to turn the same two choices into
    // attributes.
    const std::optional<std::string> mediaType = SelectedName(ticket, "PageMediaType");
    const std::optional<std::string> inputBin = SelectedName(ticket, "JobInputBin");
    const std::int32_t mediaTypeVersion =
        pdc ? DeviceCapabilities::GetMediaTypeOptionVersion(*pdc, mediaType)
            : DeviceCapabilities::GetMediaTypeOptionVersion(printer, pdcString, mediaType);
    const std::int32_t inputBinVersion =
        pdc ? DeviceCapabilities::GetInputBinOptionVersion(*pdc, inputBin)
            : DeviceCapabilities::GetInputBinOptionVersion(printer, pdcString, inputBin);
    SetCustomMediaColAttribute(ticket, attributes, jobAttributes, margin, mediaTypeVersion, inputBinVersion,
                               printerName);

    if (supported("JobOutputBin")) {
        // A face-up or face-down bin is where the printer puts its pages, not
        // a bin a job asks for.
        auto outputBin = OutputBinList::GetCustomJobAttribute(ticket);
        // Bins that are not install trays are dropped here. The optional is tested first because
        // it is empty when the ticket gives no bin, and reading a keyword from it would be
        // undefined.
        if (outputBin && !OutputBinList::IsInstallTrayOption(outputBin->second.GetKeywordArray().at(0))) {
            outputBin.reset();
        }
        AddWhenSet(jobAttributes, std::move(outputBin));
    }
    SetPrintQualityAndResolutionAttribute(attributes, ticket, jobAttributes);
    if (supported("JobDuplexAllDocumentsContiguously")) {
        AddWhenSet(jobAttributes, DuplexBooklet::GetCustomJobAttribute(ticket));
    }
    // The wait comes after this test, so a job that needs no pages per set is not held up by an
    // unfinished document.
    if (CopyCollateList::ShouldSendJobPagesPerSet(printer, ticket, documentFormat)) {
        // The pages of a set are the composed sheet sides; a count the
        // document has not settled within the bound is not sent at all.
        if (auto count = WaitForComposedPageCount(composedPageCount)) {
            AddJobAttribute(jobAttributes, {"job-pages-per-set", IppAttributeValue::CreateInteger(
                                                                     static_cast<std::int32_t>(*count))});
        } else {
            WorkflowLog::Write("PrintTicket.SetCustomAttribute",
                               "job-pages-per-set left out: the document was not complete in time");
        }
    }
    // Worked out once and handed to both the copy and the secure print helpers, so the two agree
    // on whether this is a secure job.
    const bool isSecure = SecurePrintList::IsSecurePrint(ticket);
    for (auto& attribute : CopyCollateList::GetCustomJobAttribute(ticket, documentFormat, isSecure)) {
        // Just this one attribute depends on the collate feature. The others from the same helper,
        // such as a number of copies, must still go out when collation is unsupported.
        if (attribute.first == "multiple-document-handling" && !supported("DocumentCollate")) {
            continue;
        }
        AddJobAttribute(jobAttributes, std::move(attribute));
    }
    if (supported("PageOutputColor")) {
        // The second argument says whether the ticket has the borderless feature at all, not
        // whether borderless is selected.
        AddJobAttribute(jobAttributes, OutputColorList::GetCustomJobAttribute(
                                           ticket, ticket.GetFeature("PageBorderless", Psk) != nullptr));
    }
    SetFinishingsAttribute(ticket, attributes, jobAttributes, notice);
    // Called even when number-up is unsupported; the flag makes the helper return without adding
    // anything.
    SetNupNumberTo1(ticket, jobAttributes, supported("JobNUpAllDocumentsContiguously"));
    for (auto& attribute : SecurePrintList::GetCustomJobAttribute(ticket, printer, isSecure)) {
        AddJobAttribute(jobAttributes, std::move(attribute));
    }
    if (supported("PageScaling")) {
        AddJobAttribute(jobAttributes, ScalingList::GetCustomJobAttribute());
    }

    // One answer serves both the bidirectional and the uneven-lines attributes below, so the two
    // cannot disagree.
    const auto unevenLines = ReduceUnevenLinesList::IsSupportAndChecked(ticket);
    AddWhenSet(jobAttributes, BiDirectionalList::GetCustomJobAttribute(ticket, unevenLines));
    AddWhenSet(jobAttributes, ReduceSmudgeList::GetCustomJobAttribute(ticket));
    AddWhenSet(jobAttributes, ReduceUnevenLinesList::GetCustomJobAttribute(unevenLines));
    AddWhenSet(jobAttributes, AvoidMailBoxFullList::GetCustomJobAttribute(ticket));
    AddWhenSet(jobAttributes, TonerSaveModeList::GetCustomJobAttribute(ticket));
    AddWhenSet(jobAttributes, DensityAdjustmentList::GetCustomJobAttribute(ticket));
    if (ticket.GetFeature("PageDocumentPositionAdjustmentUnit", Qvpsk)) {
        // A member the ticket cannot give is left out of the collection; with
        // neither, the attribute is not sent.
        IppAttributeMap offsets;
        // Each member is a copy, since the elements of an initializer list are const. That is what
        // allows its name and value to be moved into the collection.
        for (auto member : {DocumentPositionAdjustment::GetDocumentPositionAdjustmentXJobAttribute(ticket),
                            DocumentPositionAdjustment::GetDocumentPositionAdjustmentYJobAttribute(ticket)}) {
            if (member) {
                offsets.emplace(std::move(member->first), std::move(member->second));
            }
        }
        if (!offsets.empty()) {
            AddJobAttribute(jobAttributes, {"smi7316-document-position-adjustment",
                                            IppAttributeValue::CreateCollection(std::move(offsets))});
        }
    }
    AddWhenSet(jobAttributes, QuietModeList::GetCustomJobAttribute(ticket));
    AddWhenSet(jobAttributes, ImprovePrintOutputList::GetCustomJobAttribute(ticket));
    SetDocumentTypeAttribute(ticket, jobAttributes);
    WorkflowLog::Write("PrintTicket.SetCustomAttribute", "end");
}

// Builds the media-col collection in two passes: first everything the ticket and the margins give,
// then a filter by what the printer lists. A paper size lost in the filter may come back as a
// plain "media" keyword.
void PrintTicketJobAttributes::SetCustomMediaColAttribute(Shared::IWorkflowPrintTicket& ticket,
                                                          const Attributes& attributes,
                                                          IppAttributeMap& jobAttributes,
                                                          const Margin& margin, std::int32_t mediaTypeVersion,
                                                          std::int32_t inputBinVersion,
                                                          const std::string& printerName)
{
    // The members are stored under the names the helper gives them. The size checks further down
    // look for "x-dimension" and "y-dimension" among them and treat the size as unlisted when
    // either is missing.
    IppAttributeMap mediaSize;
    for (auto& member :
         PaperSizeList::GetCustomJobAttribute(WorkflowLog::OutputLogType(), ticket, printerName)) {
        mediaSize.emplace(std::move(member.first), std::move(member.second));
    }
    IppAttributeMap mediaCol;
    // Kept as a value of its own and not moved into the collection, because MediaKeyword needs the
    // size again if the filter drops it.
    const IppAttributeValue sizeValue = IppAttributeValue::CreateCollection(std::move(mediaSize));
    mediaCol.emplace("media-size", sizeValue);
    auto mediaType = MediaTypeList::GetCustomJobAttribute(ticket, mediaTypeVersion);
    mediaCol.emplace(std::move(mediaType.first), std::move(mediaType.second));
    // A source the printer does not list would make it refuse the job.
    // A printer that answered without any source (a print queue) takes its
    // paper where it is set to: no source is sent.
    std::optional<JobAttribute> mediaSource;
    // Three cases: a printer that lists sources gets one checked against its list, one that
    // answered without the list gets none, and one with null or empty attributes gets the ticket's
    // choice unchecked, as there is nothing to compare with.
    if (attributes && attributes->contains(IppAttributeName::MediaSourceSupported)) {
        mediaSource = InputBinList::GetSupportedJobAttribute(ticket, inputBinVersion, *attributes);
    } else if (attributes && !attributes->empty()) {
        WorkflowLog::Write("PrintTicket.SetCustomAttribute",
                           "media-col member media-source left out: the printer lists no source");
    } else {
        mediaSource = InputBinList::GetCustomJobAttribute(ticket, inputBinVersion);
    }
    if (mediaSource) {
        mediaCol.emplace(std::move(mediaSource->first), std::move(mediaSource->second));
    }
    // A margin of -1 means that it is not given. The four go together or not at all: with 300,
    // 300, 300 and -1, no margin is sent.
    if (margin.Top != -1 && margin.Bottom != -1 && margin.Left != -1 && margin.Right != -1) {
        mediaCol.emplace("media-bottom-margin", IppAttributeValue::CreateInteger(margin.Bottom));
        mediaCol.emplace("media-left-margin", IppAttributeValue::CreateInteger(margin.Left));
        mediaCol.emplace("media-right-margin", IppAttributeValue::CreateInteger(margin.Right));
        mediaCol.emplace("media-top-margin", IppAttributeValue::CreateInteger(margin.Top));
    }
    IppAttributeMap members = SupportedMediaColMembers(attributes, mediaCol);
    // A size the collection cannot carry goes by the printer's own name for
    // it, or a print queue prints every page on its default paper.
    if (attributes && !members.contains(IppAttributeName::MediaSize)) {
        // When no name fits, neither form of the size is sent, and the rest of media-col still
        // goes out.
        if (auto keyword = MediaKeyword(*attributes, sizeValue)) {
            WorkflowLog::Write("PrintTicket.SetCustomAttribute", "paper size sent as media " + *keyword);
            AddJobAttribute(jobAttributes, {"media", IppAttributeValue::CreateKeyword(*keyword)});
        }
    }
    AddJobAttribute(jobAttributes, {"media-col", IppAttributeValue::CreateCollection(std::move(members))});
}

// Finds the printer's own media name for a size given in hundredths of a millimetre. For 21000 by
// 29700, "iso_a4_210x297mm" fits, since 210 and 297 times 100 give the same numbers. The first
// fitting name in the printer's order wins. Width and height are not swapped, so 29700 by 21000
// does not match it.
std::optional<std::string> PrintTicketJobAttributes::MediaKeyword(const IppAttributeMap& attributes,
                                                                  const IppAttributeValue& mediaSize)
{
    using K = Platform::Ipp::IppAttributeValueKind;
    if (mediaSize.Kind() != K::Collection || mediaSize.GetCollectionArray().empty()) {
        return std::nullopt;
    }
    const IppAttributeMap& size = mediaSize.GetCollectionArray().front();
    const IppAttributeValue* x = size.find("x-dimension");
    const IppAttributeValue* y = size.find("y-dimension");
    // The count is tested as well as the kind, because taking the front of an empty array below
    // would be undefined.
    if (x == nullptr || y == nullptr || x->Kind() != K::Integer || y->Kind() != K::Integer || x->Count() == 0 ||
        y->Count() == 0) {
        return std::nullopt;
    }
    const double width = x->GetIntegerArray().front();
    const double height = y->GetIntegerArray().front();
    // "class_name_WxHunit": the dimensions after the last underscore.
    const auto number = [](std::string_view text) -> std::optional<double> {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size() ? std::optional<double>(value)
                                                                         : std::nullopt;
    };
    for (const std::string& keyword :
         DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::MediaSupported)) {
        const auto underscore = keyword.rfind('_');
        // Makes sure that at least three characters follow the underscore, so cutting off the
        // two-letter unit below cannot run before the start of the text.
        if (underscore == std::string::npos || keyword.size() < underscore + 4) {
            continue;
        }
        const std::string_view dimensions = std::string_view(keyword).substr(underscore + 1);
        const std::string_view unit = dimensions.substr(dimensions.size() - 2);
        // Hundredths of a millimetre in one unit: 100 for a millimetre, 2540 for an inch. Thus
        // "na_letter_8.5x11in" becomes 21590 by 27940. Zero marks an ending that is neither unit,
        // and such a name is skipped.
        const double scale = unit == "mm" ? 100.0 : unit == "in" ? 2540.0 : 0.0;
        const auto times = dimensions.find('x');
        if (scale == 0.0 || times == std::string_view::npos) {
            continue;
        }
        const auto w = number(dimensions.substr(0, times));
        // The height lies between the "x" and the unit. In "210x297mm" the length is 9 and the "x"
        // is at 3, so 9 - 2 - 3 - 1 = 3 characters are taken, giving "297". The unit check above
        // keeps the count from going below zero, as neither unit contains an "x".
        const auto h = number(dimensions.substr(times + 1, dimensions.size() - 2 - times - 1));
        // Names round their numbers: they give the size to a millimetre.
        if (w && h && std::abs(*w * scale - width) <= 100.0 && std::abs(*h * scale - height) <= 100.0) {
            return keyword;
        }
    }
    return std::nullopt;
}

// Keeps the members that the printer names in media-col-supported. The size must pass a second
// test, since a printer can know the member and still not list this particular size.
IppAttributeMap PrintTicketJobAttributes::SupportedMediaColMembers(const Attributes& attributes,
                                                                   const IppAttributeMap& mediaCol)
{
    // Without the list nothing is filtered, and the size is not compared with media-size-supported
    // either.
    if (!attributes || !attributes->contains(IppAttributeName::MediaColSupported)) {
        return mediaCol;
    }
    const auto supported =
        DevCapsUtil::GetAttributeValue<std::string>(*attributes, IppAttributeName::MediaColSupported);
    IppAttributeMap members;
    for (const auto& [name, value] : mediaCol) {
        if (std::find(supported.begin(), supported.end(), name) == supported.end()) {
            WorkflowLog::Write("PrintTicket.SetCustomAttribute",
                               "media-col member " + name + " left out: not in media-col-supported");
        } else if (name == IppAttributeName::MediaSize && !IsListedMediaSize(*attributes, value)) {
            // The page size still reaches the printer in the document itself.
            WorkflowLog::Write("PrintTicket.SetCustomAttribute",
                               "media-col member media-size left out: not in media-size-supported");
        } else {
            members.emplace(name, value);
        }
    }
    return members;
}

// True when one entry of media-size-supported holds both dimensions. Unlike MediaKeyword it allows
// no tolerance: an entry of 21000 by 29700 does not hold a width of 20990. A missing list counts
// as not listed.
bool PrintTicketJobAttributes::IsListedMediaSize(const IppAttributeMap& attributes,
                                                 const IppAttributeValue& mediaSize)
{
    using K = Platform::Ipp::IppAttributeValueKind;
    if (mediaSize.Kind() != K::Collection || mediaSize.GetCollectionArray().empty()) {
        return false;
    }
    const IppAttributeMap& size = mediaSize.GetCollectionArray().front();
    // Returns null for a member that is absent or has no values, so the code that follows can read
    // the first value without another check.
    const auto dimension = [](const IppAttributeMap& collection,
                              const char* name) -> const IppAttributeValue* {
        const IppAttributeValue* value = collection.find(name);
        return value != nullptr && value->Count() > 0 ? value : nullptr;
    };
    const IppAttributeValue* x = dimension(size, "x-dimension");
    const IppAttributeValue* y = dimension(size, "y-dimension");
    if (x == nullptr || y == nullptr || x->Kind() != K::Integer || y->Kind() != K::Integer) {
        return false;
    }
    // A listed dimension is a number, or the range of a custom size.
    const auto holds = [](const IppAttributeValue* listed, std::int32_t value) {
        if (listed == nullptr) {
            return false;
        }
        if (listed->Kind() == K::Integer) {
            return listed->GetIntegerArray().front() == value;
        }
        if (listed->Kind() == K::RangeOfInteger) {
            // Both ends belong to the range: with 7620 to 21590, a width of 21590 is accepted and
            // 21591 is not.
            const auto& range = listed->GetRangeOfIntegerArray().front();
            return range.Start <= value && value <= range.End;
        }
        return false;
    };
    const IppAttributeValue* listed = attributes.find(IppAttributeName::MediaSizeSupported);
    if (listed == nullptr || listed->Kind() != K::Collection) {
        return false;
    }
    const std::int32_t width = x->GetIntegerArray().front();
    const std::int32_t height = y->GetIntegerArray().front();
    return std::any_of(listed->GetCollectionArray().begin(), listed->GetCollectionArray().end(),
                       [&](const IppAttributeMap& entry) {
                           // Both dimensions must fit in the same entry. A width from one paper
                           // and a height from another do not make a listed size.
                           return holds(dimension(entry, "x-dimension"), width) &&
                                  holds(dimension(entry, "y-dimension"), height);
                       });
}

// Sends the quality and the resolution that belongs to it. A ticket without a selected quality
// gets neither, because the resolution is derived from the quality.
void PrintTicketJobAttributes::SetPrintQualityAndResolutionAttribute(const Attributes& attributes,
                                                                     Shared::IWorkflowPrintTicket& ticket,
                                                                     IppAttributeMap& jobAttributes)
{
    const auto name = SelectedName(ticket, "PageOutputQuality");
    if (!name || name->empty()) {
        return;
    }
    const auto qualities = IppToPdcDictionary::QualityDictionary();
    const PRINTQUALITY quality = IppToPdcDictionaryExtension::ToIppValue(qualities, name, 0);
    // Finding the value in the dictionary again shows whether the name was really translated. When
    // it was not, only the quality is left out and the resolution below is still worked out.
    if (qualities.Find(quality) == nullptr) {
        // An option without an IPP value: the printer keeps its own quality.
        WorkflowLog::Write("PrintTicket.SetCustomAttribute",
                           "print-quality left out: the option " + *name + " has no IPP value");
    } else {
        static const IppAttributeMap kNoAttributes;
        // What is sent may differ from what was chosen. The chosen quality stays in its own
        // variable, since replacing it with normal would lose the resolution picked through it.
        const PRINTQUALITY sent = PrintQualityResolutionList::IsPrintQualityIppAttributeNormalOnly(
                                      attributes ? *attributes : kNoAttributes)
                                      ? PRINTQUALITY::NORMAL
                                      : quality;
        AddJobAttribute(jobAttributes,
                        {"print-quality", IppAttributeValue::CreateEnum(static_cast<std::int32_t>(sent))});
    }
    auto resolution = ticket.GetFeature("PageResolution", Psk);
    if (!resolution) {
        // The printer's capabilities offer no resolution: a resolution the
        // printer may not know would make it refuse the whole job.
        WorkflowLog::Write("PrintTicket.SetCustomAttribute",
                           "printer-resolution left out: the ticket offers none");
        return;
    }
    // The resolution follows the quality the ticket chose: a printer of normal
    // quality only offers its resolutions as qualities, and is told normal
    // with the resolution the user picked through the quality.
    const auto resolutions =
        PrintQualityResolutionList::GetResolutionFromPrintQuality(quality, resolution->Options().get());
    AddJobAttribute(jobAttributes, {"printer-resolution", IppAttributeValue::CreateResolution(
                                                              {resolutions.at(0), resolutions.at(1)})});
}

// Sends a number-up of 1 whatever the ticket asks for. The ticket's pages per sheet serve just to
// choose the presentation direction that goes with it.
void PrintTicketJobAttributes::SetNupNumberTo1(Shared::IWorkflowPrintTicket& ticket,
                                               IppAttributeMap& jobAttributes, bool supported)
{
    if (!supported) {
        return;
    }
    // Stays 0 when the feature or its selection is missing or the display name does not begin with
    // a number, as from_chars then leaves it alone. "2" gives 2.
    int pagesPerSheet = 0;
    if (auto feature = ticket.GetFeature("JobNUpAllDocumentsContiguously", Psk)) {
        if (auto option = feature->GetSelectedOption()) {
            const std::string display = option->DisplayName();
            std::from_chars(display.data(), display.data() + display.size(), pagesPerSheet);
        }
    }
    AddJobAttribute(jobAttributes, {"number-up", IppAttributeValue::CreateInteger(1)});
    const bool portrait =
        DeviceCapabilities::GetCanonicalName(SelectedName(ticket, "PageOrientation")) == "Portrait";
    // Two pages on a sheet that is not portrait run downwards first; other combinations run to the
    // right first. So landscape with 2 gives "BottomRight", while landscape with 4 and portrait
    // with 2 give "RightBottom".
    const std::string direction = !portrait && pagesPerSheet == 2 ? "BottomRight" : "RightBottom";
    const auto keyword = IppToPdcDictionaryExtension::ToIppValue(
        IppToPdcDictionary::NUpPresentationDirectionDictionary(), std::optional<std::string>(direction), 0);
    AddJobAttribute(jobAttributes, {"presentation-direction-number-up",
                                    IppAttributeValue::CreateKeyword(keyword.value_or("toright-tobottom"))});
}

// Sends the colour mode and the options that depend on it. The grey and black enhancements hang on
// the outcome of the colour choice, so the mode must be decided before them; brightness and
// contrast do not depend on it.
void PrintTicketJobAttributes::SetDocumentTypeAttribute(Shared::IWorkflowPrintTicket& ticket,
                                                        IppAttributeMap& jobAttributes)
{
    // Stays unset when the ticket offers no "Color" option, even if another output colour is
    // selected. Unset therefore means that there is no colour choice to go by, not that the job is
    // monochrome.
    std::optional<std::string> colour;
    if (auto feature = ticket.GetFeature("PageOutputColor", Psk);
        feature && feature->GetOption("Color", Psk)) {
        colour = SelectedName(ticket, "PageOutputColor");
    }
    const bool hasColorMode = ticket.GetFeature("JobColorMode", Qvpsk) != nullptr;
    std::optional<ColorModeList::SendDecision> mode;
    // A job set to something other than "Color" gets no colour mode, and the decision stays unset
    // for the tests below.
    if (hasColorMode && (!colour || *colour == "Color")) {
        mode = ColorModeList::GetSendColorModeJobAttribute(ticket);
        // The first part of the decision says whether to send the mode and the second which mode
        // it is. The second is used below just when the first is true.
        if (mode->first) {
            AddWhenSet(jobAttributes, ColorModeList::GetCustomJobAttribute(*mode));
        }
    }
    const bool modeNotAuto = mode && mode->first && mode->second != COLORMODE::Auto;
    bool enhance = false;
    if (colour) {
        // With "Color" selected, the enhancements are held back just when the mode sent is Auto. A
        // mode that is absent or not sent leaves them on, and an output colour other than "Color"
        // turns them off.
        enhance = *colour == "Color" && (mode && mode->first ? mode->second != COLORMODE::Auto : true);
    } else {
        // Without a colour choice the mode feature decides: the enhancements are on when it is
        // missing, has no selection, or sends a mode other than Auto. A mode that is selected but
        // not sent turns them off here, unlike in the branch above.
        enhance = !hasColorMode || !SelectedName(ticket, "JobColorMode", Qvpsk) || modeNotAuto;
    }
    if (enhance && ticket.GetFeature("JobImproveGrayColor", Qvpsk)) {
        AddWhenSet(jobAttributes, ImproveGrayColorList::GetCustomJobAttribute(ticket));
    }
    if (enhance && ticket.GetFeature("JobEnhanceBlackPrinting", Qvpsk)) {
        AddWhenSet(jobAttributes, EnhanceBlackPrintingList::GetCustomJobAttribute(ticket));
    }
    // Brightness and contrast are ticket parameters, not features, so their presence is tested
    // through the parameter initializer. Each is handled by itself and may be sent without the
    // other.
    if (ticket.GetParameterInitializer("JobBrightness", Qvpsk)) {
        AddWhenSet(jobAttributes, BrightnessContrast::GetBrightnessCustomJobAttribute(ticket));
    }
    if (ticket.GetParameterInitializer("JobContrast", Qvpsk)) {
        AddWhenSet(jobAttributes, BrightnessContrast::GetContrastCustomJobAttribute(ticket));
    }
}

} // namespace Tasks
