/*
 * Gives the program one shared spelling of its print-schema keywords, so that code refers to an
 * identifier instead of retyping the text. There is no logic and no changing state: the class is a
 * scope for constant strings, read as FeatureName::PAGEMEDIASIZE without an object. The bare texts
 * are the form that DevCapsUtil::AddNotSupportedFeatureOption asks for; a qualified name or an
 * XPath needs its prefix put in front by the caller. Editing a text changes the keyword itself,
 * while renaming an identifier affects only the C++ code.
 */
#pragma once

#include <string>

namespace Tasks {

// Print-schema feature and parameter keywords, without namespace prefix.
class FeatureName
{
public:
    // Static inline makes this header the definition, and all translation units share one object,
    // so a new keyword needs no line in a .cpp file. As std::string objects the members bind to
    // const std::string& parameters without a temporary, but they cannot serve in constant
    // expressions such as a static_assert.
    static inline const std::string JOBINPUTBIN = "JobInputBin";
    static inline const std::string JOBOUTPUTBIN = "JobOutputBin";
    static inline const std::string PAGEMEDIASIZE = "PageMediaSize";
    static inline const std::string PAGEOUTPUTCOLOR = "PageOutputColor";
    static inline const std::string PAGEMEDIATYPE = "PageMediaType";
    static inline const std::string PAGEOUTPUTQUALITY = "PageOutputQuality";
    // This text is also the beginning of the BindType, Offset, OffsetUnit and OffsetControl
    // keywords. Compare whole strings: a starts-with test for "JobDuplexBooklet" would accept
    // "JobDuplexBookletOffsetUnit" too.
    static inline const std::string JOBDUPLEXBOOKLET = "JobDuplexBooklet";
    static inline const std::string JOBDUPLEXBOOKLETBINDTYPE = "JobDuplexBookletBindType";
    // The text is longer than the identifier: it has the plural "Documents" and ends in
    // "Contiguously". A keyword therefore cannot be derived from its identifier, or the reverse,
    // by changing case.
    static inline const std::string JOBDUPLEXALLDOCUMENT = "JobDuplexAllDocumentsContiguously";
    static inline const std::string PAGEORIENTATION = "PageOrientation";
    static inline const std::string PAGECUSTOMUNITTYPE = "PageCustomUnitType";
    static inline const std::string JOBBOOKLETPRINTINGMETHOD = "JobBookletPrintingMethod";
    static inline const std::string JOBDUPLEXBOOKLETOFFSETUNIT = "JobDuplexBookletOffsetUnit";
    static inline const std::string PAGESCALING = "PageScaling";
    static inline const std::string JOBIMPROVEPRINTOUTPUT = "JobImprovePrintOutput";
    static inline const std::string JOBQUIETMODE = "JobQuietMode";
    static inline const std::string JOBDUPLEXBOOKLETOFFSET = "JobDuplexBookletOffset";
    // Begins with the whole text of PAGESCALING, so the two are told apart only by a full
    // comparison.
    static inline const std::string PAGESCALINGSCALE = "PageScalingScale";
    static inline const std::string PAGEFITMEDIASIZE = "PageFitMediaSize";
    static inline const std::string JOBCOPIESALLDOCUMENTS = "JobCopiesAllDocuments";
    static inline const std::string JOBBINDBOOKLETDIVIDESHEETS = "JobBindBookletDivideSheets";
    static inline const std::string DOCUMENTCOLLATE = "DocumentCollate";
    static inline const std::string PAGEBORDERLESS = "PageBorderless";
    static inline const std::string JOBPASSCODE = "JobPasscode";
    static inline const std::string JOBSTAPLEALLDOCUMENTS = "JobStapleAllDocuments";
    static inline const std::string JOBBINDALLDOCUMENTS = "JobBindAllDocuments";
    static inline const std::string JOBBIDIRECTIONAL = "JobBiDirectional";
    static inline const std::string PAGEREDUCESMUDGE = "PageReduceSmudge";
    static inline const std::string PAGEREDUCEUNEVENLINES = "PageReduceUnevenLines";
    // This keyword and the next two start with neither "Job" nor "Page", so code must not expect
    // to read a scope from the first letters of every text here. The same holds for
    // DOCUMENTCOLLATE, CUSTOMMEDIASIZE, BOOKLET and DUPLEX.
    static inline const std::string STANDARDSIZE = "StandardSize";
    static inline const std::string LARGESIZE = "LargeSize";
    static inline const std::string OTHERSIZE = "OtherSize";
    static inline const std::string PAGEMIRRORIMAGE = "PageMirrorImage";
    static inline const std::string PAGEREVERSEIMAGE = "PageReverseImage";
    static inline const std::string JOBPAGEORDER = "JobPageOrder";
    static inline const std::string JOBDUPLEXBOOKLETOFFSETCONTROL = "JobDuplexBookletOffsetControl";
    static inline const std::string JOBTONERSAVEMODE = "JobTonerSaveMode";
    // The text starts with "Job" although the identifier does not.
    static inline const std::string AVOIDMAILBOXFULL = "JobAvoidMailBoxFull";
    static inline const std::string JOBPRINTPREVIEW = "JobPrintPreview";
    static inline const std::string JOBPASSCODESTRING = "JobPasscodeString";
    static inline const std::string PAGEREDUCESMUDGELEVEL = "PageReduceSmudgeLevel";
    static inline const std::string PAGERESOLUTION = "PageResolution";
    static inline const std::string CUSTOMMEDIASIZE = "CustomMediaSize";
    // The identifier has the singular DOCUMENT, the text the plural "Documents".
    static inline const std::string JOBNUPALLDOCUMENTCONTIGUOUSLY = "JobNUpAllDocumentsContiguously";
    static inline const std::string PAGEPOSTER = "PagePoster";
    static inline const std::string JOBNUPPRESENTATIONDIRECTION = "JobNUpPresentationDirection";
    static inline const std::string PAGEBORDERLINE = "PageBorderLine";
    static inline const std::string PAGEPRINTCUTOUTLINE = "PagePrintCutOutLine";
    // Many later keywords extend this text, from "PageWatermarkSettingPreviewText" to
    // "PageWatermarkScaling", so a prefix match on it selects the whole group and not this one
    // keyword.
    static inline const std::string PAGEWATERMARK = "PageWatermark";
    static inline const std::string PAGECUSTOMWATERMARKSETTINGSFIRST = "PageCustomWatermarkSettingsFirst";
    static inline const std::string PAGECUSTOMWATERMARKSETTINGSOTHER = "PageCustomWatermarkSettingsOther";
    static inline const std::string PAGELAYOUTORDER = "PageLayoutOrder";
    static inline const std::string PAGEOUTLINETXT = "PageOutlineTxt";
    static inline const std::string PAGECUSTOMSETTINGS = "PageCustomSettings";
    static inline const std::string PAGEWATERMARKSETTINGPREVIEWTEXT = "PageWatermarkSettingPreviewText";
    static inline const std::string PAGESELECTEDWATERMARK = "PageSelectedWatermark";
    static inline const std::string PAGEWATERMARKTITLE = "PageWatermarkTitle";
    // Not interchangeable with PAGEWATERMARKSETTINGPREVIEWTEXT above or PAGEPREVIEWTEXT below: the
    // three texts differ, and each is a keyword of its own.
    static inline const std::string PAGEWATERMARKPREVIEWTEXT = "PageWatermarkPreviewText";
    static inline const std::string PAGEAUTOMATICALLYCENTERED = "PageAutomaticallyCentered";
    // Identifier and text both have "Postion", here and in the Y keyword, while PAGEPOSITIONX and
    // PAGEPOSITIONY have "Position". Text typed by hand with the other spelling will not match.
    static inline const std::string PAGEWATERMARKPOSTIONX = "PageWatermarkPostionX";
    static inline const std::string PAGEWATERMARKPOSTIONY = "PageWatermarkPostionY";
    static inline const std::string PAGEWATERMARKANGLE = "PageWatermarkAngle";
    static inline const std::string PAGEWATERMARKSTYLE = "PageWatermarkStyle";
    static inline const std::string PAGEWATERMARKTEXT = "PageWatermarkText";
    static inline const std::string PAGEWATERMARKFONTNAME = "PageWatermarkFontName";
    static inline const std::string PAGEWATERMARKFONTSTYLE = "PageWatermarkFontStyle";
    static inline const std::string PAGEWATERMARKFONTSIZE = "PageWatermarkFontSize";
    static inline const std::string PAGEWATERMARKDARKNESS = "PageWatermarkDarkness";
    static inline const std::string PAGEWATERMARKFONTCOLOR = "PageWatermarkFontColor";
    static inline const std::string PAGEWATERMARKFILENAME = "PageWatermarkFileName";
    static inline const std::string PAGEWATERMARKSCALING = "PageWatermarkScaling";
    static inline const std::string PAGEBMPLIGHTNESS = "PageBmpLightness";
    static inline const std::string PAGEHEADERFOOTER = "PageHeaderFooter";
    // The repeated "DateFormat" belongs to the text, as "TimeFormat" does in the next one;
    // shortening either gives a different keyword.
    static inline const std::string PAGEDATEFORMATDATEFORMAT = "PageDateFormatDateFormat";
    static inline const std::string PAGETIMEFORMATTIMEFORMAT = "PageTimeFormatTimeFormat";
    static inline const std::string PAGEIDPRINT = "PageIDPrint";
    static inline const std::string PAGEIDPRINTCUSTOMNAME = "PageIDPrintCustomName";
    static inline const std::string PAGEPREVIEWTEXT = "PagePreviewText";
    static inline const std::string PAGEPOSITIONX = "PagePositionX";
    static inline const std::string PAGEPOSITIONY = "PagePositionY";
    static inline const std::string PAGEBACKGROUND = "PageBackground";
    static inline const std::string PAGEDARKNESS = "PageDarkness";
    // The font keywords from here on are separate from the PAGEWATERMARKFONT ones, whose texts
    // have "Watermark" after "Page".
    static inline const std::string PAGEFONTNAME = "PageFontName";
    static inline const std::string PAGEFONTSTYLE = "PageFontStyle";
    static inline const std::string PAGEFONTSIZE = "PageFontSize";
    static inline const std::string PAGEFONTCOLOR = "PageFontColor";
    // The text has "Backgroud", so it does not begin with the text of PAGEBACKGROUND.
    static inline const std::string PAGEBACKGROUDCOLOR = "PageBackgroudColor";
    static inline const std::string PAGEUSERDEFINEDCOLORTITLE = "PageUserDefinedColorTitle";
    static inline const std::string PAGEUSERDEFINEDSIZETITLE = "PageUserDefinedSizeTitle";
    // The identifier is in mixed case, and C++ names are case-sensitive, so JOBDOCUMENTTYPE would
    // not compile.
    static inline const std::string JobDocumentType = "JobDocumentType";
    static inline const std::string JOBCOLORMODE = "JobColorMode";
    static inline const std::string JOBIMPROVEGRAYCOLOR = "JobImproveGrayColor";
    static inline const std::string JOBENHANCEBLACKPRINTING = "JobEnhanceBlackPrinting";
    static inline const std::string JOBBRIGHTNESS = "JobBrightness";
    static inline const std::string JOBCONTRAST = "JobContrast";
    static inline const std::string PAGEDOCUMENTPOSITIONADJUSTMENTUNIT = "PageDocumentPositionAdjustmentUnit";
    static inline const std::string PAGEDOCUMENTPOSITIONADJUSTMENTWIDTH = "PageDocumentPositionAdjustmentWidth";
    static inline const std::string PAGEDOCUMENTPOSITIONADJUSTMENTHEIGHT = "PageDocumentPositionAdjustmentHeight";
    static inline const std::string PAGEDENSITYADJUSTMENT = "PageDensityAdjustment";
    static inline const std::string PAGEDENSITYADJUSTMENTLEVEL = "PageDensityAdjustmentLevel";
    static inline const std::string PAGEIMPORTSETTINGS = "PageImportSettings";
    // "Booklet" and "Duplex" both occur inside "JobDuplexBooklet", so a substring search for
    // either also finds the longer keywords.
    static inline const std::string BOOKLET = "Booklet";
    static inline const std::string DUPLEX = "Duplex";

    // Keywords of the width and height parameters of the custom media size.
    static inline const std::string PAGEMEDIASIZEMEDIASIZEWIDTH = "PageMediaSizeMediaSizeWidth";
    // Like the width, this is the text of PAGEMEDIASIZE with more appended; a starts-with test for
    // the feature would take in both parameters.
    static inline const std::string PAGEMEDIASIZEMEDIASIZEHEIGHT = "PageMediaSizeMediaSizeHeight";
};

}  // namespace Tasks
