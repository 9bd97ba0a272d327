// The PDC builder of a device-capabilities event: every writer of the app's
// features, paper sizes, constraints and custom nodes, called in one fixed
// order over the PDC the platform handed in.

#include "Tasks/Capabilities/DeviceCapabilities.h"

#include <exception>
#include <filesystem>
#include <functional>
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

// Every line LogBuild writes carries this name, whichever step failed, so BuildStep puts the
// writer's own name into the message text.
constexpr const char* kFunctionName = "DeviceCapabilities.SetCapabilities";

// Falls back to NOTOUTPUT when this log is switched off. The constructor asks once and keeps the
// answer, which is then handed to the writers, so a later change of the log setting does not reach
// an object that already exists.
LogName ChangePrinterQueueLogType()
{
    return DebugUtil::GetInstance().IsOutputLogFile(LogName::CHANGEPRINTERQUEUE) ? LogName::CHANGEPRINTERQUEUE
                                                                                 : LogName::NOTOUTPUT;
}

} // namespace

// Only stores the two documents; no node is written until UpdateCapabilities runs, and both
// getters throw before that.
DeviceCapabilities::DeviceCapabilities(Platform::Xml::XmlDocument printDeviceCapabilities,
                                       std::optional<Platform::Xml::XmlDocument> printDeviceResources)
    : _cachedPdc(std::move(printDeviceCapabilities)), _cachedPdr(std::move(printDeviceResources)),
      _outputLogType(ChangePrinterQueueLogType())
{}

// _isInit says that a build ran to its end, not that every writer succeeded. After a build with
// failed steps this still returns the PDC with what the other writers added, so the caller has to
// look at the result of UpdateCapabilities to tell the two apart.
Platform::Xml::XmlDocument DeviceCapabilities::GetCapabilities() const
{
    if (!_isInit) {
        throw std::logic_error("DeviceCapabilities is not initialized");
    }
    return _cachedPdc;
}

// An empty result after the build means that no PDR was handed in; it is not an error.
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

