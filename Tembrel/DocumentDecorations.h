#pragma once

// The decorations the composition draws by default: the watermark through
// XpsPageWatermarker and the header or footer through XpsPageHeaderFooter,
// with the font parts of the document's subsets and the image resources of
// its pictures.

#include "Tembrel/FontContext.h"
#include "Tembrel/PageDecorations.h"

namespace Tembrel {

class DocumentDecorations : public PageDecorations
{
  public:
    explicit DocumentDecorations(FontContext context);

    // A text watermark takes the font part tagged "WM" (slot 1) or, for the
    // first-page record, "WM1" (slot 2); a picture its image resource.
    Platform::Xps::HResult DrawWatermark(const DecorationContext& context, const WaterMarkInfo& info,
                                         WatermarkRecord record,
                                         const std::vector<DecorationTarget>& targets) override;
    // Measured once, then drawn on each target with the font part tagged "HF".
    Platform::Xps::HResult DrawHeaderFooter(const DecorationContext& context, const HeaderFooterInfo& info,
                                            const std::vector<DecorationTarget>& targets) override;

  private:
    FontContext m_context;
};

} // namespace Tembrel
