// The page-editing settings of a job: every field of the job's XpsEditOption
// from the validated ticket, the app's settings files and the paper's feed
// direction.

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "Platform/Text/TextEncoding.h"
#include "Tasks/CustomFunctions/HeaderFooter.h"
#include "Tasks/CustomFunctions/Watermark.h"
#include "Tasks/Features/DuplexBooklet.h"
#include "Tasks/Features/LayoutSwitches.h"
#include "Tasks/Features/MultiplePage.h"
#include "Tasks/Features/ScalingPrint.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Workflow/PrintSupportWorkflowBackgroundTask.h"
#include "Tasks/Workflow/WorkflowLog.h"

namespace Tasks {

namespace {

const std::string& Psk = PrintSchema::PRINT_TICKET_SCHEMA;

// The integer of a parameter or scored property value; throws naming it when
// the ticket has none.
std::int32_t RequiredInteger(const std::shared_ptr<Shared::IPrintTicketValue>& value, const std::string& what)
{
    // Both sources of a missing value end here: a parameter without an initializer arrives as a
    // null value, and so does a size option without the scored property.
    if (!value) {
        throw std::runtime_error("the ticket's paper size has no " + what);
    }
    return value->GetValueAsInteger();
}

// The ticket's paper in micrometres: the custom size's parameters or the
// selected size's scored properties.
std::pair<std::int32_t, std::int32_t> PaperSize(Shared::IWorkflowPrintTicket& ticket)
{
    // A ticket without the feature and a feature without a selected option take the same path to
    // the exception below, so the caller never sees a half-filled size.
    auto feature = ticket.GetFeature("PageMediaSize", Psk);
    auto option = feature ? feature->GetSelectedOption() : nullptr;
    if (!option) {
        throw std::runtime_error("the ticket selects no paper size");
    }
    if (option->Name() == "CustomMediaSize") {
        // A custom size keeps its numbers in the ticket's parameter initializers, not in scored
        // properties of the option, so it needs a lookup of its own.
        const auto parameter = [&](const std::string& name) {
            auto initializer = ticket.GetParameterInitializer(name, Psk);
            return RequiredInteger(initializer ? initializer->Value() : nullptr, name);
        };
        // A braced list is evaluated from left to right, so when both parameters are missing the
        // exception names the width.
        return {parameter("PageMediaSizeMediaSizeWidth"), parameter("PageMediaSizeMediaSizeHeight")};
    }
    return {RequiredInteger(option->GetScoredPropertyValue("MediaSizeWidth", Psk), "MediaSizeWidth"),
            RequiredInteger(option->GetScoredPropertyValue("MediaSizeHeight", Psk), "MediaSizeHeight")};
}

} // namespace

// Runs to its end before it returns, despite the name, and hands the settings back by value. The
// features are read first, because several fields depend on more than one of them; then the groups
// that apply to this job are filled and the rest keep their defaults. A ticket that lacks a
// required value ends in a std::runtime_error.
Tembrel::XpsEditOption PrintSupportWorkflowBackgroundTask::SetXpsEditOptionAsync(
    Shared::IWorkflowPrintTicket& ticket, bool isLongEdgeFeed, const Margin& margin,
    const std::optional<std::string>& orientationOption, const std::string& printerName)
{
    WorkflowLog::Write("PrintSupportWorkflowBackgroundTask.SetXpsEditOptionAsync", "start");
    // Both caches live for this call only, so nothing held in them passes from one job to the
    // next.
    ScalingPrint::YamlContents sizeCache;
    CustomFunctions::HeaderFooter::YamlContents colourCache;
    // Read before anything else and for every job, so a ticket without a paper size throws even
    // when the pages are not scaled.
    const auto [paperWidth, paperHeight] = PaperSize(ticket);
    const MultiplePage multiplePage;
    const std::int32_t n = multiplePage.GetNUpNum(ticket);
    const auto type = DuplexBooklet::GetDuplexBookletOptionType(ticket);
    // A missing orientation becomes the empty string, which is not "Portrait" and so rules out the
    // rotation below.
    const std::string orientation = orientationOption.value_or("");
    // All four conditions must hold. A one-sided portrait job with 4 pages per sheet on long-edge
    // feed is rotated; the same job with 2 pages per sheet, or as a booklet, is not.
    const bool rotate = isLongEdgeFeed && n != 2 && type != Tembrel::TwoSidedBookletOption::Booklet &&
                        orientation == "Portrait";
    std::optional<std::string> duplexName;
    if (auto duplex = ticket.GetFeature("JobDuplexAllDocumentsContiguously", Psk)) {
        if (auto selected = duplex->GetSelectedOption()) {
            duplexName = selected->Name();
        }
    }
    // An empty duplexName compares unequal to the literal, so a ticket without the duplex feature
    // or without a selection gives false here.
    const bool even = isLongEdgeFeed && type == Tembrel::TwoSidedBookletOption::TwoSided &&
                      duplexName == "TwoSidedLongEdge";

    Tembrel::XpsEditOption option;
    option.twoSidedBookletOption = type;
    const ScalingPrint scaling;
    option.scalingOption.scalingOptionType = scaling.GetScalingOptionType(ticket);
    option.nUpSettings = {n, static_cast<Tembrel::NUpPageOrder>(multiplePage.GetPageOrder(ticket)),
                          static_cast<Tembrel::NUpBorderLine>(multiplePage.GetBorderLine(ticket))};
    option.posterSettings = {multiplePage.GetOneInNxNPages(ticket), multiplePage.GetIsCutOutLine(ticket)};
    const CustomFunctions::HeaderFooter headerFooter;
    option.headerFooter.isHeaderFooter = headerFooter.GetIsHeaderFooter(ticket);
    option.margin = {margin.Top, margin.Bottom, margin.Left, margin.Right};
    option.isMirrorPrint = MirrorPrint().IsChecked(ticket);
    option.isReversePrint = ReversePrint().IsChecked(ticket);
    option.isRotate90DegreesClockwise = rotate;
    option.isEvenPage180Degrees = even;
    // The clamp comes before the cast: -1 cast directly would become 4294967295, while here it
    // becomes 0.
    option.paperWidth = static_cast<std::uint32_t>(std::max(paperWidth, 0));
    option.paperHeight = static_cast<std::uint32_t>(std::max(paperHeight, 0));

    // At most one of the two groups is filled. A job that is neither two-sided nor a booklet
    // leaves both at their defaults.
    if (type == Tembrel::TwoSidedBookletOption::TwoSided) {
        option.twoSidedSettings = {DuplexBooklet::GetTwoSidedType(ticket, type, orientation, n),
                                   static_cast<std::uint32_t>(DuplexBooklet::GetOffset(ticket))};
    } else if (type == Tembrel::TwoSidedBookletOption::Booklet) {
        option.bookletSettings = {DuplexBooklet::GetTwoSidedType(ticket, type, orientation, n),
                                  static_cast<std::uint32_t>(DuplexBooklet::GetDvideCount(ticket)),
                                  static_cast<std::uint32_t>(DuplexBooklet::GetOffset(ticket))};
    }

    // Fitting needs two sizes: the ticket's paper as the page size, and the size to fit to from
    // PageFitMediaSize. Without the second there is no target to scale to, so the job stops with
    // an exception.
    if (option.scalingOption.scalingOptionType == Tembrel::ScalingOptionType::FitToPaper) {
        auto& size = option.scalingOption.paperSizeInfo;
        size.pageWidth = static_cast<std::uint32_t>(paperWidth);
        size.pageHeight = static_cast<std::uint32_t>(paperHeight);
        auto fitFeature = ticket.GetFeature("PageFitMediaSize", PrintSchema::QVPRINT_TICKET_SCHEMA);
        auto fit = fitFeature ? fitFeature->GetSelectedOption() : nullptr;
        if (!fit) {
            throw std::runtime_error(
                "the ticket fits the pages to the paper but selects no PageFitMediaSize");
        }
        size.fitToPageWidth =
            static_cast<std::uint32_t>(scaling.GetFitToPageWidth(*fit, sizeCache, printerName));
        size.fitToPageHeight =
            static_cast<std::uint32_t>(scaling.GetFitToPageHeight(*fit, sizeCache, printerName));
    } else if (option.scalingOption.scalingOptionType == Tembrel::ScalingOptionType::CustomSquare) {
        // The rate is read for custom scaling alone; for the other scaling types it keeps its
        // default.
        option.scalingOption.scalingRate = static_cast<std::uint32_t>(scaling.GetScalingRate(ticket));
    }

    if (option.headerFooter.isHeaderFooter) {
        auto& text = option.headerFooter.textInfo;
        text.text = Platform::Text::Utf8ToUtf16(headerFooter.GetHeaderFooterText(ticket));
        text.fontFamily = headerFooter.GetFontFamilyName(ticket);
        text.fontStyle = headerFooter.GetFontSytle(ticket);
        text.fontSize = static_cast<std::uint16_t>(headerFooter.GetFontSize(ticket));
        text.fontColor = headerFooter.GetFontColor(ticket, colourCache);
        option.headerFooter.position = headerFooter.GetHeaderFooterPosition(ticket);
        option.headerFooter.backgroundColor = headerFooter.GetFontBackgroundColor(ticket, colourCache);
        // The flag taken from the ticket is provisional. A header or footer whose text turns out
        // empty is switched off here, after the text has been looked up, so later steps that test
        // the flag see nothing to draw.
        if (text.text.empty()) {
            option.headerFooter.isHeaderFooter = false;
        }
    }

    const CustomFunctions::Watermark watermark;
    // The watermark must be chosen in the ticket and its settings file must exist. If either
    // fails, both records stay at their defaults and the job goes on without an error.
    if (watermark.GetWatermarkIsChecked(ticket) &&
        std::filesystem::exists(CustomFunctions::Watermark::GetWatermarkYamlFilePath())) {
        // The first record is for the pages in general, the second for the first page.
        const auto marks = watermark.SetWatermarkToXps(ticket, printerName);
        option.waterMark = marks[0];
        option.waterMark1stPage = marks[1];
    }
    // Written on a normal return only; after an exception the log shows "start" without this
    // record.
    WorkflowLog::Write("PrintSupportWorkflowBackgroundTask.SetXpsEditOptionAsync", "end");
    return option;
}

} // namespace Tasks