// Despite the name it answers nothing: it loads the printer's saved settings into
// _defaultDictionary. With no file, no readable record or an exception the member is left
// untouched, and the build goes on without its result being affected.
void DeviceCapabilities::IsExistPrintSettingYamlFile(const std::string& printerName)
{
    try {
        // The printer name is put directly before the fixed part, so a printer "Office" is looked
        // up as "OfficePrintSettingYamlFile.yml".
        const std::string path = Shared::YamlFileUtil::GetYamlPath(printerName + "PrintSettingYamlFile.yml");
        std::error_code ec;
        // The error_code overload does not throw on a file system error but returns false, so a
        // path that cannot be checked counts as a missing file.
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

// Saved settings are loaded first because both passes take their defaults from them, and the
// attribute pass comes before the custom pass because it fills paperSizes. The result is true only
// when no step of either pass failed; trouble with the settings file or the import folder is
// logged but does not change it.
bool DeviceCapabilities::UpdateCapabilities(
    const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes, const std::string& printerName)
{
    IsExistPrintSettingYamlFile(printerName);
    // A null map is replaced by an empty one, so the passes can dereference it without a check.
    const auto shared = attributes ? attributes : std::make_shared<const Platform::Ipp::IppAttributeMap>();

    // Declared before paperSizes and therefore destroyed after it, since the paper-size list is
    // built from this object.
    std::optional<MediaCollaboration> media;
    std::optional<PaperSizeList> paperSizes;
    bool result = UpdateAttributeFeatures(shared, printerName, media, paperSizes);
    // The call stands left of &&, so the custom pass also runs when the attribute pass has failed.
    result = UpdateCustomFeatures(*shared, paperSizes) && result;
    DeleteImportFolder();
    _isInit = true;
    return result;
}

// Turns an exception from one writer into a log line and a false result. Whatever the writer
// changed in the PDC before it threw stays there, and only exceptions derived from std::exception
// are stopped here.
bool DeviceCapabilities::BuildStep(const char* writer, const std::function<void()>& write) const
{
    try {
        write();
        return true;
    } catch (const std::exception& error) {
        LogBuild(std::string("error: ") + writer + ": " + error.what());
        return false;
    }
}

// Fills media and paperSizes for the caller as a side result; either may still be empty on return.
// The order matters where one writer feeds another: the paper sizes supply the borderless, A3 and
// mm answers, and the constraints come last because they need the paper sizes and the duplex
// support.
bool DeviceCapabilities::UpdateAttributeFeatures(
    const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes, const std::string& printerName,
    std::optional<MediaCollaboration>& media, std::optional<PaperSizeList>& paperSizes)
{
    // Points into the member, so _defaultDictionary must not be reassigned while the writers run.
    // Null means that there are no saved settings.
    const SavedSettings* defaults = _defaultDictionary ? &*_defaultDictionary : nullptr;
    const LogName log = _outputLogType;
    Platform::Xml::XmlDocument& pdc = _cachedPdc;
    // Every writer runs on its own: a failing one is logged and the others
    // still write their features. A writer that needs an object that could
    // not be made is skipped (the failure that left it out is logged).
    bool result = true;
    const auto step = [&](const char* writer, const std::function<void()>& write) {
        // BuildStep comes first in the expression so that it runs even when result is already
        // false; one failure keeps result false to the end.
        result = BuildStep(writer, write) && result;
    };

    LogBuild("Set vendor node");
    step("vendor namespace",
         [&] { pdc.DocumentElement().SetAttribute("xmlns:qvpsk", PrintSchema::QVPRINT_TICKET_SCHEMA); });
    // If the constructor throws, emplace leaves the optional empty, which is why has_value()
    // serves below as the test of success.
    step("MediaCollaboration", [&] { media.emplace(attributes, log); });
    if (media.has_value()) {
        step("PaperSizeList", [&] { paperSizes.emplace(attributes, *media, log); });
    }
    if (paperSizes.has_value()) {
        step("PaperSizeList.Update",
             [&] { paperSizes->Update(pdc, _cachedPdr ? &*_cachedPdr : nullptr, printerName, defaults); });
        // Read even when the Update step has failed, as the list itself exists. DuplexBooklet and
        // DocumentPositionAdjustment below depend on this flag.
        _isMmModel = paperSizes->IsMmModel();
    }

    const Platform::Ipp::IppAttributeMap& map = *attributes;
    step("MediaTypeList", [&] { MediaTypeList(map, log).Update(pdc, defaults); });
    if (paperSizes.has_value()) {
        step("InputBinList", [&] { InputBinList(*paperSizes, map, log).Update(pdc, defaults); });
    }
    step("OutputBinList", [&] { OutputBinList(map, log).Update(pdc, defaults); });
    step("PrintQualityResolutionList", [&] { PrintQualityResolutionList(map, log).Update(pdc, defaults); });
    // Without a paper-size list the printer is treated as not borderless: OutputColorList gets
    // false and CopyCollateList, which takes the negated value, gets true.
    const bool isBorderless = paperSizes.has_value() && paperSizes->IsSupportBorderless();
    step("OutputColorList", [&] { OutputColorList(map, isBorderless, log).Update(pdc, defaults); });
    step("CopyCollateList", [&] { CopyCollateList(map, !isBorderless, log).Update(pdc, defaults); });
    step("ScalingList", [&] { ScalingList::DeletePdcFeatureNode(pdc); });
    // Kept outside the step because ConstraintResolvers asks it for duplex support later. If only
    // its Update throws, the object remains and the constraints are still built.
    std::optional<DuplexBooklet> duplexBooklet;
    step("DuplexBooklet", [&] {
        duplexBooklet.emplace(map, log);
        duplexBooklet->Update(pdc, _isMmModel, defaults);
    });
    step("OrientationList", [&] { OrientationList(map, log).Update(pdc, defaults); });
    step("OffsetList", [&] { OffsetList(map, log).Update(pdc, defaults); });
    step("StapleList", [&] { StapleList(map, log).Update(pdc, defaults); });
    step("SecurePrintList", [&] { SecurePrintList(map, log).Update(pdc); });
    step("BiDirectionalList", [&] { BiDirectionalList(map, log).Update(pdc, defaults); });
    step("ReduceSmudgeList", [&] { ReduceSmudgeList(map, log).Update(pdc, defaults); });
    step("DensityAdjustmentList", [&] { DensityAdjustmentList(map, log).Update(pdc, defaults); });
    if (paperSizes.has_value()) {
        step("ReduceUnevenLinesList",
             [&] { ReduceUnevenLinesList(map, paperSizes->IsA3Model(), log).Update(pdc, defaults); });
    }
    step("TonerSaveModeList", [&] { TonerSaveModeList(map, log).Update(pdc, defaults); });
    step("ImprovePrintOutputList", [&] { ImprovePrintOutputList(map, log).Update(pdc, defaults); });
    step("QuietModeList", [&] { QuietModeList(map, log).Update(pdc, defaults); });
    step("DocumentPositionAdjustment",
         [&] { DocumentPositionAdjustment(map, log).Update(pdc, _isMmModel, defaults); });
    step("ColorModeList", [&] { ColorModeList(map, log).Update(pdc, defaults); });
    step("ImproveGrayColorList", [&] { ImproveGrayColorList(map, log).Update(pdc, defaults); });
    step("EnhanceBlackPrintingList", [&] { EnhanceBlackPrintingList(map, log).Update(pdc, defaults); });
    step("BrightnessContrast", [&] { BrightnessContrast(map, log).Update(pdc, defaults); });
    step("AvoidMailBoxFullList", [&] { AvoidMailBoxFullList(map, log).Update(pdc, defaults); });

    if (paperSizes.has_value() && duplexBooklet.has_value()) {
        std::optional<ConstraintResolvers> resolvers;
        step("ConstraintResolvers", [&] {
            resolvers.emplace(attributes, *paperSizes, duplexBooklet->IsSupportDuplex(), log);
            resolvers->Update(pdc, *paperSizes);
        });
        if (resolvers.has_value()) {
            // media needs no check here: paperSizes is only made from an existing media, so a
            // filled paperSizes implies a filled media. The step also runs when resolvers->Update
            // threw, because resolvers was already made by then.
            step("MediaCollaboration.Update", [&] {
                media->Update(pdc, resolvers->GetInvalidCombinations(),
                              resolvers->SupportConstraintsBorderlessWithPaperSize(),
                              resolvers->IsExistConstraintsAttribute());
            });
        }
    }
    return result;
}

bool DeviceCapabilities::UpdateCustomFeatures(const Platform::Ipp::IppAttributeMap& attributes,
                                              const std::optional<PaperSizeList>& paperSizes)
{
    const SavedSettings* defaults = _defaultDictionary ? &*_defaultDictionary : nullptr;
    LogBuild("Set custom node");
    // Selects the document element whatever its name. Nearly all the writers below take it as
    // their parent argument, so without it the whole pass is given up.
    const Platform::Xml::XmlNode root = _cachedPdc.SelectSingleNode("/*");
    if (root.IsNull()) {
        LogBuild("error: the PDC has no document element");
        return false;
    }
    bool result = true;
    const auto step = [&](const char* writer, const std::function<void()>& write) {
        result = BuildStep(writer, write) && result;
    };
    step("MirrorPrint", [&] { MirrorPrint().SetMirrorPrint(root, defaults); });
    step("ReversePrint", [&] { ReversePrint().SetReversePrint(root, defaults); });
    // Shared by the scaling steps, of which only the fit-to-paper one needs the paper-size list
    // and is skipped without it.
    const ScalingPrint scaling;
    step("ScalingPrint", [&] {
        scaling.SetScalingPrint(root, defaults);
        scaling.SetScalingScale(root, defaults);
    });
    if (paperSizes.has_value()) {
        step("ScalingPrint.SetFitToPaperSize",
             [&] { scaling.SetFitToPaperSize(root, *paperSizes, defaults); });
    }
    step("ScalingPrint.AddNotSupportedMarkerToPdc",
         [&] { scaling.AddNotSupportedMarkerToPdc(_cachedPdc, attributes); });

    step("HeaderFooter", [&] { CustomFunctions::HeaderFooter().SetAll(root, defaults); });
    step("Watermark", [&] { CustomFunctions::Watermark().SetAll(root, defaults); });

    const MultiplePage page;
    // One step for the whole group, with the base node handled before the N-up settings are
    // written. An exception skips the rest of the group: if SetPosterPrint throws, SetBorderLine
    // and SetPrintCutoutLine do not run, and a single line is logged.
    step("MultiplePage", [&] {
        page.DeleteNupBaseNode(attributes, _cachedPdc, root);
        page.SetNUpPrint(root, defaults);
        page.SetNUpPresentationDirection(root, defaults);
        page.SetPosterPrint(root, defaults);
        page.SetBorderLine(root, defaults);
        page.SetPrintCutoutLine(root, defaults);
    });

    step("UserDefinedColor", [&] { CustomFunctions::UserDefinedColor().SetUserDefinedColorTitle(root); });
    step("UserDefinedSize", [&] { CustomFunctions::UserDefinedSize().SetUserDefinedSizeTitle(root); });

    step("PrintPreview", [&] { PrintPreview().SetPrintPreview(root, defaults); });
    step("PagePrintProfileSelectID", [&] { PagePrintProfileSelectID().SetPagePrintProfileSelectID(root); });
    step("ImportSettings", [&] { ImportSettings().SetPageImportSettings(root); });
    return result;
}

// Failures are only logged, so a folder that cannot be removed does not turn a good build into a
// failed one.
void DeviceCapabilities::DeleteImportFolder() const
{
    try {
        const std::filesystem::path folder = Platform::Storage::AppData::LocalFolder() / "Import";
        // symlink_status does not follow links, so a link whose target is gone is still found and
        // removed. remove_all then deletes the link itself and not what it points to.
        if (std::filesystem::symlink_status(folder).type() != std::filesystem::file_type::not_found) {
            std::filesystem::remove_all(folder);
        }
    } catch (const std::exception& error) {
        LogBuild("ImportFolder Delete Failed");
        LogBuild(std::string("Exception: ") + error.what());
    }
}

} // namespace Tasks
