/*
 * Runs the feature classes one after another over a single PDC, which each step edits in place,
 * and collects what went wrong instead of throwing. Attributes and saved settings are the shared
 * input. Results pass between steps in two ways: through the document itself, and through the
 * paper size list, which supplies the metric, borderless and A3 answers that later features take
 * as arguments. Block B starts even when block A has failed, so a caller has to look at the
 * failures before relying on the document.
 */
#pragma once

// Every feature class of the catalogue patched into a PDC in the order of the
// PDC builder: block A (paper sizes, then the features that read the printer's
// attributes) and block B (the page editing's own features). Features whose
// classes are not written yet are left out of the order. A failure stops its
// block, as in the builder, and is returned as "A: message" or "B: message".
// For tests and development tools; needs no test framework.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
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

namespace Lumetra::Testing::Features {

struct CataloguePatch
{
    // Stays false when block A fails before the paper size list is built, so false alone does not
    // prove an inch model; check Failures too.
    bool IsMmModel = false;
    // Empty when both blocks ran to their end. Each block adds at most one entry, with A's ahead
    // of B's.
    std::vector<std::string> Failures;
};

inline CataloguePatch PatchCatalogueInBuilderOrder(
    Platform::Xml::XmlDocument& pdc, const Platform::Ipp::IppAttributeMap& attributes,
    const Tasks::SavedSettings* saved, Tasks::Shared::LogName log = Tasks::Shared::LogName::NOTOUTPUT)
{
    CataloguePatch patch;
    // The media and paper size classes take shared ownership of an attribute map, so the caller's
    // map is copied once here; the other features read the caller's map by reference.
    const auto shared = std::make_shared<const Platform::Ipp::IppAttributeMap>(attributes);
    // Declared outside the try so that block B can tell whether block A got as far as building it.
    std::optional<Tasks::PaperSizeList> paperSizes;
    try {
        // Declares the qvpsk prefix on the root before any feature adds nodes that use it.
        pdc.DocumentElement().SetAttribute("xmlns:qvpsk", Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA);
        const Tasks::MediaCollaboration media(shared, log);
        // If the constructor throws, the optional stays empty, and block B then skips its paper
        // size step.
        paperSizes.emplace(shared, media, log);
        patch.IsMmModel = paperSizes->IsMmModel();
        Tasks::MediaTypeList(attributes, log).Update(pdc, saved);
        Tasks::InputBinList(*paperSizes, attributes, log).Update(pdc, saved);
        Tasks::OutputBinList(attributes, log).Update(pdc, saved);
        Tasks::PrintQualityResolutionList(attributes, log).Update(pdc, saved);
        // Handed on as it is to the output colours but inverted for copy and collate; keep the
        // negation if these calls are rearranged.
        const bool isBorderless = paperSizes->IsSupportBorderless();
        Tasks::OutputColorList(attributes, isBorderless, log).Update(pdc, saved);
        Tasks::CopyCollateList(attributes, !isBorderless, log).Update(pdc, saved);
        Tasks::ScalingList::DeletePdcFeatureNode(pdc);
        Tasks::DuplexBooklet(attributes, log).Update(pdc, patch.IsMmModel, saved);
        Tasks::OrientationList(attributes, log).Update(pdc, saved);
        Tasks::OffsetList(attributes, log).Update(pdc, saved);
        Tasks::StapleList(attributes, log).Update(pdc, saved);
        Tasks::SecurePrintList(attributes, log).Update(pdc);
        Tasks::BiDirectionalList(attributes, log).Update(pdc, saved);
        Tasks::ReduceSmudgeList(attributes, log).Update(pdc, saved);
        Tasks::DensityAdjustmentList(attributes, log).Update(pdc, saved);
        Tasks::ReduceUnevenLinesList(attributes, paperSizes->IsA3Model(), log).Update(pdc, saved);
        Tasks::TonerSaveModeList(attributes, log).Update(pdc, saved);
        Tasks::ImprovePrintOutputList(attributes, log).Update(pdc, saved);
        Tasks::QuietModeList(attributes, log).Update(pdc, saved);
        Tasks::DocumentPositionAdjustment(attributes, log).Update(pdc, patch.IsMmModel, saved);
        Tasks::ColorModeList(attributes, log).Update(pdc, saved);
        Tasks::ImproveGrayColorList(attributes, log).Update(pdc, saved);
        Tasks::EnhanceBlackPrintingList(attributes, log).Update(pdc, saved);
        Tasks::BrightnessContrast(attributes, log).Update(pdc, saved);
        Tasks::AvoidMailBoxFullList(attributes, log).Update(pdc, saved);
    } catch (const std::exception& error) {
        // Edits made before the throw stay in the PDC. If StapleList throws, orientation and
        // offset are already patched, while SecurePrintList and everything after it in the block
        // is skipped. Exceptions not derived from std::exception leave the function.
        patch.Failures.push_back(std::string("A: ") + error.what());
    }
    try {
        const Platform::Xml::XmlNode root = pdc.DocumentElement();
        Tasks::MirrorPrint().SetMirrorPrint(root, saved);
        Tasks::ReversePrint().SetReversePrint(root, saved);
        const Tasks::ScalingPrint scaling;
        scaling.SetScalingPrint(root, saved);
        scaling.SetScalingScale(root, saved);
        // Without this check, a failure early in block A would make block B dereference an empty
        // optional.
        if (paperSizes.has_value()) {
            scaling.SetFitToPaperSize(root, *paperSizes, saved);
        }
        scaling.AddNotSupportedMarkerToPdc(pdc, attributes);
        const Tasks::MultiplePage page;
        // Comes ahead of the N-up setters, which then work on whatever nodes it has left under the
        // root.
        page.DeleteNupBaseNode(attributes, pdc, root);
        page.SetNUpPrint(root, saved);
        page.SetNUpPresentationDirection(root, saved);
        page.SetPosterPrint(root, saved);
        page.SetBorderLine(root, saved);
        page.SetPrintCutoutLine(root, saved);
        Tasks::PrintPreview().SetPrintPreview(root, saved);
        Tasks::PagePrintProfileSelectID().SetPagePrintProfileSelectID(root);
        Tasks::ImportSettings().SetPageImportSettings(root);
    } catch (const std::exception& error) {
        patch.Failures.push_back(std::string("B: ") + error.what());
    }
    return patch;
}

} // namespace Lumetra::Testing::Features
