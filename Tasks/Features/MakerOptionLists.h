#pragma once

// The maker's on/off features that follow the common option-list shape:
// toner save, print-output improvement, quiet mode, black enhancement, grey
// improvement and mailbox-full avoidance.

#include "Tasks/Features/MakerOptionFeature.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"

namespace Tasks {

// One printer's options of one feature, for one PDC build.
template <IppValueEnum E, const MakerOptionFeatureRow<E>& Row> class MakerOptionList
{
  public:
    MakerOptionList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType)
        : _itemList(MakerOptionFeature::ReadItems(Row, attributes, logType))
    {}

    // Appends the feature with its options to the PDC's document element; a
    // printer without the feature gets none.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary)
    {
        MakerOptionFeature::Update(Row, _itemList, printDeviceCapabilities, defaultDictionary);
    }

    const OptionItemList<E>& GetItemList() const { return _itemList; }

    // The option name of the printer's default ("-supported" is not read).
    static std::optional<std::string> GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes)
    {
        return MakerOptionFeature::GetDefaultOption(Row, attributes);
    }

  private:
    OptionItemList<E> _itemList;
};

inline const MakerOptionFeatureRow<TONERSAVEMODE> kTonerSaveModeRow{
    "TonerSaveModeList",
    IppAttributeName::TonerSaveMode,
    FeatureName::JOBTONERSAVEMODE,
    &IppToPdcDictionary::TonerSaveModeDictionary,
    TONERSAVEMODE::OFF,
    TONERSAVEMODE::ON,
    TONERSAVEMODE::OFF};
inline const MakerOptionFeatureRow<ImprovePrintOutputType> kImprovePrintOutputRow{
    "ImprovePrintOutputList",           IppAttributeName::ImprovePrintOutput,
    FeatureName::JOBIMPROVEPRINTOUTPUT, &IppToPdcDictionary::ImprovePrintOutputDictionary,
    ImprovePrintOutputType::Auto,       ImprovePrintOutputType::Off,
    ImprovePrintOutputType::Off};
inline const MakerOptionFeatureRow<QUIETMODETYPE> kQuietModeRow{
    "QuietModeList",           IppAttributeName::QuietMode,
    FeatureName::JOBQUIETMODE, &IppToPdcDictionary::QuietModeDictionary,
    QUIETMODETYPE::OFF,        QUIETMODETYPE::AUTO,
    QUIETMODETYPE::AUTO};
inline const MakerOptionFeatureRow<ENHANCEBLACKPRINTING> kEnhanceBlackPrintingRow{
    "EnhanceBlackPrintingList",
    IppAttributeName::EnhanceBlackPrinting,
    FeatureName::JOBENHANCEBLACKPRINTING,
    &IppToPdcDictionary::EnhanceBlackPrintingDictionary,
    ENHANCEBLACKPRINTING::OFF,
    ENHANCEBLACKPRINTING::OFF,
    ENHANCEBLACKPRINTING::OFF};
inline const MakerOptionFeatureRow<IMPROVEGRAYCOLOER> kImproveGrayColorRow{
    "ImproveGrayColorList",
    IppAttributeName::ImproveGrayColor,
    FeatureName::JOBIMPROVEGRAYCOLOR,
    &IppToPdcDictionary::ImproveGrayColorDictionary,
    IMPROVEGRAYCOLOER::IMPROVEGRAYCOLOR,
    IMPROVEGRAYCOLOER::IMPROVEGRAYCOLOR,
    IMPROVEGRAYCOLOER::OFF};
inline const MakerOptionFeatureRow<AVOIDMAILBOXFULL> kAvoidMailBoxFullRow{
    "AvoidMailBoxFullList",        IppAttributeName::AvoidMailBoxFull,
    FeatureName::AVOIDMAILBOXFULL, &IppToPdcDictionary::AvoidMailBoxFullDictionary,
    AVOIDMAILBOXFULL::OFF,         AVOIDMAILBOXFULL::ON,
    AVOIDMAILBOXFULL::OFF};

// Toner save ("smi7316-economode", qvpsk:JobTonerSaveMode).
class TonerSaveModeList : public MakerOptionList<TONERSAVEMODE, kTonerSaveModeRow>
{
  public:
    using MakerOptionList::MakerOptionList;
    // ("smi7316-economode", enum) of the selected option; none when the ticket
    // lacks the feature or selects no option of the table.
    static std::optional<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);
};

// Print-output improvement ("smi7316-improve-print-output", qvpsk:JobImprovePrintOutput).
class ImprovePrintOutputList : public MakerOptionList<ImprovePrintOutputType, kImprovePrintOutputRow>
{
  public:
    using MakerOptionList::MakerOptionList;
    static std::optional<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);
};

// Quiet mode ("smi7316-quiet-mode", qvpsk:JobQuietMode).
class QuietModeList : public MakerOptionList<QUIETMODETYPE, kQuietModeRow>
{
  public:
    using MakerOptionList::MakerOptionList;
    static std::optional<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);
};

// Mailbox-full avoidance ("smi7316-avoid-mailbox-full", qvpsk:JobAvoidMailBoxFull).
class AvoidMailBoxFullList : public MakerOptionList<AVOIDMAILBOXFULL, kAvoidMailBoxFullRow>
{
  public:
    using MakerOptionList::MakerOptionList;
    static std::optional<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);
};

// Black enhancement ("smi7316-enhance-black", qvpsk:JobEnhanceBlackPrinting).
class EnhanceBlackPrintingList : public MakerOptionList<ENHANCEBLACKPRINTING, kEnhanceBlackPrintingRow>
{
  public:
    using MakerOptionList::MakerOptionList;
    // Follows the ticket's document type: "Document" sends OFF, "Photo"
    // ENHANCEDBLACKPRINTING, "Custom" (or no document type) the feature's own
    // selected option; any other document type, or nothing usable, sends nothing.
    static std::optional<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);
};

// Grey improvement ("smi7316-improve-gray", qvpsk:JobImproveGrayColor).
class ImproveGrayColorList : public MakerOptionList<IMPROVEGRAYCOLOER, kImproveGrayColorRow>
{
  public:
    using MakerOptionList::MakerOptionList;
    // As EnhanceBlackPrintingList, with "Document" sending IMPROVEGRAYCOLOR and
    // "Photo" OFF.
    static std::optional<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);
};

} // namespace Tasks
