// The PDC builder of a device-capabilities event: every writer of the app's
// features, paper sizes, constraints and custom nodes, called in one fixed
// order over the PDC the platform handed in.

#include "Tasks/Capabilities/DeviceCapabilities.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "Platform/Storage/AppData.h"
#include "Tasks/Constraints/ConstraintResolvers.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/CustomFunctions/HeaderFooter.h"
#include "Tasks/CustomFunctions/UserDefinedTitles.h"
#include "Tasks/CustomFunctions/Watermark.h"
#include "Tasks/Features/BiDirectionalList.h"
#include "Tasks/Features/BrightnessContrast.h"
#include "Tasks/Features/ColorModeList.h"
#include "Tasks/Features/CopyCollateList.h"
#include "Tasks/Features/DensityAdjustmentList.h"
#include "Tasks/Features/DocumentPositionAdjustment.h"
#include "Tasks/Features/DuplexBooklet.h"
#include "Tasks/Features/InputBinList.h"
#include "Tasks/Features/LayoutSwitches.h"
#include "Tasks/Features/MakerOptionLists.h"
#include "Tasks/Features/MediaTypeList.h"
#include "Tasks/Features/MultiplePage.h"
#include "Tasks/Features/OffsetList.h"
#include "Tasks/Features/OrientationList.h"
#include "Tasks/Features/OutputBinList.h"
#include "Tasks/Features/OutputColorList.h"
#include "Tasks/Features/PrintQualityResolutionList.h"
#include "Tasks/Features/ReduceSmudgeList.h"
#include "Tasks/Features/ReduceUnevenLinesList.h"
#include "Tasks/Features/ScalingList.h"
#include "Tasks/Features/ScalingPrint.h"
#include "Tasks/Features/SecurePrintList.h"
#include "Tasks/Features/StapleList.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Tasks {
namespace {

using Shared::DebugUtil;
using Shared::LogName;

constexpr const char* kFunctionName = "DeviceCapabilities.SetCapabilities";

LogName ChangePrinterQueueLogType()
{
    return DebugUtil::GetInstance().IsOutputLogFile(LogName::CHANGEPRINTERQUEUE) ? LogName::CHANGEPRINTERQUEUE
                                                                                 : LogName::NOTOUTPUT;
}

} // namespace

DeviceCapabilities::DeviceCapabilities(Platform::Xml::XmlDocument printDeviceCapabilities,
                                       std::optional<Platform::Xml::XmlDocument> printDeviceResources)
    : _cachedPdc(std::move(printDeviceCapabilities)), _cachedPdr(std::move(printDeviceResources)),
      _outputLogType(ChangePrinterQueueLogType())
{}

Platform::Xml::XmlDocument DeviceCapabilities::GetCapabilities() const
{
    if (!_isInit) {
        throw std::logic_error("DeviceCapabilities is not initialized");
    }
    return _cachedPdc;
}

std::optional<Platform::Xml::XmlDocument> DeviceCapabilities::GetResources() const
{
    if (!_isInit) {
        throw std::logic_error("DeviceCapabilities is not initialized");
    }
    return _cachedPdr;
}

void DeviceCapabilities::LogBuild(const std::string& reason) const
{
    DebugUtil::GetInstance().WriteTextLogs(_outputLogType, kFunctionName, reason);
}

void DeviceCapabilities::IsExistPrintSettingYamlFile(const std::string& printerName)
{
    try {
        const std::string path = Shared::YamlFileUtil::GetYamlPath(printerName + "PrintSettingYamlFile.yml");
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            return;
        }
        const auto record = Shared::YamlFileUtil::GetYamlContentFromPath<Shared::PrintSettingYamlFile>(
            LogName::PRINTING, path);
        if (record.has_value()) {
            _defaultDictionary = record->PrintSetting;
        }
    } catch (const std::exception& error) {
        // The writers then take their defaults from the printer's attributes.
        LogBuild(std::string("Exception: ") + error.what());
    }
}

bool DeviceCapabilities::UpdateCapabilities(
    const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes, const std::string& printerName)
{
    bool result = true;
    IsExistPrintSettingYamlFile(printerName);
    const auto shared = attributes ? attributes : std::make_shared<const Platform::Ipp::IppAttributeMap>();

    std::optional<MediaCollaboration> media;
    std::optional<PaperSizeList> paperSizes;
    try {
        UpdateAttributeFeatures(shared, printerName, media, paperSizes);
    } catch (const std::exception& error) {
        LogBuild(std::string("error: ") + error.what());
        result = false;
    }
    try {
        UpdateCustomFeatures(*shared, paperSizes);
    } catch (const std::exception& error) {
        LogBuild(std::string("error: ") + error.what());
        result = false;
    }
    DeleteImportFolder();
    _isInit = true;
    return result;
}

