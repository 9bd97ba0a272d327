// What a print profile stores: the settings of a new user profile (every
// keyword, with fixed values where the printer lacks a feature) and the settings
// export (the supported features only). Both in their fixed order.

#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/BiDirectionalModels.h"
#include "Lumetra/Models/BinModels.h"
#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/CopiesCollate.h"
#include "Lumetra/Models/DocumentPositionAdjustment.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/FeatureNameAndNamespaces.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterModels.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/MediaType.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/OutputOptionModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/Staple.h"
#include "Lumetra/Models/WatermarkSettings.h"

namespace Lumetra::Models {

namespace {

using Tasks::Shared::YamlStringMap;

// A keyword without an instance name gives an empty string, so the callers still write its key,
// with an empty value.
std::string Name(const std::string& keyword)
{
    return FeatureNameAndNamespaces::GetInstanceName(keyword).value_or("");
}

// Reads the display name instead of the instance name. The pages-per-sheet setting uses it, as its
// text is compared with "2" in BindingValue.
std::string DisplayName(const std::string& keyword)
{
    return FeatureNameAndNamespaces::GetInstanceDisplayName(keyword).value_or("");
}

// Reads the value of a keyword whose setting is a number or free value, such as the darkness or
// the smudge level, instead of an option's name.
std::string Value(const std::string& keyword)
{
    return FeatureNameAndNamespaces::GetInstanceValue(keyword).value_or("");
}

// A model that does not exist counts as unsupported, so callers can ask for a feature without a
// null check of their own.
template <class T> bool Supported()
{
    auto* model = GetFeatureModel<T>();
    return model != nullptr && model->GetSupportFeature();
}

// Takes the option from the model and not from FeatureNameAndNamespaces; without a model or a
// selection the result is empty.
template <class T> std::string SelectedOptionName()
{
    auto* model = GetFeatureModel<T>();
    return model && model->SelectedOption ? model->SelectedOption->Name() : std::string();
}

template <class T> std::string SelectedOptionDisplayName()
{
    auto* model = GetFeatureModel<T>();
    if (!model || !model->SelectedOption) {
        return {};
    }
    // DisplayName is called on a copy, so the option held by the model is not touched.
    auto option = *model->SelectedOption;
    return option.DisplayName();
}

// A paper size: the ticket's option, a comma, and the size the model shows (its
// title for a size of the user's own, else its name).
template <class T> std::string PaperSizeValue(const std::string& keyword)
{
    // Stays empty without a model or a selection; the comma is still written, so the result then
    // ends in it. A custom size with option name A and title B contributes B, another size
    // contributes A.
    std::string shown;
    if (auto* model = GetFeatureModel<T>(); model && model->SelectedOption) {
        auto option = *model->SelectedOption;
        shown = Exclusive::IsRegistedCustomPaperSize(option.Name()) ? option.DisplayName() : option.Name();
    }
    return Name(keyword) + "," + shown;
}

// Uses the form a model prepares for profiles, GetValueForProfile; TextValue takes the plain
// GetValue instead. The offsets and position adjustments are stored in the first form, the scale,
// the custom name and the copies in the second.
template <class T> std::string ProfileValue()
{
    auto* model = GetFeatureModel<T>();
    return model ? model->GetValueForProfile() : std::string();
}

// Like ProfileValue, gives an empty string when the model does not exist.
template <class T> std::string TextValue()
{
    auto* model = GetFeatureModel<T>();
    return model ? model->GetValue() : std::string();
}

// The two-sided binding as the profile keeps it: turned when the page is.
std::string BindingValue(const std::string& nup)
{
    // The rotation applies when a binding is present and the duplex setting is exactly "Duplex";
    // with another setting, a booklet for instance, the binding is stored as it is.
    std::string binding = Name("JobDuplexBookletBindType");
    const auto duplex = FeatureNameAndNamespaces::GetInstanceName("JobDuplexBooklet");
    if (!binding.empty() && duplex && *duplex == "Duplex" &&
        PrintProfiles::IsNeedRotate(nup == "2", GetFeatureModel<Orientation>())) {
        // An upright page with two pages on a sheet is turned, and so is a landscape page with
        // another layout. Landscape with two on a sheet is not, as the two turns cancel out.
        binding = DuplexBooklet::GetBindingType90DegreesRotated(false, binding);
    }
    return binding;
}

// The fallback stands for an unsupported feature only. A supported feature without a name gives an
// empty string, not the fallback.
template <class T> std::string NameOr(const std::string& keyword, const std::string& fallback)
{
    return Supported<T>() ? Name(keyword) : fallback;
}

// Same rule as NameOr, for settings kept as values: an unsupported brightness becomes "0", a
// supported one keeps what was read.
template <class T> std::string ValueOr(const std::string& keyword, const std::string& fallback)
{
    return Supported<T>() ? Value(keyword) : fallback;
}

} // namespace

// True when exactly one of two turns applies: an orientation other than "Portrait", or two pages
// on one sheet. Portrait with 2-in-1 gives true, landscape with 2-in-1 gives false. A null,
// unsupported or unselected orientation counts as upright.
bool PrintProfiles::IsNeedRotate(bool is2in1, Orientation* orientation)
{
    const bool turned = orientation != nullptr && orientation->SupportFeature &&
                        orientation->SelectedOption && orientation->SelectedOption->Name() != "Portrait";
    return turned != is2in1;
}

// Writes the common keywords first, then a block for ink models or one for colour or other models.
// Orientation, copies and the preview switch are not among its keys, although the export has them.
// A key added here usually needs its counterpart in GetAllSettingInfosForExport.
YamlStringMap PrintProfiles::MakeUserProfileSettingInfos()
{
    auto& ticket = PrintTicket::GetInstance();
    YamlStringMap settings;
    // Writing a key twice would replace its first value.
    const auto set = [&settings](const std::string& key, std::string value) {
        settings[key] = std::move(value);
    };
    // Shortcut for keywords stored under their own name with their instance name. Settings that
    // need a value, a display name or a model go through set directly.
    const auto names = [&](std::initializer_list<const char*> keywords) {
        for (const char* keyword : keywords) {
            set(keyword, Name(keyword));
        }
    };
    // Read once because two settings depend on it: the layout itself, and the binding, which is
    // turned differently when it is "2".
    const std::string nup = DisplayName("JobNUpAllDocumentsContiguously");

    set("PageMediaSize", PaperSizeValue<MediaSize>("PageMediaSize"));
    // These names are stored without asking for support, so a keyword that has none is kept with
    // an empty value.
    names({"DocumentCollate", "PageMediaType", "JobDuplexBooklet"});
    set("JobDuplexBookletBindType", BindingValue(nup));
    set("JobBookletPrintingMethod", Name("JobBookletPrintingMethod"));
    set("JobBindBookletDivideSheets", Value("JobBindBookletDivideSheets"));
    // Control and unit are option names, while the offset after them is a number and comes from
    // its model.
    names({"JobDuplexBookletOffsetControl", "JobDuplexBookletOffsetUnit"});
    set("JobDuplexBookletOffset", ProfileValue<DuplexBookletOffsetNumber>());
    set("JobNUpAllDocumentsContiguously", nup);
    names({"JobNUpPresentationDirection", "PageBorderLine", "PagePoster", "PageScaling"});
    set("PageFitMediaSize", PaperSizeValue<FitToPaperSzieScale>("PageFitMediaSize"));
    set("PageScalingScale", TextValue<ScalingScale>());
    // The watermark itself is an instance name, but the settings for the first and the other pages
    // come from the selected options of their models.
    names({"PageMirrorImage", "PageReverseImage", "JobInputBin", "PageWatermark"});
    set("PageCustomWatermarkSettingsFirst", SelectedOptionName<CustomWatermarkSettingsFirst>());
    set("PageCustomSettings", Name("PageCustomSettings"));
    set("PageCustomWatermarkSettingsOther", SelectedOptionName<CustomWatermarkSettingsOther>());
    names({"PageLayoutOrder", "PageOutlineTxt", "PageHeaderFooter", "PageDateFormatDateFormat",
           "PageTimeFormatTimeFormat", "PageIDPrint"});
    set("PageIDPrintCustomName", TextValue<IDPrintCustomName>());
    names({"PagePositionX", "PagePositionY"});
    set("PageFontName", SelectedOptionName<HeaderFooterFontName>());
    names({"PageFontStyle", "PageFontSize", "PageBackground"});

    // The standard size decides for the whole group. If it is supported and the large size is not,
    // the large size gets "ReduceUnevenLines" while the other two keep their names; if it is not,
    // all three get fixed values.
    if (Supported<ReduceUnevenLinesStandard>()) {
        set("PageReduceUnevenLinesStandardSize", Name("PageReduceUnevenLinesStandardSize"));
        set("PageReduceUnevenLinesLargeSize",
            NameOr<ReduceUnevenLinesLarge>("PageReduceUnevenLinesLargeSize", "ReduceUnevenLines"));
        set("PageReduceUnevenLinesOtherSize", Name("PageReduceUnevenLinesOtherSize"));
    } else {
        set("PageReduceUnevenLinesStandardSize", "Off");
        set("PageReduceUnevenLinesLargeSize", "ReduceUnevenLines");
        set("PageReduceUnevenLinesOtherSize", "Off");
    }

    set("JobBiDirectional", NameOr<BiDirectional>("JobBiDirectional", "BiDirectional"));
    // Switch and level share one support check, so an unsupported feature is stored as the pair
    // "Off" and "5".
    const bool smudge = Supported<ReduceSmudge>();
    set("PageReduceSmudge", smudge ? Name("PageReduceSmudge") : "Off");
    set("PageReduceSmudgeLevel", smudge ? Value("PageReduceSmudgeLevel") : "5");
    const bool density = Supported<DensityAdjustment>();
    // The level has a model of its own, which can be missing even if the adjustment is supported;
    // the level is then empty. The fixed "0" applies when the adjustment is unsupported.
    auto* densityLevel = GetFeatureModel<DensityAdjustmentLevel>();
    set("PageDensityAdjustment", density ? Name("PageDensityAdjustment") : "DensityAdjustment");
    set("PageDensityAdjustmentLevel",
        density ? (densityLevel ? std::to_string(densityLevel->GetValue()) : std::string()) : "0");

    // Also sets the fallback for JobImprovePrintOutput, "Off" for a colour model and "Auto"
    // otherwise, so it is needed before the blocks split.
    const bool color = ticket.IsColorModel();
    set("JobImprovePrintOutput",
        NameOr<ImprovePrintOutputModel>("JobImprovePrintOutput", color ? "Off" : "Auto"));
    set("JobQuietMode", NameOr<JobQuietMode>("JobQuietMode", "Auto"));
    set("PageDocumentPositionAdjustmentUnit", Name("PageDocumentPositionAdjustmentUnit"));
    // X is stored as the width and Y as the height. The unit above is written without this check.
    const bool position = Supported<DocumentPositionAdjustment>();
    set("PageDocumentPositionAdjustmentWidth", position ? ProfileValue<DocumentPositionAdjustmentX>() : "0");
    set("PageDocumentPositionAdjustmentHeight", position ? ProfileValue<DocumentPositionAdjustmentY>() : "0");

    // Ink is tested before colour, so a printer that reports both gets the ink block.
    if (ticket.IsInkModel()) {
        names({"PageBorderless", "JobPageOrder", "PageOutputColor"});
        set("PageFontColor", SelectedOptionName<HeaderFooterFontColor>());
        set("PageBackgroudColor", SelectedOptionName<HeaderFooterBackgroudColor>());
        set("PageOutputQuality", Name("PageOutputQuality"));
        // Ink profiles end here, so the keys from JobBrightness to JobTonerSaveMode are not
        // written for them.
        return settings;
    }
    // The font and background colours are stored by display name here but by option name for ink
    // models, so the two forms must not be mixed up when a profile is read.
    if (color) {
        names({"PagePrintCutOutLine", "PageOutputColor"});
        set("PageFontColor", SelectedOptionDisplayName<HeaderFooterFontColor>());
        set("PageBackgroudColor", SelectedOptionDisplayName<HeaderFooterBackgroudColor>());
        set("JobDocumentType", NameOr<DocumentType>("JobDocumentType", "DocumentPhoto"));
        set("JobColorMode", NameOr<ColorMode>("JobColorMode", "Auto"));
        set("JobImproveGrayColor", NameOr<ImproveGrayColor>("JobImproveGrayColor", "ImproveGrayColor"));
        set("JobEnhanceBlackPrinting", NameOr<EnhanceBlackPrinting>("JobEnhanceBlackPrinting", "Off"));
    } else {
        // This block writes a darkness in place of the font and background colours.
        names({"PageOutputQuality", "PagePrintCutOutLine"});
        set("PageDarkness", Value("PageDarkness"));
    }
    set("JobBrightness", ValueOr<Brightness>("JobBrightness", "0"));
    set("JobContrast", ValueOr<Contrast>("JobContrast", "0"));
    set("JobOutputBin", Name("JobOutputBin"));
    set("JobStapleAllDocuments", NameOr<Staple>("JobStapleAllDocuments", "None"));
    set("JobBindAllDocuments", NameOr<JogOffset>("JobBindAllDocuments", "None"));
    set("JobAvoidMailBoxFull", NameOr<AvoidMailBoxFull>("JobAvoidMailBoxFull", "Off"));
    set("JobTonerSaveMode", NameOr<TonerSaveMode>("JobTonerSaveMode", "Off"));
    return settings;
}

// Leaves out the key of an unsupported feature where MakeUserProfileSettingInfos would store a
// fixed value, so a reader must expect missing keys. The split into ink, colour and other models
// is the same.
YamlStringMap PrintProfiles::GetAllSettingInfosForExport()
{
    auto& ticket = PrintTicket::GetInstance();
    YamlStringMap settings;
    const auto set = [&settings](const std::string& key, std::string value) {
        settings[key] = std::move(value);
    };
    // Adds the key even when the name is empty; leaving a key out is up to the support checks
    // around the calls.
    const auto name = [&](const std::string& keyword) { set(keyword, Name(keyword)); };

    if (Supported<MediaSize>()) {
        set("PageMediaSize", PaperSizeValue<MediaSize>("PageMediaSize"));
    }
    // The orientation is exported under its own key, while a user profile shows it just through
    // the turned binding.
    if (Supported<Orientation>()) {
        name("PageOrientation");
    }
    if (Supported<Collate>()) {
        name("DocumentCollate");
    }
    if (Supported<MediaType>()) {
        name("PageMediaType");
    }
    // Read outside the checks below, because the binding needs it even when the multiple-page
    // feature itself is unsupported.
    const std::string nup = DisplayName("JobNUpAllDocumentsContiguously");
    // One check covers the whole booklet group, so its offset and binding are written or left out
    // together.
    if (Supported<DuplexBooklet>()) {
        name("JobDuplexBooklet");
        set("JobDuplexBookletBindType", BindingValue(nup));
        name("JobBookletPrintingMethod");
        set("JobBindBookletDivideSheets", Value("JobBindBookletDivideSheets"));
        name("JobDuplexBookletOffsetControl");
        name("JobDuplexBookletOffsetUnit");
        set("JobDuplexBookletOffset", ProfileValue<DuplexBookletOffsetNumber>());
    }
    // The poster setting goes with the multiple-page feature, while direction and border line have
    // support checks of their own.
    if (Supported<MultiplePage>()) {
        set("JobNUpAllDocumentsContiguously", nup);
        name("PagePoster");
    }
    if (Supported<NUpPresentationDirection>()) {
        name("JobNUpPresentationDirection");
    }
    if (Supported<BorderLine>()) {
        name("PageBorderLine");
    }
    // The target paper size and the percentage follow the support of Scaling; their own models are
    // not asked for it.
    if (Supported<Scaling>()) {
        name("PageScaling");
        set("PageFitMediaSize", PaperSizeValue<FitToPaperSzieScale>("PageFitMediaSize"));
        set("PageScalingScale", TextValue<ScalingScale>());
    }
    if (Supported<MirrorPrint>()) {
        name("PageMirrorImage");
    }
    if (Supported<ReversePrint>()) {
        name("PageReverseImage");
    }
    if (Supported<InputBin>()) {
        name("JobInputBin");
    }
    // Text settings such as layout order and outline hang on the common watermark model, so they
    // disappear with it.
    if (Supported<WatermarkCommon>()) {
        name("PageWatermark");
        set("PageCustomWatermarkSettingsFirst", SelectedOptionName<CustomWatermarkSettingsFirst>());
        name("PageCustomSettings");
        set("PageCustomWatermarkSettingsOther", SelectedOptionName<CustomWatermarkSettingsOther>());
        name("PageLayoutOrder");
        name("PageOutlineTxt");
    }
    // Kept in a variable because it also decides about the colours and the darkness further down.
    const bool headerFooter = Supported<HeaderFooter>();
    if (headerFooter) {
        for (const char* keyword :
             {"PageHeaderFooter", "PageDateFormatDateFormat", "PageTimeFormatTimeFormat", "PageIDPrint"}) {
            name(keyword);
        }
        set("PageIDPrintCustomName", TextValue<IDPrintCustomName>());
        name("PagePositionX");
        name("PagePositionY");
        set("PageFontName", SelectedOptionName<HeaderFooterFontName>());
        name("PageFontStyle");
        name("PageFontSize");
        name("PageBackground");
    }
    if (Supported<ReduceUnevenLinesStandard>()) {
        name("PageReduceUnevenLinesStandardSize");
        // The large size needs both checks: with the standard size unsupported it is not exported,
        // even if its own model supports it.
        if (Supported<ReduceUnevenLinesLarge>()) {
            name("PageReduceUnevenLinesLargeSize");
        }
        name("PageReduceUnevenLinesOtherSize");
    }
    if (Supported<BiDirectional>()) {
        name("JobBiDirectional");
    }
    if (Supported<ReduceSmudge>()) {
        name("PageReduceSmudge");
        set("PageReduceSmudgeLevel", Value("PageReduceSmudgeLevel"));
    }
    if (Supported<DensityAdjustment>()) {
        name("PageDensityAdjustment");
        // The level is read from its own model; without one the key is still written, with an
        // empty value.
        auto* level = GetFeatureModel<DensityAdjustmentLevel>();
        set("PageDensityAdjustmentLevel", level ? std::to_string(level->GetValue()) : std::string());
    }
    if (Supported<ImprovePrintOutputModel>()) {
        name("JobImprovePrintOutput");
    }
    if (Supported<JobQuietMode>()) {
        name("JobQuietMode");
    }
    // Written without a support check, so the unit is exported even when the width and height
    // below are left out.
    name("PageDocumentPositionAdjustmentUnit");
    if (Supported<DocumentPositionAdjustment>()) {
        set("PageDocumentPositionAdjustmentWidth", ProfileValue<DocumentPositionAdjustmentX>());
        set("PageDocumentPositionAdjustmentHeight", ProfileValue<DocumentPositionAdjustmentY>());
    }
    // Copies and the preview switch appear in the export but not in a new user profile.
    if (Supported<Copies>()) {
        set("JobCopiesAllDocuments", TextValue<Copies>());
    }
    if (Supported<PrintPreview>()) {
        name("JobPrintPreview");
    }

    // Shared by the ink and colour blocks, which differ in the form of the value: false stores
    // option names, true display names. Without header and footer support neither key is written.
    const auto colors = [&](bool displayNames) {
        if (!headerFooter) {
            return;
        }
        set("PageFontColor", displayNames ? SelectedOptionDisplayName<HeaderFooterFontColor>()
                                          : SelectedOptionName<HeaderFooterFontColor>());
        set("PageBackgroudColor", displayNames ? SelectedOptionDisplayName<HeaderFooterBackgroudColor>()
                                               : SelectedOptionName<HeaderFooterBackgroudColor>());
    };
    // As in the user profile, ink comes before colour and returns from its own block.
    if (ticket.IsInkModel()) {
        if (Supported<Borderless>()) {
            name("PageBorderless");
        }
        if (Supported<PageOrder>()) {
            name("JobPageOrder");
        }
        if (Supported<OutputColor>()) {
            name("PageOutputColor");
        }
        // Option names here, matching the form MakeUserProfileSettingInfos stores for ink models.
        colors(false);
        if (Supported<OutputQuality>()) {
            name("PageOutputQuality");
        }
        return settings;
    }
    if (ticket.IsColorModel()) {
        if (Supported<PrintCutoutLine>()) {
            name("PagePrintCutOutLine");
        }
        if (Supported<OutputColor>()) {
            name("PageOutputColor");
        }
        // Display names here, again as in the user profile, so that both outputs hold the same
        // text for the same choice.
        colors(true);
        if (Supported<DocumentType>()) {
            name("JobDocumentType");
        }
        if (Supported<ColorMode>()) {
            name("JobColorMode");
        }
        if (Supported<ImproveGrayColor>()) {
            name("JobImproveGrayColor");
        }
        if (Supported<EnhanceBlackPrinting>()) {
            name("JobEnhanceBlackPrinting");
        }
    } else {
        if (Supported<OutputQuality>()) {
            name("PageOutputQuality");
        }
        if (Supported<PrintCutoutLine>()) {
            name("PagePrintCutOutLine");
        }
        // The darkness depends on header and footer support, not on a check of its own.
        if (headerFooter) {
            set("PageDarkness", Value("PageDarkness"));
        }
    }
    // Reached by colour and other models alike, since the ink block has already returned. Each of
    // the remaining features is checked by itself.
    if (Supported<Brightness>()) {
        set("JobBrightness", Value("JobBrightness"));
    }
    if (Supported<Contrast>()) {
        set("JobContrast", Value("JobContrast"));
    }
    if (Supported<OutputBin>()) {
        name("JobOutputBin");
    }
    if (Supported<Staple>()) {
        name("JobStapleAllDocuments");
    }
    // The key JobBindAllDocuments belongs to the JogOffset model, so support is asked from that
    // model and not from the stapler above.
    if (Supported<JogOffset>()) {
        name("JobBindAllDocuments");
    }
    if (Supported<AvoidMailBoxFull>()) {
        name("JobAvoidMailBoxFull");
    }
    if (Supported<TonerSaveMode>()) {
        name("JobTonerSaveMode");
    }
    return settings;
}

} // namespace Lumetra::Models
