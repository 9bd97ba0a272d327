#pragma once

#include "Tasks/Ipp/IppToPdcDictionaryAlias.h"
#include "Tasks/Ipp/IppValueEnums.h"

#include <string>

namespace Tasks {

// The 24 fixed translation tables from a feature's IPP values to its PDC options.
// Every call builds and returns a new table that belongs to the caller alone;
// query it with IppToPdcDictionaryExtension.
class IppToPdcDictionary
{
public:
    IppToPdcDictionary() = delete;

    // Paper and media (keys: "media" size keywords, "media-type" keywords).
    static IppToPdcDictionaryAlias<std::string> PaperSizeDictionary();
    static IppToPdcDictionaryAlias<std::string> MediaTypeDictionary();

    // Paper sources and output bins ("media-source", "output-bin" keywords).
    static IppToPdcDictionaryAlias<std::string> InputBinDictionary();
    static IppToPdcDictionaryAlias<std::string> OutputBinDictionary();

    // Standard features.
    static IppToPdcDictionaryAlias<std::string> ColorDictionary();
    static IppToPdcDictionaryAlias<PRINTQUALITY> QualityDictionary();
    static IppToPdcDictionaryAlias<ResolutionKey> ResolutionDictionary();
    static IppToPdcDictionaryAlias<std::string> ScalingDictionary();
    static IppToPdcDictionaryAlias<std::string> DuplexDictionary();
    static IppToPdcDictionaryAlias<ORIENTATION> OrientationDictionary();
    static IppToPdcDictionaryAlias<FINISHINGS> FinishingsDictionary();
    static IppToPdcDictionaryAlias<std::string> CollateDictionary();
    static IppToPdcDictionaryAlias<std::string> NUpPresentationDirectionDictionary();

    // The maker's features.
    static IppToPdcDictionaryAlias<bool> BiDirectionalDictionary();
    static IppToPdcDictionaryAlias<REDUCESMUDGE> ReduceSmudgeDictionary();
    static IppToPdcDictionaryAlias<DENSITYADJUSTMENT> DensityAdjustmentDictionary();
    static IppToPdcDictionaryAlias<bool> ReduceUnevenLinesDictionary();
    static IppToPdcDictionaryAlias<TONERSAVEMODE> TonerSaveModeDictionary();
    static IppToPdcDictionaryAlias<QUIETMODETYPE> QuietModeDictionary();
    static IppToPdcDictionaryAlias<COLORMODE> ColorModeDictionary();
    static IppToPdcDictionaryAlias<IMPROVEGRAYCOLOER> ImproveGrayColorDictionary();
    static IppToPdcDictionaryAlias<ENHANCEBLACKPRINTING> EnhanceBlackPrintingDictionary();
    static IppToPdcDictionaryAlias<ImprovePrintOutputType> ImprovePrintOutputDictionary();
    static IppToPdcDictionaryAlias<AVOIDMAILBOXFULL> AvoidMailBoxFullDictionary();
};

}  // namespace Tasks
