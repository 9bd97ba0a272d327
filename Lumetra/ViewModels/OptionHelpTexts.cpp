/*
 * Composes the help text of an option control from localized strings, chosen by the name of its
 * view model. ComposeHelpMessage looks the name up in a static table of composers and hands the
 * found one the control's options; some composers ignore them, others write a block per option,
 * and a few also ask the service locator about other features. Strings are loaded when a composer
 * runs, not when the table is built. Many results mix bold tags with newline characters, so
 * whatever shows them has to handle both.
 */
#include "Lumetra/ViewModels/OptionHelpTexts.h"

#include <functional>
#include <map>

#include "Lumetra/Models/BaseSelectionModel.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

using Option = Tasks::Shared::LocalizedPrintTicketOption;
using Options = std::vector<Option>;

std::string T(std::string_view map, std::string_view key)
{
    return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
}

std::string H(std::string_view key)
{
    return T("Help", key);
}

// The option's print-schema name (its own name for a bare option).
std::string SrcName(const Option& option)
{
    return option.SrcOption() ? option.SrcOption()->Name() : option.Name();
}

std::string Bold(const std::string& text)
{
    return "<b>" + text + "</b>";
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with)
{
    // The search goes on behind the inserted text, so a replacement that contains the search text
    // is not replaced again. Replacing "%d" in "%d x %d" with "4" gives "4 x 4". The search text
    // must not be empty, as an empty one matches at every position.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// One bold block per option, each followed by "\n\n" except the last.
std::string OptionBlocks(Options options, const std::function<std::string(const Option&)>& text)
{
    std::string blocks;
    // Counts the options so that the last one gets no separator: two options give a block, a blank
    // line and a block, and an empty list gives an empty text.
    std::size_t visited = 0;
    for (auto& option : options) {
        ++visited;
        blocks +=
            Bold(option.DisplayName()) + "\n" + text(option) + (visited == options.size() ? "" : "\n\n");
    }
    return blocks;
}

// The selected option's name of another feature's model, found by keyword.
std::optional<std::string> SelectedOptionOf(const std::string& keyword)
{
    // The cast gives null for a missing model as well as for one that is not a selection model, so
    // both end as no option.
    auto* model = dynamic_cast<Base::Model::BaseSelectionModel*>(
        Models::ServiceLocator::GetControlInterfaceService(keyword));
    if (model == nullptr || !model->SelectedOption) {
        return std::nullopt;
    }
    return model->SelectedOption->Name();
}

bool IsSupported(const std::string& keyword)
{
    // A feature without a registered model counts as unsupported.
    auto* model = Models::ServiceLocator::GetControlInterfaceService(keyword);
    return model != nullptr && model->GetSupportFeature();
}

bool HasOptionContaining(const Options& options, std::string_view part)
{
    for (const auto& option : options) {
        // Looks for a part of the name, so "Mailbox" is also found in a name such as "Mailbox1".
        if (SrcName(option).find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Puts the introduction first, then a mailbox section and a finisher section, each present only if
// an option's name contains its keyword. Both sections repeat the "Standard" entry when that
// option exists, so it can appear twice. With neither section, the introduction and its blank line
// are all that remains.
std::string OutputBinHelp(const Options& options)
{
    bool hasStandard = false;
    for (const auto& option : options) {
        hasStandard = hasStandard || SrcName(option) == "Standard";
    }
    const std::string standard =
        hasStandard ? "  " + Bold(T("JobOutputBin", "Standard")) + "\n  " + H("JobOutputBinStandard") + "\n\n"
                    : std::string();
    std::string mailbox;
    if (HasOptionContaining(options, "Mailbox")) {
        // This entry depends on the support of another feature and sits inside the mailbox
        // section, so it does not show for a finisher alone.
        const std::string avoid = IsSupported("JobAvoidMailBoxFull")
                                      ? "  " + Bold(T("JobAvoidMailBoxFull", "JobAvoidMailBoxFull")) +
                                            "\n  " + H("JobAvoidMailBoxFull") + "\n\n"
                                      : std::string();
        mailbox = Bold(H("JobOutputBinMX")) + "\n" + standard + "  " + Bold(H("JobOutputBinMailBox1")) +
                  "\n  " + H("JobOutputBinMailBox2") + "\n\n" + avoid;
    }
    std::string finisher;
    if (HasOptionContaining(options, "SFoutput")) {
        finisher = Bold(H("JobOutputBinSF")) + "\n" + standard + "  " + Bold(T("JobOutputBin", "SFoutput")) +
                   "\n  " + H("JobOutputBinSFOutput");
    }
    return H("JobOutputBin") + "\n\n" + mailbox + finisher;
}

std::string ColorModeHelp(Options options)
{
    std::string text = H("JobColorMode") + "\n\n";
    for (auto& option : options) {
        text += Bold(option.DisplayName()) + "\n";
        // "Auto" takes two texts with a note heading between them; for other options the name
        // completes the key, so each needs a "JobColorMode" text of its own.
        if (SrcName(option) == "Auto") {
            text += H("JobColorModeAuto1") + "\n" + H("NoteUpper") + "\n" + H("JobColorModeAuto2");
        } else {
            text += H("JobColorMode" + SrcName(option)) + "\n\n";
        }
    }
    return text;
}

std::string DuplexBookletHelp(Options options)
{
    std::string text = H("JobDuplexBooklet1") + "\n\n";
    for (auto& option : options) {
        // Only the booklet option gets a block, under the key "JobDuplexBookletBooklet"; other
        // options add nothing. The opening and closing texts stay whatever the list holds.
        if (SrcName(option) == "Booklet") {
            text += Bold(option.DisplayName()) + "\n" + H("JobDuplexBooklet" + SrcName(option)) + "\n\n";
        }
    }
    return text + H("JobDuplexBooklet2");
}

// Builds three parts: an introduction for two pages per sheet, the orders for two pages split by
// portrait and landscape, and the four corner orders for 4, 9, 16 and 25 pages. The orders are
// fixed here and do not depend on the options the control offers.
std::string NUpPresentationDirectionHelp()
{
    const std::string pattern = T("JobNUpAllDocumentsContiguously", "Nin1");
    // Fills the count into the pattern: if the pattern reads "%d in 1", n("4") gives "4 in 1".
    const auto n = [&](std::string_view count) { return ReplaceAll(pattern, "%d", count); };
    const bool isJapanese = Tasks::Shared::Localization::GetInstance().GetLanguage() == "ja";
    const std::string part1 = ReplaceAll(H("JobNUpPresentationDirection1"), "%d", "2") + "\n\n";
    // Japanese has whole texts for these two lines; other languages get them assembled from the
    // pattern.
    const std::string line2 = isJapanese ? H("JobNUpPresentationDirection2") + "\n" : n("2") + "\n";
    const std::string lineMany = isJapanese ? H("JobNUpPresentationDirection3") + "\n"
                                            : n("4") + ", " + n("9") + ", " + n("16") + ", " + n("25") + "\n";
    const auto direction = [](std::string_view key) { return Bold(T("JobNUpPresentationDirection", key)); };
    const std::string orientation = T("PageOrientation", "PageOrientation") + " : ";
    const std::string part2 = line2 + orientation + T("PageOrientation", "Portrait") + "\n" +
                              direction("LeftToRight") + "\n" + direction("RightToLeft") + "\n" +
                              orientation + T("PageOrientation", "Landscape") + "\n" +
                              direction("TopToDown") + "\n\n";
    const std::string part3 = lineMany + direction("RightBottom") + "\n" + direction("BottomRight") + "\n" +
                              direction("LeftBottom") + "\n" + direction("BottomLeft");
    return part1 + part2 + part3;
}

using Composer = std::function<std::string(Options)>;

Composer Single(std::string_view key)
{
    // H runs at each call, so the text is loaded anew each time. The captured key is only a view,
    // and the table holding it lives until the program ends, so it has to point to text of the
    // same lifetime, such as a literal.
    return [key](Options) { return H(key); };
}

// The texts of map "Help" joined with the separator.
Composer Join(std::vector<std::string_view> keys, std::string separator)
{
    return [keys = std::move(keys), separator = std::move(separator)](Options) {
        std::string text;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The separator goes before every key but the first, so none trails.
            text += (i == 0 ? "" : separator) + H(keys[i]);
        }
        return text;
    };
}

const std::map<std::string_view, Composer>& Composers()
{
    // Built once, at the first call. The names are views on literals and have to match exactly; a
    // name entered twice would keep only one of its entries.
    static const std::map<std::string_view, Composer> composers{
        // One text each.
        {"MediaSizeViewModel", Single("PageMediaSize1")},
        {"MediaTypeViewModel", Single("PageMediaType")},
        {"OutputQualityViewModel", Single("PageOutputQuality")},
        {"CopiesViewModel", Single("JobCopiesAllDocuments")},
        {"CollateViewModel", Single("DocumentCollate")},
        {"PageOrderViewModel", Single("JobPageOrder")},
        {"BorderlessViewModel", Single("PageBorderless")},
        {"ScalingScaleViewModel", Single("PageScalingCustomSquare")},
        {"BorderLineViewModel", Single("PageBorderLine")},
        {"PrintCutoutLineViewModel", Single("PagePrintCutOutLine")},
        {"MirrorPrintViewModel", Single("PageMirrorImage")},
        {"ReversePrintViewModel", Single("PageReverseImage")},
        {"InputBinViewModel", Single("JobInputBin")},
        {"StapleViewModel", Single("JobStapleAllDocuments")},
        {"JogOffsetViewModel", Single("JobBindAllDocuments")},
        {"AvoidMailBoxFullViewModel", Single("JobAvoidMailBoxFull")},
        {"DuplexBookletOffsetViewModel", Single("JobDuplexBookletOffsetControl")},
        {"BrightnessViewModel", Single("JobBrightness")},
        {"ContrastViewModel", Single("JobContrast")},
        {"ImproveGrayColorViewModel", Single("JobImproveGrayColor")},
        {"EnhanceBlackPrintingViewModel", Single("JobEnhanceBlackPrinting")},
        {"PINPrintPassViewModel", Single("JobPasscodePIN")},
        {"QuietModeViewModel", Single("QuietMode")},
        {"DensityAdjustmentViewModel", Single("PageDensityAdjustment")},
        {"ReduceUnevenLinesStandardViewModel", Single("PageReduceUnevenLine")},
        {"HeaderFooterViewModel", Single("PageHeaderFooter")},
        // Fixed joins.
        {"OrientationViewModel", Join({"PageOrientation1", "PageOrientation2"}, "")},
        {"DocumentPositionAdjustmentViewModel",
         Join({"DocumentPositionAdjustment1", "DocumentPositionAdjustment2"}, "\n")},
        {"FitToPaperSzieScaleViewModel", Join({"PageScalingFitToPaper1", "PageScalingFitToPaper2"}, "\n")},
        {"BiDirectionalViewModel", Join({"JobBiDirectional1", "JobBiDirectional2"}, "\n")},
        {"PINPrintViewModel", Join({"JobPasscode1", "JobPasscode2", "JobPasscode3"}, "\n")},
        {"WatermarkViewModel", Join({"PageWatermark1", "PageWatermark2"}, "\n")},
        {"TonerSaveModeViewModel",
         [](Options) {
             return H("JobTonerSaveMode1") + "\n\n" + H("NoteUpper") + "\n" + H("JobTonerSaveMode2");
         }},
        {"ReduceSmudgeViewModel",
         [](Options) {
             return H("PageReduceSmudge") + "\n\n" + Bold(T("PageReduceSmudge", "ReduceLevel")) + "\n" +
                    H("PageReduceSmudgeLevel");
         }},
        {"MultiplePageViewModel",
         [](Options) {
             return Bold(H("JobNUpAllDocumentsContiguously1")) + "\n" + H("JobNUpAllDocumentsContiguously2") +
                    "\n" + H("JobNUpAllDocumentsContiguously3") + "\n\n" + Bold(H("PagePoster1")) + "\n" +
                    H("PagePoster2") + "\n" + H("PagePoster3") + "\n\n" + H("NoteUpper") + "\n" +
                    H("MultipleNote");
         }},
        {"ImprovePrintOutputViewModel",
         [](Options) {
             // The keys follow the group's stored option names.
             const std::string curl = "ReducePaperCurl";
             const std::string fixing = "ImproveTonerFixing";
             // One name serves two maps: it is the label's key in "JobImprovePrintOutput" and the
             // key of the text in "Help", where the second name gets "1" and "2" appended.
             return Bold(T("JobImprovePrintOutput", curl)) + "\n" + H(curl) + "\n\n" +
                    Bold(T("JobImprovePrintOutput", fixing)) + "\n" + H(fixing + "1") + "\n" +
                    H(fixing + "2");
         }},
        // Compositions over the control's options.
        {"OutputColorViewModel",
         [](Options options) {
             return OptionBlocks(std::move(options),
                                 [](const Option& o) { return H("PageOutputColor" + SrcName(o)); });
         }},
        {"BookletPrintingMethodViewModel",
         [](Options options) {
             return OptionBlocks(std::move(options), [](const Option& o) {
                 // "All" is taken out of the option name because the prefix already ends with it:
                 // a name "BookletAll" would lead to "JobBookletPrintingMethodAllBooklet".
                 return H("JobBookletPrintingMethodAll" + ReplaceAll(SrcName(o), "All", ""));
             });
         }},
        {"DocumentTypeViewModel",
         [](Options options) {
             return H("JobDocumentType") + "\n\n" + H("NoteUpper") + H("DependOnModel") + "\n\n" +
                    OptionBlocks(std::move(options),
                                 [](const Option& o) { return H("JobDocumentType" + SrcName(o)); });
         }},
        {"ScalingViewModel",
         [](Options options) {
             return H("PageScaling") + "\n\n" + OptionBlocks(std::move(options), [](const Option& o) {
                        const std::string name = SrcName(o);
                        // "FitToPaper" has its text in two strings, with keys ending in 1 and 2;
                        // other options have one, as "CustomSquare" would with
                        // "PageScalingCustomSquare".
                        return name == "FitToPaper"
                                   ? H("PageScaling" + name + "1") + "\n" + H("PageScaling" + name + "2")
                                   : H("PageScaling" + name);
                    });
         }},
        {"ColorModeViewModel", [](Options options) { return ColorModeHelp(std::move(options)); }},
        {"DuplexBookletViewModel", [](Options options) { return DuplexBookletHelp(std::move(options)); }},
        {"DuplexBookletBindTypeViewModel",
         [](Options) {
             // The text follows the choice made in another feature, read at the time of the call.
             // Without that model or without a selection the comparison fails and the duplex text
             // is used.
             return SelectedOptionOf("JobDuplexBooklet") == std::optional<std::string>("Booklet")
                        ? H("JobDuplexBookletBindTypeBooklet")
                        : H("JobDuplexBookletBindTypeDuplex");
         }},
        {"OutputBinViewModel", [](Options options) { return OutputBinHelp(options); }},
        {"NUpPresentationDirectionViewModel", [](Options) { return NUpPresentationDirectionHelp(); }},
    };
    return composers;
}

} // namespace

std::optional<std::string> ComposeHelpMessage(std::string_view viewModelName, std::vector<Option> options)
{
    const auto& composers = Composers();
    const auto found = composers.find(viewModelName);
    // A name without an entry gives no value, which a caller can tell from an empty text.
    if (found == composers.end()) {
        return std::nullopt;
    }
    return found->second(std::move(options));
}

// Covers two view models whose title comes from the strings of the "PageScaling" map; other names
// give no value.
std::optional<std::string> HelpTitleOf(std::string_view viewModelName)
{
    if (viewModelName == "ScalingScaleViewModel") {
        return T("PageScaling", "CustomSquare");
    }
    if (viewModelName == "FitToPaperSzieScaleViewModel") {
        return T("PageScaling", "FitToPaper");
    }
    return std::nullopt;
}

} // namespace Lumetra::ViewModels