void DeviceCapabilities::UpdateAttributeFeatures(
    const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes, const std::string& printerName,
    std::optional<MediaCollaboration>& media, std::optional<PaperSizeList>& paperSizes)
{
    const SavedSettings* defaults = _defaultDictionary ? &*_defaultDictionary : nullptr;
    const LogName log = _outputLogType;
    Platform::Xml::XmlDocument& pdc = _cachedPdc;

    LogBuild("Set vendor node");
    pdc.DocumentElement().SetAttribute("xmlns:qvpsk", PrintSchema::QVPRINT_TICKET_SCHEMA);
    media.emplace(attributes, log);
    paperSizes.emplace(attributes, *media, log);
    paperSizes->Update(pdc, _cachedPdr ? &*_cachedPdr : nullptr, printerName, defaults);
    _isMmModel = paperSizes->IsMmModel();

    const Platform::Ipp::IppAttributeMap& map = *attributes;
    MediaTypeList(map, log).Update(pdc, defaults);
    InputBinList(*paperSizes, map, log).Update(pdc, defaults);
    OutputBinList(map, log).Update(pdc, defaults);
    PrintQualityResolutionList(map, log).Update(pdc, defaults);
    const bool isBorderless = paperSizes->IsSupportBorderless();
    OutputColorList(map, isBorderless, log).Update(pdc, defaults);
    CopyCollateList(map, !isBorderless, log).Update(pdc, defaults);
    ScalingList::DeletePdcFeatureNode(pdc);
    DuplexBooklet duplexBooklet(map, log);
    duplexBooklet.Update(pdc, _isMmModel, defaults);
    OrientationList(map, log).Update(pdc, defaults);
    OffsetList(map, log).Update(pdc, defaults);
    StapleList(map, log).Update(pdc, defaults);
    SecurePrintList(map, log).Update(pdc);
    BiDirectionalList(map, log).Update(pdc, defaults);
    ReduceSmudgeList(map, log).Update(pdc, defaults);
    DensityAdjustmentList(map, log).Update(pdc, defaults);
    ReduceUnevenLinesList(map, paperSizes->IsA3Model(), log).Update(pdc, defaults);
    TonerSaveModeList(map, log).Update(pdc, defaults);
    ImprovePrintOutputList(map, log).Update(pdc, defaults);
    QuietModeList(map, log).Update(pdc, defaults);
    DocumentPositionAdjustment(map, log).Update(pdc, _isMmModel, defaults);
    ColorModeList(map, log).Update(pdc, defaults);
    ImproveGrayColorList(map, log).Update(pdc, defaults);
    EnhanceBlackPrintingList(map, log).Update(pdc, defaults);
    BrightnessContrast(map, log).Update(pdc, defaults);
    AvoidMailBoxFullList(map, log).Update(pdc, defaults);

    const ConstraintResolvers resolvers(attributes, *paperSizes, duplexBooklet.IsSupportDuplex(), log);
    resolvers.Update(pdc, *paperSizes);
    media->Update(pdc, resolvers.GetInvalidCombinations(),
                  resolvers.SupportConstraintsBorderlessWithPaperSize(),
                  resolvers.IsExistConstraintsAttribute());
}

void DeviceCapabilities::UpdateCustomFeatures(const Platform::Ipp::IppAttributeMap& attributes,
                                              const std::optional<PaperSizeList>& paperSizes)
{
    const SavedSettings* defaults = _defaultDictionary ? &*_defaultDictionary : nullptr;
    LogBuild("Set custom node");
    const Platform::Xml::XmlNode root = _cachedPdc.SelectSingleNode("/*");
    if (root.IsNull()) {
        throw std::runtime_error("the PDC has no document element");
    }
    MirrorPrint().SetMirrorPrint(root, defaults);
    ReversePrint().SetReversePrint(root, defaults);
    const ScalingPrint scaling;
    scaling.SetScalingPrint(root, defaults);
    scaling.SetScalingScale(root, defaults);
    if (paperSizes.has_value()) {
        scaling.SetFitToPaperSize(root, *paperSizes, defaults);
    }
    scaling.AddNotSupportedMarkerToPdc(_cachedPdc, attributes);

    CustomFunctions::HeaderFooter().SetAll(root, defaults);
    CustomFunctions::Watermark().SetAll(root, defaults);

    const MultiplePage page;
    page.DeleteNupBaseNode(attributes, _cachedPdc, root);
    page.SetNUpPrint(root, defaults);
    page.SetNUpPresentationDirection(root, defaults);
    page.SetPosterPrint(root, defaults);
    page.SetBorderLine(root, defaults);
    page.SetPrintCutoutLine(root, defaults);

    CustomFunctions::UserDefinedColor().SetUserDefinedColorTitle(root);
    CustomFunctions::UserDefinedSize().SetUserDefinedSizeTitle(root);

    PrintPreview().SetPrintPreview(root, defaults);
    PagePrintProfileSelectID().SetPagePrintProfileSelectID(root);
    ImportSettings().SetPageImportSettings(root);
}

void DeviceCapabilities::DeleteImportFolder() const
{
    try {
        const std::filesystem::path folder = Platform::Storage::AppData::LocalFolder() / "Import";
        if (std::filesystem::symlink_status(folder).type() != std::filesystem::file_type::not_found) {
            std::filesystem::remove_all(folder);
        }
    } catch (const std::exception& error) {
        LogBuild("ImportFolder Delete Failed");
        LogBuild(std::string("Exception: ") + error.what());
    }
}

} // namespace Tasks
